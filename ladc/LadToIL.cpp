/*
 * Turns one ladder network, stored as a byte grid of 8-byte cells, into a list of IL lines (ILInf)
 * with their grid positions, texts and call data. fnLadNetworkToIL finds the network's end row,
 * fills the row nodes and the box data for macro, API, trigger and jump boxes, then has the
 * topology helpers find branch and merge points and circuits. CConverter must then run
 * fnBuildTree, fnCheckCoverage, fnEmit and fnCheckStack in that order: it turns the circuits into
 * a tree of series, parallel and output blocks, emits IL nodes with block-stack and
 * temporary-relay steps, and checks the stack balance. The converter's passes share a used-cell
 * map, the circuits' bUsed flags and the context's first failure reason. Finally each node is
 * formatted into text with its operands and box data.
 */
#include "ladc/LadToIL.h"
#include "foundation/UiText.h"

#include "assembler/InstSetTable.h"
#include "ladder/Ladder.h"
#include "ladder/LadderCompare.h"
#include "foundation/StringListMap.h"
#include "ladc/LadNetwork.h"
#include "pou/PouBase.h"
#include "model/DevAddr.h"

#include <algorithm>
#include <unordered_map>

using namespace ladcell;

// Indexed by the value indexRegister returns, which stays in 0..16; entry 0 is never appended
// because only nIndexReg > 0 adds a name.
const char* const g_strIndexRegName[17] = {"",   "E",  "F",  "E1", "F1", "E2", "F2", "E3", "F3",
                                           "E4", "F4", "E5", "F5", "E6", "F6", "E7", "F7"};
// Indexed by an operand's nDigit; only values 1 to 8 are written, so entry 0 stands for an operand
// without a digit designator.
const char* const g_strDigitDesignator[9] = {"", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"};

// Gives each expanded macro its instance number; it is static, so numbering goes on across
// networks and is raised only after a successful expansion.
int CLadCounters::nMacro = 0;
int CLadCounters::nApi = 0;
int CLadCounters::nCallApi = 0;
int CLadCounters::nCallObjFun = 0;

// --- default services ---------------------------------------------------------------------------

int ILadcServices::fnGetAreaSize(int area) {
    // The area ends of a new K-T device.
    if (area == DEV_AREA_T)
        return 255;
    if (area == DEV_AREA_CU || area == DEV_AREA_CD)
        return 127;
    return 0;
}

// Without a service object that expands macros, every MACRO box makes the whole conversion fail
// with this error.
bool ILadcServices::fnExpandMacro(const CLadder&, const QString& name, int, QStringList&, CPOU_BASE*&,
                                  QString& error) {
    error = QStringLiteral("ladder macro %1 cannot be expanded here").arg(name);
    return false;
}

// Returning API_MISSING makes the caller log the missing call and mark the result as failed, while
// conversion still goes on to the end.
int ILadcServices::fnPrepareApiCall(const CLadder&, int, const QString&, const QString&, stLadApiCall&) {
    return API_MISSING;
}

// Fails when the ladder has no owner; otherwise the owner's trigger table decides.
bool ILadcServices::fnGetTrigger(const CLadder& ladder, int index, int& task, QString& pou, int& mode) {
    ILadderOwner* owner = ladder.fnGetOwner();
    return owner && owner->fnGetTriggerEntry(index, task, pou, mode);
}

// A jump entry is only found when the ladder's owner is a POU, the index lies in 0..TABLE_SIZE-1
// and the entry carries a label; anything else counts as a missing entry.
bool ILadcServices::fnGetJump(const CLadder& ladder, int index, QString& label, int& mode) {
    auto* pou = dynamic_cast<CPOU_BASE*>(ladder.fnGetOwner());
    if (!pou || index < 0 || index >= CPOU_BASE::TABLE_SIZE)
        return false;
    const stJumpEntry& e = pou->fnGetJump(index);
    if (e.strLabel.isEmpty())
        return false;
    label = e.strLabel;
    mode = e.nMode;
    return true;
}

namespace {

// The code words of the four call boxes; these boxes get BoxData, skip the operand-cell check in
// emitElement and are written as their bare mnemonic.
constexpr int CODE_MACRO = 0x2B;
constexpr int CODE_API = 0x5F;
constexpr int CODE_TRIGGER = 0xA1;
constexpr int CODE_JUMP = 0xA3;
// A reset box whose only operand is a timer or counter is written as P_RST_TC with the offset
// device value.
constexpr int CODE_RST = 0x07;

// Box data of MACRO, API, TRIGGER and JUMP heads.
struct BoxData {
    QString strName;
    QString strLibrary;
    QString strTrigger;
    QString strJump;
    QStringList lines;
    QStringList extra;
    CPOU_BASE* pPou = nullptr;
    bool bLaunch = false;
    int nTask = 0;
    int nMode = 0;
    // Local data size of the API call plus 17, passed on as the line's stack size.
    int nStack = 0;
    // Instance number of an expanded macro; stays -1 for the other box kinds.
    int nInstance = -1;
};

// One node of the block tree: an element cell, a parallel circuit whose lists are its branches, or
// an output circuit whose lists are its output rows; r and c give the head cell and an element has
// no lists.
struct Block {
    enum { ELEMENT = 0, PARALLEL = 1, OUTPUT = 2 };
    int nType = ELEMENT;
    int r = 0;
    int c = 0;
    int nDepth = 0;
    // Callers add this minus the walked row to their consumed count so the rows a nested block
    // filled are not walked again.
    int nLastRow = 0; // the last row a block took, nested blocks included
    std::vector<std::vector<Block>> lists;
};

// One IL node before formatting; nOperands tells the formatter how many operand cells to gather to
// the right of the head cell.
struct ILNode {
    int nType = ILInf::TYPE_INST;
    QString strMnem;
    int r = 0;
    int c = 0;
    int nOperands = 0;
};

// Also used as the row index into the contact mnemonic table, so the order LOAD, AND, OR must
// match that table.
enum Form { LOAD, AND, OR };

// Builds and emits the block tree of one network; it writes failure reasons into the shared
// context and marks circuits used in the caller's vector.
class CConverter {
public:
    CConverter(CNetworkNodes& n, std::vector<tag_Circuit>& circ, stLadConvertContext& ctx, int firstRow)
        : m_n(n), m_circ(circ), m_ctx(ctx), m_firstRow(firstRow),
          m_used(static_cast<size_t>(n.rows()) * n.cols(), 0) {}

    bool fnBuildTree(std::vector<Block>& top);
    bool fnCheckCoverage();
    bool fnEmit(const std::vector<Block>& top, int pLabel, int iLabel);
    bool fnCheckStack();
    std::vector<ILNode>& nodes() { return m_il; }

    // Keeps only the first reason, since inner failures are more precise than the outer ones that
    // pass them on; returns false so callers can write return fail(...).
    bool fail(const QString& reason) {
        if (m_ctx.strReason.isEmpty())
            m_ctx.strReason = reason;
        return false;
    }

private:
    // Everything that is not a line, link, continuation or empty cell counts as an element,
    // operand cells included, and must be taken exactly once by the walk.
    bool isElementKind(int k) const {
        return k != LK_EMPTY && k != LK_HLINE && k != LK_VLINE && k != LK_ROWLINK && k != LK_CONT;
    }
    // Network-relative cell to absolute row for messages: firstRow + r by default, unless the
    // context's mapCell callback rewrites the position.
    int absRow(int r, int c) const {
        int row = m_firstRow + r, col = c;
        if (m_ctx.mapCell)
            m_ctx.mapCell(r, c, row, col);
        return row;
    }
    int absCol(int r, int c) const {
        int row = m_firstRow + r, col = c;
        if (m_ctx.mapCell)
            m_ctx.mapCell(r, c, row, col);
        return col;
    }
    // Marking the cell makes a second walk over it fail, which catches branches that share a cell.
    bool takeElement(int r, int c, std::vector<Block>& out) {
        uint8_t& u = m_used[static_cast<size_t>(r) * m_n.cols() + c];
        if (u)
            return fail(QStringLiteral("element at row %1 column %2 is reached twice").arg(r).arg(c + 1));
        u = 1;
        out.push_back(Block{Block::ELEMENT, r, c, 0, r, {}});
        return true;
    }
    // An empty cell in a walked row is a gap when anything follows it up to the limit.
    bool gapBefore(int r, int c, int limit) const {
        for (int x = c + 1; x < limit && x < m_n.cols(); ++x) {
            if (m_n.kind(r, x) != LK_EMPTY)
                return true;
        }
        return false;
    }
    // Picks the unused, non-output circuit starting at (r, c) that reaches farthest within maxEnd,
    // so the outer of two circuits with the same start is built first and the inner one is found
    // later while walking the outer one's branches.
    int pickParallel(int r, int c, int maxEnd) {
        int best = -1;
        for (size_t i = 0; i < m_circ.size(); ++i) {
            const tag_Circuit& k = m_circ[i];
            if (k.nRow != r || k.nStart != c || k.bUsed || k.nEnd == CIRCUIT_END_OUTPUT || k.nEnd > maxEnd)
                continue;
            if (best < 0 || k.nEnd > m_circ[best].nEnd)
                best = static_cast<int>(i);
        }
        return best;
    }
    bool parallelBlock(int idx, Block& out);
    bool outputBlock(int idx, int depthLevel, Block& out);
    // Walks row r from column s: branch rows stop at column e, output rows run to the grid's right
    // edge. consumed returns how many rows below r nested blocks filled; outStart is the column of
    // the output circuit being walked, so that circuit is not found again as nested.
    bool walkRow(int r, int s, int e, bool output, int outStart, std::vector<Block>& items, int& consumed,
                 int depthLevel);

    // Emission.
    bool emitSeries(const std::vector<Block>& items, bool firstIsLoad, bool anbAfterNested,
                    int* pTr = nullptr);
    bool emitParallel(const Block& b);
    bool emitOutput(const Block& b, int& tr);
    bool emitElement(const Block& b, Form form);
    void emitStack(const QString& text) { m_il.push_back(ILNode{ILInf::TYPE_STACK, text, 0, 0, 0}); }
    // The last line written; the operand records of a box write no line of their own.
    bool lastIsStl() const {
        for (auto it = m_il.rbegin(); it != m_il.rend(); ++it) {
            if (it->nType != ILInf::TYPE_OPERAND)
                return it->strMnem == QLatin1String("STL");
        }
        return false;
    }
    bool hasConditions(const std::vector<Block>& row) const;
    bool isSingleCondition(const std::vector<Block>& branch) const;

    CNetworkNodes& m_n;
    std::vector<tag_Circuit>& m_circ;
    stLadConvertContext& m_ctx;
    int m_firstRow;
    std::vector<uint8_t> m_used;
    std::vector<ILNode> m_il;
    int m_depthGuard = 0;
};

// Row 0 from the rail: the top-level list. An output circuit starting in it takes the rest.
bool CConverter::fnBuildTree(std::vector<Block>& top) {
    // Starts as an output walk so an output circuit in row 0 becomes a nested OUTPUT block taking
    // the rest of the network.
    int consumed = 0;
    return walkRow(0, 0, m_n.cols(), true, -1, top, consumed, 0);
}

bool CConverter::walkRow(int r, int s, int e, bool output, int outStart, std::vector<Block>& items,
                         int& consumed, int depthLevel) {
    // Reset because nested blocks only raise it with std::max.
    consumed = 0;
    const int limit = output ? m_n.cols() : e;
    int c = s;
    // Continuation cells belong to the wide element to their left and are skipped.
    while (c < limit) {
        const int k = m_n.kind(r, c);
        if (k == LK_CONT) {
            ++c;
            continue;
        }
        // A vertical line, or a vertical junction right at the start column, ends the row: the
        // walk has reached a merge or the row does not join here.
        if (k == LK_VLINE || (c == s && m_n.code(r, c) == JC_VERT))
            break;
        if (output) {
            int nested = -1;
            for (size_t i = 0; i < m_circ.size(); ++i) {
                const tag_Circuit& t = m_circ[i];
                // An output circuit starting in this row, other than the one being walked, takes
                // everything to its right, so the walk returns after it.
                if (t.nRow == r && t.nStart == c && t.nEnd == CIRCUIT_END_OUTPUT && c != outStart) {
                    nested = static_cast<int>(i);
                    break;
                }
            }
            if (nested >= 0) {
                Block b;
                if (!outputBlock(nested, depthLevel + 1, b))
                    return false;
                consumed = std::max(consumed, b.nLastRow - r);
                items.push_back(std::move(b));
                return true;
            }
        }
        // Branch rows may only take circuits ending within their own end column; output rows may
        // take any that end before the edge.
        const int best = pickParallel(r, c, output ? m_n.cols() : e);
        if (best >= 0) {
            // The walk goes on from the circuit's end, so an end not right of its start would make
            // no progress.
            if (m_circ[best].nEnd <= c)
                return fail(QStringLiteral("circuit ends before it starts"));
            m_circ[best].bUsed = true;
            Block b;
            if (!parallelBlock(best, b))
                return false;
            consumed = std::max(consumed, b.nLastRow - r);
            items.push_back(std::move(b));
            // Continues at the merge column, the first cell after the parallel block.
            c = m_circ[best].nEnd;
            continue;
        }
        if (k == LK_HLINE || k == LK_ROWLINK) {
            ++c;
            continue;
        }
        // Inside a branch any empty cell breaks the connection; in an output row a run of empties
        // to the edge only ends the row early.
        if (k == LK_EMPTY) {
            // A branch has to reach the column where it joins again.
            if (!output || gapBefore(r, c, limit))
                return fail(QStringLiteral("gap in row %1 at column %2").arg(r).arg(c + 1));
            break;
        }
        if (!takeElement(r, c, items))
            return false;
        ++c;
    }
    return true;
}

// Walks each row from the circuit's row down through its depth; rows that are no branch are
// skipped but must hold no element between the start and end columns, and each branch must yield
// at least one item.
bool CConverter::parallelBlock(int idx, Block& out) {
    // Counts nesting through the recursion into walkRow so a circular circuit list ends with a
    // failure instead of unbounded recursion.
    if (++m_depthGuard > 4096)
        return fail(QStringLiteral("circuits nest too deeply"));
    const tag_Circuit t = m_circ[idx];
    out.nType = Block::PARALLEL;
    out.r = t.nRow;
    out.c = t.nStart;
    out.nDepth = t.nDepth;
    out.nLastRow = t.nRow + t.nDepth;
    const int s = t.nStart, e = t.nEnd;
    int x = t.nRow;
    while (x <= t.nRow + t.nDepth && x < m_n.rows()) {
        const int k = m_n.kind(x, s);
        // A row is no branch when a vertical line passes at the start column, when it is empty at
        // the left rail, or when a lower row only carries a vertical junction there.
        const bool noBranch =
            k == LK_VLINE || (s == 0 && k == LK_EMPTY) || (x != t.nRow && m_n.code(x, s) == JC_VERT);
        if (noBranch) {
            for (int c = s; c < e; ++c) {
                if (isElementKind(m_n.kind(x, c))) {
                    // The message box shows the absolute position with a 1-based column; the
                    // returned reason is the shorter text.
                    m_ctx.messageBoxes << fnUiString(62077, "錯誤位址:[列:%1, 行:%2]")
                                              .arg(absRow(x, c))
                                              .arg(absCol(x, c) + 1);
                    return fail(QStringLiteral("element on a row that is no branch"));
                }
            }
            ++x;
            continue;
        }
        std::vector<Block> items;
        int consumed = 0;
        if (!walkRow(x, s, e, false, -1, items, consumed, 0))
            return false;
        if (items.empty()) {
            m_ctx.messageBoxes << fnUiString(62078, "區塊分支只含空元素:[列:%1, 行:%2]")
                                      .arg(absRow(x, s))
                                      .arg(absCol(x, s) + 1);
            return fail(QStringLiteral("branch without elements"));
        }
        out.lists.push_back(std::move(items));
        out.nLastRow = std::max(out.nLastRow, x + consumed);
        // Skips the rows a nested block in this branch filled. Example: in a circuit at row 0 of
        // depth 2, a branch at row 1 holding a depth-1 block gives consumed 1, so the walk goes on
        // at row 3.
        x += 1 + consumed;
    }
    --m_depthGuard;
    // A single branch would be a series, not a parallel circuit, so circuits that yield only one
    // branch are rejected.
    if (out.lists.size() < 2)
        return fail(QStringLiteral("parallel circuit with fewer than two branches"));
    return true;
}

// Walks each row of an output circuit to the right edge; unlike branches, rows without items are
// dropped quietly.
bool CConverter::outputBlock(int idx, int depthLevel, Block& out) {
    if (++m_depthGuard > 4096)
        return fail(QStringLiteral("circuits nest too deeply"));
    const tag_Circuit t = m_circ[idx];
    // Marked at once; rows of this block are walked with outStart set to its start column, so it
    // is not taken again.
    m_circ[idx].bUsed = true;
    out.nType = Block::OUTPUT;
    out.r = t.nRow;
    out.c = t.nStart;
    out.nDepth = t.nDepth;
    out.nLastRow = t.nRow + t.nDepth;
    int x = t.nRow;
    while (x <= t.nRow + t.nDepth && x < m_n.rows()) {
        std::vector<Block> items;
        int consumed = 0;
        // The end column is not used for output walks, which always run to the grid edge.
        if (!walkRow(x, t.nStart, CIRCUIT_END_OUTPUT, true, t.nStart, items, consumed, depthLevel))
            return false;
        if (!items.empty())
            out.lists.push_back(std::move(items));
        out.nLastRow = std::max(out.nLastRow, x + consumed);
        x += 1 + consumed;
    }
    --m_depthGuard;
    return true;
}

// Any element the tree walk did not reach is not connected to the rail; the reason gives a 0-based
// row and a 1-based column.
bool CConverter::fnCheckCoverage() {
    for (int r = 0; r < m_n.rows(); ++r) {
        for (int c = 0; c < m_n.cols(); ++c) {
            if (isElementKind(m_n.kind(r, c)) && !m_used[static_cast<size_t>(r) * m_n.cols() + c])
                return fail(QStringLiteral("element at row %1 column %2 is not connected").arg(r).arg(c + 1));
        }
    }
    return true;
}

// --- emission -----------------------------------------------------------------------------------

bool CConverter::hasConditions(const std::vector<Block>& row) const {
    for (const Block& b : row) {
        if (b.nType == Block::PARALLEL)
            return true;
        if (b.nType == Block::OUTPUT) {
            for (const auto& sub : b.lists) {
                if (hasConditions(sub))
                    return true;
            }
            continue;
        }
        const int k = m_n.kind(b.r, b.c);
        // Inverters and edge operations change the logic result as a contact does.
        if (isContact(k) || k == LK_COMPARE || k == LK_INV || k == LK_NP || k == LK_PN)
            return true;
    }
    return false;
}

// True for a branch that is one contact, or a compare head followed only by its operand cells;
// such branches are joined with the or form instead of a block join.
bool CConverter::isSingleCondition(const std::vector<Block>& branch) const {
    if (branch.empty() || branch[0].nType != Block::ELEMENT)
        return false;
    const int k = m_n.kind(branch[0].r, branch[0].c);
    if (isContact(k))
        return branch.size() == 1;
    if (k != LK_COMPARE)
        return false;
    for (size_t i = 1; i < branch.size(); ++i) {
        if (branch[i].nType != Block::ELEMENT || m_n.kind(branch[i].r, branch[i].c) != LK_OPERAND)
            return false;
    }
    return true;
}

bool CConverter::emitElement(const Block& b, Form form) {
    const RowNode& n = m_n.at(b.r, b.c);
    // Rows follow Form, columns the contact variants plain, not, rising and falling; LK_LDI in the
    // AND form gives P_AND_NOT.
    static const char* const contact[3][4] = {{"P_LD", "P_LD_NOT", "P_LD_P", "P_LD_F"},
                                              {"P_AND", "P_AND_NOT", "P_AND_P", "P_AND_F"},
                                              {"P_OR", "P_OR_NOT", "P_OR_P", "P_OR_F"}};
    switch (n.nKind) {
    case LK_LD:
    case LK_LDI:
    case LK_LDP:
    case LK_LDF: {
        const int i = n.nKind == LK_LD ? 0 : n.nKind == LK_LDI ? 1 : n.nKind == LK_LDP ? 2 : 3;
        m_il.push_back(ILNode{ILInf::TYPE_INST, QLatin1String(contact[form][i]), b.r, b.c, 0});
        return true;
    }
    case LK_COMPARE: {
        // Only the arithmetic comparisons have an expansion into code.
        const int id = fnIsArithmeticCompare(n.nWord) ? fnGetCompareFormInstId(n.nWord, form) : -1;
        // An id with no table entry ends the conversion with this reason.
        const stInstEntry* e = fnGetInstEntry(id);
        if (!e)
            return fail(QStringLiteral("compare operator %1 has no IL form").arg(n.nWord));
        const QString mn = QLatin1String(e->name);
        // The two operands are the compare's two values, gathered from the cells to its right when
        // the line is formatted.
        m_il.push_back(ILNode{ILInf::TYPE_COMPARE, mn, b.r, b.c, 2});
        return true;
    }
    case LK_OUT:
        m_il.push_back(ILNode{ILInf::TYPE_INST, QStringLiteral("P_OUT"), b.r, b.c, 0});
        return true;
    case LK_INV:
        m_il.push_back(ILNode{ILInf::TYPE_INST, QStringLiteral("P_INV"), b.r, b.c, 0});
        return true;
    case LK_NP:
        m_il.push_back(ILNode{ILInf::TYPE_INST, QStringLiteral("P_NP"), b.r, b.c, 0});
        return true;
    case LK_PN:
        m_il.push_back(ILNode{ILInf::TYPE_INST, QStringLiteral("P_PN"), b.r, b.c, 0});
        return true;
    case LK_BOX: {
        const int id = fnGetInstIndexByCode(static_cast<uint16_t>(n.nWord));
        const stInstEntry* e = fnGetInstEntry(id);
        if (!e || id == kInstIdError)
            return fail(QStringLiteral("box code word 0x%1 is no instruction").arg(n.nWord, 0, 16));
        // The table gives the element's cells for the first 105 instructions only; the operand
        // cells that follow the head are what the box carries.
        const bool call =
            n.nWord == CODE_MACRO || n.nWord == CODE_API || n.nWord == CODE_TRIGGER || n.nWord == CODE_JUMP;
        int cells = 0, operands = 0;
        // Counts every operand-type cell after the head, but only operand heads become nOperands;
        // an instruction of length 3 needs at least two such cells.
        for (int c = b.c + 1; !call && c < m_n.cols() && ladcell::isOperand(m_n.kind(b.r, c)); ++c) {
            ++cells;
            if (m_n.kind(b.r, c) == LK_OPERAND)
                ++operands;
        }
        if (!call && cells < fnGetInstLength(id) - 1)
            return fail(QStringLiteral("%1 lacks its operands").arg(QLatin1String(e->name)));
        m_il.push_back(ILNode{ILInf::TYPE_BOX, QLatin1String(e->name), b.r, b.c, operands});
        return true;
    }
    case LK_OPERAND:
        // Records the operand cell's position only; the box head's line carries the operand text.
        m_il.push_back(ILNode{ILInf::TYPE_OPERAND, QString(), b.r, b.c, 0});
        return true;
    default:
        return fail(QStringLiteral("cell kind %1 has no IL form").arg(n.nKind));
    }
}

// The items of a series: the first condition in the load form when asked, later ones in the and
// form; a nested parallel block is anded as a block unless it loads the first result. Output
// blocks of the top level start their temporary relays at -1; those inside an output row share
// the row's counter.
bool CConverter::emitSeries(const std::vector<Block>& items, bool firstIsLoad, bool anbAfterNested,
                            int* pTr) {
    // Operand cells never take the first slot, so the condition after a box's operands can still
    // be the load.
    bool first = true;
    for (const Block& b : items) {
        if (b.nType == Block::ELEMENT) {
            const bool operand = m_n.kind(b.r, b.c) == LK_OPERAND;
            // emitElement ignores the form for operands, outputs and boxes, so only contacts and
            // compares depend on this choice.
            if (!emitElement(b, first && firstIsLoad && !operand ? LOAD : AND))
                return false;
            if (!operand)
                first = false;
        } else if (b.nType == Block::PARALLEL) {
            if (!emitParallel(b))
                return false;
            // A parallel block builds its own result on the stack, so unless it was the load
            // position it is anded to the result before it with P_ANB.
            if (anbAfterNested && !(first && firstIsLoad))
                emitStack(QStringLiteral("P_ANB"));
            first = false;
        } else {
            // Without a shared counter each output block starts fresh at -1, so its first saved
            // relay is number 0.
            int fresh = -1;
            if (!emitOutput(b, pTr ? *pTr : fresh))
                return false;
            first = false;
        }
    }
    return true;
}

// The first branch is loaded as a series; each later branch is either or-ed in directly when it is
// a single condition or loaded as its own series and joined with P_ORB.
bool CConverter::emitParallel(const Block& b) {
    for (size_t i = 0; i < b.lists.size(); ++i) {
        const auto& branch = b.lists[i];
        // After an STL line, nested blocks inside the branch are emitted without the following
        // P_ANB.
        const bool stl = lastIsStl();
        if (i > 0 && isSingleCondition(branch)) {
            // A single contact or compare box joins with the or form, no block needed.
            if (!emitElement(branch[0], OR))
                return false;
            for (size_t j = 1; j < branch.size(); ++j) {
                if (!emitElement(branch[j], AND))
                    return false;
            }
            continue;
        }
        if (!emitSeries(branch, true, !stl))
            return false;
        if (i > 0)
            emitStack(QStringLiteral("P_ORB"));
    }
    return true;
}

// Between output rows the current logic result is kept in temporary relays: P_OUT_TR saves it
// before a row that changes it, P_LD_TR restores it, and the counter drops when the last reload
// releases the relay. Example: rows [contact A, OUT1] and [OUT2] give P_OUT_TR 0, P_AND A, P_OUT,
// P_LD_TR 0, P_OUT, leaving tr at -1.
bool CConverter::emitOutput(const Block& b, int& tr) {
    const bool stl = lastIsStl();
    const size_t n = b.lists.size();
    bool pushed = false;
    bool reloaded = false;
    for (size_t i = 0; i < n; ++i) {
        const auto& row = b.lists[i];
        // After an STL line no relays are used, and each row starts with the load form instead of
        // anding onto the kept result.
        if (!stl) {
            const bool cond = hasConditions(row);
            if (i == 0) {
                if (cond) {
                    ++tr;
                    emitStack(QStringLiteral("P_OUT_TR %1").arg(tr));
                    pushed = true;
                }
            } else if (i == n - 1) {
                if (pushed && !reloaded) {
                    emitStack(QStringLiteral("P_LD_TR %1").arg(tr));
                    --tr;
                    reloaded = true;
                }
            } else if (cond) {
                if (pushed) {
                    emitStack(QStringLiteral("P_LD_TR %1").arg(tr));
                } else {
                    ++tr;
                    emitStack(QStringLiteral("P_OUT_TR %1").arg(tr));
                    pushed = true;
                }
            } else {
                // Looks only at middle rows after this one; when one of them changes the result,
                // the relay is kept and only reloaded if the row just before changed it.
                bool later = false;
                for (size_t j = i + 1; j + 1 < n; ++j)
                    later = later || hasConditions(b.lists[j]);
                if (later) {
                    if (pushed && hasConditions(b.lists[i - 1]))
                        emitStack(QStringLiteral("P_LD_TR %1").arg(tr));
                } else if (pushed && !reloaded) {
                    emitStack(QStringLiteral("P_LD_TR %1").arg(tr));
                    --tr;
                    reloaded = true;
                }
            }
        }
        // Nested output blocks share this counter, so their relays number on from this block's.
        if (!emitSeries(row, stl, true, &tr))
            return false;
    }
    return true;
}

bool CConverter::fnEmit(const std::vector<Block>& top, int pLabel, int iLabel) {
    // A P label wins when both label numbers are given; label nodes carry no cell position.
    if (pLabel >= 0)
        m_il.push_back(ILNode{ILInf::TYPE_LABEL, QStringLiteral("P%1").arg(pLabel), 0, 0, 0});
    else if (iLabel >= 0)
        m_il.push_back(ILNode{ILInf::TYPE_LABEL, QStringLiteral("I%1").arg(iLabel), 0, 0, 0});
    return emitSeries(top, true, true);
}

// The logic results on the block stack must never run short: a network that would make them
// is no series-parallel network, whatever its circuits said.
bool CConverter::fnCheckStack() {
    int depth = 0;
    for (const ILNode& n : m_il) {
        const QString& m = n.strMnem;
        // Label, operand and box records are not counted.
        if (n.nType == ILInf::TYPE_LABEL || n.nType == ILInf::TYPE_OPERAND || n.nType == ILInf::TYPE_BOX)
            continue;
        if (m == QLatin1String("P_ORB") || m == QLatin1String("P_ANB")) {
            if (depth < 2)
                return fail(QStringLiteral("block stack runs short at %1").arg(m));
            --depth;
        } else if (m.startsWith(QLatin1String("P_LD_TR"))) {
            if (depth < 1)
                return fail(QStringLiteral("temporary relay reload without a result"));
        } else if (m.startsWith(QLatin1String("P_LD")) || m.startsWith(QLatin1String("LD")) ||
                   m.startsWith(QLatin1String("DLD"))) {
            ++depth;
        } else if (depth < 1) {
            return fail(QStringLiteral("%1 without a logic result").arg(m));
        }
    }
    // More than one result left means a block was never joined with the one before it.
    if (depth > 1)
        return fail(QStringLiteral("%1 logic results left on the block stack").arg(depth));
    return true;
}

// --- row nodes ----------------------------------------------------------------------------------

QString symbolAt(const CLadder& lad, int index) {
    if (index <= 0)
        return QString();
    ILadderOwner* owner = lad.fnGetOwner();
    CStringListMap* map = owner ? owner->fnGetSymbolMap() : nullptr;
    if (!map || index >= map->fnGetCapacity())
        return QString();
    const tagStringMapEntry* e = map->fnGetAt(index);
    return e ? e->strText : QString();
}

// High nibble of byte 0: 2 or 3 gives 15, 4 or 5 gives 16; otherwise a set high nibble in byte 2
// gives nibble minus 1 from 6 up, else 15; with neither the result is 0. The result always lies in
// 0..16.
int indexRegister(const uint8_t* cell) {
    const int n = cell[0] >> 4;
    if (n == 2 || n == 3)
        return 15;
    if (n == 4 || n == 5)
        return 16;
    if (cell[2] & 0xF0) {
        if (n >= 6)
            return n - 1;
        return 15;
    }
    return 0;
}

// Fills symbol, digit, index register and value of every node except box, compare and empty heads;
// always returns true.
bool makeRowNodes(const CLadder& lad, const uint8_t* grid, int rows, int rowWidth, CNetworkNodes& nodes,
                  ILadcServices& svc) {
    // Each cell takes 8 bytes, so a 64-byte row has 8 columns.
    const int cols = rowWidth / 8;
    const int sizeT = svc.fnGetAreaSize(DEV_AREA_T);
    const int sizeCU = svc.fnGetAreaSize(DEV_AREA_CU);
    for (int r = 0; r < rows; ++r) {
        const uint8_t* row = grid + static_cast<size_t>(r) * rowWidth;
        for (int c = 0; c < cols; ++c) {
            const uint8_t* cell = row + c * 8;
            const uint8_t* next = c + 1 < cols ? cell + 8 : nullptr;
            RowNode& n = nodes.at(r, c);
            if (n.nKind == LK_BOX || n.nKind == LK_COMPARE || n.nKind == LK_EMPTY)
                continue;
            // The symbol index is 12 bits: high nibble of byte 5 above byte 6, so 0x30 and 0x15
            // give 0x315.
            n.strSymbol = symbolAt(lad, ((cell[5] >> 4) << 8) | cell[6]);
            if (n.nKind == LK_OPERAND) {
                n.nDigit = cell[1] & 0x0F;
                n.nIndexReg = indexRegister(cell);
            }
            // A continuation cell to the right means the value spans both cells and is read as a
            // long.
            const bool wide = next && kind(next) == LK_CONT;
            switch (n.nArea) {
            case DEV_AREA_X:
            case DEV_AREA_Y:
                n.nValue = n.nWord;
                break;
            case DEV_AREA_T:
                n.nValue = n.nWord;
                if (n.strSymbol.isEmpty())
                    n.strSymbol = QStringLiteral("T%1").arg(n.nWord);
                break;
            case DEV_AREA_CU:
                // Counters are numbered after all timers, count-up ones first; with the default
                // sizes CU5 becomes 261.
                n.nValue = n.nWord + sizeT + 1;
                if (n.strSymbol.isEmpty())
                    n.strSymbol = QStringLiteral("CU%1").arg(n.nWord);
                break;
            case DEV_AREA_CD:
                n.nValue = n.nWord + sizeT + sizeCU + 2;
                if (n.strSymbol.isEmpty())
                    n.strSymbol = QStringLiteral("CD%1").arg(n.nWord);
                break;
            case DEV_AREA_ASCII:
                n.nValue = n.nWord;
                break;
            case DEV_AREA_K:
                // A constant in one cell is a signed 16-bit value, so 0xFFFF becomes -1.
                n.nValue = wide ? CLadder::stFnGetCellLong(cell, next) : static_cast<int16_t>(n.nWord);
                break;
            default:
                n.nValue = wide ? CLadder::stFnGetCellLong(cell, next) : n.nWord;
                break;
            }
        }
    }
    return true;
}

// The instruction table is fixed; its look-up by name is a linear search, so the few mnemonics
// a ladder uses are remembered.
int fnMnemonicId(const QString& mnemonic) {
    // Not-found ids are cached as well; stack lines and the empty mnemonic of operand records are
    // looked up here too.
    static std::unordered_map<QString, int> cache;
    auto it = cache.find(mnemonic);
    if (it != cache.end())
        return it->second;
    const int id = fnFindIlMnemonic(mnemonic);
    cache.emplace(mnemonic, id);
    return id;
}

QString areaPrefix(int area) {
    return fnGetAreaPrefixText(area);
}

// A compare or timer operand: a constant, a symbol, or a device.
QString valueOperand(const RowNode& n) {
    if (n.nArea == DEV_AREA_K)
        return QString::number(n.nValue);
    if (!n.strSymbol.isEmpty())
        return QLatin1Char('@') + n.strSymbol;
    return QStringLiteral("@%1%2").arg(areaPrefix(n.nArea)).arg(n.nValue);
}

// Maps the twelve plain contact mnemonics to the SR family for DEV_AREA_SM and to the TC family
// for every other area; P_AND_NOT with a timer gives P_ANDTC_N. Other mnemonics come back
// unchanged.
QString modeForm(const QString& mn, int area) {
    static const char* const base[12] = {"P_LD",   "P_LD_NOT", "P_AND",   "P_AND_NOT", "P_OR",   "P_OR_NOT",
                                         "P_LD_P", "P_LD_F",   "P_AND_P", "P_AND_F",   "P_OR_P", "P_OR_F"};
    static const char* const sr[12] = {"P_LDSR",    "P_LDSR_N",  "P_ANDSR",  "P_ANDSR_N",
                                       "P_ORSR",    "P_ORSR_N",  "P_LDSR_P", "P_LDSR_F",
                                       "P_ANDSR_P", "P_ANDSR_F", "P_ORSR_P", "P_ORSR_F"};
    static const char* const tc[12] = {"P_LDTC",    "P_LDTC_N",  "P_ANDTC",  "P_ANDTC_N",
                                       "P_ORTC",    "P_ORTC_N",  "P_LDTC_P", "P_LDTC_F",
                                       "P_ANDTC_P", "P_ANDTC_F", "P_ORTC_P", "P_ORTC_F"};
    for (int i = 0; i < 12; ++i) {
        if (mn == QLatin1String(base[i]))
            return QLatin1String(area == DEV_AREA_SM ? sr[i] : tc[i]);
    }
    return mn;
}

} // namespace

// Returns null with failed set on any hard failure, the first reason kept in ctx.strReason. A
// missing API call or wrong API argument count only logs a line, so a full result is returned with
// failed set.
std::unique_ptr<std::vector<ILInf>> fnLadNetworkToIL(const CLadder& ladder, const uint8_t* grid, int gridRows,
                                                     int rowWidth, int firstRow, int pLabel, int iLabel,
                                                     bool& failed, stLadConvertContext& ctx) {
    failed = false;
    ILadcServices defaults;
    // The local default services serve when the context brings none, which makes macro boxes fail
    // and API boxes count as missing.
    ILadcServices& svc = ctx.pServices ? *ctx.pServices : defaults;
    auto failWith = [&](const QString& reason) -> std::unique_ptr<std::vector<ILInf>> {
        failed = true;
        if (ctx.strReason.isEmpty())
            ctx.strReason = reason;
        return nullptr;
    };
    // Row width must be a whole number of 8-byte cells.
    if (!grid || rowWidth < 8 || rowWidth % 8 != 0 || gridRows <= 0)
        return failWith(QStringLiteral("no network"));

    // The first all-zero row ends the network.
    int rows = -1;
    // The network ends at the first all-zero row; if none appears within gridRows the grid is
    // rejected, and a zero first row means an empty network.
    for (int r = 0; r < gridRows && rows < 0; ++r) {
        const uint8_t* row = grid + static_cast<size_t>(r) * rowWidth;
        bool zero = true;
        for (int i = 0; i < rowWidth && zero; ++i)
            zero = row[i] == 0;
        if (zero)
            rows = r;
    }
    if (rows < 0)
        return failWith(QStringLiteral("network has no end row"));
    if (rows == 0)
        return failWith(QStringLiteral("empty network"));
    const int cols = rowWidth / 8;

    // Row nodes and box data.
    CNetworkNodes nodes = fnMakeNetworkNodes(grid, rows, rowWidth);
    makeRowNodes(ladder, grid, rows, rowWidth, nodes, svc);
    // Keyed by r * cols + c of the box head, the same key used when lines are formatted.
    std::unordered_map<int, BoxData> boxes;
    bool apiFailed = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const RowNode& n = nodes.at(r, c);
            if (n.nKind != LK_BOX)
                continue;
            BoxData box;
            if (n.nWord == CODE_MACRO) {
                CStringListMap* map = ladder.fnGetStringMap();
                const tagStringMapEntry* e =
                    map && n.nParam > 0 && n.nParam < map->fnGetCapacity() ? map->fnGetAt(n.nParam) : nullptr;
                if (!e || e->strText.isEmpty())
                    return failWith(QStringLiteral("MACRO box without a macro name"));
                box.strName = e->strText;
                QString error;
                // The instance number is the counter before the call; the counter rises only when
                // expansion succeeds.
                const int instance = CLadCounters::nMacro;
                if (!svc.fnExpandMacro(ladder, box.strName, instance, box.lines, box.pPou, error))
                    return failWith(error.isEmpty() ? QStringLiteral("macro %1 fails").arg(box.strName)
                                                    : error);
                ++CLadCounters::nMacro;
                box.nInstance = instance;
            } else if (n.nWord == CODE_API) {
                ILadderApiMap* map = ladder.fnGetApiMap();
                QString lib, api;
                if (map)
                    map->fnGetCallNames(n.nParam, lib, api);
                box.strLibrary = lib;
                box.strName = api;
                // A negative mode means the call condition is none of ON, PLS or PLF, which ends
                // the conversion.
                box.nMode = fnGetApiCallMode(map ? map->fnGetCallCondition(n.nParam) : 0);
                if (box.nMode < 0)
                    return failWith(
                        QStringLiteral("API box %1:%2 has no condition ON, PLS or PLF").arg(lib, api));
                stLadApiCall call;
                const int res = svc.fnPrepareApiCall(ladder, n.nParam, lib, api, call);
                if (res == ILadcServices::API_FAILED)
                    return failWith(QStringLiteral("library call %1:%2 fails").arg(lib, api));
                // A missing call keeps only its names and mode; the box gets no POU, lines or
                // stack size.
                if (res == ILadcServices::API_MISSING) {
                    ctx.outputLines << fnUiString(62083, "API:%1:%2 is not existed!").arg(lib, api) + u'\n';
                    apiFailed = true;
                } else {
                    // A wrong argument count is logged and marks the result failed, but the call
                    // data are still copied so the line is complete.
                    if (res == ILadcServices::API_BAD_ARGS) {
                        ctx.outputLines
                            << fnUiString(62079, "Ladder呼叫API:%1:%2 參數個數不正確!").arg(lib, api) + u'\n';
                        apiFailed = true;
                    }
                    box.pPou = call.pPou;
                    box.bLaunch = call.bLaunch;
                    box.nTask = call.nLaunchTask;
                    box.nStack = call.nLocalDataSize + 17;
                    box.lines = call.callLines;
                    box.extra = call.extraLines;
                    // Keeps the largest local data size over all API boxes of the network.
                    ctx.nApiDataSize = std::max(ctx.nApiDataSize, call.nLocalDataSize);
                }
            } else if (n.nWord == CODE_TRIGGER) {
                int task = 0, mode = 0;
                QString pou;
                if (!svc.fnGetTrigger(ladder, n.nParam, task, pou, mode))
                    return failWith(QStringLiteral("TRIGGER box without a trigger entry"));
                box.strTrigger = pou;
                box.nTask = task;
                box.nMode = mode;
            } else if (n.nWord == CODE_JUMP) {
                int mode = 0;
                QString label;
                if (!svc.fnGetJump(ladder, n.nParam, label, mode))
                    return failWith(QStringLiteral("JUMP box without a jump entry"));
                box.strJump = label;
                box.nMode = mode;
            } else {
                // Boxes with other code words get no BoxData.
                continue;
            }
            boxes.emplace(r * cols + c, std::move(box));
        }
    }

    // Topology.
    std::vector<BranchMergeNode> bm;
    if (!fnFindBranchMerge(nodes, bm))
        return failWith(QStringLiteral("broken vertical line"));
    std::vector<tag_Circuit> circuits;
    // Topology failures end the conversion with a fixed reason; fnFindCircuits may add its own
    // message boxes.
    if (!fnFindCircuits(nodes, bm, circuits, ctx.messageBoxes))
        return failWith(QStringLiteral("merge without a start"));
    int orow = 0, ocol = 0;
    if (fnFindOverlapSegments(circuits, orow, ocol))
        return failWith(QStringLiteral("overlapping circuits at row %1 column %2").arg(orow).arg(ocol + 1));

    // Block tree and IL nodes.
    CConverter conv(nodes, circuits, ctx, firstRow);
    std::vector<Block> top;
    // Short-circuits on the first failing pass; each one has already stored its reason in
    // ctx.strReason, which failWith then leaves unchanged.
    if (!conv.fnBuildTree(top) || !conv.fnCheckCoverage() || !conv.fnEmit(top, pLabel, iLabel) ||
        !conv.fnCheckStack())
        return failWith(ctx.strReason);

    // IL lines.
    auto out = std::make_unique<std::vector<ILInf>>();
    const auto& il = conv.nodes();
    out->reserve(il.size());
    for (const ILNode& node : il) {
        ILInf inf;
        inf.nType = node.nType;
        // Same position mapping as the converter's messages: firstRow + r unless mapCell rewrites
        // it, and the column is written 1-based.
        int row = firstRow + node.r, col = node.c;
        if (ctx.mapCell)
            ctx.mapCell(node.r, node.c, row, col);
        inf.nStartRow = row;
        inf.nColumn = col + 1;
        const int id = fnMnemonicId(node.strMnem);
        // Empty or unknown mnemonics have code length 0.
        inf.nCodeLen = node.strMnem.isEmpty() || id == kInstIdNotFound ? 0 : fnGetInstLength(id);
        if (node.nType == ILInf::TYPE_LABEL || node.nType == ILInf::TYPE_STACK) {
            inf.strText = node.strMnem;
            // Labels are written unindented; stack lines keep their text as emitted.
            inf.bNoIndent = node.nType == ILInf::TYPE_LABEL;
            out->push_back(std::move(inf));
            continue;
        }
        if (node.nType == ILInf::TYPE_OPERAND) {
            out->push_back(std::move(inf));
            continue;
        }
        const RowNode& n = nodes.at(node.r, node.c);
        // The operand cells of a box or compare head, continuation cells skipped.
        std::vector<const RowNode*> ops;
        // Gathers up to nOperands operand cells right of the head, skipping continuations and
        // stopping at the first cell of another kind.
        for (int c = node.c + 1; c < cols && static_cast<int>(ops.size()) < node.nOperands; ++c) {
            const int k = nodes.kind(node.r, c);
            if (k == LK_CONT)
                continue;
            if (k != LK_OPERAND)
                break;
            ops.push_back(&nodes.at(node.r, c));
        }
        if (static_cast<int>(ops.size()) < node.nOperands)
            return failWith(QStringLiteral("%1 lacks its operands").arg(node.strMnem));
        const QString& mn = node.strMnem;
        if (node.nType == ILInf::TYPE_COMPARE) {
            inf.strText =
                mn + QLatin1Char(' ') + valueOperand(*ops[0]) + QLatin1Char(' ') + valueOperand(*ops[1]);
        } else if (node.nType == ILInf::TYPE_INST) {
            if (mn == QLatin1String("P_INV") || mn == QLatin1String("P_NP") || mn == QLatin1String("P_PN")) {
                // Inverters and edge steps carry no operand, only the mnemonic and a space.
                inf.strText = mn + QLatin1Char(' ');
            } else if (n.nArea == DEV_AREA_T || n.nArea == DEV_AREA_CU || n.nArea == DEV_AREA_CD) {
                // Timer and counter contacts and outputs use the TC form and the offset value from
                // makeRowNodes, without area prefix or bit.
                inf.strText = modeForm(mn, n.nArea) + QStringLiteral(" %1").arg(n.nValue);
            } else {
                const QString m = n.nArea == DEV_AREA_SM ? modeForm(mn, n.nArea) : mn;
                inf.strText =
                    QStringLiteral("%1 @%2%3.%4").arg(m, areaPrefix(n.nArea)).arg(n.nValue).arg(n.nBit);
            }
        } else {
            const bool timer = mn == QLatin1String("P_TIM10MS") || mn == QLatin1String("P_TIM100MS") ||
                               mn == QLatin1String("P_CLK") || mn == QLatin1String("P_CNTU") ||
                               mn == QLatin1String("P_CNTD");
            // Timers and counters write their second operand first, then the first operand's raw
            // value after a comma: a first operand of 3 and a constant 50 give "P_TIM100MS 50,3".
            if (timer && ops.size() >= 2) {
                inf.strText =
                    mn + QLatin1Char(' ') + valueOperand(*ops[1]) + QStringLiteral(",%1").arg(ops[0]->nValue);
            } else if (n.nWord == CODE_RST && ops.size() == 1 &&
                       (ops[0]->nArea == DEV_AREA_T || ops[0]->nArea == DEV_AREA_CU ||
                        ops[0]->nArea == DEV_AREA_CD)) {
                inf.strText = QStringLiteral("P_RST_TC %1").arg(ops[0]->nValue);
            } else if (n.nWord == CODE_TRIGGER || n.nWord == CODE_JUMP || n.nWord == CODE_MACRO ||
                       n.nWord == CODE_API) {
                inf.strText = mn;
            } else {
                // Each operand becomes " @", an optional K1..K8 designator, the area prefix except
                // for ASCII, value.bit and an index register name; nDigit 2, value 10 and bit 0
                // give " @K2" then the prefix then "10.0".
                QString text = mn;
                for (const RowNode* o : ops) {
                    text += QStringLiteral(" @");
                    if (o->nDigit > 0 && o->nDigit < 9)
                        text += QLatin1String(g_strDigitDesignator[o->nDigit]);
                    if (o->nArea != DEV_AREA_ASCII)
                        text += areaPrefix(o->nArea);
                    text += QStringLiteral("%1.%2").arg(o->nValue).arg(o->nBit);
                    if (o->nIndexReg > 0) {
                        // For DH and K operands an extra '@' comes before the index register name.
                        if (o->nArea == DEV_AREA_DH || o->nArea == DEV_AREA_K)
                            text += QLatin1Char('@');
                        text += QLatin1String(g_strIndexRegName[o->nIndexReg]);
                    }
                }
                inf.strText = text;
            }
            // Only call boxes have BoxData; their macro lines, API lines and trigger or jump
            // targets travel with this line.
            auto it = boxes.find(node.r * cols + node.c);
            if (it != boxes.end()) {
                const BoxData& b = it->second;
                inf.strName = b.strName;
                inf.strLibrary = b.strLibrary;
                inf.strTrigger = b.strTrigger;
                inf.strJump = b.strJump;
                inf.macroLines = b.lines;
                inf.extraLines = b.extra;
                inf.pPou = b.pPou;
                inf.nTriggerTask = b.nTask;
                inf.nMode = b.nMode;
                inf.nStackSize = b.nStack;
                inf.bLaunch = b.bLaunch;
                inf.nMacroInstance = b.nInstance;
            }
            // Every box line carries the head cell's parameter, call boxes or not.
            inf.nParam = n.nParam;
        }
        out->push_back(std::move(inf));
    }
    // Reached only without hard failures, so failed reports only the API problems logged above.
    failed = apiFailed;
    return out;
}
