// The editing operations of the ladder editing model: insertion, deletion, labels, wraps and the
// modified ranges.

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderViewCommands.h"
#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderEditCheck.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/LadderEditRange.h"
#include "editors/ladder/LadderNetwork.h"
#include "foundation/UiServices.h"
#include "ladder/LadderCompare.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <utility>

using namespace ldcell;

namespace {
// Written into byte 7 of an operand cell when the pending instruction lies in the range from
// CLadder::INST_MACRO to CLadder::INST_JUMP (see writeBoxOperand).
constexpr int kEditAreaName = 19;

// A label's row counts as unassigned when it is negative or when its low 16 bits are all set. For
// example -1 and 0x1FFFF both count as free, and 5 does not.
bool labelFree(int row) {
    return row < 0 || (row & 0xFFFF) == 0xFFFF;
}
} // namespace

struct CLadderEditModel::Snapshot {
    int nFrom = 0;
    int nTo = 0;
    std::vector<uint8_t> rows;
    std::vector<int> pLabels, iLabels;
    std::vector<CJRB_EditRange::STModifiedRange> ranges;
    int curRow = 0, curOff = 0, hScroll = 0, vScroll = 0, nextWrap = 0;
};

// Every public edit entry checks this first, so nothing changes while the host reports monitoring.
bool CLadderEditModel::editAllowed() const {
    return !m_pHost->fnIsMonitoring();
}

// An empty text refuses silently, so callers that have already reported the problem, or need no
// message, can pass an empty string.
void CLadderEditModel::refuse(const QString& text) {
    if (!text.isEmpty())
        fnGetUiServices()->fnMessageBox(text);
}

void CLadderEditModel::update(int row, int off) {
    // Positions outside the grid are ignored, so callers can pass neighbours at the edges (row -1,
    // the cell after the last) without checking. Otherwise the row joins the edit span and the
    // cell's connection code is recomputed.
    if (row < 0 || row >= m_nRows || off < 0 || off >= m_nRowBytes)
        return;
    touch(row);
    fnUpdateConnection(grid(), row, off, m_nRowBytes, m_nRows - 1);
}

void CLadderEditModel::touch(int row) {
    // Widens the span [m_nEditLo, m_nEditHi] that runEdit seeds with the networks' bounds and
    // later checks for compile errors.
    m_nEditLo = std::min(m_nEditLo, row);
    m_nEditHi = std::max(m_nEditHi, row);
}

CLadderEditModel::Snapshot CLadderEditModel::takeSnapshot(int from, int to) const {
    const CLadder& lad = *m_pLad;
    Snapshot s;
    // from is clamped into 0..m_nRows and to into from..m_nRows. A call with from = -1 and to =
    // m_nRows + 1 therefore copies the whole grid, and to < from copies nothing.
    s.nFrom = std::clamp(from, 0, m_nRows);
    s.nTo = std::clamp(to, s.nFrom, m_nRows);
    const uint8_t* g = cgrid();
    s.rows.assign(g + static_cast<size_t>(s.nFrom) * m_nRowBytes,
                  g + static_cast<size_t>(s.nTo) * m_nRowBytes);
    for (int n = 0; n < lad.fnGetPLabelCount(); ++n)
        s.pLabels.push_back(lad.fnGetPLabelRow(n));
    for (int n = 0; n < lad.fnGetILabelCount(); ++n)
        s.iLabels.push_back(lad.fnGetILabelRow(n));
    s.ranges = m_pLad->fnGetModifiedRanges().fnGetRanges();
    s.curRow = m_nCurRow;
    s.curOff = m_nCurOff;
    s.hScroll = m_nHScroll;
    s.vScroll = m_nVScroll;
    s.nextWrap = m_nNextWrapNo;
    return s;
}

void CLadderEditModel::restoreSnapshot(const Snapshot& s) {
    uint8_t* w = grid();
    // The last used row is read before the saved bytes go back, so it reflects the edited grid.
    // Rows that the edit added past the snapshot end are zeroed: with a snapshot of rows 3..9 and
    // an edit that used rows up to 12, rows 10..12 are cleared.
    const int lastNow = m_pLad->fnGetLastUsedRow();
    std::memcpy(w + static_cast<size_t>(s.nFrom) * m_nRowBytes, s.rows.data(), s.rows.size());
    if (lastNow >= s.nTo)
        std::memset(w + static_cast<size_t>(s.nTo) * m_nRowBytes, 0,
                    static_cast<size_t>(lastNow + 1 - s.nTo) * m_nRowBytes);
    // Labels are restored by index over the saved count only; the label tables are not resized
    // here.
    for (int n = 0; n < static_cast<int>(s.pLabels.size()); ++n)
        m_pLad->fnSetPLabelRow(n, s.pLabels[static_cast<size_t>(n)]);
    for (int n = 0; n < static_cast<int>(s.iLabels.size()); ++n)
        m_pLad->fnSetILabelRow(n, s.iLabels[static_cast<size_t>(n)]);
    CJRB_EditRange& r = m_pLad->fnGetModifiedRanges();
    // The range list is rebuilt from scratch, so ranges that the edit added are dropped.
    r.fnClear();
    for (const auto& x : s.ranges)
        r.fnAdd(x.nFirstRow, x.nLastRow);
    m_nCurRow = s.curRow;
    m_nCurOff = s.curOff;
    m_nHScroll = s.hScroll;
    m_nVScroll = s.vScroll;
    m_nNextWrapNo = s.nextWrap;
    // Recomputes the cursor's screen position from the restored row, offset and scroll.
    updateCursorXY();
}

bool CLadderEditModel::transact(const std::function<bool()>& body, bool withSelection, int lastRow) {
    // The undo record that the edit asks for is kept only when the edit goes through.
    if (m_bInEdit)
        return runEdit(body, withSelection, lastRow);
    m_bInEdit = true;
    m_pendingUndo.reset();
    const bool ok = runEdit(body, withSelection, lastRow);
    m_bInEdit = false;
    if (ok && m_pendingUndo)
        m_undo.fnPush(std::move(*m_pendingUndo));
    m_pendingUndo.reset();
    return ok;
}

bool CLadderEditModel::runEdit(const std::function<bool()>& body, bool withSelection, int lastRow) {
    const CLadder& lad = *m_pLad;
    // The cursor's network (its rows also when the network is broken).
    int first = m_nCurRow, last = m_nCurRow;
    fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, m_nCurRow, first, last);
    first = std::min(first, m_nCurRow);
    // The upper bound can reach at most one row past the last used row, and never falls below the
    // cursor row.
    last = std::clamp(last, m_nCurRow, std::max(m_nCurRow, lad.fnGetLastUsedRow() + 1));
    std::vector<int> ends;
    if (withSelection && m_bSelected) {
        // The networks of both ends of the selection.
        ends = {m_selBlock.nStartRow, std::min(m_selBlock.nEndRow, m_nRows - 1)};
    }
    // lastRow only widens the span when it lies below the cursor row.
    if (lastRow > m_nCurRow)
        ends.push_back(std::min(lastRow, m_nRows - 1));
    for (int r : ends) {
        int a = r, b = r;
        fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, r, a, b);
        first = std::min({first, a, r});
        last = std::max({last, std::min(b, lad.fnGetLastUsedRow() + 1), r});
    }
    first = std::clamp(first, 0, m_nRows - 1);
    last = std::clamp(last, first, m_nRows - 1);
    // The snapshot starts one row above the span and ends two rows past the larger of the last
    // used row and the span end. For example, with first 0, last 4 and last used row 7, it copies
    // rows 0..8 (-1 is clamped to 0).
    const Snapshot before = takeSnapshot(first - 1, std::max(lad.fnGetLastUsedRow(), last) + 2);
    // The body's update, touch and writeElement calls widen this span further.
    m_nEditLo = first;
    m_nEditHi = last;
    if (!body()) {
        // A body that returns false has usually refused with its own message, so the grid is only
        // rolled back here.
        restoreSnapshot(before);
        return false;
    }

    // The networks of the rows the edit touched must still compile, unless they did not before.
    touch(m_nCurRow);
    int a = 0, b = 0;
    // The network that holds the last touched row may reach further down, and its end extends the
    // checked span.
    fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, std::min(m_nEditHi, m_nRows - 1), a, b);
    // One row further: the network after the edited ones is checked too, as rows that moved or
    // lost a line from above can change where it begins.
    m_nEditHi = std::clamp(std::max(m_nEditHi, b) + 1, 0, m_nRows - 1);
    const int from = std::max(0, m_nEditLo);
    // Only rows from the start of the edit span to its widened end are compiled.
    if (fnLadderRowsCompile(lad, from, m_nEditHi)) {
        m_pLad->fnNotifyChanged();
        return true;
    }
    // This second snapshot starts where the first did and reaches past everything the edit used,
    // so restoring it puts the edited grid back exactly.
    const Snapshot after = takeSnapshot(before.nFrom, std::max(lad.fnGetLastUsedRow() + 2, before.nTo));
    restoreSnapshot(before);
    // The edit is let through only when the ladder did not compile before it either (checked as a
    // whole, as a start inside a broken network can misjudge the rows).
    if (!fnLadderRowsCompile(lad, from, m_nEditHi) && !fnLadderRowsCompile(lad, 0, lad.fnGetLastUsedRow())) {
        // The edit is restored over the old content and kept, because it broke nothing that
        // compiled.
        restoreSnapshot(after);
        m_pLad->fnNotifyChanged();
        return true;
    }
    // The message names the networks the edit was made in, as they stood before it: the rows
    // checked above can reach further up, as a cell's neighbours above are recomputed too.
    refuse(fnLadderText(61255, "列%1 ~ %2 為錯誤的圖形").arg(first).arg(last));
    return false;
}

// --- pending element ---------------------------------------------------------------------------

void CLadderEditModel::fnSetPending(int elemClass, const QString& typed, int inst, int cmpOp, int sym1,
                                    int sym2, int boxIndex) {
    // Stores what the next insertion writes. The typed text is kept as Latin-1, cut to 119 bytes.
    // m_pendLinks is emptied, so the vertical links for a parallel form must be queued after this
    // call.
    m_nPendClass = elemClass;
    m_szTyped = typed.toLatin1().left(119);
    m_nPendInst = inst;
    m_nPendCmpOp = cmpOp;
    m_nSymIdx1 = sym1;
    m_nSymIdx2 = sym2;
    m_nBoxIndex = boxIndex;
    m_pendLinks.clear();
}

QStringList CLadderEditModel::tokens() const {
    // Splits the typed text on spaces, skipping empty pieces. Each token is cut to 25 characters
    // and its first 16 are upper-cased. For example, "ld  x0" gives "LD" and "X0".
    QStringList out;
    const QString text = QString::fromLatin1(m_szTyped);
    for (const QString& t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString tok = t.left(25);
        tok = tok.left(16).toUpper() + tok.mid(16);
        out << tok;
    }
    return out;
}

int CLadderEditModel::fnPendingCells() const {
    const int inst = m_nPendInst;
    // Returns the number of grid cells the pending element occupies. A result of 0 means the
    // instruction does not fit the class, and doInsert refuses it.
    if (m_nPendClass == LE_COMPARE) {
        if (inst >= kInstCompareFirst && inst <= kInstCompareLast)
            return fnIsInst32Bit(inst) ? 5 : 3;
        // The bitwise compares have no entry in the element format map; their word and
        // double-word forms take the cells of the arithmetic ones.
        if (inst >= kInstBitCompareFirst && inst <= kInstBitCompareLast) {
            const stInstEntry* e = fnGetInstEntry(inst);
            return e && e->name[0] == 'D' ? 5 : 3;
        }
        return 0;
    }
    if (m_nPendClass == LE_BOX) {
        // A box takes one head cell plus its operands. A 32-bit box doubles every operand cell: a
        // length of 3 gives 2*3-1 = 5 cells, the head plus two operands of two cells each.
        const int len = fnGetInstLength(inst);
        if (len <= 0)
            return 0;
        return fnIsInst32Bit(inst) ? 2 * len - 1 : len;
    }
    return 1;
}

bool CLadderEditModel::parseMnemonic() {
    // Checks the first typed token. It also sets m_nPendInst from the mnemonic table when no
    // instruction was chosen before.
    const QStringList t = tokens();
    if (t.isEmpty())
        return false;
    const QString mn = t[0];
    static const QRegularExpression label(QStringLiteral("^[PI][0-9]"));
    // Label tokens such as "P12" are accepted only if everything after the letter parses as an
    // integer and no operand follows. For example, "I1X" fails.
    if (label.match(mn).hasMatch()) {
        bool ok = false;
        mn.mid(1).toInt(&ok);
        return ok && t.size() == 1;
    }
    const int id =
        (mn == QLatin1String("P") || mn == QLatin1String("I")) ? kInstIdNotFound : fnFindIlMnemonic(mn);
    if (id >= kInstIdNotFound)
        return false;
    if (m_nPendInst < 0)
        m_nPendInst = id;
    // Instruction ids up to 8 allow at most one operand token.
    if (id <= 8)
        return t.size() <= 2;
    return true;
}

bool CLadderEditModel::prepareTyped() {
    const int cls = m_nPendClass;
    // Contacts, coils and STL elements carry only a device operand, so no mnemonic has to be
    // parsed.
    if (cls == LE_LD || cls == LE_LDI || cls == LE_LDP || cls == LE_LDF || cls == LE_OUT || cls == LE_STL)
        return true;
    if (!parseMnemonic())
        return false;
    if (cls == LE_COMPARE) {
        const int op = fnGetCompareOperator(m_nPendInst);
        // A compare given in another form is converted to its LD form, and its operator is stored
        // separately in m_nPendCmpOp.
        if (op >= 0) {
            m_nPendInst = fnGetCompareFormInstId(m_nPendInst, CMP_FORM_LD);
            m_nPendCmpOp = op;
        }
    }
    return true;
}

// --- labels ----------------------------------------------------------------------------------------

bool CLadderEditModel::fnCheckPLabel(const QString& text, int row) {
    // Accepts "P" followed by 1 to 3 digits. The number must be at most 255, below the label
    // count, and either free or already on this row.
    static const QRegularExpression re(QStringLiteral("^P([0-9]{1,3})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const int n = m.captured(1).toInt();
    if (n > 255 || n >= m_pLad->fnGetPLabelCount())
        return false;
    const int at = m_pLad->fnGetPLabelRow(n);
    if (!labelFree(at) && at != row)
        return false;
    // Clears every label now on the row, this one included if it sat there, so that the caller can
    // assign the label anew.
    fnFreeRowLabels(row);
    return true;
}

bool CLadderEditModel::fnCheckILabel(const QString& text, int row) {
    // Accepts "I", a digit, and exactly two more characters of any kind. The number is taken from
    // the leading digits after the I: "I101" gives 101 and "I1AB" gives 1. It must be below 900
    // and below the label count.
    static const QRegularExpression re(QStringLiteral("^I([0-9])(..)$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+"));
    const int n = digits.match(text.mid(1)).captured(0).toInt();
    if (n >= 900 || n >= m_pLad->fnGetILabelCount())
        return false;
    const int at = m_pLad->fnGetILabelRow(n);
    if (!labelFree(at) && at != row)
        return false;
    fnFreeRowLabels(row);
    return true;
}

void CLadderEditModel::fnFreeRowLabels(int row) {
    for (int n = 0; n < m_pLad->fnGetPLabelCount(); ++n) {
        if (m_pLad->fnGetPLabelRow(n) == row) {
            m_pLad->fnSetPLabelRow(n, -1);
            break;
        }
    }
    for (int n = 0; n < m_pLad->fnGetILabelCount(); ++n) {
        if (m_pLad->fnGetILabelRow(n) == row) {
            m_pLad->fnSetILabelRow(n, -1);
            break;
        }
    }
}

void CLadderEditModel::fnShiftLabelsOnInsert(int row) {
    // Every assigned label at or below row moves down by one; free labels keep their value.
    for (int n = 0; n < m_pLad->fnGetPLabelCount(); ++n) {
        const int r = m_pLad->fnGetPLabelRow(n);
        if (!labelFree(r) && r >= row)
            m_pLad->fnSetPLabelRow(n, r + 1);
    }
    for (int n = 0; n < m_pLad->fnGetILabelCount(); ++n) {
        const int r = m_pLad->fnGetILabelRow(n);
        if (!labelFree(r) && r >= row)
            m_pLad->fnSetILabelRow(n, r + 1);
    }
}

void CLadderEditModel::fnShiftLabelsOnDelete(int row) {
    // A label on the deleted row becomes free (-1), and the assigned labels below it move up by
    // one.
    for (int n = 0; n < m_pLad->fnGetPLabelCount(); ++n) {
        const int r = m_pLad->fnGetPLabelRow(n);
        if (!labelFree(r) && r >= row)
            m_pLad->fnSetPLabelRow(n, r == row ? -1 : r - 1);
    }
    for (int n = 0; n < m_pLad->fnGetILabelCount(); ++n) {
        const int r = m_pLad->fnGetILabelRow(n);
        if (!labelFree(r) && r >= row)
            m_pLad->fnSetILabelRow(n, r == row ? -1 : r - 1);
    }
}

// The rows from `from` on moved by delta rows (a gap that added or removed rows).
void CLadderEditModel::moveRows(int from, int delta) {
    // A positive delta repeats a one-row insertion at from, delta times. A negative delta repeats
    // a one-row deletion at from+delta. For example, from 10 and delta -2 frees the labels on rows
    // 8 and 9 and moves row 10's labels to row 8.
    CJRB_EditRange& ranges = m_pLad->fnGetModifiedRanges();
    for (int i = 0; i < delta; ++i) {
        fnShiftLabelsOnInsert(from);
        LadderEditRange::fnShiftOnInsert(ranges, from);
    }
    for (int i = 0; i < -delta; ++i) {
        fnShiftLabelsOnDelete(from + delta);
        LadderEditRange::fnShrinkOnDelete(ranges, from + delta);
    }
}

// --- modified ranges ----------------------------------------------------------------------------

void CLadderEditModel::fnAddModifiedRange(int a, int b) {
    // Recorded in the ladder's own range list, which snapshots save and restore.
    LadderEditRange::fnAddModifiedRange(m_pLad->fnGetModifiedRanges(), a, b);
}

void CLadderEditModel::markNetworkModified() {
    const int row = std::clamp(m_nCurRow, 0, m_nRows - 1);
    // A comment row forms no network, so only that row is marked.
    if (isComment(row)) {
        fnAddModifiedRange(row, row);
        return;
    }
    int a = row, b = row;
    // Marks the cursor's whole network, or only the cursor row when no network bounds are found.
    if (!fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, row, a, b))
        a = b = row;
    fnAddModifiedRange(a, b);
}

// --- writing ------------------------------------------------------------------------------------

void CLadderEditModel::writeContactOperand(int row, int off) {
    const QStringList t = tokens();
    // The second token is the device. Its symbol index is stored only when it lies in 1..4095.
    if (t.size() < 2)
        return;
    m_pLad->fnSetCellDevice(row, off, t[1]);
    if (m_nSymIdx1 > 0 && m_nSymIdx1 <= 4095)
        setSymbol(cell(row, off), m_nSymIdx1);
}

void CLadderEditModel::writeBoxOperand(int k, const QString& text, int row, int off, bool dword) {
    // k is the 1-based operand number. Macro-to-jump instructions store the instruction code, the
    // box index and, for operands 1 and 2, bit k instead of a device. Other instructions store the
    // typed device text.
    uint8_t* c = cell(row, off);
    if (m_nPendInst >= CLadder::INST_MACRO && m_nPendInst <= CLadder::INST_JUMP) {
        c[7] = kEditAreaName;
        setWord(c, fnGetInstEntry(m_nPendInst)->code);
        if (m_nBoxIndex <= 4095)
            setSymbol(c, m_nBoxIndex);
        if (k == 1 || k == 2)
            setBit(c, k);
    } else {
        if (dword)
            m_pLad->fnSetCellDeviceLong(row, off, text);
        else
            m_pLad->fnSetCellDevice(row, off, text);
        const int sym = k == 1 ? m_nSymIdx1 : k == 2 ? m_nSymIdx2 : 0;
        if (sym > 0 && sym <= 4095)
            setSymbol(c, sym);
    }
    setKind(c, CK_OPERAND);
    if (dword) {
        // For a double word, the high nibble of byte 0 becomes 1 and the low nibble is kept. The
        // following cell, when it exists, becomes the high half.
        c[0] = static_cast<uint8_t>((c[0] & 0x0F) | 0x10);
        if (off + LD_CELL < m_nRowBytes)
            setKind(cell(row, off + LD_CELL), CK_OPERAND_HI);
    }
}

void CLadderEditModel::writeBox(int k, int row, int off, int cells) {
    // Only the low nibble of byte 0 is cleared before the kind is set, so the high nibble
    // survives.
    uint8_t* c = cell(row, off);
    c[0] &= 0xF0;
    setKind(c, k);
    // From the bitwise compares upward, the width comes from the cell count (5 means double word).
    // For other instructions it comes from the 32-bit flag.
    const bool dword =
        m_nPendInst >= kInstBitCompareFirst ? fnPendingCells() == 5 : fnIsInst32Bit(m_nPendInst);
    if (k == CK_BOX) {
        setWord(c, fnGetInstEntry(m_nPendInst)->code);
        if (m_nPendInst >= CLadder::INST_MACRO && m_nPendInst <= CLadder::INST_JUMP && m_nBoxIndex >= 0 &&
            m_nBoxIndex <= 0xFFFF)
            setParam(c, m_nBoxIndex);
    } else {
        // A compare head stores the instruction id and the operator, not the table code.
        setWord(c, m_nPendInst);
        setParam(c, m_nPendCmpOp);
    }
    const QStringList t = tokens();
    int k1 = 1;
    // Operands start at the cell after the head and advance by two cells for a double word. A
    // 5-cell double-word box at off writes operand 1 at off+1 cell and operand 2 at off+3 cells.
    for (int x = off + LD_CELL; x < off + cells * LD_CELL && x < m_nRowBytes; ++k1) {
        writeBoxOperand(k1, t.value(k1), row, x, dword);
        x += dword ? 2 * LD_CELL : LD_CELL;
    }
}

bool CLadderEditModel::writeElement(int row, int off) {
    // Writes the pending element with its head at (row, off) and refreshes the connections around
    // it. It returns false only for an out-of-grid position, an element that would overrun the
    // row, or an unknown class.
    if (row < 0 || row >= m_nRows || off < 0 || off >= m_nRowBytes)
        return false;
    touch(row);
    uint8_t* c = cell(row, off);
    const int cls = m_nPendClass;
    int width = 1;
    if (cls == LE_VLINE) {
        // A vertical line only sets the link bit. The kind changes only in an empty cell, so an
        // element already in the cell stays.
        setVLink(c, true);
        if (kind(c) == CK_EMPTY)
            setKind(c, CK_VLINE);
    } else {
        // The head cell's connection code and vertical link are saved and restored after clearing,
        // so its links to neighbouring rows survive the rewrite.
        const int code0 = code(c);
        const bool link0 = vlink(c);
        switch (cls) {
        case LE_LD:
        case LE_LDI:
        case LE_LDP:
        case LE_LDF:
        case LE_OUT:
        case LE_STL: {
            static const int kinds[] = {CK_CONTACT, CK_CONTACT_NC, CK_CONTACT_P, CK_CONTACT_F,
                                        0,          CK_COIL,       CK_EMPTY};
            clear(c);
            // The kind is looked up by the class value, so this table follows the order of the
            // contact, coil and STL class constants.
            setKind(c, kinds[cls]);
            writeContactOperand(row, off);
            break;
        }
        case LE_HLINE:
            clear(c);
            setKind(c, CK_HLINE);
            break;
        case LE_INV:
        case LE_NP:
        case LE_PN:
            clear(c);
            setKind(c, cls == LE_INV ? CK_INV : cls == LE_NP ? CK_NP : CK_PN);
            break;
        case LE_BOX:
        case LE_COMPARE:
            width = fnPendingCells();
            // For example, a 5-cell box whose head sits on the second-last cell would run past the
            // row end, so nothing is written.
            if (off + width * LD_CELL > m_nRowBytes)
                return false;
            for (int x = off; x < off + width * LD_CELL; x += LD_CELL)
                clear(cell(row, x));
            writeBox(cls == LE_BOX ? CK_BOX : CK_COMPARE, row, off, width);
            break;
        default:
            return false;
        }
        c = cell(row, off);
        setCode(c, code0);
        setVLink(c, link0);
    }
    update(row, off);
    // The cells above and below are refreshed unless they are operands, whose connection code is
    // not derived from neighbours.
    if (row + 1 < m_nRows && !isOperand(ccell(row + 1, off)))
        update(row + 1, off);
    if (row > 0 && !isOperand(ccell(row - 1, off)))
        update(row - 1, off);
    const int next = off + width * LD_CELL;
    // Refreshes the cell to the right, the cell just after the element, and the non-empty,
    // non-operand cells diagonally to the right.
    if (off < m_nRowBytes - LD_CELL) {
        update(row, off + LD_CELL);
        update(row, next);
        if (row + 1 < m_nRows) {
            const int k = kind(ccell(row + 1, off + LD_CELL));
            if (k != CK_EMPTY && !isOperandKind(k))
                update(row + 1, off + LD_CELL);
        }
        if (row > 0) {
            const int k = kind(ccell(row - 1, off + LD_CELL));
            if (k != CK_EMPTY && !isOperandKind(k))
                update(row - 1, off + LD_CELL);
        }
    }
    return true;
}

void CLadderEditModel::clearForOverwrite(int row, int off, int width) {
    // Finds the first element head within width bytes of off. If there is none, the cells are left
    // alone and the writer simply overwrites them.
    int h = -1;
    for (int x = off; x < off + width && x < m_nRowBytes; x += LD_CELL) {
        if (isHead(kind(ccell(row, x)))) {
            h = x;
            break;
        }
    }
    if (h < 0)
        return;
    uint8_t* c = cell(row, h);
    // The head keeps its vertical link, so a parallel branch that joins there stays joined.
    const bool link = vlink(c);
    clear(c);
    setVLink(c, link);
    int x = h + LD_CELL;
    // Clears the overwritten span plus any operand cells beyond it, so no orphaned operands of the
    // old element remain.
    for (; x < m_nRowBytes && (x < off + width || isOperand(ccell(row, x))); x += LD_CELL)
        clear(cell(row, x));
    // The cells of the removed element beyond the new one carry the line on to what follows.
    const int from = std::max(off + width, h + LD_CELL);
    // For example, a one-cell overwrite at the head of a 3-cell box clears all three cells. Cells
    // off+1 and off+2 then become a horizontal line if the row continues at off+3.
    if (from < x)
        healRun(row, from, x, true);
    touch(row);
}

// Cells from..to of a row were emptied: when a line arrives at the run and the row goes on after
// it, the run becomes a horizontal line so that the row stays one path (a cell that carried a
// vertical link keeps it).
void CLadderEditModel::healRun(int row, int from, int to, bool arrives) {
    // Nothing changes when the run reaches the row end, when the cell after the run is empty, or
    // when nothing feeds into the run.
    if (to >= m_nRowBytes || kind(ccell(row, to)) == CK_EMPTY || !arrives)
        return;
    for (int x = from; x < to; x += LD_CELL) {
        uint8_t* c = cell(row, x);
        const bool link = vlink(c);
        const int k = kind(c);
        // Conversion proceeds only while cells are empty or vertical lines; any other kind ends
        // the pass without the updates.
        if (k != CK_EMPTY && k != CK_VLINE)
            return;
        setKind(c, CK_HLINE);
        setVLink(c, link);
    }
    // The range includes the cell at to, so the element after the run recomputes its connection.
    for (int x = from; x <= to; x += LD_CELL)
        update(row, x);
}

void CLadderEditModel::fillLine(int row, int off, int length) {
    // Fills length bytes from off with horizontal line cells. Cells past the row end are skipped.
    if (length <= 0)
        return;
    touch(row);
    // The first cell keeps its original code and vertical link, because it may be where a branch
    // joins the line.
    const int code0 = code(ccell(row, off));
    const bool link0 = vlink(ccell(row, off));
    for (int x = off; x < off + length && x < m_nRowBytes; x += LD_CELL) {
        uint8_t* c = cell(row, x);
        clear(c);
        setKind(c, CK_HLINE);
        setCode(c, JC_HORZ);
        update(row, x);
    }
    setCode(cell(row, off), code0);
    setVLink(cell(row, off), link0);
    update(row, off);
    // Comment rows hold no cells, so their connections are not recomputed.
    if (row > 0 && !isComment(row - 1))
        update(row - 1, off);
    if (row + 1 < m_nRows && !isComment(row + 1))
        update(row + 1, off);
}

bool CLadderEditModel::wrapToNewRow(int row, int off) {
    // The wrap number is reset first. It is set again below even when the function then returns
    // false because the row after the network is not empty.
    m_nNextWrapNo = 0;
    int a = 0, b = 0;
    if (!fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, row, a, b)) {
        refuse(fnLadderText(61256, "禁止編輯 !!"));
        return false;
    }
    const int lastCell = m_nRowBytes - LD_CELL;
    int highest = -1;
    // The next wrap number is one above the highest found in column 0 or the last column of the
    // network's rows. With wraps 0 and 1 present it is 2; with none it is 0.
    for (int r = a; r <= b; ++r) {
        if (kind(ccell(r, 0)) == CK_WRAP)
            highest = std::max(highest, word(ccell(r, 0)));
        if (kind(ccell(r, lastCell)) == CK_WRAP)
            highest = std::max(highest, word(ccell(r, lastCell)));
    }
    m_nNextWrapNo = highest + 1;
    // Wrapping needs an empty row directly after the network.
    if (b + 1 >= m_nRows || !fnIsRowEmpty(ccell(b + 1, 0), m_nRowBytes))
        return false;
    touch(row);
    touch(b + 1);
    for (int x = off; x < lastCell; x += LD_CELL) {
        uint8_t* c = cell(row, x);
        const bool link = vlink(c);
        const int cd = code(c);
        clear(c);
        setKind(c, CK_HLINE);
        // The cell at off keeps its code and vertical link. The cells after it get a plain line
        // code and no link.
        setCode(c, x == off ? cd : 2);
        setVLink(c, x == off && link);
    }
    // The row's last cell and the new row's first cell carry the same wrap number, which pairs
    // them.
    for (uint8_t* c : {cell(row, lastCell), cell(b + 1, 0)}) {
        clear(c);
        setKind(c, CK_WRAP);
        setWord(c, m_nNextWrapNo);
    }
    for (int x = off; x < m_nRowBytes; x += LD_CELL)
        update(row, x);
    update(b + 1, 0);
    // The cursor moves to the second cell of the new row, just after the wrap marker.
    m_nCurRow = b + 1;
    m_nCurOff = LD_CELL;
    m_nHScroll = 0;
    updateCursorXY();
    return true;
}

int CLadderEditModel::insertGap(int width, QString& message) {
    // Returns 0 when nothing needed shifting, -1 on failure (message set), and 1 once the gap is
    // open and the cursor moved to it.
    const STGapResult r =
        fnInsertGap(grid(), m_nRows, m_nRowBytes, m_pLad->fnGetLastUsedRow(), m_nCurRow, m_nCurOff, width);
    message = r.strMessage;
    if (r.eResult == STGapResult::NOTHING_TO_SHIFT)
        return 0;
    if (r.eResult != STGapResult::DONE)
        return -1;
    touch(r.nFirst);
    touch(r.nNewLast);
    // When the network grew or shrank, the rows after its old end move by that amount. For
    // example, old last 6 and new last 7 give moveRows(7, 1).
    const int delta = r.nNewLast - r.nOldLast;
    if (delta != 0)
        moveRows(r.nOldLast + 1, delta);
    m_nNextWrapNo = r.nNextWrapNo;
    m_nCurRow = r.nRow;
    m_nCurOff = r.nOff;
    updateCursorXY();
    return 1;
}

// --- insertion -----------------------------------------------------------------------------------

bool CLadderEditModel::fnInsertElement() {
    // The vertical links of a parallel form belong to this insertion alone.
    const std::vector<std::pair<int, int>> links = std::exchange(m_pendLinks, {});
    // Every failure counts as a refused insertion, including one made while monitoring.
    bool ok = false;
    if (editAllowed() && m_nCurRow >= 0 && m_nCurRow < m_nRows) {
        // A wrap marker cell cannot take an element.
        if (m_nCurOff >= 0 && kind(ccell(m_nCurRow, m_nCurOff)) == CK_WRAP) {
            refuse(
                fnLadderText(61257, "此位置無法插入1!%1,%2,%3").arg(m_nCurRow).arg(m_nCurOff).arg(CK_WRAP));
        } else {
            // The queued vertical links are applied inside the same transaction, so the compile
            // check covers them and a refusal rolls them back.
            ok = transact([this, &links] {
                if (!doInsert())
                    return false;
                applyPendingLinks(links);
                return true;
            });
        }
    }
    if (!ok) {
        ++m_nRefusedInserts;
        return false;
    }
    // Only an edit that went through marks the project. The mark comes after the cell is written:
    // marking the POU refreshes its symbols, which frees the name entries no cell names yet, the
    // one the typed operand was just given too.
    m_pHost->fnSetProjectModified();
    return true;
}

bool CLadderEditModel::doInsert() {
    const int cls = m_nPendClass;
    const bool insert = stFnIsInsertMode();
    // Labels are set directly on the cursor row. The number comes from the digits after the first
    // letter, and the label setter's result decides whether the input is valid.
    if (cls == LE_PLABEL || cls == LE_ILABEL) {
        fnPushUndo();
        const QStringList t = tokens();
        static const QRegularExpression digits(QStringLiteral("^[0-9]+"));
        const QString mn = t.value(0);
        const int n = digits.match(mn.mid(1)).captured(0).toInt();
        const bool ok = cls == LE_PLABEL
                            ? (mn.startsWith(QLatin1Char('P')) && m_pLad->fnSetPLabelRow(n, m_nCurRow))
                            : (mn.startsWith(QLatin1Char('I')) && m_pLad->fnSetILabelRow(n, m_nCurRow));
        if (!ok) {
            refuse(fnLadderText(61057, "輸入錯誤!!"));
            return false;
        }
        markNetworkModified();
        return true;
    }
    // A negative offset is the label column, which only labels (handled above) can take.
    if (m_nCurOff < 0) {
        refuse(fnLadderText(61062, "禁止插入裝置命令!!"));
        return false;
    }
    if (isComment(m_nCurRow)) {
        refuse(fnLadderText(61256, "禁止編輯 !!"));
        return false;
    }
    const int row0 = m_nCurRow, off0 = m_nCurOff;
    // Refuses with the gap's message, or with a generic message that names the position and width.
    auto noGap = [&](int width, const QString& message) {
        refuse(message.isEmpty()
                   ? fnLadderText(61258, "此位置無法插入2!%1,%2,%3").arg(row0).arg(off0).arg(width)
                   : message);
        return false;
    };
    QString message;
    if (cls == LE_HLINE || cls == LE_INV || cls == LE_NP || cls == LE_PN) {
        fnPushUndo();
        // Insert mode opens a one-cell gap. Overwrite mode clears whatever element head it lands
        // on.
        if (insert) {
            // Nothing to shift writes into empty cells; any other failed gap leaves the cells.
            if (insertGap(LD_CELL, message) < 0)
                return noGap(LD_CELL, message);
        } else {
            clearForOverwrite(m_nCurRow, m_nCurOff, LD_CELL);
        }
        // In the last column the network goes on in a new row.
        if (m_nCurOff == m_nRowBytes - LD_CELL && !wrapToNewRow(m_nCurRow, m_nCurOff))
            return false;
        writeElement(m_nCurRow, m_nCurOff);
        // Only overwrite mode advances the cursor; in insert mode the gap already placed it.
        if (!insert)
            m_nCurOff += LD_CELL;
    } else if (cls == LE_VLINE) {
        // Column 0 stands at the left rail: a vertical line there joins nothing.
        if (m_nCurOff == 0) {
            refuse(fnLadderText(61256, "禁止編輯 !!"));
            return false;
        }
        fnPushUndo();
        writeElement(m_nCurRow, m_nCurOff);
        markNetworkModified();
        return true;
    } else {
        if (!prepareTyped()) {
            refuse(fnLadderText(61057, "輸入錯誤!!"));
            return false;
        }
        fnPushUndo();
        const int cells = fnPendingCells();
        // An element must leave at least one column free. A 0 from fnPendingCells also lands here.
        if (cells <= 0 || cells > m_nCols - 1) {
            refuse(fnLadderText(61057, "輸入錯誤!!"));
            return false;
        }
        const int lastCell = m_nRowBytes - LD_CELL;
        // A coil always sits in the last cell, with a line drawn from the cursor to it. The cursor
        // is set past the row end, so it moves on to the next row below.
        if (cls == LE_OUT) {
            fillLine(m_nCurRow, m_nCurOff, lastCell - m_nCurOff);
            writeElement(m_nCurRow, lastCell);
            m_nCurOff = m_nRowBytes;
        } else if (cls == LE_BOX) {
            // A box is right-aligned at the row end. With 10 columns and 3 cells it occupies cells
            // 7..9. A cursor at cell 8 first wraps to cell 1 of a new row, and cells 1..6 are then
            // filled with line.
            const int w = cells * LD_CELL;
            if (m_nCurOff > m_nRowBytes - w) {
                if (!wrapToNewRow(m_nCurRow, m_nCurOff)) {
                    m_nCurOff = m_nRowBytes;
                    refuse(fnLadderText(61259, "編輯空間不足，請先插入一空白列!!"));
                    return false;
                }
            }
            const int start = m_nRowBytes - w;
            fillLine(m_nCurRow, m_nCurOff, start - m_nCurOff);
            clearForOverwrite(m_nCurRow, start, w);
            writeElement(m_nCurRow, start);
            m_nCurOff = m_nRowBytes;
        } else if (cls == LE_COMPARE) {
            const int w = cells * LD_CELL;
            if (insert) {
                if (insertGap(w, message) != 1) {
                    refuse(message.isEmpty() ? fnLadderText(61260, "編輯空間不足，無法插入比較命令!!")
                                             : message);
                    return false;
                }
            } else {
                clearForOverwrite(m_nCurRow, m_nCurOff, w);
            }
            // A compare needs w bytes plus one more cell after it. With 10 columns and 3 cells, a
            // cursor up to cell 6 stays on the row, and cell 7 wraps.
            if (m_nCurOff > m_nRowBytes - w - LD_CELL) {
                if (!wrapToNewRow(m_nCurRow, m_nCurOff)) {
                    refuse(fnLadderText(61261, "比較命令無法接到下一列，請先插入一空白列!!"));
                    return false;
                }
                clearForOverwrite(m_nCurRow, m_nCurOff, w);
                writeElement(m_nCurRow, m_nCurOff);
            } else {
                // The rest of a box that the compare overlaps goes with it.
                for (int x = m_nCurOff + w; x < m_nRowBytes; x += LD_CELL) {
                    const int k = kind(ccell(m_nCurRow, x));
                    if (!isOperandKind(k))
                        break;
                    clear(cell(m_nCurRow, x));
                }
                writeElement(m_nCurRow, m_nCurOff);
                // The cells to the right are refreshed, because the compare changed what feeds
                // into them.
                for (int x = m_nCurOff + w; x < m_nRowBytes; x += LD_CELL)
                    update(m_nCurRow, x);
            }
            if (!insert)
                m_nCurOff += w;
        } else {
            if (insert) {
                if (insertGap(LD_CELL, message) != 1)
                    return noGap(LD_CELL, message);
            } else {
                clearForOverwrite(m_nCurRow, m_nCurOff, LD_CELL);
            }
            if (m_nCurOff == lastCell && !wrapToNewRow(m_nCurRow, m_nCurOff))
                return false;
            writeElement(m_nCurRow, m_nCurOff);
            if (!insert)
                m_nCurOff += LD_CELL;
        }
    }
    markNetworkModified();
    // An element that filled the row sends the cursor to the start of the next row, or of the same
    // row when it is the last one.
    if (m_nCurOff >= m_nRowBytes) {
        if (m_nCurRow + 1 < m_nRows)
            ++m_nCurRow;
        m_nCurOff = 0;
        m_nHScroll = 0;
    }
    scrollCursorIntoView();
    return true;
}

// --- deletion ------------------------------------------------------------------------------------

bool CLadderEditModel::fnDeleteElement() {
    if (!editAllowed())
        return false;
    // The selection flag is passed, so the snapshot and compile check also cover the networks at
    // both ends of the selection.
    const bool ok = transact(
        [this] {
            fnPushUndo();
            // The rows of the cursor's (or the selection's) networks are marked.
            int a = m_nCurRow, b = m_nCurRow;
            if (m_bSelected) {
                a = m_selBlock.nStartRow;
                b = m_selBlock.nEndRow;
            }
            int f = a, l = b;
            // The marked range reaches from the start of the first row's network to the end of the
            // last row's network. A missing network leaves that end at the row itself.
            if (fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, a, f, l))
                a = f;
            if (fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, b, f, l))
                b = std::max(b, l);
            fnAddModifiedRange(a, b);
            deleteAtCursor();
            return true;
        },
        true);
    if (!ok)
        return false;
    // The selection is cleared only after a successful deletion; a refused deletion keeps it.
    m_bSelected = false;
    m_pHost->fnSetProjectModified();
    return true;
}

void CLadderEditModel::deleteAtCursor() {
    touch(m_nCurRow);
    if (m_bSelected) {
        // The selection is flattened to byte offsets of row*rowBytes+off, with its end capped at
        // the grid end. An empty or reversed selection deletes nothing.
        const int from = m_selBlock.nStartRow * m_nRowBytes + m_selBlock.nStartOff;
        const int to = std::min(m_selBlock.nEndRow * m_nRowBytes + m_selBlock.nEndOff, m_nRows * m_nRowBytes);
        if (to <= from)
            return;
        touch(m_selBlock.nStartRow);
        touch(m_selBlock.nEndRow);
        uint8_t* g = grid();
        // The first cell's vertical link survives as a vertical line, so a branch that joined
        // there stays joined.
        const bool link = vlink(g + from);
        std::memset(g + from, 0, static_cast<size_t>(to - from));
        if (link) {
            setKind(g + from, CK_VLINE);
            setVLink(g + from, true);
        }
        // Only a selection within one row is healed into a line. It counts as fed when it starts
        // at the rail or when the cell before it feeds right.
        if (m_selBlock.nStartRow == m_selBlock.nEndRow && m_selBlock.nStartOff < m_nRowBytes) {
            const int so = m_selBlock.nStartOff;
            healRun(m_selBlock.nStartRow, so, std::min(m_selBlock.nEndOff, m_nRowBytes),
                    so == 0 || feedsRightKind(kind(ccell(m_selBlock.nStartRow, so - LD_CELL))));
        }
        update(m_selBlock.nStartRow, m_selBlock.nStartOff);
        // The cell after the selection is refreshed unless the selection ends on a row boundary.
        if (to % m_nRowBytes)
            update(to / m_nRowBytes, to % m_nRowBytes);
        return;
    }
    const int row = m_nCurRow, off = m_nCurOff;
    // A negative offset is the label column, so only the row's labels are removed.
    if (off < 0) {
        fnFreeRowLabels(row);
        return;
    }
    // A comment row is wiped whole.
    if (isComment(row)) {
        std::memset(cell(row, 0), 0, static_cast<size_t>(m_nRowBytes));
        return;
    }
    uint8_t* c = cell(row, off);
    const int k = kind(c);
    const bool link = vlink(c);
    int end = off + LD_CELL;
    clear(c);
    // Deleting an element head also deletes its operand cells, so no orphaned operands remain.
    if (isHead(k)) {
        for (; end < m_nRowBytes && isOperand(ccell(row, end)); end += LD_CELL)
            clear(cell(row, end));
    }
    // A cell that carried a vertical line keeps it, so the parallel branch stays joined.
    if (link && off > 0) {
        setKind(c, CK_VLINE);
        setVLink(c, true);
    }
    // A line arrives at the emptied run when it starts at the left rail or when the cell before it
    // feeds right.
    const bool arrives = off == 0 || feedsRightKind(kind(ccell(row, off - LD_CELL)));
    healRun(row, off, end, arrives);
    update(row, off);
    // Refreshes cells to the right up to and including the first non-empty one, whose input may
    // have changed.
    for (int x = off + LD_CELL; x < m_nRowBytes; x += LD_CELL) {
        update(row, x);
        if (kind(ccell(row, x)) != CK_EMPTY)
            break;
    }
}
