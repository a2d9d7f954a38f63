#pragma once

#include "editors/ladder/LadderSideTables.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class CLadder;

// A block of grid bytes from (start row, start offset) of a selection, row after row: the part
// of the first row, whole middle rows and the part of the last row.
struct STLadderClipInfo {
    int nFirstOff = 0;
    int nFirstLen = 0;
    int nMidOff = 0;
    int nMidLen = 0;
    int nLastOff = 0;
    int nLastLen = 0;
    int nTotal = 0;
    int nMidRows = 0;
    bool operator==(const STLadderClipInfo&) const = default;
};

// The block of the selection from (s, so) to (e, eo) (eo exclusive) in rows of rowBytes bytes.
STLadderClipInfo fnComputeClipInfo(int s, int so, int e, int eo, int rowBytes);

// The desktop clipboard's format of a ladder block.
inline constexpr const char* kLadderClipMime = "application/x-movik-ladder";

// A ladder block as it travels on the clipboard: the "CF_LADDER" block (a header of ten 32-bit
// little-endian words: size = total + 40, middle rows, first offset, first length, middle offset,
// middle length, last offset, last length, the copying program's instance number and the copying
// view's identity; then the grid bytes), followed by the entries of the tables that the cells
// name (symbols, macros, API calls, triggers), so that a paste into any ladder, in this program
// or another, binds the cells to what they named where they were copied.
struct STLadderClipBlock {
    STLadderClipInfo info;
    std::uint32_t nInstance = 0;
    std::uint32_t nViewId = 0;
    QByteArray cells;
    STLadderSideTables tables;
    // The data carried the tables (a block written without them cannot be bound).
    bool bHasTables = false;
};

// The block of a selection of the ladder with the entries its cells name.
STLadderClipBlock fnMakeClipBlock(const CLadder& lad, const STLadderClipInfo& info, int startRow,
                                  int startOff, std::uint32_t viewId);
QByteArray fnEncodeClipBlock(const STLadderClipBlock& b);
// False for data that is not a whole, consistent block of rows of rowBytes bytes (the tables
// part may be missing: bHasTables tells). Counts, lengths and texts are bounded before anything
// is allocated.
bool fnDecodeClipBlock(const QByteArray& data, int rowBytes, STLadderClipBlock& b);

// The program's instance number: a random number drawn once per process.
std::uint32_t fnLadderClipInstance();

// Binds the cells of a pasted block into the target ladder: symbol names are looked up in or
// added to its owner's symbol map, MACRO, API and TRIGGER boxes get entries of their own in the
// target's tables. JUMP boxes and other cells keep their words. A symbol whose name did not come
// with the block loses its name (the cell keeps its address). False, with the message to show,
// when a box's entry did not come with the block or the target's table is full: then nothing may
// be pasted (entries already added stay until a collect frees them).
bool fnRebindClipCells(CLadder& target, STLadderClipBlock& b, int startOff, QString& message);
