#pragma once

#include "ladder/Ladder.h"

// The editor's upkeep of a ladder's modified row ranges (inclusive {first, last} records).
namespace LadderEditRange {
// Index of the first range that holds the row; -1 when none does.
int fnFindRange(const CJRB_EditRange& ranges, int row);
// A row was inserted at row r: later ranges move down, a range holding r grows by one.
void fnShiftOnInsert(CJRB_EditRange& ranges, int r);
// Row r was deleted: later ranges move up, a range holding r shrinks, a one-row range at r goes.
void fnShrinkOnDelete(CJRB_EditRange& ranges, int r);
// Adds rows a..b, merging it with the ranges it touches or overlaps.
void fnAddModifiedRange(CJRB_EditRange& ranges, int a, int b);
} // namespace LadderEditRange
