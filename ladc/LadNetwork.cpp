/*
 * Analyses one ladder network held as a byte grid, with 8 bytes per cell and rowWidth bytes per
 * row, and finds its parallel circuits. The steps run as a pipeline in this order.
 * fnNormaliseJunctions rewrites each cell's junction code and vertical-link bit from its
 * neighbours, and fnMakeNetworkNodes copies those cells into CNetworkNodes. fnFindBranchMerge
 * records every JC_DOWN_LR line top as a branch node, a merge node or both. fnFindCircuits pairs
 * these nodes into tag_Circuit spans using the CCircuitWalks line walks. In those walks a positive
 * answer is a column, 0 means no circuit, and a negative answer -k asks the caller to retry with a
 * depth k rows smaller.
 */
#include "ladc/LadNetwork.h"

#include "foundation/UiText.h"

#include <algorithm>
#include <unordered_map>

using namespace ladcell;

// Example: up and down with only a right connection gives JC_UPDOWN_R. With neither up nor down,
// the code is JC_HORZ only when both sides connect, otherwise JC_NONE. A line that only goes down
// with no side gives JC_NONE, while one that only goes up gives JC_VERT.
int fnJunctionCode(bool up, bool down, bool left, bool right) {
    if (!up && !down)
        return (left && right) ? JC_HORZ : JC_NONE;
    if (up && down) {
        if (left && right)
            return JC_UPDOWN_LR;
        if (right)
            return JC_UPDOWN_R;
        if (left)
            return JC_UPDOWN_L;
        return JC_VERT;
    }
    if (down) {
        if (left && right)
            return JC_DOWN_LR;
        if (right)
            return JC_DOWN_R;
        if (left)
            return JC_DOWN_L;
        return JC_NONE;
    }
    if (left && right)
        return JC_UP_LR;
    if (right)
        return JC_UP_R;
    if (left)
        return JC_UP_L;
    return JC_VERT;
}

namespace {

// Whether a cell of this kind connects out of its right edge, so that the junction under it
// reaches right.
bool hasRight(int k) {
    return k == LK_LD || k == LK_LDI || k == LK_OUT || k == LK_BOX || k == LK_HLINE || k == LK_ROWLINK ||
           (k >= LK_NP && k <= LK_COMPARE);
}

// A cell to the left whose right edge carries power on.
bool feedsRight(int k) {
    return !(k == LK_EMPTY || k == LK_OUT || k == LK_BOX || k == LK_VLINE || k == LK_COMPARE);
}

} // namespace

// Rewrites the grid in place. Comment rows are left untouched, and lines never cross into or out
// of them.
void fnNormaliseJunctions(uint8_t* grid, int rows, int rowWidth) {
    const int cols = rowWidth / 8;
    for (int r = 0; r < rows; ++r) {
        uint8_t* row = grid + static_cast<size_t>(r) * rowWidth;
        if (isCommentRow(row))
            continue;
        const uint8_t* above = r > 0 ? grid + static_cast<size_t>(r - 1) * rowWidth : nullptr;
        const bool aboveComment = above && isCommentRow(above);
        const uint8_t* below = r + 1 < rows ? grid + static_cast<size_t>(r + 1) * rowWidth : nullptr;
        const bool belowComment = below && isCommentRow(below);

        // The rail cell: it stands at the rail, so nothing runs down from its left edge.
        uint8_t* rail = row;
        // Operand cells carry no junction (fnMakeNetworkNodes reads theirs as 0), so only other
        // cells are rewritten here and in the loop below.
        if (!isOperand(kind(rail))) {
            const int code = junction(rail);
            // An occupied rail cell, or an empty one holding a code other than 0 or JC_VERT,
            // becomes JC_HORZ. An empty rail cell holding 0 or JC_VERT is cleared to 0.
            if (kind(rail) != LK_EMPTY || (code != 0 && code != JC_VERT))
                setJunction(rail, JC_HORZ);
            else
                setJunction(rail, 0);
            setVLink(rail, false);
        }

        // Junctions are rewritten only up to the row's first output or box. When the row has
        // neither, they run to the last column.
        int last = cols - 1;
        for (int c = 0; c < cols; ++c) {
            const int k = kind(row + c * 8);
            if (k == LK_OUT || k == LK_BOX) {
                last = c;
                break;
            }
        }
        // Column 0 was handled as the rail above, and every later cell needs its left neighbour.
        for (int c = 1; c <= last; ++c) {
            uint8_t* cell = row + c * 8;
            const int k = kind(cell);
            if (isOperand(k))
                continue;
            bool up = false;
            if (above && !aboveComment) {
                const uint8_t* a = above + c * 8;
                // A link from above counts only when the cell above is a non-operand that has its
                // vertical-link bit set or is a vertical line.
                up = !isOperand(kind(a)) && (vlink(a) || kind(a) == LK_VLINE);
            }
            bool down = vlink(cell) || k == LK_VLINE;
            // A downward link into a comment row or an operand cell is dropped, and its bit is
            // cleared so the grid agrees with the code.
            if (down && below) {
                const uint8_t* b = below + c * 8;
                if (belowComment || isOperand(kind(b))) {
                    down = false;
                    setVLink(cell, false);
                }
            }
            const bool left = feedsRight(kind(row + (c - 1) * 8));
            const bool right = hasRight(k);
            const int code = fnJunctionCode(up, down, left, right);
            setJunction(cell, code);
            // Only codes that reach downward keep the bit: JC_VERT when both up and down are set,
            // and the codes from JC_DOWN_R to JC_UPDOWN_L. An up-only JC_VERT gets no bit.
            if ((code == JC_VERT && up && down) || (code >= JC_DOWN_R && code <= JC_UPDOWN_L))
                setVLink(cell, true);
        }
    }
}

// Byte 7 is the area, the low nibble of byte 5 is the bit, bytes 3–4 are the word (low byte first)
// and bytes 5–6 are the parameter. Example: cell[3]=0x34 and cell[4]=0x12 give nWord 0x1234.
CNetworkNodes fnMakeNetworkNodes(const uint8_t* grid, int rows, int rowWidth) {
    const int cols = rowWidth / 8;
    CNetworkNodes nodes(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const uint8_t* cell = grid + static_cast<size_t>(r) * rowWidth + c * 8;
            RowNode& n = nodes.at(r, c);
            n.nKind = kind(cell);
            n.nJunction = isOperand(n.nKind) ? 0 : junction(cell);
            n.nArea = cell[7];
            n.nBit = cell[5] & 0x0F;
            n.bVLink = vlink(cell);
            n.nWord = cell[3] | (cell[4] << 8);
            n.nParam = cell[5] | (cell[6] << 8);
        }
    }
    return nodes;
}

// For each JC_DOWN_LR on a row above the last, walks straight down its column. It counts the rows
// that branch right and the rows that merge left, and the depth to each side's lowest such row. It
// pushes a type-1 (branch) node, a type-2 (merge) node, or both, and stores role bits 1 and 2 on
// the node. It returns false for a broken line, with earlier nodes already pushed.
bool fnFindBranchMerge(CNetworkNodes& n, std::vector<BranchMergeNode>& list) {
    const int rows = n.rows();
    for (int r = 0; r + 1 < rows; ++r) {
        // Trailing operand columns at the row's right end are not searched.
        int limit = n.cols();
        while (limit > 0 && n.operand(r, limit - 1))
            --limit;
        for (int c = 0; c < limit; ++c) {
            if (n.code(r, c) != JC_DOWN_LR)
                continue;
            int branchRows = 0, mergeRows = 0, branchDepth = 0, mergeDepth = 0;
            bool ended = false;
            // Example: JC_DOWN_LR at row 2, a flagged JC_UPDOWN_R at row 3 and JC_UP_L at row 4
            // give branch rows 1 with depth 1, and merge rows 1 with depth 2.
            for (int x = r + 1; x < rows && !ended; ++x) {
                const int code = n.code(x, c);
                const bool fl = n.flag(x, c);
                const bool last = x == rows - 1;
                switch (code) {
                case JC_VERT:
                    if (fl) {
                        ++branchDepth;
                        ++mergeDepth;
                        // A line that runs on below the network's last row has no lower end.
                        if (last)
                            return false;
                    } else if (n.kind(x, c) == LK_EMPTY || n.kind(x, c) == LK_VLINE) {
                        return false;
                    }
                    break;
                case JC_UPDOWN_R:
                case JC_UPDOWN_LR:
                case JC_UPDOWN_L:
                    if (!fl)
                        break;
                    if (code != JC_UPDOWN_L)
                        ++branchRows;
                    if (code != JC_UPDOWN_R)
                        ++mergeRows;
                    ++branchDepth;
                    ++mergeDepth;
                    if (last)
                        return false;
                    break;
                case JC_UP_R:
                    ++branchRows;
                    ++branchDepth;
                    ended = true;
                    break;
                case JC_UP_LR:
                    ++branchRows;
                    ++mergeRows;
                    ++branchDepth;
                    ++mergeDepth;
                    ended = true;
                    break;
                case JC_UP_L:
                    ++mergeRows;
                    ++mergeDepth;
                    ended = true;
                    break;
                default:
                    break;
                }
            }
            // A line that never reaches a lower end is broken as well.
            if (!ended)
                return false;
            int role = 0;
            if (branchRows > 0) {
                list.push_back({r, c, branchDepth, 1, branchRows, false});
                role |= 1;
            }
            if (mergeRows > 0) {
                list.push_back({r, c, mergeDepth, 2, mergeRows, false});
                role |= 2;
            }
            n.at(r, c).nRole = role;
        }
    }
    return true;
}

// Relies on tag_Circuit's equality. store() uses it so that no circuit is listed twice.
bool fnIsCircuitStored(const std::vector<tag_Circuit>& list, const tag_Circuit& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// --- walks -----------------------------------------------------------------------------------

static bool in(int code, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), code) != set.end();
}

// Checks that the branch line at column b drops d rows from row r and turns right at row R=r+d,
// and that row R then runs to a merging junction exactly at column m. It returns 1 on success, a
// negative inner depth when row R meets a merging junction before m, and 0 otherwise.
int CCircuitWalks::fnCheckCircuitPair(int r, int b, int m, int d) const {
    if (d <= 0 || r + d >= m_n.rows())
        return 0;
    int count = 0;
    bool met = false;
    for (int x = r + 1; x <= r + d; ++x) {
        const int code = m_n.code(x, b);
        const bool fl = m_n.flag(x, b);
        if (code == JC_VERT || code == JC_UPDOWN_L) {
            if (!fl)
                return 0;
            // A flagged line that is still going straight down at the d-th row does not turn right
            // at the bottom, so it cannot close the pair.
            if (++count == d)
                return 0;
        } else if (code == JC_UPDOWN_R || code == JC_UPDOWN_LR) {
            if (!fl)
                return 0;
            ++count;
            met = true;
        } else if (code == JC_UP_R || code == JC_UP_LR) {
            ++count;
            met = true;
            if (count != d)
                return 0;
        } else {
            return 0;
        }
    }
    if (count != d || !met)
        return 0;
    // Example: r=2, b=1, m=5, d=2. A flagged JC_VERT at (3,1) and JC_UP_R at (4,1), then row 4
    // horizontal up to JC_UP_L at column 5, give 1.
    const int R = r + d;
    for (int c = b + 1; c <= m; ++c) {
        // Operand cells of compare boxes (and any wider operand) carry no junction.
        if (m_n.operand(R, c))
            continue;
        const int code = m_n.code(R, c);
        if (code == JC_HORZ || code == JC_DOWN_LR)
            continue;
        if (in(code, {JC_UPDOWN_LR, JC_UPDOWN_L, JC_UP_LR, JC_UP_L})) {
            if (c - b == m - b)
                return 1;
            return -fnSearchInnerDepth(R, c, b, m, r);
        }
        return 0;
    }
    return 0;
}

namespace {

// A memoised recursive search. Its key packs the row into the high 32 bits and the column into the
// low 32 bits.
struct InnerDepthSearch {
    const CNetworkNodes& n;
    int b, m, r;
    std::unordered_map<int64_t, int> memo;

    // Climbs from (x0,c) to the nearest JC_DOWN_LR above, down to row r. On that row it looks left
    // toward b and right toward m for the nearest junctions that go on down. At the outer columns
    // it counts that row's distance from r; elsewhere it recurses. The answer is the smaller side,
    // so a missing side gives 0.
    int run(int x0, int c) {
        const int64_t key = (static_cast<int64_t>(x0) << 32) | static_cast<uint32_t>(c);
        auto it = memo.find(key);
        if (it != memo.end())
            return it->second;
        int x = -1;
        for (int y = x0 - 1; y >= r; --y) {
            if (n.code(y, c) == JC_DOWN_LR) {
                x = y;
                break;
            }
        }
        int result = 0;
        // No JC_DOWN_LR strictly below row r gives 0.
        if (x > r) {
            int left = 0, right = 0;
            for (int cc = c - 1; cc >= b; --cc) {
                const int code = n.code(x, cc);
                if (code == JC_UPDOWN_R || code == JC_UPDOWN_LR) {
                    left = (code == JC_UPDOWN_R && cc == b) ? x - r : run(x, cc);
                    break;
                }
            }
            for (int cc = c + 1; cc <= m; ++cc) {
                const int code = n.code(x, cc);
                if (code == JC_UPDOWN_LR || code == JC_UPDOWN_L) {
                    right = (code == JC_UPDOWN_L && cc == m) ? x - r : run(x, cc);
                    break;
                }
            }
            result = std::min(left, right);
        }
        memo[key] = result;
        return result;
    }
};

} // namespace

// Each call starts a fresh memo; the last parameter is not read.
int CCircuitWalks::fnSearchInnerDepth(int x0, int c, int b, int m, int r, int) const {
    InnerDepthSearch s{m_n, b, m, r, {}};
    return s.run(x0, c);
}

// Walks rows r+1..r+d of column col, counting only line cells and bottom codes. A bottom reached
// before the d-th count gives 0. When the d-th counted cell is one where the line goes on, it
// returns -k for the nearest join k rows above. Otherwise it returns 1.
int CCircuitWalks::fnWalkLineDown(int r, int col, int d, std::initializer_list<int> bottoms,
                                  std::initializer_list<int> goesOn, std::initializer_list<int> joins) const {
    int count = 0;
    for (int x = r + 1; x <= r + d; ++x) {
        const int code = m_n.code(x, col);
        if (!in(code, {JC_VERT, JC_UPDOWN_R, JC_UPDOWN_LR, JC_UPDOWN_L}) && !in(code, bottoms))
            continue;
        ++count;
        if (in(code, bottoms) && count != d)
            return 0;
        if (count == d && in(code, goesOn)) {
            for (int k = 1; k <= d && x - k >= 0; ++k) {
                if (in(m_n.code(x - k, col), joins))
                    return -k;
            }
        }
    }
    return 1;
}

// For a merge line at column m with depth d, searches row R=r+d leftward for the column s where
// the circuit's lower path rises. It then checks that column s climbs back to row r and that row r
// reaches a downward junction before m. It returns s, CIRCUIT_START_RAIL for the rail, -k to retry
// shallower, or 0.
int CCircuitWalks::fnFindCircuitStart(int r, int m, int d) const {
    const int R = r + d;
    if (d <= 0 || R >= m_n.rows())
        return 0;
    // Merging rows end the line from the left; a line that runs on at depth d is cut at the
    // nearest merging row above.
    if (const int k = fnWalkLineDown(r, m, d, {JC_UP_LR, JC_UP_L}, {JC_VERT, JC_UPDOWN_R},
                                     {JC_UPDOWN_LR, JC_UPDOWN_L, JC_UP_LR, JC_UP_L});
        k <= 0)
        return k;
    int count = 0;
    int s = -1;
    bool railCode2 = false;
    // Reaching column 0 means the lower path comes from the rail. railCode2 lets empty or
    // horizontal rail cells pass in the climb below.
    for (int c = m - 1; c >= 0; --c) {
        if (c == 0) {
            s = 0;
            railCode2 = m_n.code(R, 0) == JC_HORZ;
            break;
        }
        if (m_n.operand(R, c))
            continue;
        const int code = m_n.code(R, c);
        if (code == JC_HORZ || code == JC_DOWN_LR)
            continue;
        if (in(code, {JC_UPDOWN_R, JC_UPDOWN_LR, JC_UP_R, JC_UP_LR})) {
            // A result of -1 abandons the search, a positive result is a shallower depth, and 0
            // accepts column c as the start.
            const int k = fnDetectDepthForMergeLine(R, c, r, d);
            if (k == -1)
                return 0;
            if (k > 0)
                return -k;
            s = c;
            break;
        }
        return 0;
    }
    if (s < 0)
        return 0;
    count = 0;
    // Example: with d=3, a JC_DOWN_LR met one row above R gives -1. startWalk then retries with
    // d=2, whose bottom row is that junction's row.
    for (int x = R - 1; x >= r; --x) {
        ++count;
        const int code = m_n.code(x, s);
        if (code == JC_VERT || code == JC_UPDOWN_R || code == JC_UPDOWN_LR)
            continue;
        if (code == JC_NONE || code == JC_HORZ) {
            if (s == 0 && railCode2)
                continue;
            return 0;
        }
        if (code == JC_DOWN_LR) {
            if (count == d)
                continue;
            return -count;
        }
        // Code 3 (a line top with nothing on its left) feeds no power into the circuit; like
        // codes 5 and 8 to 11 it ends the search.
        return 0;
    }
    if (count != d)
        return 0;
    // On row r, the first cell past s that is neither an operand nor a horizontal line must turn
    // down for the circuit to open there.
    for (int c = s + 1; c <= m; ++c) {
        if (m_n.operand(r, c))
            continue;
        const int code = m_n.code(r, c);
        if (code == JC_HORZ)
            continue;
        if (in(code, {JC_DOWN_LR, JC_UPDOWN_LR, JC_UPDOWN_L}))
            return s == 0 ? CIRCUIT_START_RAIL : s;
        return 0;
    }
    return 0;
}

// Climbs up to d rows above (R,c). A rising line that reaches row r exactly returns 0. A
// JC_DOWN_LR higher up, at row f, means the path starts from a shallower row. The path is then
// followed leftward, climbing through each rising line, until the rail or row r. It returns R-f
// when the path connects, and -1 otherwise.
int CCircuitWalks::fnDetectDepthForMergeLine(int R, int c, int r, int d) const {
    int f = -1;
    for (int i = 1; i <= d; ++i) {
        const int x = R - i;
        if (x < 0)
            return -1;
        const int code = m_n.code(x, c);
        if (code == JC_VERT || code == JC_UPDOWN_L)
            continue;
        if (code == JC_UPDOWN_R || code == JC_UPDOWN_LR) {
            if (i == d)
                return 0;
            continue;
        }
        if (code == JC_DOWN_LR) {
            if (i == d)
                return 0;
            f = x;
            break;
        }
        return -1;
    }
    // All d rows only pass the line on, so an error text is added to the messages.
    if (f < 0) {
        m_messages << fnUiString(62870, "Error!!! fnDetectDepthForMergeLine->former_col");
        return -1;
    }
    int row = f;
    int col = c;
    for (;;) {
        bool climbed = false;
        for (int cc = col - 1; cc >= 0 && !climbed; --cc) {
            // At the rail, the path connects only when that row's rail cell is JC_HORZ.
            if (cc == 0)
                return m_n.code(row, 0) == JC_HORZ ? R - f : -1;
            if (m_n.operand(row, cc))
                continue;
            const int code = m_n.code(row, cc);
            if (code == JC_HORZ || code == JC_DOWN_LR)
                continue;
            if (!in(code, {JC_UPDOWN_R, JC_UPDOWN_LR, JC_UP_R, JC_UP_LR}))
                return -1;
            // n is the number of rows from this row up to row r. The climb must end exactly there
            // unless another JC_DOWN_LR restarts the leftward search from it.
            const int n = row - r;
            if (n <= 0)
                return -1;
            for (int i = 1; i <= n; ++i) {
                const int y = row - i;
                const int code2 = m_n.code(y, cc);
                if (i == n)
                    return in(code2, {JC_DOWN_LR, JC_UPDOWN_R, JC_UPDOWN_LR}) ? R - f : -1;
                if (code2 == JC_DOWN_LR) {
                    row = y;
                    col = cc;
                    climbed = true;
                    break;
                }
                // The line between passes as in the first climb.
                if (!in(code2, {JC_VERT, JC_UPDOWN_R, JC_UPDOWN_LR, JC_UPDOWN_L}))
                    return -1;
            }
        }
        if (!climbed)
            return -1;
    }
}

// The mirror of fnFindCircuitStart for a branch line at column b. It searches row R rightward for
// the first merging junction e and climbs column e back to row r, where a JC_DOWN_L on the top row
// also closes. It then checks that row r runs left to a downward junction at b. It returns e, 0,
// or -k to retry.
int CCircuitWalks::fnFindCircuitEnd(int r, int b, int d) const {
    const int R = r + d;
    if (d <= 0 || R >= m_n.rows())
        return 0;
    if (const int k = fnWalkLineDown(r, b, d, {JC_UP_R, JC_UP_LR}, {JC_VERT, JC_UPDOWN_L},
                                     {JC_UPDOWN_R, JC_UPDOWN_LR, JC_UP_R, JC_UP_LR});
        k <= 0)
        return k;
    int count = 0;
    int e = -1;
    for (int c = b + 1; c < m_n.cols(); ++c) {
        if (m_n.operand(R, c))
            continue;
        const int code = m_n.code(R, c);
        if (code == JC_HORZ || code == JC_DOWN_LR)
            continue;
        if (in(code, {JC_UPDOWN_LR, JC_UPDOWN_L, JC_UP_LR, JC_UP_L})) {
            e = c;
            break;
        }
        return 0;
    }
    // A merge in the last column is not taken as a circuit end.
    if (e < 0 || e == m_n.cols() - 1)
        return 0;
    count = 0;
    for (int x = R - 1; x >= r; --x) {
        ++count;
        const int code = m_n.code(x, e);
        if (code == JC_VERT || code == JC_UPDOWN_LR || code == JC_UPDOWN_L)
            continue;
        if (code == JC_DOWN_LR) {
            if (count == d)
                continue;
            return -count;
        }
        if (code == JC_DOWN_L) {
            if (count == d)
                break;
            return 0;
        }
        return 0;
    }
    if (count != d)
        return 0;
    for (int c = e - 1; c >= b; --c) {
        const int code = m_n.code(r, c);
        if (c == b)
            return in(code, {JC_DOWN_LR, JC_UPDOWN_R, JC_UPDOWN_LR}) ? e : 0;
        if (m_n.operand(r, c) || code == JC_HORZ || in(code, {JC_DOWN_LR, JC_UPDOWN_R, JC_UPDOWN_LR}))
            continue;
        return 0;
    }
    return 0;
}

// Takes the lowest row j, at most r+d, where column b turns right. It walks right along that row,
// skipping operands and horizontal lines, and at each vertical junction moves up one row in the
// same column. It ends at a JC_DOWN_LR on row r, which gives that column, or at the row's end or
// an empty junction, which gives CIRCUIT_END_OUTPUT. It returns false when there is no turn below
// r or a JC_DOWN_R or JC_DOWN_L blocks the path.
bool CCircuitWalks::fnFindBranchLineEnd(int r, int b, int d, int& end, int& depth) const {
    const int R = std::min(r + d, m_n.rows() - 1);
    int j = -1;
    for (int x = R; x >= r; --x) {
        if (in(m_n.code(x, b), {JC_UPDOWN_R, JC_UPDOWN_LR, JC_UP_R, JC_UP_LR})) {
            j = x;
            break;
        }
    }
    if (j < 0 || j == r)
        return false;
    int row = j;
    int c = b + 1;
    int remembered = -1;
    int endCol = -1;
    bool atRowEnd = false;
    for (;;) {
        if (c >= m_n.cols()) {
            atRowEnd = true;
            break;
        }
        if (m_n.operand(row, c)) {
            ++c;
            continue;
        }
        const int code = m_n.code(row, c);
        if (code == JC_HORZ || code == JC_UP_R) {
            ++c;
            continue;
        }
        if (code == JC_DOWN_R || code == JC_DOWN_L)
            return false;
        if (in(code, {JC_VERT, JC_UPDOWN_R, JC_UPDOWN_LR, JC_UPDOWN_L, JC_UP_LR, JC_UP_L})) {
            if (--row < r)
                break;
            continue;
        }
        if (code == JC_DOWN_LR) {
            if (row == r) {
                endCol = c;
                break;
            }
            remembered = row;
            ++c;
            continue;
        }
        // An empty junction ends the row's path like the end of the row.
        atRowEnd = true;
        break;
    }
    end = endCol >= 0 ? endCol : CIRCUIT_END_OUTPUT;
    // The depth comes from the last JC_DOWN_LR passed, when the walk closed at a column or ran out
    // below row r. Otherwise it is the turning row's distance j-r.
    if (remembered >= 0 && (endCol >= 0 || (atRowEnd && row > r)))
        depth = remembered - r;
    else
        depth = j - r;
    return true;
}

// --- circuits ---------------------------------------------------------------------------------

static void store(std::vector<tag_Circuit>& circuits, const tag_Circuit& c) {
    if (!fnIsCircuitStored(circuits, c))
        circuits.push_back(c);
}

// First pass: each merge node is paired with the branch nodes on its row to its left. The pair is
// checked at the smaller depth and retried once with the inner depth. When the depths differ, the
// deeper side is also resolved into its own circuit. A merge node left unused must find a start,
// or the function returns false with the circuits found so far. Second pass: each unused branch
// node gets an end, or CIRCUIT_END_OUTPUT.
bool fnFindCircuits(const CNetworkNodes& nodes, std::vector<BranchMergeNode>& list,
                    std::vector<tag_Circuit>& circuits, QStringList& messages) {
    CCircuitWalks w(nodes, messages);
    // A start walk with the depth lowered by each negative answer, at most twice.
    auto startWalk = [&](int r, int m, int& d) {
        int s = w.fnFindCircuitStart(r, m, d);
        for (int tries = 0; s < 0 && tries < 2; ++tries) {
            // Example: d=3 and an answer of -1 give a retry at d=2.
            d += s;
            if (d <= 0)
                return 0;
            s = w.fnFindCircuitStart(r, m, d);
        }
        return s;
    };
    for (auto& M : list) {
        if (M.nType != 2)
            continue;
        for (auto& B : list) {
            if (B.nType != 1 || B.nRow != M.nRow || B.nCol >= M.nCol)
                continue;
            int d = std::min(B.nDepth, M.nDepth);
            int res = w.fnCheckCircuitPair(M.nRow, B.nCol, M.nCol, d);
            if (res < 0) {
                d = -res;
                res = w.fnCheckCircuitPair(M.nRow, B.nCol, M.nCol, d);
            }
            if (res != 1)
                continue;
            store(circuits, {M.nRow, B.nCol, M.nCol, d, false});
            B.bUsed = true;
            M.bUsed = true;
            if (B.nDepth < M.nDepth) {
                int dd = M.nDepth;
                const int s = startWalk(M.nRow, M.nCol, dd);
                if (s > 0) {
                    // The branch node at the found start and depth is marked used, so the second
                    // pass does not give it an output end.
                    const int sc = s == CIRCUIT_START_RAIL ? 0 : s;
                    store(circuits, {M.nRow, sc, M.nCol, dd, false});
                    for (auto& O : list) {
                        if (O.nType == 1 && O.nRow == M.nRow && O.nCol == sc && O.nDepth == dd)
                            O.bUsed = true;
                    }
                }
            } else if (M.nDepth < B.nDepth) {
                int e = 0, dep = 0;
                if (w.fnFindBranchLineEnd(M.nRow, B.nCol, B.nDepth, e, dep))
                    store(circuits, {M.nRow, B.nCol, e, dep, false});
            }
        }
        if (!M.bUsed) {
            int dd = M.nDepth;
            const int s = startWalk(M.nRow, M.nCol, dd);
            if (s <= 0)
                return false;
            store(circuits, {M.nRow, s == CIRCUIT_START_RAIL ? 0 : s, M.nCol, dd, false});
            M.bUsed = true;
        }
    }
    for (auto& B : list) {
        if (B.nType != 1 || B.bUsed)
            continue;
        int dd = B.nDepth;
        int e = w.fnFindCircuitEnd(B.nRow, B.nCol, dd);
        // Only one retry is made. When the smaller depth would be 0 or less, the branch runs to
        // the output.
        if (e < 0) {
            if (dd + e > 0) {
                dd += e;
                e = w.fnFindCircuitEnd(B.nRow, B.nCol, dd);
            } else {
                e = 0;
            }
        }
        store(circuits, {B.nRow, B.nCol, e > 0 ? e : CIRCUIT_END_OUTPUT, dd, false});
        // A branch that only reaches the output stays unused.
        if (e > 0)
            B.bUsed = true;
    }
    return true;
}

// Compares each circuit P with every circuit Q on P's bottom row. It reports the first pair whose
// spans cross partially, with row set to P's row and col set to the crossing end or start of P.
// Example: P spanning 1 to 5 and Q spanning 3 to 7 give col 5. Nested or separate spans are not
// reported.
bool fnFindOverlapSegments(const std::vector<tag_Circuit>& list, int& row, int& col) {
    for (const auto& P : list) {
        for (const auto& Q : list) {
            if (&P == &Q || Q.nRow != P.nRow + P.nDepth)
                continue;
            if (P.nStart < Q.nStart && Q.nStart < P.nEnd && P.nEnd < Q.nEnd) {
                row = P.nRow;
                col = P.nEnd;
                return true;
            }
            if (Q.nStart < P.nStart && P.nStart < Q.nEnd && Q.nEnd < P.nEnd) {
                row = P.nRow;
                col = P.nStart;
                return true;
            }
        }
    }
    return false;
}
