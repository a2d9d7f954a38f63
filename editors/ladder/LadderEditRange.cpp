/*
 * Keeps a ladder's inclusive {first, last} modified row ranges in step with row inserts, row
 * deletes and new edits. Each editing function copies the records out with fnGetRanges, reworks
 * them in a local vector and writes the whole list back through replace. The stored order is
 * therefore the order that vector ends in, not row order.
 */
#include "editors/ladder/LadderEditRange.h"

#include <vector>

namespace LadderEditRange {
namespace {
using Range = CJRB_EditRange::STModifiedRange;

// Clears first, so any range left out of list is dropped.
void replace(CJRB_EditRange& ranges, const std::vector<Range>& list) {
    ranges.fnClear();
    for (const Range& r : list)
        ranges.fnAdd(r.nFirstRow, r.nLastRow);
}
} // namespace

// Linear scan; when ranges overlap, the lowest index wins.
int fnFindRange(const CJRB_EditRange& ranges, int row) {
    const auto& list = ranges.fnGetRanges();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].nFirstRow <= row && row <= list[i].nLastRow)
            return static_cast<int>(i);
    }
    return -1;
}

void fnShiftOnInsert(CJRB_EditRange& ranges, int r) {
    std::vector<Range> list = ranges.fnGetRanges();
    for (Range& x : list) {
        // Inserting at r = 5: {7,9} becomes {8,10}, {3,6} becomes {3,7} and {5,6} becomes {5,7},
        // while {1,4} stays.
        if (r < x.nFirstRow) {
            ++x.nFirstRow;
            ++x.nLastRow;
        } else if (r <= x.nLastRow) {
            ++x.nLastRow;
        }
    }
    replace(ranges, list);
}

void fnShrinkOnDelete(CJRB_EditRange& ranges, int r) {
    std::vector<Range> list;
    for (Range x : ranges.fnGetRanges()) {
        // Deleting r = 5: {7,9} becomes {6,8}, {5,5} is dropped and {3,6} becomes {3,5}.
        if (x.nFirstRow > r) {
            --x.nFirstRow;
            --x.nLastRow;
        } else if (x.nFirstRow == r && x.nLastRow == r) {
            continue;
        } else if (x.nFirstRow <= r && r <= x.nLastRow) {
            --x.nLastRow;
        }
        list.push_back(x);
    }
    replace(ranges, list);
}

void fnAddModifiedRange(CJRB_EditRange& ranges, int a, int b) {
    std::vector<Range> list = ranges.fnGetRanges();
    // Widens a and b to the ranges they fall in. With {2,4} and {8,10}, adding 3..9 gives 2..10.
    for (const Range& x : list) {
        if (x.nFirstRow <= a && a <= x.nLastRow)
            a = x.nFirstRow;
        if (x.nFirstRow <= b && b <= x.nLastRow)
            b = x.nLastRow;
    }
    std::vector<Range> kept;
    for (const Range& x : list) {
        if (!(a <= x.nFirstRow && x.nLastRow <= b))
            kept.push_back(x);
    }
    // A one-row range joins the range that begins just below it; otherwise (or without one) a
    // range that ends just above joins the new one.
    auto joinBelow = [&]() {
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].nFirstRow == b + 1) {
                b = kept[i].nLastRow;
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    };
    auto joinAbove = [&]() {
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].nLastRow == a - 1) {
                a = kept[i].nFirstRow;
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    };
    // Only a one-row add tries joinBelow. Adding 5..5 beside {6,8} gives {5,8}, while adding 5..6
    // stays apart from {7,9}.
    if (!(a == b && joinBelow()))
        joinAbove();
    kept.push_back({a, b});
    replace(ranges, kept);
}
} // namespace LadderEditRange
