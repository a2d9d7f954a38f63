#pragma once

#include "ladc/LadNetwork.h"

#include <cstdint>
#include <cstring>

// The 8-byte ladder cell as the editor reads and writes it (little-endian fields):
//   byte 0   high nibble: comment-row mark in column 0, double-word mark in an operand cell;
//            low nibble: error mark (bit 0)
//   byte 1   high nibble: kind (E_CELL_KIND); low nibble: connection code of the left edge
//   byte 2   high nibble: vertical link down from the left edge; low nibble kept as stored
//   bytes 3-4 word (device number, code word, compare index, connector number)
//   bytes 5-6 symbol index (12 bits) with the bit number in byte 5's low nibble, or the
//            parameter word of a box or compare head
//   byte 7   area code
enum E_CELL_KIND : int {
    CK_EMPTY = 0x00,
    CK_CONTACT = 0x10,
    CK_CONTACT_NC = 0x20,
    CK_COIL = 0x30,
    CK_BOX = 0x40,
    CK_HLINE = 0x50,
    CK_VLINE = 0x60,
    CK_WRAP = 0x70,
    CK_OPERAND = 0x80,
    CK_NP = 0x90,
    CK_PN = 0xA0,
    CK_CONTACT_P = 0xB0,
    CK_CONTACT_F = 0xC0,
    CK_INV = 0xD0,
    CK_COMPARE = 0xE0,
    CK_OPERAND_HI = 0xF0,
};

inline constexpr int LD_CELL = 8;

namespace ldcell {
inline int kind(const uint8_t* c) {
    return c[1] & 0xF0;
}
inline void setKind(uint8_t* c, int k) {
    c[1] = static_cast<uint8_t>((c[1] & 0x0F) | (k & 0xF0));
}
inline int code(const uint8_t* c) {
    return c[1] & 0x0F;
}
inline void setCode(uint8_t* c, int v) {
    c[1] = static_cast<uint8_t>((c[1] & 0xF0) | (v & 0x0F));
}
inline bool vlink(const uint8_t* c) {
    return (c[2] & 0xF0) != 0;
}
inline void setVLink(uint8_t* c, bool on) {
    c[2] = static_cast<uint8_t>(on ? ((c[2] & 0x0F) | 0x10) : (c[2] & 0x0F));
}
inline int word(const uint8_t* c) {
    return c[3] | (c[4] << 8);
}
inline void setWord(uint8_t* c, int w) {
    c[3] = static_cast<uint8_t>(w & 0xFF);
    c[4] = static_cast<uint8_t>((w >> 8) & 0xFF);
}
inline int param(const uint8_t* c) {
    return c[5] | (c[6] << 8);
}
inline void setParam(uint8_t* c, int p) {
    c[5] = static_cast<uint8_t>(p & 0xFF);
    c[6] = static_cast<uint8_t>((p >> 8) & 0xFF);
}
inline int symbol(const uint8_t* c) {
    return ((c[5] >> 4) << 8) | c[6];
}
inline void setSymbol(uint8_t* c, int idx) {
    c[5] = static_cast<uint8_t>((c[5] & 0x0F) | (((idx >> 8) & 0x0F) << 4));
    c[6] = static_cast<uint8_t>(idx & 0xFF);
}
inline int bit(const uint8_t* c) {
    return c[5] & 0x0F;
}
inline void setBit(uint8_t* c, int b) {
    c[5] = static_cast<uint8_t>((c[5] & 0xF0) | (b & 0x0F));
}
inline int area(const uint8_t* c) {
    return c[7];
}
inline bool isOperandKind(int k) {
    return k == CK_OPERAND || k == CK_OPERAND_HI;
}
inline bool isOperand(const uint8_t* c) {
    return isOperandKind(kind(c));
}
inline bool isHead(int k) {
    return k == CK_BOX || k == CK_COMPARE;
}
// Contacts, coils, lines and the other one-cell elements that carry power through the cell.
bool isElementKind(int k);
// Clears a cell but for the low nibble of byte 2, which no edit changes.
inline void clear(uint8_t* c) {
    const uint8_t keep = c[2] & 0x0F;
    std::memset(c, 0, LD_CELL);
    c[2] = keep;
}
inline bool isCommentRow(const uint8_t* row) {
    return (row[0] & 0xF0) == 0x10;
}
} // namespace ldcell

// Kinds whose right edge carries a line on to the next cell.
bool feedsRightKind(int k);

// The connection code of a cell's left edge from the lines that meet there; link is set to 1
// when the cell's vertical link must be set, 0 when it must be cleared, -1 when it stays.
int fnConnectionCode(bool up, bool down, bool left, bool right, int col, int& link);

// Recomputes the connection code (and vertical link) of the cell at (row, off) of a grid whose
// rows are rowBytes long; rows below lastRow are not looked at. Operand cells and comment rows
// are left alone.
void fnUpdateConnection(uint8_t* grid, int row, int off, int rowBytes, int lastRow);

// Whether a connection code says that a line arrives from above.
inline bool fnIsJoinedCode(int code) {
    return code == JC_VERT || (code >= JC_UPDOWN_R && code <= JC_UP_L);
}

// Row tests of the network scan (rowBytes long rows).
bool fnIsRowEmpty(const uint8_t* row, int rowBytes);
// Some cell of the row other than an operand cell carries the vertical link.
bool fnRowHasLinkDown(const uint8_t* row, int rowBytes);
// Some cell is joined from above (operand cells and a connector in column 0 not counted).
bool fnRowJoinedFromAbove(const uint8_t* row, int rowBytes);
// A comment row, or a row whose first cell holds an element and that is not joined from above.
bool fnRowStartsNetwork(const uint8_t* row, int rowBytes);
