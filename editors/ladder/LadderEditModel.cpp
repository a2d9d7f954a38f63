/*
 * Turns the view's geometry, keys, mouse and wheel into cursor, scroll and selection state over
 * the ladder's cell grid. Offsets are byte offsets into a row, one cell every LD_CELL bytes;
 * offset -LD_CELL is the column left of the first cell, drawn at pixel column 0. Each move changes
 * the cursor row and offset or the scroll positions, and updateCursorXY (usually through
 * snapCursor) then recomputes the cursor's pixel position from them. Selection moves end in
 * finishSel, which widens the ordered raw selection to whole elements and derives the block that
 * cut, copy and delete take.
 */
#include "editors/ladder/LadderEditModel.h"

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderEditCheck.h"
#include "editors/ladder/LadderEditRange.h"
#include "editors/ladder/LadderNetwork.h"
#include "foundation/UiServices.h"
#include "ladder/LadderCompare.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace ldcell;

namespace {
// One insert mode serves every ladder view; it starts as overwrite.
bool g_bInsertMode = false;
} // namespace

// The flag is file-wide, so every model reads and toggles the same mode.
bool CLadderEditModel::stFnIsInsertMode() {
    return g_bInsertMode;
}
void CLadderEditModel::stFnSetInsertMode(bool b) {
    g_bInsertMode = b;
}

// A null host is replaced by m_noHost, whose defaults do nothing, so m_pHost is never null; the
// ladder's rows, cells per row and row width are read once here.
CLadderEditModel::CLadderEditModel(CLadder* pLadder, ILadderEditHost* pHost)
    : m_pLad(pLadder), m_pHost(pHost ? pHost : &m_noHost), m_nRows(pLadder->fnGetRows()),
      m_nCols(pLadder->fnGetCellsPerRow()), m_nRowBytes(pLadder->fnGetRowWidth()) {
    updateCursorXY();
}

// --- geometry ------------------------------------------------------------------------------

void CLadderEditModel::fnSetGeometry(int cellW, int rowH, int clientW, int clientH, int outputW) {
    // The old sizes are kept for rescaling the scroll positions. Dividing before multiplying snaps
    // to a whole cell: scroll 210 at cell width 40 zoomed to 60 gives 210/40*60 = 300.
    const int oldW = m_nCellW, oldH = m_nRowH;
    m_nCellW = std::max(1, cellW);
    m_nRowH = std::max(1, rowH);
    // A zoom keeps the same cells in view: the scroll positions scale with the cells.
    m_nHScroll = m_nHScroll / oldW * m_nCellW;
    m_nVScroll = m_nVScroll / oldH * m_nRowH;
    m_nClientW = std::max(0, clientW);
    m_nClientH = std::max(0, clientH);
    m_nOutputW = std::max(0, outputW);
    m_nHScroll = std::clamp(m_nHScroll, 0, fnGetHScrollMax());
    m_nVScroll = std::clamp(m_nVScroll, 0, fnGetVScrollMax());
    m_nTopRow = m_nVScroll / m_nRowH;
    updateCursorXY();
}

int CLadderEditModel::fnGetHScrollMax() const {
    // The content is one cell wider than the ladder's columns because of the column left of the
    // cells; for 11 columns of 40 pixels, no output area and a 480 pixel client this is 12*40-480
    // = 0, so no horizontal scrolling.
    return std::max(0, (m_nCols + 1) * m_nCellW + m_nOutputW - m_nClientW);
}

int CLadderEditModel::fnGetVScrollMax() const {
    // The range covers the last used row and one client height below it.
    const int byUse = (m_pLad->fnGetLastUsedRow() + 1) * m_nRowH;
    // With the last used row 9 and rows of 30 pixels, byUse is 300, which puts row 10 at the top;
    // the min keeps the range within the grid's full height less one client height.
    return std::max(0, std::min(byUse, m_nRows * m_nRowH - m_nClientH));
}

void CLadderEditModel::fnSetVScroll(int pos) {
    m_nVScroll = std::clamp(pos, 0, fnGetVScrollMax());
    m_nTopRow = m_nVScroll / m_nRowH;
    updateCursorXY();
}

void CLadderEditModel::fnSetHScroll(int pos) {
    m_nHScroll = std::clamp(pos, 0, fnGetHScrollMax());
    updateCursorXY();
}

void CLadderEditModel::updateCursorXY() {
    // Cells are drawn one column right of the left column, so offset 2*LD_CELL with cell width 40
    // and no scroll lands at x = 120.
    m_nCurX = m_nCurOff < 0 ? 0 : (m_nCurOff / LD_CELL + 1) * m_nCellW - m_nHScroll;
    m_nCurY = m_nCurRow * m_nRowH - m_nVScroll;
}

// Scrolls in whole cells and rows until the cursor fits; the left and up loops run last, so an
// element wider or taller than the client ends aligned to its left or top edge.
void CLadderEditModel::scrollCursorIntoView() {
    updateCursorXY();
    while (m_nCurX + m_nCellW > m_nClientW && m_nHScroll < fnGetHScrollMax()) {
        m_nHScroll = std::min(m_nHScroll + m_nCellW, fnGetHScrollMax());
        updateCursorXY();
    }
    while (m_nCurY + m_nRowH > m_nClientH && m_nVScroll < m_nRows * m_nRowH) {
        m_nVScroll += m_nRowH;
        updateCursorXY();
    }
    while (m_nCurX < 0 && m_nHScroll > 0) {
        m_nHScroll = std::max(0, m_nHScroll - m_nCellW);
        updateCursorXY();
    }
    while (m_nCurY < 0 && m_nVScroll > 0) {
        m_nVScroll = std::max(0, m_nVScroll - m_nRowH);
        updateCursorXY();
    }
    m_nTopRow = m_nVScroll / m_nRowH;
}

// --- element ends ------------------------------------------------------------------------------

bool CLadderEditModel::isComment(int row) const {
    // Whether a row is a comment row is decided by its first cell alone.
    return row >= 0 && row < m_nRows && isCommentRow(ccell(row, 0));
}

// Steps left over operand cells to the head of the element that owns them; a comment row always
// starts at 0 and the left column (negative offset) is returned unchanged.
int CLadderEditModel::fnCellStartLeft(int row, int off) const {
    if (off < 0 || row < 0 || row >= m_nRows)
        return off;
    if (isComment(row))
        return 0;
    while (off > 0 && isOperand(ccell(row, off)))
        off -= LD_CELL;
    return off;
}

// A box's end is exclusive (the first cell past its operands) while a compare's end is inclusive
// (its last operand cell): for a box at 0 with two operand cells this gives 3*LD_CELL, for a
// compare the same way 2*LD_CELL.
int CLadderEditModel::fnCellEndRight(int row, int off) const {
    if (row < 0 || row >= m_nRows)
        return off;
    // An operand cell is first taken back to its element's head, so the end is measured from the
    // element.
    if (off >= 0 && off < m_nRowBytes && isOperand(ccell(row, off)))
        off = fnCellStartLeft(row, off);
    if (isComment(row))
        return m_nRowBytes;
    if (off < 0 || off >= m_nRowBytes)
        return off;
    const int k = kind(ccell(row, off));
    if (k == CK_BOX || k == CK_COMPARE) {
        int x = off + LD_CELL;
        while (x < m_nRowBytes && isOperand(ccell(row, x)))
            x += LD_CELL;
        return k == CK_BOX ? x : x - LD_CELL;
    }
    return off;
}

int CLadderEditModel::fnElementWidth(int row, int off) const {
    if (row < 0 || row >= m_nRows)
        return 1;
    if (isComment(row))
        return m_nCols;
    if (off < 0 || off >= m_nRowBytes)
        return 1;
    const uint8_t* c = ccell(row, off);
    if (kind(c) == CK_COMPARE) {
        // The operator of the stored comparison; the operator number when the word names none.
        const int op = fnGetCompareOperator(word(c));
        // A compare spans 5 cells when its operator text starts with 'D' and 3 otherwise; a word
        // that names no operator falls back to the operator number stored in the cell's parameter.
        return fnGetCompareOperatorText(op >= 0 ? op : param(c)).startsWith(QLatin1Char('D')) ? 5 : 3;
    }
    return 1;
}

void CLadderEditModel::snapCursor() {
    // On a comment row the cursor stands at offset 0 or in the left column, nowhere else.
    if (isComment(m_nCurRow) && m_nCurOff > 0)
        m_nCurOff = 0;
    m_nCurOff = fnCellStartLeft(m_nCurRow, m_nCurOff);
    updateCursorXY();
}

// --- keys ----------------------------------------------------------------------------------------

void CLadderEditModel::fnSetCursor(int row, int off) {
    // Offsets are clamped from the left column to the last cell; the anchor follows the cursor, so
    // a set cursor carries no selection extent.
    m_nCurRow = std::clamp(row, 0, m_nRows - 1);
    m_nCurOff = std::clamp(off, -LD_CELL, m_nRowBytes - LD_CELL);
    snapCursor();
    m_nAnchorRow = m_nCurRow;
    m_nAnchorOff = m_nCurOff;
}

void CLadderEditModel::fnClearSelection() {
    m_nAnchorRow = m_nCurRow;
    m_nAnchorOff = m_nCurOff;
    m_bSelected = false;
    m_bSelWholeRows = false;
    m_selRaw = STSel();
    m_selBlock = STSel();
}

void CLadderEditModel::fnKeyDown(E_LD_KEY key, bool shift) {
    // Shift with a movement key extends the selection and leaves the anchor; Insert, Delete and
    // Backspace act the same with or without Shift.
    if (shift && key != LDK_INSERT && key != LDK_DELETE && key != LDK_BACKSPACE) {
        shiftSelect(key);
        return;
    }
    if (key == LDK_INSERT) {
        g_bInsertMode = !g_bInsertMode;
        m_pHost->fnInsertModeChanged(g_bInsertMode);
        return;
    }
    if (key == LDK_DELETE) {
        fnDeleteElement();
        return;
    }
    if (key == LDK_BACKSPACE && !editAllowed())
        return;
    if (m_bSelected)
        fnClearSelection();
    // The last row the keys may reach is the last row visible at full vertical scroll: a scroll
    // maximum of 300 with a 300 pixel client and 30 pixel rows gives 600/30-1 = 19.
    const int lastReach = std::min(m_nRows - 1, (fnGetVScrollMax() + m_nClientH) / m_nRowH - 1);
    const int lastCell = m_nRowBytes - LD_CELL;
    switch (key) {
    case LDK_LEFT:
    case LDK_BACKSPACE:
        // Left steps one cell, from cell 0 into the left column, and from the left column to the
        // previous row's output column, or to its last cell when that column lies outside the row.
        if (m_nCurOff > 0) {
            m_nCurOff -= LD_CELL;
        } else if (m_nCurOff == 0) {
            m_nCurOff = -LD_CELL;
            m_nHScroll = 0;
        } else if (m_nCurRow > 0) {
            --m_nCurRow;
            if (isComment(m_nCurRow)) {
                m_nCurOff = 0;
            } else {
                const int o = m_pLad->fnFindOutputCol(m_nCurRow);
                m_nCurOff = o >= m_nRowBytes ? lastCell : o;
            }
            m_nHScroll = fnGetHScrollMax();
        }
        snapCursor();
        break;
    case LDK_RIGHT: {
        if (isComment(m_nCurRow)) {
            if (m_nCurOff >= 0 && m_nCurRow < lastReach) {
                ++m_nCurRow;
                m_nCurOff = 0;
            } else if (m_nCurOff < 0) {
                m_nCurOff = 0;
            }
            break;
        }
        if (m_nCurOff < 0) {
            m_nCurOff = 0;
            break;
        }
        const int k = kind(ccell(m_nCurRow, m_nCurOff));
        // A compare is skipped as a whole when its cells fit in the row; a box, a coil, a compare
        // at the row's end or the last cell moves to the start of the next row instead.
        if (k == CK_COMPARE && m_nCurOff + fnElementWidth(m_nCurRow, m_nCurOff) * LD_CELL < m_nRowBytes) {
            m_nCurOff += fnElementWidth(m_nCurRow, m_nCurOff) * LD_CELL;
        } else if (k == CK_BOX || k == CK_COIL || k == CK_COMPARE || m_nCurOff >= lastCell) {
            if (m_nCurRow < lastReach) {
                ++m_nCurRow;
                m_nCurOff = 0;
                m_nHScroll = 0;
            }
        } else {
            m_nCurOff += LD_CELL;
        }
        snapCursor();
        break;
    }
    case LDK_UP:
        if (m_nCurRow > 0)
            --m_nCurRow;
        snapCursor();
        break;
    case LDK_DOWN:
        if (m_nCurRow < lastReach)
            ++m_nCurRow;
        snapCursor();
        break;
    case LDK_PAGEUP: {
        const int n = std::max(1, m_nClientH / m_nRowH);
        // When the cursor row is off screen the view first scrolls to it, then the view and the
        // cursor move up one page together, both stopping at row 0.
        if (m_nCurRow * m_nRowH < m_nVScroll || m_nCurRow * m_nRowH >= m_nVScroll + m_nClientH)
            m_nVScroll = std::min(m_nCurRow * m_nRowH, fnGetVScrollMax());
        if (m_nVScroll >= n * m_nRowH) {
            m_nVScroll -= n * m_nRowH;
            m_nCurRow = std::max(0, m_nCurRow - n);
        } else {
            m_nVScroll = 0;
            m_nCurRow = 0;
        }
        snapCursor();
        break;
    }
    case LDK_PAGEDOWN: {
        const int n = std::max(1, m_nClientH / m_nRowH);
        // Page down moves only when a whole page of rows fits below within lastReach; otherwise
        // neither cursor nor scroll changes.
        if (m_nCurRow + n <= lastReach) {
            m_nCurRow += n;
            m_nVScroll = std::min(m_nVScroll + n * m_nRowH, m_nRows * m_nRowH);
        }
        snapCursor();
        break;
    }
    case LDK_HOME:
        m_nCurOff = 0;
        m_nHScroll = 0;
        break;
    case LDK_END: {
        m_nHScroll = fnGetHScrollMax();
        m_nCurOff = lastCell;
        // From the last cell, End walks left past every kind not listed and stops on an empty
        // cell, coil, box, operand or wrap; snapCursor then takes an operand back to its element's
        // head.
        while (m_nCurOff > 0) {
            const int k = kind(ccell(m_nCurRow, m_nCurOff));
            if (k == CK_EMPTY || k == CK_COIL || k == CK_BOX || isOperandKind(k) || k == CK_WRAP)
                break;
            m_nCurOff -= LD_CELL;
        }
        snapCursor();
        break;
    }
    default:
        break;
    }
    m_nTopRow = m_nVScroll / m_nRowH;
    scrollCursorIntoView();
    // The anchor is reset to the moved cursor, and Backspace deletes only after this move, so it
    // removes the element left of where the cursor was.
    m_nAnchorRow = m_nCurRow;
    m_nAnchorOff = m_nCurOff;
    if (key == LDK_BACKSPACE)
        fnDeleteElement();
}

void CLadderEditModel::shiftSelect(E_LD_KEY key) {
    // A selection cannot start from the left column; with the anchor there Shift movement is
    // ignored.
    if (m_nAnchorOff < 0)
        return;
    const int lastCell = m_nRowBytes - LD_CELL;
    switch (key) {
    case LDK_END:
        m_nCurOff = lastCell;
        break;
    case LDK_LEFT:
        if (m_nCurOff <= 0 && m_nCurRow > 0) {
            --m_nCurRow;
            m_nCurOff = lastCell;
        } else {
            m_nCurOff = fnCellStartLeft(m_nCurRow, std::max(0, m_nCurOff - LD_CELL));
        }
        break;
    case LDK_UP:
        m_nCurRow = std::max(0, m_nCurRow - 1);
        break;
    case LDK_RIGHT: {
        const int k = m_nCurOff >= 0 ? kind(ccell(m_nCurRow, m_nCurOff)) : CK_EMPTY;
        const int w = fnElementWidth(m_nCurRow, m_nCurOff);
        if (k == CK_COMPARE && m_nCurOff + w * LD_CELL < m_nRowBytes)
            m_nCurOff += w * LD_CELL;
        else if (k != CK_BOX && m_nCurOff < lastCell)
            m_nCurOff += LD_CELL;
        else if (m_nCurRow + 1 < m_nRows) {
            ++m_nCurRow;
            m_nCurOff = 0;
        }
        break;
    }
    case LDK_DOWN:
        // Shift+Down may reach at most nine rows past the last used row.
        if (m_nCurRow < m_pLad->fnGetLastUsedRow() + 9 && m_nCurRow + 1 < m_nRows)
            ++m_nCurRow;
        break;
    default:
        return;
    }
    // The anchor is kept within the row, then anchor and cursor are ordered so the raw selection
    // always runs from its earlier end to its later one.
    m_nAnchorOff = std::clamp(m_nAnchorOff, 0, m_nRowBytes);
    const bool anchorFirst =
        m_nAnchorRow < m_nCurRow || (m_nAnchorRow == m_nCurRow && m_nAnchorOff <= m_nCurOff);
    m_selRaw.nStartRow = anchorFirst ? m_nAnchorRow : m_nCurRow;
    m_selRaw.nStartOff = std::max(0, anchorFirst ? m_nAnchorOff : m_nCurOff);
    m_selRaw.nEndRow = anchorFirst ? m_nCurRow : m_nAnchorRow;
    m_selRaw.nEndOff = std::max(0, anchorFirst ? m_nCurOff : m_nAnchorOff);
    m_bSelWholeRows = false;
    finishSel();
    scrollCursorIntoView();
}

// The selection's ends widened to whole elements, and the block that cut, copy and delete take.
void CLadderEditModel::finishSel() {
    // The start is widened to its element's head and the end to its element's end, or to the row's
    // end for whole-row selections.
    m_selRaw.nStartOff = fnCellStartLeft(m_selRaw.nStartRow, m_selRaw.nStartOff);
    int end = fnCellEndRight(m_selRaw.nEndRow, m_selRaw.nEndOff);
    if (m_bSelWholeRows)
        end = m_nRowBytes;
    m_selRaw.nEndOff = std::min(end, m_nRowBytes);
    m_selBlock = m_selRaw;
    // The block's end is exclusive: a one-cell element ends after its cell.
    if (m_selBlock.nEndOff < m_nRowBytes) {
        // A box's end from fnCellEndRight is already past its cells, so only other kinds get one
        // more cell; a compare whose inclusive end is 2*LD_CELL ends the block at 3*LD_CELL.
        const int k = kind(ccell(m_selBlock.nEndRow, m_selBlock.nEndOff));
        if (k != CK_BOX)
            m_selBlock.nEndOff += LD_CELL;
    }
    // While monitoring the block is still computed but not shown as selected.
    m_bSelected = !m_pHost->fnIsMonitoring();
}

void CLadderEditModel::fnChar(QChar c, bool ctrl) {
    // Enter edits the element only while not online; Ctrl combinations are ignored, and a letter,
    // digit or one of + - < = > opens the command entry with that character unless monitoring.
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        if (!m_pHost->fnIsOnline())
            m_pHost->fnEditElement();
        return;
    }
    if (ctrl)
        return;
    const bool opens = c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
                       c == QLatin1Char('<') || c == QLatin1Char('=') || c == QLatin1Char('>');
    if (opens && !m_pHost->fnIsMonitoring())
        m_pHost->fnOpenCommandEntry(c);
}

// --- mouse -----------------------------------------------------------------------------------------

void CLadderEditModel::fnPointToCell(int x, int y, int& row, int& off) const {
    // Pixel column 0 is the left column and maps to -LD_CELL; column c maps to cell c-1, capped at
    // the last cell: x 100, no scroll, cell width 40 gives column 2 and offset LD_CELL. A point
    // above or left of the content returns -1 for both.
    const int col = (m_nHScroll + x) / m_nCellW;
    row = std::clamp((y + m_nVScroll) / m_nRowH, 0, m_nRows - 1);
    if (x + m_nHScroll < 0 || y + m_nVScroll < 0) {
        row = -1;
        off = -1;
        return;
    }
    off = col == 0 ? -LD_CELL : std::min(LD_CELL * col - LD_CELL, m_nRowBytes - LD_CELL);
}

void CLadderEditModel::setCursorFromPoint(int x, int y) {
    int row = 0, off = 0;
    // The point is clamped to the client's origin, so the row and offset here are never -1.
    fnPointToCell(std::max(0, x), std::max(0, y), row, off);
    m_nCurRow = row;
    m_nCurOff = off;
    if (off < 0) {
        m_nHScroll = 0;
    } else {
        snapCursor();
        const int w = fnElementWidth(m_nCurRow, m_nCurOff);
        // An element wider than the client scrolls to the left end; one that runs past the right
        // edge scrolls to the full right.
        if (m_nClientW < w * m_nCellW)
            m_nHScroll = 0;
        else if (m_nCurX + w * m_nCellW > m_nClientW)
            m_nHScroll = fnGetHScrollMax();
    }
    m_nTopRow = m_nVScroll / m_nRowH;
    updateCursorXY();
}

void CLadderEditModel::fnLButtonDown(int x, int y) {
    if (m_bSelected)
        fnClearSelection();
    m_nDownX = x;
    m_nDownY = y;
    setCursorFromPoint(x, y);
    // The second clear puts the anchor on the newly placed cursor, which a drag then extends from.
    fnClearSelection();
}

void CLadderEditModel::fnMButtonDown(int x, int y) {
    m_nDownX = x;
    m_nDownY = y;
    m_bSelected = false;
    setCursorFromPoint(x, y);
    m_pHost->fnAddToWatch();
}

void CLadderEditModel::fnMouseMove(int x, int y, bool leftHeld) {
    if (leftHeld) {
        const bool inside = x >= 0 && y >= 0 && x < m_nClientW && y < m_nClientH;
        // A drag inside the client that has moved from the press point selects to the pointer;
        // outside it, auto-scroll is armed and the pointer kept for fnAutoScrollDrag.
        if (inside && (x != m_nDownX || y != m_nDownY)) {
            m_bAutoScroll = false;
            dragSelectTo(x, y);
        } else if (!inside) {
            m_bAutoScroll = true;
            m_nDragOutX = x;
            m_nDragOutY = y;
        }
    }
    if (!m_pHost->fnTipsEnabled())
        return;
    int row = 0, off = 0;
    fnPointToCell(x, y, row, off);
    if (row < 0 || off < 0)
        return;
    if (kind(ccell(row, off)) != CK_BOX) {
        m_pHost->fnShowTip(-1, -1, -1);
        m_nTipRow = m_nTipOff = -1;
        return;
    }
    // The tip is shown again only when the pointer enters another box; instructions outside the
    // MACRO to TRIGGER range hide it with -1.
    if (row == m_nTipRow && off == m_nTipOff)
        return;
    const int inst = m_pLad->fnGetCellInstId(row, off);
    m_pHost->fnShowTip(inst >= CLadder::INST_MACRO && inst <= CLadder::INST_TRIGGER ? inst : -1, row, off);
    m_nTipRow = row;
    m_nTipOff = off;
}

void CLadderEditModel::fnLButtonUp() {
    m_bAutoScroll = false;
}

void CLadderEditModel::dragSelectTo(int x, int y) {
    const int h = m_nHScroll, v = m_nVScroll;
    // The cursor stays where the press put it and serves as the anchor; rel subtracts the left
    // column, and a pointer in that column marks whole-row selection when the target lies after
    // the anchor.
    int tRow = y + v < 0 ? 0 : std::clamp((y + v) / m_nRowH, 0, m_nRows - 1);
    const int rel = h + x - m_nCellW;
    int tOff = std::clamp(LD_CELL * (rel / m_nCellW), 0, m_nRowBytes - LD_CELL);
    const bool leftOfCells = rel % m_nCellW < 0 || rel < 0;
    int aRow = m_nCurRow;
    int aOff = m_nCurOff;
    const bool anchorWhole = aOff < 0;
    if (aOff < 0)
        aOff = 0;
    // k is the pointer's pixel column counting the left column, compared with the cursor's cell
    // index to tell a drag to the left from one to the right.
    const int k = (h + x) / m_nCellW;
    if (k < m_nCurOff / LD_CELL) {
        // Dragging left, a compare anchor is extended to its last cell so it stays wholly
        // selected, and a target operand is taken back to its head.
        if (kind(ccell(aRow, aOff)) == CK_COMPARE)
            aOff += (fnElementWidth(aRow, aOff) - 1) * LD_CELL;
        if (isComment(aRow))
            aOff = 0;
        if (kind(ccell(tRow, tOff)) == CK_OPERAND)
            tOff = fnCellStartLeft(tRow, tOff);
    } else {
        const int tk = kind(ccell(tRow, tOff));
        if (tRow < aRow) {
            if (tk == CK_OPERAND)
                tOff = fnCellStartLeft(tRow, tOff);
        } else if (isComment(tRow)) {
            tOff = m_nRowBytes;
        } else if (tk == CK_BOX || tk == CK_COMPARE || tk == CK_OPERAND) {
            // Dragging right or down, a target box, compare or operand extends to the element's
            // last cell, and a comment row to the row's end.
            tOff = std::max(0, fnCellEndRight(tRow, tOff) - LD_CELL);
        }
    }
    const bool targetLater = tRow > aRow || (tRow == aRow && tOff >= aOff);
    m_selRaw.nStartRow = targetLater ? aRow : tRow;
    m_selRaw.nStartOff = targetLater ? aOff : tOff;
    m_selRaw.nEndRow = targetLater ? tRow : aRow;
    m_selRaw.nEndOff = targetLater ? tOff : aOff;
    // Whole rows follow the later end: the pointer in the left column when the target is later, an
    // anchor in the left column when the target is earlier.
    m_bSelWholeRows = targetLater ? leftOfCells : anchorWhole;
    finishSel();
}

void CLadderEditModel::fnAutoScrollDrag() {
    if (!m_bAutoScroll)
        return;
    int x = m_nDragOutX, y = m_nDragOutY;
    // Each step scrolls one cell or row toward the pointer and reselects with the target moved one
    // cell or row back toward the client, so the selection grows by one step per timer tick.
    if (x > m_nClientW) {
        const int limit = m_nCols * m_nCellW + m_nOutputW - m_nClientW;
        m_nHScroll =
            m_nHScroll < limit ? m_nHScroll + m_nCellW : (m_nCols + 1) * m_nCellW + m_nOutputW - m_nClientW;
        m_nHScroll = std::clamp(m_nHScroll, 0, fnGetHScrollMax());
        dragSelectTo(x - m_nCellW, y);
    } else if (x < 0) {
        m_nHScroll = std::max(0, m_nHScroll - m_nCellW);
        dragSelectTo(x + m_nCellW, y);
    }
    if (y > m_nClientH) {
        if (m_nVScroll < fnGetVScrollMax()) {
            const int limit = m_nRows * m_nRowH - m_nClientH;
            // Past the last full step the scroll jumps to the range's end, and the clamp then
            // keeps it within fnGetVScrollMax.
            m_nVScroll = m_nVScroll < limit ? m_nVScroll + m_nRowH : (m_nRows - 1) * m_nRowH - m_nClientH;
            m_nVScroll = std::clamp(m_nVScroll, 0, fnGetVScrollMax());
            m_nTopRow = m_nVScroll / m_nRowH;
            dragSelectTo(x, y - m_nRowH);
        }
    } else if (y < 0 && m_nVScroll > 0) {
        m_nVScroll = std::max(0, m_nVScroll - m_nRowH);
        m_nTopRow = m_nVScroll / m_nRowH;
        dragSelectTo(x, y + m_nRowH);
    }
    updateCursorXY();
}

void CLadderEditModel::fnWheel(int delta, bool ctrl, bool shift) {
    if (ctrl) {
        // Ctrl+wheel steps the zoom style within 0 to 35; at either end nothing is applied.
        if (delta > 0 && m_nStyle <= 34)
            ++m_nStyle;
        else if (delta < 0 && m_nStyle >= 1)
            --m_nStyle;
        else
            return;
        m_pHost->fnApplyStyle(m_nStyle, m_nDetailH);
        return;
    }
    if (shift) {
        if (delta > 0)
            m_nDetailH = m_nDetailH + 15 < 800 ? m_nDetailH + 15 : 0;
        else if (delta < 0)
            m_nDetailH = std::max(0, m_nDetailH - 50);
        m_pHost->fnApplyStyle(m_nStyle, m_nDetailH);
        return;
    }
    // A plain wheel scrolls one row per 120 units of delta: +240 moves the view two rows up.
    fnSetVScroll(m_nVScroll - (delta / 120) * m_nRowH);
}

void CLadderEditModel::fnSelectAll() {
    const int n = m_pLad->fnGetLastUsedRow();
    // The selection covers rows 0 to the last used row across the full width; a ladder with no
    // used row leaves an empty, unselected selection.
    m_selBlock = STSel{0, 0, n, m_nRowBytes};
    m_selRaw = m_selBlock;
    m_bSelected = n >= 0;
    if (n < 0)
        m_selRaw = m_selBlock = STSel();
}
