#pragma once

#include <QString>

#include <cstdint>

// The network-wide operations of the ladder editor on a grid of rows × rowBytes bytes: finding
// and checking the network (rung) of a row, and opening room inside a network in insert mode.

// A network and the unfolded layout of one never exceed this many rows of the grid.
inline constexpr int LD_WORK_ROWS = 2000;

// Finds the network that holds row R and checks it: first and last are set in every case; false
// for an invalid network (one that does not begin at the left rail, whose wrap connectors do not
// pair up, or that is longer than the work area).
bool fnGetNetworkBounds(const uint8_t* grid, int rows, int rowBytes, int R, int& first, int& last);

struct STGapResult {
    enum E_RESULT { NOTHING_TO_SHIFT, DONE, REFUSED };
    E_RESULT eResult = REFUSED;
    QString strMessage; // why a refusal was refused, for the message box; empty for no message
    int nRow = -1;      // where the gap's first cell landed
    int nOff = -1;
    int nFirst = -1; // the network's rows before and after
    int nOldLast = -1;
    int nNewLast = -1;
    int nNextWrapNo = 0;
};

// Opens room of width bytes (a multiple of 8, 0 to re-lay the network only) at (row, off) inside
// the network of that row: the network is unfolded along its wrap connectors into logical rows,
// widened, compacted before its outputs, folded again into rows with new connector pairs and
// written back; the rows after the network move with it. The gap holds horizontal lines in the
// insertion's row and where a line crosses it in the other rows. lastUsedRow is the grid's last
// row that holds anything. On a refusal the grid is unchanged.
STGapResult fnInsertGap(uint8_t* grid, int rows, int rowBytes, int lastUsedRow, int row, int off, int width);
