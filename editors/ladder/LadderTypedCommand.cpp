// The typed instruction's placement check and the element commands that need no dialog.

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderViewCommands.h"
#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/LadderNetwork.h"
#include "foundation/UiServices.h"
#include "ladder/LadderCompare.h"

#include <QRegularExpression>

using namespace ldcell;

namespace {

// True for exactly the four contact cell kinds. Parallel checks use it, and fnSetContactKind
// allows swaps only among these kinds.
bool isContactKind(int k) {
    return k == CK_CONTACT || k == CK_CONTACT_NC || k == CK_CONTACT_P || k == CK_CONTACT_F;
}

// What may stand above a parallel compare, and right of it in the row above.
bool carriesPower(int k) {
    return isContactKind(k) || k == CK_HLINE || k == CK_COMPARE || k == CK_NP || k == CK_PN || k == CK_INV;
}

// The text is fetched only on the first call and then reused by every refusal in checkParallel.
const QString& notHere() {
    static const QString t = fnLadderText(61056, "此處不能使用這個命令!!");
    return t;
}

} // namespace

// Keeps at most 119 Latin-1 bytes of the typed line; characters outside Latin-1 do not survive
// toLatin1. It also clears all pending state a previous check may have left, so each
// fnCheckTypedCommand starts fresh.
void CLadderEditModel::fnSetTyped(const QString& line, int sym1, int sym2) {
    m_szTyped = line.toLatin1().left(119);
    m_nSymIdx1 = sym1;
    m_nSymIdx2 = sym2;
    m_nPendInst = -1;
    m_nPendCmpOp = 0;
    m_nBoxIndex = 0;
    m_pendLinks.clear();
}

// Checks whether an element width bytes wide can hang in parallel under row r-1 at the cursor. On
// success it records the vertical links it needs in m_pendLinks; applyPendingLinks sets them
// later. Row 0 and the label column have no row or cell to join, so they are refused.
bool CLadderEditModel::checkParallel(int width) {
    const int r = m_nCurRow, c = m_nCurOff;
    if (r <= 0 || c < 0) {
        refuse(notHere());
        return false;
    }
    const int above = kind(ccell(r - 1, c));
    // A one-cell element needs a contact directly above it.
    if (width == LD_CELL) {
        if (!isContactKind(above)) {
            refuse(notHere());
            return false;
        }
    } else {
        // A wider element must start under a power-carrying cell, end before the row's end, and
        // have no empty cell above its inner cells. For width 3*LD_CELL at c, the loop checks
        // c+LD_CELL and c+2*LD_CELL, and c+3*LD_CELL is then the right neighbour, which must be
        // empty or carry power.
        bool ok = carriesPower(above) && c + width < m_nRowBytes;
        for (int x = c + LD_CELL; ok && x <= c + width - LD_CELL; x += LD_CELL)
            ok = kind(ccell(r - 1, x)) != CK_EMPTY;
        if (ok) {
            const int right = kind(ccell(r - 1, c + width));
            ok = right == CK_EMPTY || carriesPower(right);
        }
        if (!ok) {
            refuse(notHere());
            return false;
        }
    }
    // At c == 0 the left rail already joins the rows, so only the right link is recorded. A
    // one-cell element in the last column gives a right link past the row, which applyPendingLinks
    // drops.
    if (c > 0)
        m_pendLinks.emplace_back(r - 1, c);
    m_pendLinks.emplace_back(r - 1, c + width);
    return true;
}

// Sets the vertical-link flag on each cell and repaints it and the row below, where the line ends.
// Pairs outside the grid are skipped without a message.
void CLadderEditModel::applyPendingLinks(const std::vector<std::pair<int, int>>& links) {
    for (const auto& [row, off] : links) {
        if (row < 0 || row >= m_nRows || off < 0 || off >= m_nRowBytes)
            continue;
        setVLink(cell(row, off), true);
        update(row, off);
        update(row + 1, off);
    }
}

bool CLadderEditModel::fnCheckTypedCommand() {
    // Cleared first so that a failed check leaves no links from an earlier one.
    m_pendLinks.clear();
    if (m_nCurRow < 0 || m_nCurRow >= m_nRows || isComment(m_nCurRow)) {
        refuse(fnLadderText(61057, "輸入錯誤!!"));
        return false;
    }
    const QStringList t = tokens();
    const QString mn = t.value(0);
    static const QRegularExpression label(QStringLiteral("^[PI][0-9]"));
    if (label.match(mn).hasMatch()) {
        const bool p = mn.startsWith(QLatin1Char('P'));
        if (m_nCurOff >= 0) {
            refuse(fnLadderText(61058, "輸入位置錯誤!"));
            return false;
        }
        if (!(p ? fnCheckPLabel(mn, m_nCurRow) : fnCheckILabel(mn, m_nCurRow))) {
            refuse(p ? fnLadderText(61059, "P 輸入錯誤\n\nP 使用超過或重複")
                     : fnLadderText(61060, "I 輸入錯誤\n\nI 使用超過或重複"));
            return false;
        }
        m_nPendClass = p ? LE_PLABEL : LE_ILABEL;
        return true;
    }
    // Reset so that the switch below only sees an index set by this parse.
    m_nPendInst = -1;
    if (!parseMnemonic() || m_nCurOff < 0) {
        refuse(fnLadderText(61057, "輸入錯誤!!"));
        return false;
    }
    // In insert mode the network around the cursor must be well formed; the refusal shows the rows
    // it spans.
    if (stFnIsInsertMode()) {
        int first = m_nCurRow, last = m_nCurRow;
        if (!fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, m_nCurRow, first, last)) {
            refuse(fnLadderText(61061, "列 %1 ~ %2 為錯誤的圖形").arg(first).arg(last));
            return false;
        }
    }
    const int i = m_nPendInst;
    // Groups of instruction indexes share an element class. Cases 11–15 and 19 succeed without
    // setting m_nPendClass, so the class already there stays.
    switch (i) {
    case 0:
    case 2:
    case 515:
    case 517:
        m_nPendClass = LE_LD;
        return true;
    case 1:
    case 3:
    case 516:
    case 518:
        m_nPendClass = LE_LDI;
        return true;
    case 63:
    case 65:
        m_nPendClass = LE_LDP;
        return true;
    case 64:
    case 66:
        m_nPendClass = LE_LDF;
        return true;
    case 6:
    case 521:
        m_nPendClass = LE_OUT;
        return true;
    case 8:
        m_nPendClass = LE_STL;
        return true;
    case 16:
        m_nPendClass = LE_INV;
        return true;
    case 17:
        m_nPendClass = LE_NP;
        return true;
    case 18:
        m_nPendClass = LE_PN;
        return true;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 19:
        return true;
    case 4:
    case 519:
    case 5:
    case 520:
    case 67:
    case 68: {
        // These one-cell parallel elements take the same classes as the matching load cases; only
        // the links recorded by checkParallel differ.
        if (!checkParallel(LD_CELL))
            return false;
        m_nPendClass = (i == 4 || i == 519)   ? LE_LD
                       : (i == 5 || i == 520) ? LE_LDI
                       : i == 67              ? LE_LDP
                                              : LE_LDF;
        return true;
    }
    default:
        break;
    }
    // Three index ranges of six are parallel compares. 99–104 and 118, 120 and 122 are five cells
    // wide; the rest are three cells wide.
    const bool orCompare = (i >= 81 && i <= 86) || (i >= 99 && i <= 104) || (i >= 117 && i <= 122);
    if (orCompare) {
        const bool wide = (i >= 99 && i <= 104) || i == 118 || i == 120 || i == 122;
        if (!checkParallel(wide ? 5 * LD_CELL : 3 * LD_CELL))
            return false;
        m_nPendClass = LE_COMPARE;
        return true;
    }
    // Any other index is a compare if it lies between kInstCompareFirst and kInstBitCompareLast,
    // and a box otherwise.
    m_nPendClass = (i >= kInstCompareFirst && i <= kInstBitCompareLast) ? LE_COMPARE : LE_BOX;
    return true;
}

// --- element commands ------------------------------------------------------------------------------

bool CLadderEditModel::fnSetContactKind(int k) {
    // Only a contact at the cursor can change, and only to another contact kind; anything else is
    // refused without a message. The undo snapshot is taken before setKind, so an undo returns the
    // old kind.
    if (!editAllowed() || m_nCurRow < 0 || m_nCurRow >= m_nRows || m_nCurOff < 0 || isComment(m_nCurRow))
        return false;
    uint8_t* c = cell(m_nCurRow, m_nCurOff);
    if (!isContactKind(kind(c)) || !isContactKind(k))
        return false;
    m_pHost->fnTakeUndoSnapshot();
    setKind(c, k);
    m_pLad->fnNotifyChanged();
    m_pHost->fnSetProjectModified();
    return true;
}

bool CLadderEditModel::fnInsertSimple(int elemClass) {
    // The class is recorded before any check, so it is set even when the insert is refused.
    m_nPendClass = elemClass;
    if (m_nCurOff < 0) {
        refuse(fnLadderText(61062, "禁止插入裝置命令!!"));
        return false;
    }
    if (m_nCurRow < 0 || m_nCurRow >= m_nRows || isComment(m_nCurRow))
        return false;
    if (stFnIsInsertMode()) {
        int first = m_nCurRow, last = m_nCurRow;
        if (!fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, m_nCurRow, first, last)) {
            refuse(fnLadderText(61063, "列 %1 ~ %2為錯誤的圖形").arg(first).arg(last));
            return false;
        }
        // In insert mode, any compare cell in the rows first..last blocks the insert.
        for (int r = first; r <= last; ++r)
            for (int x = 0; x < m_nRowBytes; x += LD_CELL)
                if (kind(ccell(r, x)) == CK_COMPARE) {
                    refuse(fnLadderText(61064, "設定錯誤!!"));
                    return false;
                }
    }
    return fnInsertElement();
}

// On the last row the cursor stays, but its position and scroll are still refreshed.
void CLadderEditModel::moveCursorDown() {
    if (m_nCurRow + 1 < m_nRows)
        ++m_nCurRow;
    updateCursorXY();
    scrollCursorIntoView();
}

bool CLadderEditModel::fnVerticalLine(bool moveDown) {
    m_nPendClass = LE_VLINE;
    if (m_nCurOff < 0) {
        refuse(fnLadderText(61062, "禁止插入裝置命令!!"));
        return false;
    }
    // The left rail needs no line: nothing happens, and the cursor stays.
    if (m_nCurOff == 0 || m_nCurRow < 0 || m_nCurRow >= m_nRows)
        return false;
    // A vertical line reaches into the row below, so neither that row nor the cursor row may be a
    // comment row.
    if (isComment(m_nCurRow) || (m_nCurRow + 1 < m_nRows && isComment(m_nCurRow + 1)))
        return false;
    const bool ok = fnInsertElement();
    // The cursor moves down even when the insert failed.
    if (moveDown)
        moveCursorDown();
    return ok;
}

bool CLadderEditModel::fnDeleteVerticalLine(bool moveDown) {
    bool ok = false;
    if (editAllowed() && m_nCurRow >= 0 && m_nCurRow < m_nRows && m_nCurOff >= 0 && !isComment(m_nCurRow)) {
        // An operand cell holds no line of its own, so deleting there is refused.
        if (isOperand(ccell(m_nCurRow, m_nCurOff))) {
            refuse(fnLadderText(61065, "禁止刪除"));
        } else {
            // The undo step is kept only when the delete goes through.
            ok = transact(
                [this] {
                    fnPushUndo();
                    const int r = m_nCurRow, x = m_nCurOff;
                    uint8_t* c = cell(r, x);
                    // A vertical line is a kind, a flag on the upper cell, or both. Clearing the
                    // kind of a pure line cell and the flag removes it either way.
                    if (kind(c) == CK_VLINE)
                        setKind(c, CK_EMPTY);
                    setVLink(c, false);
                    update(r, x);
                    // The row below is repainted where the line ended, unless it holds an operand.
                    if (r + 1 < m_nRows && !isOperand(ccell(r + 1, x)))
                        update(r + 1, x);
                    markNetworkModified();
                    return true;
                },
                true);
            // The selection is dropped whether or not the transaction went through.
            m_bSelected = false;
            if (ok)
                m_pHost->fnSetProjectModified();
        }
    }
    // The cursor moves down whether the delete went through or not; only a delete marks the
    // project.
    if (moveDown)
        moveCursorDown();
    return ok;
}
