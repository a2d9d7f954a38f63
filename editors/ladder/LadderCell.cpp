/*
 * Works out how the lines of a ladder grid meet, one 8-byte cell at a time. fnUpdateConnection
 * reads the cell above, the cell itself and its left neighbour, turns those into four flags, and
 * fnConnectionCode maps the flags to the left-edge connection code and to whether the vertical
 * link must change. The row tests read those stored codes and links back to find where a network
 * starts. Every function takes a raw row or grid pointer and trusts the caller for the row length.
 */
#include "editors/ladder/LadderCell.h"

namespace ldcell {
// The kinds that count as a line arriving at a cell's own left edge. CK_VLINE, operand cells and
// CK_EMPTY are excluded.
bool isElementKind(int k) {
    switch (k) {
    case CK_CONTACT:
    case CK_CONTACT_NC:
    case CK_COIL:
    case CK_BOX:
    case CK_HLINE:
    case CK_WRAP:
    case CK_NP:
    case CK_PN:
    case CK_CONTACT_P:
    case CK_CONTACT_F:
    case CK_INV:
    case CK_COMPARE:
        return true;
    default:
        return false;
    }
}
} // namespace ldcell

// The kinds whose right edge feeds the next cell. Unlike isElementKind, this includes operand
// cells and excludes coils, boxes and compares.
bool feedsRightKind(int k) {
    switch (k) {
    case CK_CONTACT:
    case CK_CONTACT_NC:
    case CK_HLINE:
    case CK_WRAP:
    case CK_OPERAND:
    case CK_NP:
    case CK_PN:
    case CK_CONTACT_P:
    case CK_CONTACT_F:
    case CK_INV:
    case CK_OPERAND_HI:
        return true;
    default:
        return false;
    }
}

// Worked example: with no up or down line, an element in column 0 gives JC_HORZ (the power rail
// feeds it), while the same element in a later column with no feed on its left gives JC_NONE.
// Every branch that has a line going down sets link to 1. When there is a line up but none down,
// and when there is neither, link stays -1 and the stored link is left alone.
int fnConnectionCode(bool up, bool down, bool left, bool right, int col, int& link) {
    link = -1;
    if (!up && !down) {
        if (right && (left || col == 0))
            return JC_HORZ;
        return JC_NONE;
    }
    if (!up) { // down
        if (right) {
            link = 1;
            return left ? JC_DOWN_LR : JC_DOWN_R;
        }
        if (left) {
            link = 1;
            return JC_DOWN_L;
        }
        return JC_NONE;
    }
    if (down) {
        link = 1;
        if (right)
            return left ? JC_UPDOWN_LR : JC_UPDOWN_R;
        return left ? JC_UPDOWN_L : JC_VERT;
    }
    if (right)
        return left ? JC_UP_LR : JC_UP_R;
    return left ? JC_UP_L : JC_VERT;
}

void fnUpdateConnection(uint8_t* grid, int row, int off, int rowBytes, int lastRow) {
    // Out-of-range positions are ignored, and so are rows past lastRow.
    if (off < 0 || off >= rowBytes || row < 0 || row > lastRow)
        return;
    uint8_t* rowPtr = grid + static_cast<size_t>(row) * rowBytes;
    if (ldcell::isCommentRow(rowPtr))
        return;
    uint8_t* cell = rowPtr + off;
    const int k = ldcell::kind(cell);
    if (ldcell::isOperandKind(k))
        return;
    bool up = false;
    if (row > 0) {
        const uint8_t* aboveRow = rowPtr - rowBytes;
        const uint8_t* a = aboveRow + off;
        // A line comes from above only if the cell above carries a link or is a vertical line, and
        // that row is not a comment row and that cell is not an operand cell.
        up = !ldcell::isCommentRow(aboveRow) && !ldcell::isOperand(a) &&
             (ldcell::vlink(a) || ldcell::kind(a) == CK_VLINE);
    }
    bool down = false;
    // A link pointing down into a comment row or onto an operand cell is cleared here. On lastRow,
    // down stays false and the stored link is not touched.
    if (ldcell::vlink(cell) || k == CK_VLINE) {
        if (row + 1 <= lastRow) {
            const uint8_t* belowRow = rowPtr + rowBytes;
            if (ldcell::isCommentRow(belowRow) || ldcell::isOperand(belowRow + off))
                ldcell::setVLink(cell, false);
            else
                down = true;
        }
    }
    const bool left = off > 0 && feedsRightKind(ldcell::kind(cell - LD_CELL));
    const bool right = ldcell::isElementKind(k);
    int link = -1;
    // The column is the byte offset divided by the cell size. For example, offset 16 is column 2.
    const int c = fnConnectionCode(up, down, left, right, off / LD_CELL, link);
    ldcell::setCode(cell, c);
    if (link >= 0)
        ldcell::setVLink(cell, link != 0);
}

// True only when every byte of the row is zero, including the low nibbles the cell accessors leave
// alone.
bool fnIsRowEmpty(const uint8_t* row, int rowBytes) {
    for (int i = 0; i < rowBytes; ++i) {
        if (row[i])
            return false;
    }
    return true;
}

bool fnRowHasLinkDown(const uint8_t* row, int rowBytes) {
    if (ldcell::isCommentRow(row))
        return false;
    for (int off = 0; off < rowBytes; off += LD_CELL) {
        if (!ldcell::isOperand(row + off) && ldcell::vlink(row + off))
            return true;
    }
    return false;
}

// A connector in column 0 is skipped, so a wrapped row continued from a connector does not count
// as joined.
bool fnRowJoinedFromAbove(const uint8_t* row, int rowBytes) {
    if (ldcell::isCommentRow(row))
        return false;
    for (int off = 0; off < rowBytes; off += LD_CELL) {
        const uint8_t* c = row + off;
        if (ldcell::isOperand(c) || (off == 0 && ldcell::kind(c) == CK_WRAP))
            continue;
        if (fnIsJoinedCode(ldcell::code(c)))
            return true;
    }
    return false;
}

// A first cell that is empty, a vertical line or a connector never starts a network. Any other
// first cell starts one unless some cell of the row is joined from above.
bool fnRowStartsNetwork(const uint8_t* row, int rowBytes) {
    if (ldcell::isCommentRow(row))
        return true;
    const int k = ldcell::kind(row);
    if (k == CK_EMPTY || k == CK_VLINE || k == CK_WRAP)
        return false;
    return !fnRowJoinedFromAbove(row, rowBytes);
}
