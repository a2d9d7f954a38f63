#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

// The topology of one ladder network (rung): the junction code of every cell, the branch and
// merge points of its vertical lines and the parallel circuits they form.
//
// Junction codes (low nibble of a cell's byte 1). Up: a vertical line arrives from the row above
// at the cell's left edge; down: one leaves downwards from it; left: an element or line ends at
// the left edge; right: the cell holds an element or line.
enum E_JUNCTION : int {
    JC_NONE = 0,      // no vertical line and not both left and right (also down alone)
    JC_VERT = 1,      // up and down, nothing joins; also up alone
    JC_HORZ = 2,      // left and right, no vertical line (also the rail cell of a row)
    JC_DOWN_R = 3,    // down and right
    JC_DOWN_LR = 4,   // down, left and right: top of a line with rows on both sides
    JC_DOWN_L = 5,    // down and left
    JC_UPDOWN_R = 6,  // up, down and right: a branch row leaves
    JC_UPDOWN_LR = 7, // up, down, left and right
    JC_UPDOWN_L = 8,  // up, down and left: a merging row arrives
    JC_UP_R = 9,      // bottom end, branch row
    JC_UP_LR = 10,    // bottom end, both
    JC_UP_L = 11,     // bottom end, merging row
};

// Cell kinds as nibbles (the high nibble of byte 1 shifted down).
enum E_LAD_KIND : int {
    LK_EMPTY = 0,
    LK_LD = 1,
    LK_LDI = 2,
    LK_OUT = 3,
    LK_BOX = 4,
    LK_HLINE = 5,
    LK_VLINE = 6,
    LK_ROWLINK = 7,
    LK_OPERAND = 8,
    LK_NP = 9,
    LK_PN = 10,
    LK_LDP = 11,
    LK_LDF = 12,
    LK_INV = 13,
    LK_COMPARE = 14,
    LK_CONT = 15,
};

// Raw cell access on a grid of 8-byte cells.
namespace ladcell {
inline int kind(const uint8_t* c) {
    return c[1] >> 4;
}
inline int junction(const uint8_t* c) {
    return c[1] & 0x0F;
}
inline bool vlink(const uint8_t* c) {
    return (c[2] & 0xF0) != 0;
}
inline bool isOperand(int k) {
    return k == LK_OPERAND || k == LK_CONT;
}
inline bool isContact(int k) {
    return k == LK_LD || k == LK_LDI || k == LK_LDP || k == LK_LDF;
}
inline void setJunction(uint8_t* c, int code) {
    c[1] = static_cast<uint8_t>((c[1] & 0xF0) | (code & 0x0F));
}
inline void setVLink(uint8_t* c, bool on) {
    c[2] = static_cast<uint8_t>(on ? ((c[2] & 0x0F) | 0x10) : (c[2] & 0x0F));
}
// The first cell of a comment (text) row carries 0x10 in the high nibble of byte 0.
inline bool isCommentRow(const uint8_t* row) {
    return (row[0] & 0xF0) == 0x10;
}
} // namespace ladcell

// The junction code of the shape up/down/left/right.
int fnJunctionCode(bool up, bool down, bool left, bool right);

// Recomputes the junction codes of the rows [0, rows) of a network grid (row width in bytes, a
// multiple of 8) as the converter needs them. Comment rows are left alone.
void fnNormaliseJunctions(uint8_t* grid, int rows, int rowWidth);

// One cell of the network as the converter reads it.
struct RowNode {
    int nJunction = 0; // 0 for operand and continuation cells
    int nKind = 0;
    int nArea = 0;
    int64_t nValue = 0;
    int nBit = 0;
    QString strSymbol;
    int nDigit = 0;    // operand cells: index into the digit-designator table
    int nIndexReg = 0; // operand cells: index into the index-register table
    bool bVLink = false;
    int nRole = 0;  // 1 branch, 2 merge, 3 both (code-4 cells)
    int nWord = 0;  // bytes 3-4: code word of a box head, comparison id of a compare head
    int nParam = 0; // bytes 5-6 of a box head
};

// The row nodes of a network, rows x cells.
class CNetworkNodes {
public:
    CNetworkNodes() = default;
    CNetworkNodes(int rows, int cols)
        : m_nRows(rows), m_nCols(cols), m_nodes(static_cast<size_t>(rows) * cols) {}
    int rows() const { return m_nRows; }
    int cols() const { return m_nCols; }
    bool inside(int r, int c) const { return r >= 0 && r < m_nRows && c >= 0 && c < m_nCols; }
    RowNode& at(int r, int c) { return m_nodes[static_cast<size_t>(r) * m_nCols + c]; }
    const RowNode& at(int r, int c) const { return m_nodes[static_cast<size_t>(r) * m_nCols + c]; }
    // Junction code, kind and vertical-link flag; cells outside the network read as empty.
    int code(int r, int c) const { return inside(r, c) ? at(r, c).nJunction : 0; }
    int kind(int r, int c) const { return inside(r, c) ? at(r, c).nKind : 0; }
    bool flag(int r, int c) const { return inside(r, c) && at(r, c).bVLink; }
    bool operand(int r, int c) const { return inside(r, c) && ladcell::isOperand(at(r, c).nKind); }

private:
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<RowNode> m_nodes;
};

// The row nodes of a grid as far as the topology reads them: kind, junction code (0 for operand
// and continuation cells), vertical-link flag, area, bit, word and box parameter.
CNetworkNodes fnMakeNetworkNodes(const uint8_t* grid, int rows, int rowWidth);

// The top of a vertical line (a code-4 cell) with its branching or merging rows.
struct BranchMergeNode {
    int nRow = 0;
    int nCol = 0;
    int nDepth = 0; // rows of the line below its top
    int nType = 0;  // 1 branch, 2 merge
    int nCount = 0; // joining rows
    bool bUsed = false;
};

// One parallel section: rows split off at the start column on the circuit's row, run down
// nDepth further rows and join again at the end column (99: the rows run on to the outputs).
struct tag_Circuit {
    int nRow = 0;
    int nStart = 0;
    int nEnd = 0;
    int nDepth = 0;
    bool bUsed = false;
    bool operator==(const tag_Circuit& o) const {
        return nRow == o.nRow && nStart == o.nStart && nEnd == o.nEnd && nDepth == o.nDepth &&
               bUsed == o.bUsed;
    }
};

inline constexpr int CIRCUIT_END_OUTPUT = 99;
inline constexpr int CIRCUIT_START_RAIL = 88;

// Fills the branch and merge nodes of a network; false on a broken vertical line.
bool fnFindBranchMerge(CNetworkNodes& nodes, std::vector<BranchMergeNode>& list);

bool fnIsCircuitStored(const std::vector<tag_Circuit>& list, const tag_Circuit& c);

// The circuit search over the branch and merge nodes. False when a merge has no start; the
// message texts that the search shows (message boxes) are appended to messages.
bool fnFindCircuits(const CNetworkNodes& nodes, std::vector<BranchMergeNode>& list,
                    std::vector<tag_Circuit>& circuits, QStringList& messages);

// True when two circuits overlap; the position is {row, column} of the first overlap found.
bool fnFindOverlapSegments(const std::vector<tag_Circuit>& list, int& row, int& col);

// The walks of the circuit search, open for tests. r is the node's row and d the depth in use.
class CCircuitWalks {
public:
    CCircuitWalks(const CNetworkNodes& nodes, QStringList& messages) : m_n(nodes), m_messages(messages) {}
    int fnCheckCircuitPair(int r, int b, int m, int d) const;
    int fnSearchInnerDepth(int x0, int c, int b, int m, int r, int nLevel = 0) const;
    int fnFindCircuitStart(int r, int m, int d) const;
    int fnDetectDepthForMergeLine(int R, int c, int r, int d) const;
    int fnFindCircuitEnd(int r, int b, int d) const;
    // {end column or 99, depth}; false for nothing.
    bool fnFindBranchLineEnd(int r, int b, int d, int& end, int& depth) const;

private:
    // The first move of the start and end walks: down the column over rows r+1 to r+d. 1 to go on; 0
    // when a bottom end falls short of depth d; -k when the line runs on at depth d and a
    // joining row stands k rows up.
    int fnWalkLineDown(int r, int col, int d, std::initializer_list<int> bottoms,
                       std::initializer_list<int> goesOn, std::initializer_list<int> joins) const;

    const CNetworkNodes& m_n;
    QStringList& m_messages;
};
