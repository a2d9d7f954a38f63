/*
 * Walks a ladder grid network by network and copies each connected network out of the held cells
 * into a reusable working grid. fnSetLadder and fnRestart reset the walk. Each fnExtractNetwork
 * call starts at the previous end row and skips comment and empty rows. It then extends downward
 * while a cell carries a line onto an up junction in the next row, or while a row link is still
 * open. The rows are copied to the front of the working grid, a zero row follows them, and their
 * junctions are normalised. m_nLastRow is read from the ladder once per walk, with -2 meaning not
 * yet read.
 */
#include "ladc/LadCompile.h"

#include "ladder/Ladder.h"
#include "ladc/LadNetwork.h"

#include <algorithm>
#include <cstring>

using namespace ladcell;

void CLadCompile::fnSetLadder(const CLadder* pLadder) {
    m_pLadder = pLadder;
    // Restarting makes the next extraction begin at row 0 of the new ladder.
    fnRestart();
}

void CLadCompile::fnRestart() {
    m_nFirstRow = 0;
    m_nEndRow = 0;
    // -2 makes the next fnExtractNetwork read the ladder's last used row afresh.
    m_nLastRow = -2;
    m_nWorkRows = 0;
    // The working grid is zeroed but keeps its size, so later extractions reuse the buffer.
    std::fill(m_work.begin(), m_work.end(), 0);
}

namespace {

// A row counts as empty when each of its width bytes is zero; width 0 gives true.
bool isEmptyRow(const uint8_t* row, int width) {
    for (int i = 0; i < width; ++i) {
        if (row[i])
            return false;
    }
    return true;
}

// A cell other than an operand or continuation cell that carries a line down to the row below.
bool connectsDown(const uint8_t* cell) {
    return !isOperand(kind(cell)) && (vlink(cell) || kind(cell) == LK_VLINE);
}

// True when the cell accepts a line from above: a vertical junction, or a code from JC_UPDOWN_R to
// JC_UP_L. Operand cells never do.
bool hasUpJunction(const uint8_t* cell) {
    if (isOperand(kind(cell)))
        return false;
    const int code = junction(cell);
    return code == JC_VERT || (code >= JC_UPDOWN_R && code <= JC_UP_L);
}

} // namespace

int CLadCompile::fnExtractNetwork() {
    if (!m_pLadder)
        return 0;
    const CLadder& lad = *m_pLadder;
    m_nRowWidth = lad.fnGetRowWidth();
    const int width = m_nRowWidth;
    // Each cell takes 8 bytes, so a row width of 80 gives 10 cells.
    const int cols = width / 8;
    if (m_nLastRow == -2)
        m_nLastRow = lad.fnGetLastUsedRow();
    const int last = m_nLastRow;
    const uint8_t* grid = lad.fnGetHeldCells();
    auto rowAt = [&](int r) { return grid + static_cast<size_t>(r) * width; };

    int first = m_nEndRow;
    while (first <= last && (isCommentRow(rowAt(first)) || isEmptyRow(rowAt(first), width)))
        ++first;
    m_nFirstRow = first;
    if (first > last) {
        // With no network left, the end row moves past the ladder's end so the caller's loop
        // stops.
        m_nEndRow = std::max(first, last + 1);
        const int old = m_nWorkRows;
        m_nWorkRows = 0;
        // Clears the previous network's rows and the zero row after them, capped at the capacity.
        if (!m_work.empty())
            std::memset(m_work.data(), 0, static_cast<size_t>(std::min(old + 1, m_nCapacity)) * width);
        return 0;
    }

    // open counts row links opened at a row's last cell and not yet closed by a row link at a
    // later row's first cell.
    int open = 0;
    int r = first;
    for (;;) {
        const uint8_t* row = rowAt(r);
        bool down = false;
        if (!isCommentRow(row)) {
            // A rail row link continues a row above; one at the last cell continues below.
            if (kind(row) == LK_ROWLINK && open > 0)
                --open;
            // cols > 1 keeps the last cell from being the rail cell itself.
            if (cols > 1 && kind(row + (cols - 1) * 8) == LK_ROWLINK)
                ++open;
            for (int c = 0; c < cols && !down; ++c)
                down = connectsDown(row + c * 8);
        }
        if (!down && open == 0)
            break;
        const int next = r + 1;
        // At the ladder's last row the walk stops even with a row link open; the -1 below reports
        // that.
        if (next > last)
            break;
        const uint8_t* nrow = rowAt(next);
        const bool nComment = isCommentRow(nrow);
        bool joins = true;
        if (down) {
            for (int c = 0; c < cols && joins; ++c) {
                // Every down line must land on an up junction in the same column of the next row;
                // a comment row never takes one.
                if (connectsDown(row + c * 8) && (nComment || !hasUpJunction(nrow + c * 8)))
                    joins = false;
            }
        }
        if (joins && open > 0 && !nComment) {
            const int rk = kind(nrow);
            // While a row link is open, a next row that starts with an element belongs to the
            // network only when CLadder::fnHasConnectedCell accepts it.
            if (rk != LK_EMPTY && rk != LK_ROWLINK && rk != LK_VLINE &&
                !CLadder::fnHasConnectedCell(nrow, width))
                joins = false;
        }
        if (!joins)
            break;
        r = next;
    }
    // Example: first 4 and a stop at r 6 give end row 7 and count 3.
    m_nEndRow = r + 1;
    const int count = m_nEndRow - first;
    if (open > 0)
        return -1;

    const int old = m_nWorkRows;
    // The network plus its zero row must fit: a count of 2000 needs 2001 rows, so a capacity of
    // 2000 grows to 2256.
    while (count + 1 > m_nCapacity)
        m_nCapacity += CAPACITY_STEP;
    const size_t need = static_cast<size_t>(m_nCapacity) * width;
    if (m_work.size() != need)
        m_work.resize(need, 0);
    std::memcpy(m_work.data(), rowAt(first), static_cast<size_t>(count) * width);
    // The row after the network ends it for the converter; rows of a longer previous network go.
    const int clearTo = std::min(std::max(old, count) + 1, m_nCapacity);
    std::memset(m_work.data() + static_cast<size_t>(count) * width, 0,
                static_cast<size_t>(clearTo - count) * width);
    m_nWorkRows = count;
    // Only the network's rows are normalised; the zero row after them stays zero.
    fnNormaliseJunctions(m_work.data(), count, width);
    return count;
}
