/*
 * Finds the rows of one ladder network in a grid of fixed-width byte rows, and opens a gap of a
 * given width in one of its rows. fnGetNetworkBounds walks up to the row that starts the network,
 * then down over the rows that hang below it or continue it through numbered connector pairs in a
 * row's first and last cell. fnInsertGap takes those bounds and lays each continued segment beside
 * the one it continues, giving logical rows. It then joins the segments into one wide row per
 * logical row, widens them, compacts them and refolds them at the segment boundaries with new
 * connector pairs, and writes the rows back in place, moving the rows after the network. On every
 * refusal the grid is left untouched and the result is not marked DONE, sometimes with a message.
 */
#include "editors/ladder/LadderNetwork.h"
#include "editors/ladder/LadderViewCommands.h"

#include "editors/ladder/LadderCell.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

using namespace ldcell;

namespace {

// True when a row's first cell holds something that touches the left rail: anything but an empty
// cell, a vertical line or a connector.
bool startsAtRail(int k) {
    return !(k == CK_EMPTY || k == CK_VLINE || k == CK_WRAP);
}

// True for n of zero, so an empty range counts as blank.
bool allZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i])
            return false;
    }
    return true;
}

} // namespace

bool fnGetNetworkBounds(const uint8_t* grid, int rows, int W, int R, int& first, int& last) {
    // Every failing return leaves first and last at R.
    first = last = R;
    if (!grid || R < 0 || R >= rows || W < 2 * LD_CELL)
        return false;
    const int lastCol = W - LD_CELL;
    auto rowAt = [&](int r) { return grid + static_cast<size_t>(r) * W; };
    auto inConn = [&](int r) { return !isCommentRow(rowAt(r)) && kind(rowAt(r)) == CK_WRAP; };
    auto outConn = [&](int r) { return !isCommentRow(rowAt(r)) && kind(rowAt(r) + lastCol) == CK_WRAP; };

    const uint8_t* rowR = rowAt(R);
    // A row with no connectors, not joined from above and with no link down is a network of its
    // own. An empty or comment row is accepted, and any other row only if it starts at the rail.
    // Row 0 always takes the full walk below.
    if (!inConn(R) && !outConn(R) && R > 0 && !fnRowJoinedFromAbove(rowR, W) && !fnRowHasLinkDown(rowR, W)) {
        if (isCommentRow(rowR) || fnIsRowEmpty(rowR, W))
            return true;
        return startsAtRail(kind(rowR));
    }

    // Up to the row that starts the network.
    first = 0;
    // Falls back to row 0 when no starting row is found. A rail-started row that is joined from
    // above, or whose out connector number is not 0, is passed over as lying inside a network,
    // because fnInsertGap numbers each network's pairs from 0.
    for (int r = R; r >= 0; --r) {
        const uint8_t* p = rowAt(r);
        if (fnRowStartsNetwork(p, W)) {
            if (fnRowJoinedFromAbove(p, W) || (outConn(r) && word(p + lastCol) != 0))
                continue;
            first = r;
            break;
        }
        if (fnIsRowEmpty(p, W)) {
            // The empty row above a network is no part of it.
            first = r < R ? r + 1 : r;
            break;
        }
    }

    // Down over the rows that hang below it or continue it through connector pairs.
    int nIn = inConn(first) ? 1 : 0;
    int nOut = outConn(first) ? 1 : 0;
    for (int r = first + 1;; ++r) {
        if (r >= rows) {
            last = rows - 1;
            break;
        }
        // Stopping here sets last one row past the limit, so the size check below rejects a
        // network longer than LD_WORK_ROWS.
        if (r >= first + LD_WORK_ROWS) {
            last = r;
            break;
        }
        const uint8_t* p = rowAt(r);
        const int addIn = inConn(r) ? 1 : 0;
        // A row that hands on to a connector always belongs to the network.
        if (outConn(r)) {
            nIn += addIn;
            ++nOut;
            continue;
        }
        // While a link runs down or connectors are still unmatched, a row that does not start at
        // the rail, or that is joined from above, still belongs. Any other row ends the network at
        // the row before it.
        if (fnRowHasLinkDown(p, W) || nIn + addIn != nOut) {
            if (!isCommentRow(p) && (!startsAtRail(kind(p)) || fnRowJoinedFromAbove(p, W))) {
                nIn += addIn;
                continue;
            }
            last = r - 1;
            break;
        }
        // Everything is balanced here, so this row closes the network, unless it starts a new
        // network or is empty.
        if (!fnRowStartsNetwork(p, W) && !fnIsRowEmpty(p, W)) {
            nIn += addIn;
            last = r;
        } else {
            last = r - 1;
        }
        break;
    }
    if (first < 0 || last >= rows || last < first || last - first + 1 > LD_WORK_ROWS)
        return false;
    // True only when the connectors balance and R lies inside the bounds.
    return nIn == nOut && R >= first && R <= last;
}

namespace {

using Row = std::vector<uint8_t>;

// One non-empty row of the network. in and out hold connector numbers, or -1 for none. right is
// the segment continued through this one's out connector, below lists the segments hanging under
// it, and lrow and col give its place in the unfolded layout.
struct Seg {
    int gridRow = 0;
    int in = -1;
    int out = -1;
    int right = -1;
    std::vector<int> below;
    int lrow = -1;
    int col = -1;
};

// Returns the byte offset of the first coil or box, or the row's size when there is none.
int firstOutput(const Row& row) {
    for (size_t x = 0; x < row.size(); x += LD_CELL) {
        const int k = kind(&row[x]);
        if (k == CK_COIL || k == CK_BOX)
            return static_cast<int>(x);
    }
    return static_cast<int>(row.size());
}

// The end (exclusive) of the element whose head is at x.
int elementEnd(const Row& row, int x) {
    int e = x + LD_CELL;
    while (e < static_cast<int>(row.size()) && isOperand(&row[e]))
        e += LD_CELL;
    return e;
}

// Inserts n zero bytes at at, which widens the row and shifts everything from at to the right.
void insertBytes(Row& row, int at, int n) {
    row.insert(row.begin() + at, static_cast<size_t>(n), uint8_t{0});
}

// Overwrites n bytes from at with horizontal line cells, one cell at a time.
void fillLine(Row& row, int at, int n) {
    for (int x = at; x < at + n; x += LD_CELL) {
        std::memset(&row[x], 0, LD_CELL);
        setKind(&row[x], CK_HLINE);
        setCode(&row[x], JC_HORZ);
    }
}

// The codes taken to mean that a line runs through the cell. A gap opened at such a cell is filled
// with line, so the line stays unbroken.
bool lineArrives(int code) {
    return code == JC_HORZ || code == JC_DOWN_LR || code == JC_UPDOWN_LR || code == JC_UPDOWN_L ||
           code == JC_UP_LR || code == JC_UP_L;
}

} // namespace

STGapResult fnInsertGap(uint8_t* grid, int rows, int W, int lastUsedRow, int row, int off, int width) {
    STGapResult res;
    // Accepts only a W of 80 and a width that is a whole number of cells. Every refusal before
    // write-back returns the result unchanged from where it stood.
    if (!grid || row < 0 || row >= rows || off < 0 || off >= W || W != 80 || width < 0 || width % LD_CELL)
        return res;
    const uint8_t* cursorRow = grid + static_cast<size_t>(row) * W;
    if (allZero(cursorRow + off, static_cast<size_t>(W - off))) {
        res.eResult = STGapResult::NOTHING_TO_SHIFT;
        return res;
    }
    int first = 0, last = 0;
    // The message reports the rows the bounds walk stopped at.
    if (!fnGetNetworkBounds(grid, rows, W, row, first, last)) {
        res.strMessage = fnLadderText(61269, "列%1 ~ %2 為錯誤的圖形").arg(first).arg(last);
        return res;
    }
    res.nFirst = first;
    res.nOldLast = last;
    const int n = last - first + 1;

    // The network with one empty row after it, its connections recomputed.
    Row work(static_cast<size_t>(n + 1) * W, 0);
    std::memcpy(work.data(), grid + static_cast<size_t>(first) * W, static_cast<size_t>(n) * W);
    for (int r = 0; r < n; ++r) {
        if (isCommentRow(&work[static_cast<size_t>(r) * W]))
            return res;
    }
    for (int r = 0; r < n; ++r) {
        for (int x = 0; x < W; x += LD_CELL)
            fnUpdateConnection(work.data(), r, x, W, n);
    }

    // Unfolding: segments and their tree.
    std::vector<Seg> segs;
    std::vector<int> segOfRow(static_cast<size_t>(n), -1);
    std::map<int, int> byOut;
    for (int r = 0; r < n; ++r) {
        const uint8_t* p = &work[static_cast<size_t>(r) * W];
        if (fnIsRowEmpty(p, W))
            continue;
        Seg s;
        s.gridRow = r;
        if (kind(p) == CK_WRAP)
            s.in = word(p);
        if (kind(p + W - LD_CELL) == CK_WRAP) {
            s.out = word(p + W - LD_CELL);
            // Two rows with the same out number cannot be paired unambiguously, so the edit is
            // refused.
            if (byOut.count(s.out))
                return res;
            byOut[s.out] = static_cast<int>(segs.size());
        }
        segOfRow[static_cast<size_t>(r)] = static_cast<int>(segs.size());
        segs.push_back(s);
    }
    std::vector<int> roots;
    int lastCont = -1;
    for (int i = 0; i < static_cast<int>(segs.size()); ++i) {
        Seg& s = segs[static_cast<size_t>(i)];
        const uint8_t* p = &work[static_cast<size_t>(s.gridRow) * W];
        if (s.in >= 0) {
            auto it = byOut.find(s.in);
            // An in connector must match an out connector on an earlier row that nothing has
            // continued yet. Otherwise the network is refused.
            if (it == byOut.end() || it->second >= i || segs[static_cast<size_t>(it->second)].right >= 0)
                return res;
            segs[static_cast<size_t>(it->second)].right = i;
            lastCont = i;
            continue;
        }
        // A row that is not a continuation hangs under the most recent continuation when a link
        // runs down from it or from the row above it. Otherwise it starts a new logical row at
        // column 0. For example, rows A (out 0), B (in 0) and C (linked down from B) give A.right
        // = B and B.below = {C}.
        const bool hangs =
            fnRowHasLinkDown(p, W) ||
            (s.gridRow > 0 && fnRowHasLinkDown(&work[static_cast<size_t>(s.gridRow - 1) * W], W));
        if (hangs && lastCont >= 0)
            segs[static_cast<size_t>(lastCont)].below.push_back(i);
        else
            roots.push_back(i);
    }
    // Layout: a segment that cannot take its place would lose its connection; refuse that.
    std::map<std::pair<int, int>, int> taken;
    int nextRoot = 0;
    bool clash = false;
    // Places a segment and, recursively, its continuation one column to the right on the same
    // logical row, and its hanging segments on successive logical rows under the same column. For
    // the example above, A is at (0,0), B at (0,1) and C at (1,1). Two segments that claim the
    // same place set clash.
    std::function<void(int, int, int)> place = [&](int i, int lrow, int col) {
        if (taken.count({lrow, col})) {
            clash = true;
            return;
        }
        taken[{lrow, col}] = i;
        Seg& s = segs[static_cast<size_t>(i)];
        s.lrow = lrow;
        s.col = col;
        if (s.right >= 0)
            place(s.right, lrow, col + 1);
        int under = lrow + 1;
        for (int b : s.below)
            place(b, under++, col);
    };
    for (int rt : roots) {
        // Each root goes to the first logical row that is still free in column 0.
        while (taken.count({nextRoot, 0}))
            ++nextRoot;
        place(rt, nextRoot, 0);
    }
    if (clash)
        return res;
    int nLog = 0, nSegCols = 1;
    for (const Seg& s : segs) {
        if (s.lrow < 0)
            return res; // a continuation whose out connector was never reached
        nLog = std::max(nLog, s.lrow + 1);
        nSegCols = std::max(nSegCols, s.col + 1);
    }
    // Each logical row is nSegCols segments wide, and each segment's row is copied into its slot.
    // Empty slots stay zero.
    std::vector<Row> L(static_cast<size_t>(nLog), Row(static_cast<size_t>(nSegCols) * W, 0));
    for (const Seg& s : segs)
        std::memcpy(&L[static_cast<size_t>(s.lrow)][static_cast<size_t>(s.col) * W],
                    &work[static_cast<size_t>(s.gridRow) * W], static_cast<size_t>(W));
    const int cseg = segOfRow[static_cast<size_t>(row - first)];
    if (cseg < 0)
        return res;
    const int ilrow = segs[static_cast<size_t>(cseg)].lrow;
    const int icol = segs[static_cast<size_t>(cseg)].col;

    // Nothing may split an operand or reach the end of a segment.
    const int logOff = icol * W + off;
    for (const Row& r : L) {
        if (isOperand(&r[static_cast<size_t>(logOff)]))
            return res;
    }
    // When width is below W, this refuses any gap whose end reaches or passes the end of the
    // segment.
    if (width > 0 && (off + width) % W < width)
        return res;
    // The gap may not sit on a continuation's in connector cell, or on the out connector cell of a
    // segment that has a next column.
    if ((icol > 0 && off == 0) || (icol < nSegCols - 1 && off == W - LD_CELL))
        return res;

    // Joining: the connector pairs at the segment boundaries go.
    for (Row& r : L) {
        Row j;
        j.reserve(r.size());
        for (int k = 0; k < nSegCols; ++k) {
            // Drops each segment's in connector cell, except on the first segment, and its out
            // connector cell, except on the last one.
            const int from = k * W + (k > 0 ? LD_CELL : 0);
            const int to = k * W + W - (k < nSegCols - 1 ? LD_CELL : 0);
            j.insert(j.end(), r.begin() + from, r.begin() + to);
        }
        r.swap(j);
    }
    // Maps the cursor's offset into the joined row. The first segment keeps W - LD_CELL bytes,
    // each middle segment keeps W - 2*LD_CELL, and the cursor's own segment has lost its in
    // connector.
    int p = icol == 0 ? off : (W - LD_CELL) + (icol - 1) * (W - 2 * LD_CELL) + (off - LD_CELL);
    const int joinedW = static_cast<int>(L[0].size());
    // The widened rows must fit the work area of LD_WORK_ROWS rows of W bytes. The product is
    // taken in long long so it cannot overflow.
    if (static_cast<long long>(joinedW + width) * nLog > static_cast<long long>(LD_WORK_ROWS) * W) {
        res.strMessage = fnLadderText(62736, "Memory Overlay!!");
        return res;
    }

    // Widening.
    for (int r = 0; r < nLog; ++r) {
        Row& x = L[static_cast<size_t>(r)];
        // The code is read before the insert shifts this cell to the right. It decides whether the
        // new cells on the other rows continue a line.
        const int codeHere = code(&x[static_cast<size_t>(p)]);
        insertBytes(x, p, width);
        if (width == 0)
            continue;
        if (r == ilrow) {
            fillLine(x, p, width);
            if (width == 3 * LD_CELL || width == 5 * LD_CELL) {
                setKind(&x[static_cast<size_t>(p)], CK_COMPARE);
                for (int c = p + LD_CELL; c < p + width; c += LD_CELL) {
                    std::memset(&x[static_cast<size_t>(c)], 0, LD_CELL);
                    setKind(&x[static_cast<size_t>(c)], (width == 5 * LD_CELL && ((c - p) / LD_CELL) % 2 == 0)
                                                            ? CK_OPERAND_HI
                                                            : CK_OPERAND);
                }
            } else if (width == LD_CELL) {
                setKind(&x[static_cast<size_t>(p)], CK_CONTACT);
            }
        } else if (lineArrives(codeHere)) {
            fillLine(x, p, width);
        }
    }

    // Compaction: the shortest run of lines and empty cells before the outputs goes.
    int wNow = joinedW + width;
    int cut = wNow;
    std::vector<int> outAt(static_cast<size_t>(nLog));
    for (int r = 0; r < nLog; ++r) {
        const Row& x = L[static_cast<size_t>(r)];
        const int o = firstOutput(x);
        outAt[static_cast<size_t>(r)] = o;
        // Counts the plain line or empty cells, without a vertical link, just before the row's
        // first output. The cursor row's gap cells are never counted.
        int s = o;
        while (s - LD_CELL >= 0) {
            const uint8_t* c = &x[static_cast<size_t>(s - LD_CELL)];
            const int k = kind(c);
            if (!((k == CK_HLINE || k == CK_EMPTY) && (code(c) == JC_NONE || code(c) == JC_HORZ) &&
                  !vlink(c)))
                break;
            if (r == ilrow && s - LD_CELL >= p && s - LD_CELL < p + width)
                break;
            s -= LD_CELL;
        }
        cut = std::min(cut, o - s);
    }
    // Removes the same number of bytes from every row, so the outputs stay aligned. The amount is
    // the smallest such run, and it is limited so the row never becomes narrower than one segment.
    cut = std::max(0, std::min(cut, wNow - W));
    if (cut > 0) {
        for (int r = 0; r < nLog; ++r) {
            Row& x = L[static_cast<size_t>(r)];
            const int o = outAt[static_cast<size_t>(r)];
            x.erase(x.begin() + (o - cut), x.begin() + o);
            // Only a gap at or after the output moves left, because the removed run lies just
            // before the output.
            if (r == ilrow && p >= o)
                p -= cut;
        }
        wNow -= cut;
    }

    // Refolding: every boundary that a line or an element crosses is widened so that a connector
    // pair takes its two cells; an element cut by the boundary moves to the next segment.
    for (int b = W - LD_CELL; b + LD_CELL < wNow; b += W) {
        int need = 0;
        std::vector<int> from(static_cast<size_t>(nLog), b);
        for (int r = 0; r < nLog; ++r) {
            const Row& x = L[static_cast<size_t>(r)];
            const uint8_t* c = &x[static_cast<size_t>(b)];
            const int k = kind(c);
            const int cd = code(c);
            if (isOperandKind(k)) {
                int h = b;
                while (h > 0 && isOperand(&x[static_cast<size_t>(h)]))
                    h -= LD_CELL;
                const int hk = kind(&x[static_cast<size_t>(h)]);
                // A compare, or a box whose operands run past the boundary, moves as a whole. need
                // places its head just after the next segment's in connector: b + 2*LD_CELL - h
                // bytes.
                if (hk == CK_COMPARE ||
                    (hk == CK_BOX && b + LD_CELL < wNow && isOperand(&x[static_cast<size_t>(b + LD_CELL)]))) {
                    from[static_cast<size_t>(r)] = h;
                    need = std::max(need, b + 2 * LD_CELL - h);
                }
                continue;
            }
            const bool quiet = (k == CK_EMPTY || k == CK_COIL || k == CK_BOX) &&
                               !(cd == JC_DOWN_LR || (cd >= JC_UPDOWN_R && cd <= JC_UP_L));
            // The first cell of the next segment becomes an in connector: a line or element
            // there must move on as well.
            const uint8_t* n = b + LD_CELL < wNow ? &x[static_cast<size_t>(b + LD_CELL)] : nullptr;
            const bool nextQuiet =
                !n || kind(n) == CK_EMPTY || kind(n) == CK_COIL || kind(n) == CK_BOX || isOperand(n);
            // A line, a vertical connection or an element at the boundary, or in the next
            // segment's first cell, needs two new cells. One becomes the out connector and one the
            // in connector.
            if (!quiet || !nextQuiet)
                need = std::max(need, 2 * LD_CELL);
        }
        if (need == 0)
            continue;
        for (int r = 0; r < nLog; ++r) {
            Row& x = L[static_cast<size_t>(r)];
            const int at = from[static_cast<size_t>(r)];
            uint8_t* moved = &x[static_cast<size_t>(at)];
            const int cd = code(moved);
            const bool head = at != b;
            const bool vl = vlink(moved);
            insertBytes(x, at, need);
            moved = &x[static_cast<size_t>(at + need)];
            // When an element's head moves, the new cells take over the head's old connection code
            // and vertical link, and the head is reached through a plain line.
            if (head ? (cd == JC_HORZ || cd == JC_DOWN_LR || cd == JC_UPDOWN_LR || cd == JC_UP_LR ||
                        cd == JC_UP_L)
                     : lineArrives(cd)) {
                fillLine(x, at, need);
                if (head) {
                    setCode(&x[static_cast<size_t>(at)], cd);
                    setVLink(&x[static_cast<size_t>(at)], vl);
                    setCode(moved, JC_HORZ);
                    setVLink(moved, false);
                }
            }
            if (r == ilrow && p >= at)
                p += need;
        }
        wNow += need;
    }
    // Pads to whole segments by moving each row's first output element to the end and filling the
    // space before it with line. The refusal at 648 covers a row with anything after that element.
    // For example, when wNow is 3 cells short of 2*W, target is 2*W and the output moves right by
    // target - e.
    if (wNow % W) {
        const int target = (wNow / W + 1) * W;
        for (int r = 0; r < nLog; ++r) {
            Row& x = L[static_cast<size_t>(r)];
            const int o = firstOutput(x);
            if (o >= wNow) {
                x.resize(static_cast<size_t>(target), 0);
                continue;
            }
            const int e = elementEnd(x, o);
            if (!allZero(&x[static_cast<size_t>(e)], static_cast<size_t>(wNow - e)))
                return res;
            const int shift = target - e;
            const int oc = code(&x[static_cast<size_t>(o)]);
            const bool ovl = vlink(&x[static_cast<size_t>(o)]);
            x.resize(static_cast<size_t>(e));
            insertBytes(x, o, shift);
            fillLine(x, o, shift);
            setCode(&x[static_cast<size_t>(o)], oc);
            setVLink(&x[static_cast<size_t>(o)], ovl);
            uint8_t* out = &x[static_cast<size_t>(o + shift)];
            // The moved output gets a plain line into it only when its old code carried a
            // horizontal line.
            if (oc == JC_HORZ || oc == JC_DOWN_LR || oc == JC_UPDOWN_R || oc == JC_UPDOWN_LR ||
                oc == JC_UP_R || oc == JC_UP_LR || oc == JC_UP_L) {
                setCode(out, JC_HORZ);
                setVLink(out, false);
            }
            if (r == ilrow && p >= o)
                p += shift;
        }
        wNow = target;
    }
    // The placeholder becomes a line; the caller writes the element over it.
    if (width > 0)
        fillLine(L[static_cast<size_t>(ilrow)], p, width);

    // Connections over the logical rows, the left rail first.
    Row flat(static_cast<size_t>(nLog + 1) * wNow, 0);
    for (int r = 0; r < nLog; ++r)
        std::memcpy(&flat[static_cast<size_t>(r) * wNow], L[static_cast<size_t>(r)].data(),
                    static_cast<size_t>(wNow));
    for (int r = 0; r < nLog; ++r) {
        uint8_t* rp = &flat[static_cast<size_t>(r) * wNow];
        for (int x = 0; x < wNow; x += LD_CELL) {
            uint8_t* c = rp + x;
            const int k = kind(c);
            if (x == 0) {
                if (code(c) == JC_VERT)
                    setCode(c, JC_NONE);
                if (isElementKind(k) || (code(c) != JC_NONE && code(c) != JC_HORZ))
                    setCode(c, JC_HORZ);
                setVLink(c, false);
                if (k == CK_COIL || k == CK_BOX)
                    break;
                continue;
            }
            fnUpdateConnection(flat.data(), r, x, wNow, nLog);
            if (k == CK_COIL || k == CK_BOX)
                break;
        }
    }
    for (int r = 0; r < nLog; ++r) {
        for (int x = 0; x < wNow; x += LD_CELL)
            fnUpdateConnection(flat.data(), r, x, wNow, nLog);
    }

    // Connector pairs where a line crosses a boundary, numbered from 0 over the network.
    const int nCols = wNow / W;
    int wrapNo = 0;
    for (int r = 0; r < nLog; ++r) {
        uint8_t* rp = &flat[static_cast<size_t>(r) * wNow];
        for (int k = 0; k + 1 < nCols; ++k) {
            uint8_t* o = rp + k * W + W - LD_CELL;
            const int cd = code(o);
            if (!(cd == JC_HORZ || cd == JC_DOWN_LR || cd == JC_UPDOWN_R || cd == JC_UPDOWN_LR ||
                  cd == JC_UP_R || cd == JC_UP_LR))
                continue;
            uint8_t* i = rp + (k + 1) * W;
            for (uint8_t* c : {o, i}) {
                const int keep = code(c);
                clear(c);
                setKind(c, CK_WRAP);
                setCode(c, keep);
                setWord(c, wrapNo);
            }
            ++wrapNo;
        }
    }
    res.nNextWrapNo = wrapNo;

    // Write-back: the first segments of all logical rows, then the second ones, ...; the rows
    // after the network follow.
    std::vector<const uint8_t*> outRows;
    int gapRow = -1;
    for (int k = 0; k < nCols; ++k) {
        for (int r = 0; r < nLog; ++r) {
            const uint8_t* s = &flat[static_cast<size_t>(r) * wNow + static_cast<size_t>(k) * W];
            if (allZero(s, static_cast<size_t>(W)))
                continue;
            if (r == ilrow && k == p / W)
                gapRow = static_cast<int>(outRows.size());
            outRows.push_back(s);
        }
    }
    const int newCount = static_cast<int>(outRows.size());
    // Rows after the network, up to lastUsedRow, move with it. The room check comes before
    // anything is written, so a refusal leaves the grid untouched.
    const int tail = std::max(0, lastUsedRow - last);
    if (first + newCount + tail > rows) {
        res.strMessage =
            fnLadderText(62737, "The ladder has no room for the rows this edit needs (more than %1 rows).")
                .arg(rows);
        return res;
    }
    // Falls back to the network's first row when the gap's segment wrote no row.
    if (gapRow < 0)
        gapRow = 0;
    uint8_t* dst = grid + static_cast<size_t>(first) * W;
    // memmove is used because the rows after the network can overlap their new place.
    std::memmove(dst + static_cast<size_t>(newCount) * W, grid + static_cast<size_t>(last + 1) * W,
                 static_cast<size_t>(tail) * W);
    for (int i = 0; i < newCount; ++i)
        std::memcpy(dst + static_cast<size_t>(i) * W, outRows[static_cast<size_t>(i)],
                    static_cast<size_t>(W));
    const int endNow = first + newCount + tail;
    const int endOld = std::max(lastUsedRow + 1, last + 1);
    // When the network got shorter, the rows it freed at the old end are cleared.
    if (endOld > endNow)
        std::memset(grid + static_cast<size_t>(endNow) * W, 0, static_cast<size_t>(endOld - endNow) * W);
    for (int r = first; r < first + newCount; ++r) {
        for (int x = 0; x < W; x += LD_CELL)
            fnUpdateConnection(grid, r, x, W, rows - 1);
    }
    res.eResult = STGapResult::DONE;
    res.nRow = first + gapRow;
    // nOff is the gap's offset within its row segment, and nRow is the grid row that holds that
    // segment.
    res.nOff = p % W;
    res.nNewLast = first + newCount - 1;
    return res;
}
