#pragma once

#include "editors/ladder/LadderSideTables.h"
#include "ladder/Ladder.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// One undo record of a ladder view: the grid up to its last used row, the cursor and scroll
// state, both label tables, the row comments, the modified row ranges and the entries of the
// tables the cells name (see LadderSideTables.h).
struct STLadderUndo {
    std::vector<uint8_t> grid; // rows 0..n, n the last row holding a non-zero byte
    int nRows = 0;
    int nCurRow = 0, nCurOff = 0;
    int nHScroll = 0, nVScroll = 0;
    std::vector<int> pLabels, iLabels;
    CLadderLineCmt lineCmt;
    std::vector<CJRB_EditRange::STModifiedRange> ranges;
    STLadderSideTables tables;
};

// The ladder's part of a record (the cursor and scroll fields are the view's).
STLadderUndo fnTakeLadderUndo(const CLadder& lad);
// Puts the ladder back as the record holds it: the whole grid, labels, comments, ranges and
// table entries.
void fnRestoreLadderUndo(CLadder& lad, const STLadderUndo& u);

// The undo and redo lists of one view: at most kLimit undo records, the oldest dropped first; a
// new record empties the redo list.
class CLadderUndoStack {
public:
    static constexpr int kLimit = 10;

    void fnPush(STLadderUndo u);
    bool fnCanUndo() const { return !m_undo.empty(); }
    bool fnCanRedo() const { return !m_redo.empty(); }
    int fnUndoCount() const { return static_cast<int>(m_undo.size()); }
    int fnRedoCount() const { return static_cast<int>(m_redo.size()); }
    // The newest undo record, the current state going to the redo list; false when there is none.
    bool fnUndo(STLadderUndo current, STLadderUndo& restore);
    // The newest redo record, the current state going to the undo list (without the limit, as
    // it only gives back what an undo took); false when there is none.
    bool fnRedo(STLadderUndo current, STLadderUndo& restore);
    void fnClear();

private:
    std::deque<STLadderUndo> m_undo;
    std::deque<STLadderUndo> m_redo;
};
