/*
 * Copies the ladder's share of an undo record out and back, and keeps the bounded undo and redo
 * lists. fnTakeLadderUndo copies only the rows up to the last used one. fnRestoreLadderUndo zeroes
 * rows up to the larger of the current and saved extents before copying back, so rows added since
 * the snapshot end empty. Each undo or redo moves the caller's current state onto the opposite
 * list and returns the newest record from the list it pops.
 */
#include "editors/ladder/LadderUndo.h"

#include <cstring>

STLadderUndo fnTakeLadderUndo(const CLadder& lad) {
    STLadderUndo u;
    const int last = lad.fnGetLastUsedRow();
    const int R = lad.fnGetRowWidth();
    // With no used row (last is -1), the grid stays empty and nRows stays 0.
    if (last >= 0) {
        u.nRows = last + 1;
        const uint8_t* g = lad.fnGetHeldCells();
        u.grid.assign(g, g + static_cast<size_t>(u.nRows) * R);
    }
    for (int n = 0; n < lad.fnGetPLabelCount(); ++n)
        u.pLabels.push_back(lad.fnGetPLabelRow(n));
    for (int n = 0; n < lad.fnGetILabelCount(); ++n)
        u.iLabels.push_back(lad.fnGetILabelRow(n));
    u.lineCmt = lad.fnGetLineCmt();
    // The ranges are read through a non-const call and copied into the record.
    u.ranges = const_cast<CLadder&>(lad).fnGetModifiedRanges().fnGetRanges();
    u.tables = fnReadLadderSideTables(lad);
    return u;
}

void fnRestoreLadderUndo(CLadder& lad, const STLadderUndo& u) {
    const int R = lad.fnGetRowWidth();
    const int last = lad.fnGetLastUsedRow();
    // For example, if the ladder now uses 12 rows and the record holds 8, rows 0..11 are zeroed
    // and the 8 saved rows are copied in, so rows 8..11 end empty.
    const int rows = std::max(last + 1, u.nRows);
    if (rows > 0) {
        uint8_t* g = lad.fnGetRowsForWrite(rows);
        std::memset(g, 0, static_cast<size_t>(rows) * R);
        if (!u.grid.empty())
            std::memcpy(g, u.grid.data(), u.grid.size());
    }
    // Labels are set by index; entries beyond the record's count keep their current rows.
    for (int n = 0; n < static_cast<int>(u.pLabels.size()); ++n)
        lad.fnSetPLabelRow(n, u.pLabels[static_cast<size_t>(n)]);
    for (int n = 0; n < static_cast<int>(u.iLabels.size()); ++n)
        lad.fnSetILabelRow(n, u.iLabels[static_cast<size_t>(n)]);
    lad.fnGetLineCmt() = u.lineCmt;
    CJRB_EditRange& r = lad.fnGetModifiedRanges();
    r.fnClear();
    for (const auto& x : u.ranges)
        r.fnAdd(x.nFirstRow, x.nLastRow);
    fnRestoreLadderSideTables(lad, u.tables);
}

void CLadderUndoStack::fnPush(STLadderUndo u) {
    // Drops the oldest records until there is room, so the list never holds more than kLimit after
    // the push.
    while (static_cast<int>(m_undo.size()) >= kLimit)
        m_undo.pop_front();
    m_redo.clear();
    m_undo.push_back(std::move(u));
}

bool CLadderUndoStack::fnUndo(STLadderUndo current, STLadderUndo& restore) {
    if (m_undo.empty())
        return false;
    m_redo.push_back(std::move(current));
    restore = std::move(m_undo.back());
    m_undo.pop_back();
    return true;
}

bool CLadderUndoStack::fnRedo(STLadderUndo current, STLadderUndo& restore) {
    if (m_redo.empty())
        return false;
    m_undo.push_back(std::move(current));
    restore = std::move(m_redo.back());
    m_redo.pop_back();
    return true;
}

void CLadderUndoStack::fnClear() {
    m_undo.clear();
    m_redo.clear();
}
