// Undo and redo, the clipboard's copy, cut and paste, and whole-row insert and delete of the
// ladder editing model.

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderViewCommands.h"
#include "editors/ladder/LadderClip.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/LadderEditRange.h"
#include "editors/ladder/LadderNetwork.h"

#include <algorithm>
#include <cstring>

using namespace ldcell;

namespace {
// The first coil or box head of a run of cells, as a byte offset into it; -1 for none.
int firstOutput(const uint8_t* cells, int len) {
    // Only whole cells are examined. Example: a three-cell run with a coil in its second cell
    // gives LD_CELL.
    for (int j = 0; j + LD_CELL <= len; j += LD_CELL) {
        const int k = kind(cells + j);
        if (k == CK_COIL || k == CK_BOX)
            return j;
    }
    return -1;
}

// The row comments of ladder rows from `row` on moved by delta rows (texts moved past either
// end are dropped).
void shiftComments(CLadderLineCmt& cmt, int row, int delta) {
    // The table is copied, cleared and rewritten so that moved entries cannot overwrite ones not
    // yet moved. Example: deleting row 4 (delta -1) drops table row 5, which holds that row's
    // text, and moves table row 6 to 5. Inserting at row 4 keeps table rows 1 to 4 and moves row 5
    // to 6.
    const std::map<int, QString> all = cmt.fnGetAll();
    cmt.fnClear();
    for (const auto& [r, text] : all) {
        // Comment-table row r holds ladder row r - 1.
        const int ladderRow = r - 1;
        if (ladderRow < row) {
            cmt.fnSetText(r, text);
        } else if (delta < 0 && ladderRow == row) {
            continue;
        } else if (r + delta >= 1) {
            cmt.fnSetText(r + delta, text);
        }
    }
}
} // namespace

// --- undo ---------------------------------------------------------------------------------------

STLadderUndo CLadderEditModel::takeUndo() const {
    // The ladder snapshot is saved together with the cursor and scroll position, so an undo also
    // restores where the user was.
    STLadderUndo u = fnTakeLadderUndo(*m_pLad);
    u.nCurRow = m_nCurRow;
    u.nCurOff = m_nCurOff;
    u.nHScroll = m_nHScroll;
    u.nVScroll = m_nVScroll;
    return u;
}

// Saved positions are clamped because they may not fit the current grid or view. The cursor offset
// may be -LD_CELL, the column left of the first cell. The vertical scroll's upper bound is at
// least the saved value, so only a negative value is changed. The top row follows from it, e.g.
// scroll 200 with row height 20 gives row 10.
void CLadderEditModel::applyUndo(const STLadderUndo& u) {
    fnRestoreLadderUndo(*m_pLad, u);
    m_nCurRow = std::clamp(u.nCurRow, 0, m_nRows - 1);
    m_nCurOff = std::clamp(u.nCurOff, -LD_CELL, m_nRowBytes - LD_CELL);
    m_nHScroll = std::clamp(u.nHScroll, 0, fnGetHScrollMax());
    m_nVScroll = std::clamp(u.nVScroll, 0, std::max(fnGetVScrollMax(), u.nVScroll));
    m_nTopRow = m_nVScroll / m_nRowH;
    fnClearSelection();
    updateCursorXY();
    // The program in the grid changed: it is modified and must be compiled again.
    m_pHost->fnSetProjectModified();
    m_pLad->fnNotifyChanged();
}

// The host is told before each push. A call made while the host is being told returns at once, so
// no second snapshot is taken. Inside an edit only the first call records, which gives one undo
// step holding the state from before the edit.
void CLadderEditModel::fnPushUndo() {
    // The host's hook may call back here (a view whose hook records through its model).
    if (m_bTellingHost)
        return;
    m_bTellingHost = true;
    m_pHost->fnTakeUndoSnapshot();
    m_bTellingHost = false;
    if (m_bInEdit) {
        if (!m_pendingUndo)
            m_pendingUndo = takeUndo();
        return;
    }
    m_undo.fnPush(takeUndo());
}

// The current state is handed over so that redo can return to it. Nothing changes when editing is
// not allowed or there is no step to undo.
bool CLadderEditModel::fnUndo() {
    STLadderUndo back;
    if (!editAllowed() || !m_undo.fnUndo(takeUndo(), back))
        return false;
    applyUndo(back);
    return true;
}

bool CLadderEditModel::fnRedo() {
    STLadderUndo back;
    if (!editAllowed() || !m_undo.fnRedo(takeUndo(), back))
        return false;
    applyUndo(back);
    return true;
}

// --- clipboard ----------------------------------------------------------------------------------

QByteArray CLadderEditModel::fnCopy(std::uint32_t viewId) {
    // While monitoring, copying is refused without a message. A cursor left of the grid (negative
    // offset) gets a message. An empty selection gives an empty array.
    if (m_pHost->fnIsMonitoring())
        return QByteArray();
    if (m_nCurOff < 0) {
        refuse(fnLadderText(61262, "禁止複製"));
        return QByteArray();
    }
    if (!m_bSelected)
        return QByteArray();
    const STSel& s = m_selBlock;
    const STLadderClipInfo info =
        fnComputeClipInfo(s.nStartRow, s.nStartOff, s.nEndRow, s.nEndOff, m_nRowBytes);
    if (info.nTotal < 1)
        return QByteArray();
    return fnEncodeClipBlock(fnMakeClipBlock(*m_pLad, info, s.nStartRow, s.nStartOff, viewId));
}

bool CLadderEditModel::fnCut(QByteArray& block, std::uint32_t viewId) {
    if (!editAllowed())
        return false;
    if (m_nCurOff < 0) {
        refuse(fnLadderText(61263, "禁止剪下"));
        return false;
    }
    if (!m_bSelected)
        return false;
    // If the block is empty, the delete is not run.
    block = fnCopy(viewId);
    // The delete marks the project modified and in need of a compile and records the undo step.
    return !block.isEmpty() && fnDeleteElement();
}

void CLadderEditModel::writeCells(int row, int off, const uint8_t* src, int len) {
    // The write is cut off at the row's end. At offset 32 in a 40-byte row at most 8 bytes are
    // written, and a length of zero or less writes nothing.
    len = std::min(len, m_nRowBytes - off);
    if (len <= 0)
        return;
    std::memcpy(cell(row, off), src, static_cast<size_t>(len));
    touch(row);
}

void CLadderEditModel::clearOperandsAfter(int row, int off) {
    // Clears the operand cells that follow the written cells, up to the first cell that is not an
    // operand or the row's end.
    for (int x = off; x < m_nRowBytes && isOperand(ccell(row, x)); x += LD_CELL)
        clear(cell(row, x));
}

// Cells before the first output at off, horizontal lines up to the output part, the output part
// right-aligned at the row's end.
void CLadderEditModel::writeWithOutputRight(int row, int off, const uint8_t* src, int len) {
    // Callers use this only after firstOutput found an output, so j >= 0. Example: in a 40-byte
    // row, a 16-byte part at offset 8 with its output at j = 8 writes bytes 8–15, fills a line
    // over 16–31 and writes the output at 32–39.
    const int j = firstOutput(src, len);
    const int outLen = len - j;
    writeCells(row, off, src, j);
    fillLine(row, off + j, m_nRowBytes - outLen - (off + j));
    writeCells(row, m_nRowBytes - outLen, src + j, outLen);
}

void CLadderEditModel::markRowsModified(int first, int last) {
    // The range is widened to the whole networks that hold the first and last rows. A comment row
    // keeps its own row only.
    int a = first, b = last, f = 0, l = 0;
    if (!isComment(first) && fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, first, f, l))
        a = std::min(a, f);
    if (!isComment(last) && fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, last, f, l))
        b = std::max(b, l);
    fnAddModifiedRange(a, b);
}

bool CLadderEditModel::fnPaste(const QByteArray& data) {
    if (!editAllowed())
        return false;
    if (m_nCurOff < 0) {
        refuse(fnLadderText(61264, "禁止貼上"));
        return false;
    }
    STLadderClipBlock b;
    if (!fnDecodeClipBlock(data, m_nRowBytes, b))
        return false;
    const STLadderClipInfo& ci = b.info;
    const int r = m_nCurRow, c = m_nCurOff, R = m_nRowBytes;
    // The block counts as a single row when its last part has offset 0.
    const bool oneRow = ci.nLastOff == 0;
    const QString noRoom = fnLadderText(61265, "空間不足");
    // The last row written must lie inside the grid. In a 100-row grid, a block with 2 middle rows
    // and a last part fits only with the cursor at row 96 or above (96 + 3 = 99).
    if (r + ci.nMidRows + (ci.nLastLen != 0 ? 1 : 0) > m_nRows - 1) {
        refuse(noRoom);
        return false;
    }
    const auto* src = reinterpret_cast<const uint8_t*>(b.cells.constData());
    // A single whole row that is a comment row is pasted at column 0, whatever the cursor offset.
    const bool commentRow = oneRow && ci.nTotal == R && isCommentRow(src);
    if (oneRow && !commentRow) {
        const bool hasOutput = firstOutput(src, ci.nTotal) >= 0;
        const bool endsInWrap = kind(src + ci.nTotal - LD_CELL) == CK_WRAP;
        // A part with a coil or box must end within the row. A part without one must also leave
        // the last cell free unless it ends in a wrap cell.
        if (hasOutput ? c + ci.nTotal > R : (c + ci.nTotal > R - LD_CELL && !endsInWrap)) {
            refuse(noRoom);
            return false;
        }
    }
    // A block of several rows continues the first row's part up to the row's end.
    if (!oneRow && ci.nFirstLen > 0 && c != R - ci.nFirstLen) {
        // Columns are counted from 1, so a first part of one cell asks for column R / LD_CELL.
        refuse(fnLadderText(61266, "請將游標移至 (行%1)的位置再做貼上的功能")
                   .arg((R - ci.nFirstLen) / LD_CELL + 1));
        return false;
    }
    QString message;
    // Binding happens before any cell is written. A comment row is bound from offset 0, where it
    // will be written.
    if (!fnRebindClipCells(*m_pLad, b, commentRow ? 0 : c, message)) {
        refuse(message);
        return false;
    }
    // Binding may have rewritten b.cells, so the pointer is read again.
    src = reinterpret_cast<const uint8_t*>(b.cells.constData());
    const int lastRow = oneRow ? r : r + ci.nMidRows + (ci.nLastLen ? 1 : 0);
    const auto write = [&] {
        // The undo step and the marked networks are recorded before any cell changes.
        fnPushUndo();
        markRowsModified(r, lastRow);
        if (commentRow) {
            writeCells(r, 0, src, R);
        } else if (oneRow) {
            if (firstOutput(src, ci.nTotal) >= 0) {
                writeWithOutputRight(r, c, src, ci.nTotal);
            } else {
                writeCells(r, c, src, ci.nTotal);
                clearOperandsAfter(r, c + ci.nTotal);
            }
        } else {
            writeCells(r, c, src, ci.nFirstLen);
            for (int k = 0; k < ci.nMidRows; ++k)
                writeCells(r + 1 + k, 0, src + ci.nMidOff + k * R, R);
            if (ci.nLastLen > 0) {
                const int row = r + 1 + ci.nMidRows;
                const uint8_t* part = src + ci.nLastOff;
                if (firstOutput(part, ci.nLastLen) >= 0) {
                    writeWithOutputRight(row, 0, part, ci.nLastLen);
                } else {
                    writeCells(row, 0, part, ci.nLastLen);
                    clearOperandsAfter(row, ci.nLastLen);
                    if (ci.nLastLen < R)
                        update(row, ci.nLastLen);
                }
            }
            touch(lastRow);
        }
        update(r, c);
        return true;
    };
    // A refusal names the networks from the cursor row to the last row the paste writes.
    const bool ok = transact(write, false, lastRow);
    // The selection is cleared and the project marked modified only when the paste succeeded.
    if (ok) {
        fnClearSelection();
        m_pHost->fnSetProjectModified();
    }
    return ok;
}

// --- rows ---------------------------------------------------------------------------------------

bool CLadderEditModel::fnInsertRow() {
    if (!editAllowed())
        return false;
    const int r = std::clamp(m_nCurRow, 0, m_nRows - 1);
    const int last = m_pLad->fnGetLastUsedRow();
    // The rows below move down by one: a grid whose last rows are in use has no row to give.
    if (last >= m_nRows - 2 && r <= last) {
        refuse(fnLadderText(61265, "空間不足"));
        return false;
    }
    const bool ok = transact([&] {
        fnPushUndo();
        CJRB_EditRange& ranges = m_pLad->fnGetModifiedRanges();
        // Recorded ranges are shifted first, so the range added next is not shifted with them.
        LadderEditRange::fnShiftOnInsert(ranges, r);
        int a = r, b = r;
        // When the row lies inside a network below its first row, the whole network is marked, now
        // one row longer (b + 1). Otherwise only the new row is marked.
        if (!isComment(r) && fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, r, a, b) && a < r)
            fnAddModifiedRange(a, b + 1);
        else
            fnAddModifiedRange(r, r);
        if (r <= last) {
            uint8_t* g = grid();
            // Rows r to last move down one (memmove, since the areas overlap) and row r is zeroed.
            std::memmove(g + static_cast<size_t>(r + 1) * m_nRowBytes,
                         g + static_cast<size_t>(r) * m_nRowBytes,
                         static_cast<size_t>(last - r + 1) * m_nRowBytes);
            std::memset(g + static_cast<size_t>(r) * m_nRowBytes, 0, static_cast<size_t>(m_nRowBytes));
            touch(last + 1);
        }
        touch(r);
        // Vertical lines that went down from the row above carry on through the new row.
        if (r > 0 && !isComment(r - 1)) {
            for (int x = 0; x < m_nRowBytes; x += LD_CELL) {
                const uint8_t* up = ccell(r - 1, x);
                const int k = kind(up);
                // Only cells above whose vertical link is set continue down. Empty and operand
                // cells are skipped.
                if (k == CK_EMPTY || isOperandKind(k) || !vlink(up))
                    continue;
                uint8_t* c = cell(r, x);
                setKind(c, CK_VLINE);
                setCode(c, JC_VERT);
                setVLink(c, true);
            }
        }
        fnShiftLabelsOnInsert(r);
        return true;
    });
    if (!ok)
        return false;
    // Comments shift only after the transaction succeeded.
    shiftComments(m_pLad->fnGetLineCmt(), r, 1);
    m_bSelected = false;
    m_pHost->fnSetProjectModified();
    return true;
}

bool CLadderEditModel::fnDeleteRow() {
    if (!editAllowed())
        return false;
    const int r = std::clamp(m_nCurRow, 0, m_nRows - 1);
    const int last = m_pLad->fnGetLastUsedRow();
    const bool ok = transact([&] {
        fnPushUndo();
        CJRB_EditRange& ranges = m_pLad->fnGetModifiedRanges();
        int a = r, b = r;
        // The network is marked only when no recorded range is found for the row.
        if (LadderEditRange::fnFindRange(ranges, r) < 0 && !isComment(r) &&
            fnGetNetworkBounds(cgrid(), m_nRows, m_nRowBytes, r, a, b))
            fnAddModifiedRange(a, b);
        if (r <= last) {
            uint8_t* g = grid();
            // Rows r+1 to last move up one and the old last row is zeroed. When r equals last,
            // nothing moves and only row r is cleared.
            std::memmove(g + static_cast<size_t>(r) * m_nRowBytes,
                         g + static_cast<size_t>(r + 1) * m_nRowBytes,
                         static_cast<size_t>(last - r) * m_nRowBytes);
            std::memset(g + static_cast<size_t>(last) * m_nRowBytes, 0, static_cast<size_t>(m_nRowBytes));
            touch(r);
            touch(last);
        }
        fnShiftLabelsOnDelete(r);
        // Labels and recorded ranges are adjusted after the bytes have moved.
        LadderEditRange::fnShrinkOnDelete(ranges, r);
        return true;
    });
    if (!ok)
        return false;
    // The deleted row's comment is dropped and those below it move up one.
    shiftComments(m_pLad->fnGetLineCmt(), r, -1);
    m_bSelected = false;
    m_pHost->fnSetProjectModified();
    return true;
}
