/*
 * Holds a ladder program as a flat byte grid of fixed-size cells, row after row, and reads and
 * writes the fields packed into each cell: kind, link, word, bit, symbol index, parameter and
 * area. Rows are held lazily: the grid keeps the rows written so far plus one zeroed row, which
 * the const accessors return for every row past them. Operand texts combine a cell's raw device
 * fields with the owner's symbol map and variable table, while box parameters index this ladder's
 * own string (macro) map and API map. Collectors walk the used rows and clear the map entries that
 * no box or cell still names. fnSave writes the used grid, label tables, row comments and both
 * maps as streams, and fnLoad reads and checks all of them before it replaces anything.
 */
#include "ladder/Ladder.h"
#include "ladder/LadderCompare.h"

#include "assembler/InstSetTable.h"
#include "foundation/OpenProject.h"
#include "foundation/StringListMap.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "model/DevAddr.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {
// Little-endian 16-bit word, always unsigned: bytes 0x34, 0x12 give 0x1234. Callers that need a
// signed value cast the result themselves.
int fnWordAt(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}

// The number a cell shows: a two-cell operand's 32-bit value, else its word, read signed for
// constants (K-5 is stored as 0xFFFB).
int32_t fnCellNumber(const uint8_t* p, const uint8_t* pNext) {
    // Only an operand cell whose right neighbour is a continuation cell yields 32 bits. Any other
    // cell, or a null neighbour, falls through to the 16-bit word below.
    if ((p[1] & 0xF0) == CLadder::KIND_OPERAND && pNext && (pNext[1] & 0xF0) == CLadder::KIND_CONT)
        return CLadder::stFnGetCellLong(p, pNext);
    const int word = fnWordAt(p + 3);
    // Every other area reads the word unsigned, so 0xFFFB stays 65531.
    return p[7] == DEV_AREA_K ? static_cast<int16_t>(word) : word;
}

// Declared here because the constructor and fnLoad hand it to the string map as its collect
// callback. It is defined with the map helpers further down.
void fnCollectStringsOf(void* pOwner, tagStringMapEntry* pEntries, int nCapacity);
} // namespace

// Only forwards the same text and mask to fnIsAddrKindAllowed.
bool fnIsAddrTextAllowed(const QString& text, int mask) {
    return fnIsAddrKindAllowed(text, mask);
}

// --- row comments ---------------------------------------------------------------------

QString CLadderLineCmt::fnGetText(int row) const {
    // A row with no entry reads as an empty string, so an absent comment and a cleared one look
    // the same.
    auto it = m_texts.find(row);
    return it == m_texts.end() ? QString() : it->second;
}

bool CLadderLineCmt::fnSetText(int row, const QString& text) {
    // Row 0 and rows at or past the row count are refused, so a 100-row ladder keeps comments only
    // on rows 1 to 99.
    if (row < 1 || row >= m_nRows)
        return false;
    // Empty text erases the entry rather than storing it, so the map holds only rows that have
    // text.
    if (text.isEmpty())
        m_texts.erase(row);
    else
        m_texts[row] = text;
    return true;
}

// --- construction -----------------------------------------------------------------------

CLadder::CLadder(ILadderOwner* pOwner, const stLadderSize* pSize)
    : m_pOwner(pOwner), m_msmInfo(false), m_lineCmt(0) {
    // Without a size, the defaults of stLadderSize apply. Each count below is clamped to at least
    // zero, so a negative size gives an empty ladder instead of a negative allocation.
    stLadderSize size;
    if (pSize)
        size = *pSize;
    m_nRows = std::max(0, size.nRows);
    m_nCellsPerRow = std::max(0, size.nCellsPerRow);
    // Row width in bytes; every cell offset used below is a multiple of CELL_SIZE inside it.
    m_nRowWidth = m_nCellsPerRow * CELL_SIZE;
    m_nPLabels = std::max(0, size.nPLabels);
    m_nILabels = std::max(0, size.nILabels);
    // The grid starts as the single zeroed row that stands for every row not yet held.
    m_grid.assign(static_cast<size_t>(m_nRowWidth), 0);
    // -1 marks a label that names no row.
    m_pTable.assign(m_nPLabels, -1);
    m_iTable.assign(m_nILabels, -1);
    m_lineCmt = CLadderLineCmt(m_nRows);
    m_pStringMap = std::make_unique<CStringListMap>();
    // The map gets this ladder and fnCollectStringsOf, so it can call back to learn which macro
    // entries the boxes still use.
    m_pStringMap->fnInit(STRING_MAP_CAPACITY, 0, this, &fnCollectStringsOf);
    m_pApiMap = ILadderApiMap::stFnCreate(this);
}

CLadder::~CLadder() {
    // The code-line list does not own its records.
    m_msmInfo.fnDeleteAll();
}

// --- raw access ---------------------------------------------------------------------------

uint8_t* CLadder::fnGetRowsForWrite(int nRows) {
    return _fnHoldRows(nRows);
}

// Grows the grid to hold rows 0 to nRows-1 and never shrinks it; nRows is clamped to the ladder's
// row count. Example: with a 64-byte row and 2 rows held, asking for 5 resizes to (5+1)*64 = 384
// bytes, and the new bytes are zero. The vector may reallocate, so a cell pointer taken earlier is
// invalid after a call that holds more rows.
uint8_t* CLadder::_fnHoldRows(int nRows) const {
    nRows = std::clamp(nRows, 0, m_nRows);
    if (nRows > m_nHeld) {
        // The new rows are empty, and so is the row after them.
        m_grid.resize(static_cast<size_t>(nRows + 1) * m_nRowWidth, 0);
        m_nHeld = nRows;
    }
    return m_grid.data();
}

// Returns null for a row outside the ladder, or for an offset that is not the start of a cell
// within the row. This write form holds all rows up to this one first, so the pointer lands in
// real storage.
uint8_t* CLadder::fnGetCell(int row, int off) {
    if (row < 0 || row >= m_nRows || off < 0 || off >= m_nRowWidth || off % CELL_SIZE)
        return nullptr;
    return fnGetRowsForWrite(row + 1) + static_cast<size_t>(row) * m_nRowWidth + off;
}

const uint8_t* CLadder::fnGetCell(int row, int off) const {
    if (row < 0 || row >= m_nRows || off < 0 || off >= m_nRowWidth || off % CELL_SIZE)
        return nullptr;
    // Rows past the held ones all map to the zeroed row kept after them: with 3 rows held, row 40
    // reads the bytes of row 3. Reads of unheld rows thus see empty cells without growing the
    // grid.
    return m_grid.data() + static_cast<size_t>(std::min(row, m_nHeld)) * m_nRowWidth + off;
}

bool CLadder::fnIsTextRow(int row) const {
    const uint8_t* p = fnGetCell(row, 0);
    // The text-row flag is the high nibble of byte 0 of the row's first cell.
    return p && (p[0] & 0xF0) == TEXT_ROW;
}

int CLadder::fnGetPLabelRow(int n) const {
    // Out-of-range label numbers read as -1, the same as an unplaced label.
    return (n >= 0 && n < m_nPLabels) ? m_pTable[n] : -1;
}

int CLadder::fnGetILabelRow(int n) const {
    return (n >= 0 && n < m_nILabels) ? m_iTable[n] : -1;
}

// Only the label number is bounded; the row is stored unchecked.
bool CLadder::fnSetPLabelRow(int n, int row) {
    if (n < 0 || n >= m_nPLabels)
        return false;
    m_pTable[n] = row;
    return true;
}

bool CLadder::fnSetILabelRow(int n, int row) {
    if (n < 0 || n >= m_nILabels)
        return false;
    m_iTable[n] = row;
    return true;
}

// --- cell fields ----------------------------------------------------------------------------

int CLadder::fnGetCellKind(int row, int off) const {
    const uint8_t* p = fnGetCell(row, off);
    // Kind is the high nibble of byte 1. Its low nibble is the connection code read by
    // fnHasConnectedCell.
    return p ? (p[1] & 0xF0) : 0;
}

int CLadder::fnGetCellVLink(int row, int off) const {
    const uint8_t* p = fnGetCell(row, off);
    return p ? (p[2] & 0xF0) : 0;
}

int CLadder::fnGetCellWord(int row, int off) const {
    const uint8_t* p = fnGetCell(row, off);
    // Bytes 3 and 4 hold the cell's word: a device index for an operand, an instruction code for a
    // box.
    return p ? fnWordAt(p + 3) : 0;
}

bool CLadder::fnSetCellWord(int row, int off, int word) {
    uint8_t* p = fnGetCell(row, off);
    if (!p)
        return false;
    // Only the low 16 bits are kept: 0x12345 is stored as 0x2345.
    p[3] = static_cast<uint8_t>(word & 0xFF);
    p[4] = static_cast<uint8_t>((word >> 8) & 0xFF);
    return true;
}

// Joins an operand cell's word (low half) with the following continuation cell's word (high half):
// 0x5678 and 0x1234 give 0x12345678. Otherwise the low word alone is returned, zero-extended, and
// a null cell gives 0.
int32_t CLadder::stFnGetCellLong(const uint8_t* pCell, const uint8_t* pNext) {
    if (!pCell)
        return 0;
    const int low = fnWordAt(pCell + 3);
    if ((pCell[1] & 0xF0) == KIND_OPERAND && pNext && (pNext[1] & 0xF0) == KIND_CONT)
        return static_cast<int32_t>(static_cast<uint32_t>(low) |
                                    (static_cast<uint32_t>(fnWordAt(pNext + 3)) << 16));
    return low;
}

int32_t CLadder::fnGetCellLong(int row, int off) const {
    // For the last cell of a row, the neighbour offset lies past the row, so fnGetCell returns
    // null and only the 16-bit word is read.
    return stFnGetCellLong(fnGetCell(row, off), fnGetCell(row, off + CELL_SIZE));
}

int CLadder::fnGetCellBitNo(int row, int off) const {
    const uint8_t* p = fnGetCell(row, off);
    // The bit number, 0 to 15, is the low nibble of byte 5.
    return p ? (p[5] & 0x0F) : 0;
}

int CLadder::fnGetCellParam(int row, int off) const {
    const uint8_t* p = fnGetCell(row, off);
    // The parameter is the word in bytes 5 and 6. These are the same bytes that hold an operand's
    // bit number and symbol index, so a cell uses them as one or the other.
    return p ? fnWordAt(p + 5) : 0;
}

int CLadder::fnGetCellSymbolIndex(int row, int off) const {
    const uint8_t* p = fnGetCell(row, off);
    // The symbol index is 12 bits: the high nibble of byte 5 gives bits 8 to 11 and byte 6 gives
    // bits 0 to 7. A nibble of 2 and a byte 6 of 0xA7 give 0x2A7; 0 means no symbol.
    return p ? (((p[5] & 0xF0) << 4) | p[6]) : 0;
}

bool CLadder::fnSetCellSymbolIndex(int row, int off, int index) {
    uint8_t* p = fnGetCell(row, off);
    // Negative indexes and indexes above MAX_SYMBOL_INDEX are refused before any byte changes.
    if (!p || index < 0 || index > MAX_SYMBOL_INDEX)
        return false;
    // Keeps the bit number in the low nibble and replaces only the high nibble.
    p[5] = static_cast<uint8_t>((p[5] & 0x0F) | ((index >> 8) << 4));
    p[6] = static_cast<uint8_t>(index & 0xFF);
    return true;
}

int CLadder::fnGetCellArea(int row, int off) const {
    const uint8_t* p = fnGetCell(row, off);
    return p ? p[7] : 0;
}

int CLadder::fnGetCellInstId(int row, int off) const {
    // A box stores an instruction code, translated here to an instruction index. A compare cell
    // stores the index directly in its word. Any other kind gives -1.
    const int kind = fnGetCellKind(row, off);
    if (kind == KIND_BOX)
        return fnGetInstIndexByCode(static_cast<uint16_t>(fnGetCellWord(row, off)));
    if (kind == KIND_COMPARE)
        return fnGetCellWord(row, off);
    return -1;
}

// --- texts ------------------------------------------------------------------------------------

QString CLadder::fnGetCellRawOperandText(int row, int off) const {
    const uint8_t* p = fnGetCell(row, off);
    // Areas above 20 are not formatted at all.
    if (!p || p[7] > 20)
        return QString();
    // Passing the next cell lets a two-cell operand show its 32-bit value.
    return fnFormatDevAddr(p[7], fnCellNumber(p, fnGetCell(row, off + CELL_SIZE)), p[5] & 0x0F);
}

QString CLadder::fnGetCellDeviceText(int row, int off) const {
    const uint8_t* p = fnGetCell(row, off);
    if (!p)
        return QString();
    // Unlike the raw text, only the cell's own 16-bit word is formatted, since no neighbour is
    // passed.
    QString text = fnFormatDevAddr(p[7], fnCellNumber(p, nullptr), p[5] & 0x0F);
    // Kind 0 has no prefix, so an empty cell formats as a bare number and is refused here.
    if (p[7] == 0 || p[7] > 20 || fnCheckDevAddr(text, false) != 0)
        return QString();
    return text;
}

QString CLadder::fnGetCellOperandText(int row, int off, bool bSymbol) const {
    QString name;
    // A symbol wins over the raw device fields. With bSymbol set, or with no owner to resolve it,
    // the name itself is returned; otherwise the owner's address for that name is returned.
    if (fnGetCellSymbolEntry(row, off, name)) {
        if (bSymbol || !m_pOwner)
            return name;
        return m_pOwner->fnGetVarAddress(name);
    }
    return fnGetCellRawOperandText(row, off);
}

QString CLadder::fnGetCellAddressText(int row, int off, QString& name) const {
    QString symbol;
    // For a symbol, name receives whatever the owner fills in, and a ladder without an owner
    // yields an empty address. A cell without a symbol gives its raw operand text and leaves name
    // untouched.
    if (fnGetCellSymbolEntry(row, off, symbol)) {
        if (!m_pOwner)
            return QString();
        return m_pOwner->fnGetVarAddress(symbol, name);
    }
    return fnGetCellRawOperandText(row, off);
}

QString CLadder::fnGetCellSymbolComment(int row, int off) const {
    QString name;
    if (!fnGetCellSymbolEntry(row, off, name) || !m_pOwner)
        return QString();
    return m_pOwner->fnGetVarComment(name);
}

QString CLadder::fnGetCellCheckAddress(int row, int off) const {
    // Index 0 means no symbol, so the cell's own device text is what gets checked.
    if (fnGetCellSymbolIndex(row, off) == 0)
        return fnGetCellDeviceText(row, off);
    QString name;
    if (!fnGetCellSymbolEntry(row, off, name) || !m_pOwner)
        return QString();
    const int flags = m_pOwner->fnGetOperandFlags(name);
    // A symbol whose flags lack 0x4000 gives no address to check.
    if (!(flags & 0x4000))
        return QString();
    // A constant variable checks as K0, whatever its value.
    if (m_pOwner->fnFindConstantVar(name))
        return QStringLiteral("K0");
    QString address = m_pOwner->fnGetVarAddress(name);
    // A word operand cell holds its word as bit 0, the form the area check takes for a value.
    if (!(flags & 0x8000) && fnIsWordOperand(row, off)) {
        const stDevAddr a = fnParseDevAddr(address);
        // Only a plain word address, with area and index but no bit, gains bit 0; an address that
        // already carries a bit is left alone.
        if (a.nKind > 0 && a.nIndex >= 0 && a.nBit < 0)
            address = fnFormatDevAddr(a.nKind, a.nIndex, 0);
    }
    // An empty or failing address returns empty, the same as every refusal above.
    if (address.isEmpty() || fnCheckDevAddr(address, false) != 0)
        return QString();
    return address;
}

bool CLadder::fnSetCellDevice(int row, int off, const QString& address) {
    uint8_t* p = fnGetCell(row, off);
    // Parses first. A missing cell, an area below 1 or an index of -1 leaves the cell unchanged.
    const stDevAddr a = fnParseDevAddr(address);
    if (!p || a.nKind < 1 || a.nIndex == -1)
        return false;
    p[7] = static_cast<uint8_t>(a.nKind);
    // The index's low 16 bits become the word. Higher bits are dropped here; only
    // fnSetCellDeviceLong keeps them.
    p[3] = static_cast<uint8_t>(a.nIndex & 0xFF);
    p[4] = static_cast<uint8_t>((a.nIndex >> 8) & 0xFF);
    // A bit outside 0 to 15, as for an address without one, keeps the bit nibble already in the
    // cell. The symbol nibble is never touched.
    if (a.nBit >= 0 && a.nBit <= 15)
        p[5] = static_cast<uint8_t>((p[5] & 0xF0) | a.nBit);
    return true;
}

bool CLadder::fnSetCellDeviceLong(int row, int off, const QString& address) {
    uint8_t* p = fnGetCell(row, off);
    uint8_t* pNext = fnGetCell(row, off + CELL_SIZE);
    const stDevAddr a = fnParseDevAddr(address);
    if (!p || a.nKind < 1 || a.nIndex == -1)
        return false;
    // The operand cell gets its area, low word and bit through fnSetCellDevice.
    if (!fnSetCellDevice(row, off, address))
        return false;
    if (pNext) {
        // Only the neighbour's word changes, not its kind: index 0x00012345 puts 0x2345 in this
        // cell and 0x0001 in the next. With no next cell, at the row's end, only the low word is
        // stored.
        const uint32_t high = static_cast<uint32_t>(a.nIndex) >> 16;
        pNext[3] = static_cast<uint8_t>(high & 0xFF);
        pNext[4] = static_cast<uint8_t>((high >> 8) & 0xFF);
    }
    return true;
}

QString CLadder::fnGetOutputCmdText(int row, int off) const {
    // Only box cells have an output command. Instructions outside the list below give empty text.
    if (fnGetCellKind(row, off) != KIND_BOX)
        return QString();
    const char* format = nullptr;
    // bTwo marks the commands that take a second operand from the cell two places to the right.
    bool bTwo = false;
    switch (fnGetCellInstId(row, off)) {
    case INST_SET:
        format = "SET %1";
        break;
    case INST_RST:
        format = "RST %1";
        break;
    case INST_TIM100:
        format = "TIM100  %1 %2";
        bTwo = true;
        break;
    case INST_TIM10:
        format = "TIM10  %1 %2";
        bTwo = true;
        break;
    case INST_CNTU:
        format = "CNTU  %1 %2";
        bTwo = true;
        break;
    case INST_CNTD:
        format = "CNTD  %1 %2";
        bTwo = true;
        break;
    case INST_OUTI:
        format = "OUTI %1";
        break;
    case INST_CLK:
        format = "CLK  %1 %2";
        bTwo = true;
        break;
    case INST_PLS:
        format = "PLS %1";
        break;
    case INST_PLF:
        format = "PLF %1";
        break;
    default:
        return QString();
    }
    QString first;
    // The first operand, in the next cell, shows its symbol name when it has a non-empty one;
    // otherwise it shows its checked device text.
    if (!fnGetCellSymbolEntry(row, off + CELL_SIZE, first) || first.isEmpty())
        first = fnGetCellDeviceText(row, off + CELL_SIZE);
    // QString::arg fills the lowest-numbered marker, so this fills %1 and the second arg below
    // then fills %2.
    QString text = QString::fromLatin1(format).arg(first);
    if (bTwo)
        text = text.arg(fnGetCellOperandText(row, off + 2 * CELL_SIZE, true));
    return text;
}

// --- grid queries -----------------------------------------------------------------------------

int CLadder::fnGetLastUsedRow() const {
    // Backwards from the end of the held rows for the last non-zero byte, eight bytes at a time.
    const uint8_t* base = m_grid.data();
    // Only held rows are scanned; the zeroed row after them never counts.
    size_t n = static_cast<size_t>(m_nHeld) * m_nRowWidth;
    while (n >= 8) {
        uint64_t word;
        // memcpy avoids an unaligned 64-bit read. Any non-zero byte among the eight stops the
        // coarse scan.
        std::memcpy(&word, base + n - 8, 8);
        if (word)
            break;
        n -= 8;
    }
    // Then it steps back byte by byte to the exact last non-zero byte.
    while (n > 0 && base[n - 1] == 0)
        --n;
    // Example: with a 64-byte row and the last non-zero byte at offset 130, n = 131 and (131-1)/64
    // gives row 2. An all-zero grid gives -1.
    return n == 0 ? -1 : static_cast<int>((n - 1) / static_cast<size_t>(m_nRowWidth));
}

int CLadder::_fnLastRowForCollect() const {
    // The device answers the row count; never walk beyond this grid.
    const int last = fnGetLastUsedRow();
    // Without an owner, the ladder's own row count is the limit. Example: last used row 50 on a
    // device of 40 rows gives 39.
    const int deviceRows = m_pOwner ? m_pOwner->fnGetDeviceRowCount() : m_nRows;
    return std::min(last, deviceRows - 1);
}

int CLadder::fnFindOutputCol(int row) const {
    // Scans left to right and returns the byte offset of the first output or box cell. A row
    // without one returns the row width, which lies past every cell.
    for (int off = 0; off < m_nRowWidth; off += CELL_SIZE) {
        const int kind = fnGetCellKind(row, off);
        if (kind == KIND_OUT || kind == KIND_BOX)
            return off;
    }
    return m_nRowWidth;
}

// Static: it works on a raw run of cells supplied by the caller, not on this grid. Only whole
// cells are read, and a trailing partial cell is ignored.
bool CLadder::fnHasConnectedCell(const uint8_t* pCells, int nBytes) {
    if (!pCells)
        return false;
    for (int off = 0; off + CELL_SIZE <= nBytes; off += CELL_SIZE) {
        const uint8_t* p = pCells + off;
        const int kind = p[1] & 0xF0;
        // Operand and continuation cells carry no connection of their own.
        if (kind == KIND_OPERAND || kind == KIND_CONT)
            continue;
        // The rail cell's row link is the target of a continued row, no element of its own.
        if (off == 0 && kind == KIND_ROWLINK)
            continue;
        const int conn = p[1] & 0x0F;
        // The connection code is the low nibble of byte 1. Codes 1 and 6 through 11 count as
        // connected, and the first such cell answers true.
        if (conn == 1 || (conn >= 6 && conn <= 11))
            return true;
    }
    return false;
}

int CLadder::fnGetAllowedAreaMask(int row, int off) const {
    // Contacts and outputs have fixed masks. Only operand cells depend on the head box that owns
    // them.
    const int kind = fnGetCellKind(row, off);
    switch (kind) {
    case KIND_LD:
    case KIND_LDI:
    case KIND_LDP:
    case KIND_LDF:
        return 0x77D;
    case KIND_OUT:
        return 0x3F;
    case KIND_OPERAND:
        break;
    default:
        return 0;
    }
    // A cell outside the grid allows nothing.
    if (!fnGetCell(row, off))
        return 0;
    // The nearest head to the left in the same row; a row without one allows nothing.
    int d = 0;
    int head = -1;
    for (int o = off - CELL_SIZE; o >= 0; o -= CELL_SIZE) {
        // d counts the cells from the operand back to its head: an operand right after a box has d
        // = 1, the next one d = 2.
        ++d;
        const int k = fnGetCellKind(row, o);
        if (k == KIND_BOX || k == KIND_COMPARE) {
            head = o;
            break;
        }
    }
    if (head < 0)
        return 0;
    const int x = fnGetCellInstId(row, head);
    // d = 1 is a box's first operand, so the mask depends on the instruction. The range test
    // relies on the instruction indexes running from INST_SET to kInstCompareLast.
    if (d == 1 && x >= INST_SET && x <= kInstCompareLast) {
        switch (x) {
        case INST_SET:
        case INST_OUTI:
        case INST_PLS:
        case INST_PLF:
            return 0x2D;
        case INST_RST:
            return 0x72D;
        case INST_TIM100:
        case INST_TIM10:
            return 0x100;
        case INST_CNTU:
            return 0x200;
        case INST_CNTD:
        case INST_CLK:
            return 0x400;
        default:
            return (x >= kInstCompareFirst) ? 0x7AF : 0;
        }
    }
    // Second and third operands give a mask only for timers, counters, CLK and compares; a compare
    // gives the same mask as for its first operand. Any other distance or instruction gives 0.
    if ((d == 2 || d == 3) && x >= INST_TIM100 && x <= kInstCompareLast) {
        if ((x >= INST_TIM100 && x <= INST_CNTD) || x == INST_CLK)
            return 0x87;
        return (x >= kInstCompareFirst) ? 0x7AF : 0;
    }
    return 0;
}

// The result has nBound entries. Entry p is true when some box in the collect rows has parameter p
// and matches nInstFilter, unless the filter is negative. Parameters are unsigned 16-bit words, so
// one at or past nBound is skipped rather than indexed.
std::vector<bool> CLadder::fnMarkBoxParams(int nBound, bool bSkipTextRows, int nInstFilter) const {
    std::vector<bool> marks(std::max(0, nBound), false);
    // Rows past the device's row count are not visited.
    const int last = _fnLastRowForCollect();
    for (int row = 0; row <= last; ++row) {
        if (bSkipTextRows && fnIsTextRow(row))
            continue;
        for (int off = 0; off < m_nRowWidth; off += CELL_SIZE) {
            if (fnGetCellKind(row, off) != KIND_BOX)
                continue;
            if (nInstFilter >= 0 && fnGetCellInstId(row, off) != nInstFilter)
                continue;
            const int p = fnGetCellParam(row, off);
            if (p < nBound)
                marks[p] = true;
        }
    }
    return marks;
}

void CLadder::fnMapMsmLines(int nLineBase) {
    if (!m_pOwner)
        return;
    for (CLadderMSM_Info* p : m_msmInfo)
        m_pOwner->fnSetCodeLine(nLineBase + p->nLine, p->nFirst, p->nSecond);
}

void CLadder::fnApplyTriggers() {
    if (!m_pOwner)
        return;
    // Unlike the collectors, this walks to the last used row without the device row limit.
    const int last = fnGetLastUsedRow();
    for (int row = 0; row <= last; ++row) {
        if (fnIsTextRow(row))
            continue;
        for (int off = 0; off < m_nRowWidth; off += CELL_SIZE) {
            // Only boxes whose code word is CODE_TRIGGER count; their parameter selects an entry
            // of the owner's trigger table.
            if (fnGetCellKind(row, off) != KIND_BOX || fnGetCellWord(row, off) != CODE_TRIGGER)
                continue;
            int task = -1;
            int mode = 0;
            QString name;
            // A parameter outside the trigger table names no entry.
            if (m_pOwner->fnGetTriggerEntry(fnGetCellParam(row, off), task, name, mode))
                m_pOwner->fnRegisterTrigger(task, name);
        }
    }
}

// --- maps -----------------------------------------------------------------------------------------------

namespace {
// The few operations of the string pool that the ladder uses, kept in one place.
int fnMapSize(const CStringListMap* pMap) {
    // A null map has size 0, which makes every index test against it fail.
    return pMap ? pMap->fnGetCapacity() : 0;
}

// Copies an entry's text; false when there is no map or no entry at index.
bool fnMapText(const CStringListMap* pMap, int index, QString& text) {
    const auto* pEntry = pMap ? pMap->fnGetAt(index) : nullptr;
    if (!pEntry)
        return false;
    text = pEntry->strText;
    return true;
}

// Clears only the entry's text and leaves the slot in place; a null map or missing entry is
// ignored.
void fnMapClear(CStringListMap* pMap, int index) {
    if (auto* pEntry = pMap ? pMap->fnGetAt(index) : nullptr)
        pEntry->strText.clear();
}

} // namespace

namespace {
// Collect callback given to the string map, where pOwner is the CLadder passed to fnInit. Every
// entry from 1 up that no macro box names loses its text. Entry 0 is never cleared, matching
// parameter 0, which names no entry.
void fnCollectStringsOf(void* pOwner, tagStringMapEntry* pEntries, int nCapacity) {
    if (!pOwner || !pEntries)
        return;
    // The marks cover the whole capacity, so used[i] is in range for every i below nCapacity.
    const std::vector<bool> used =
        static_cast<CLadder*>(pOwner)->fnMarkBoxParams(nCapacity, false, CLadder::INST_MACRO);
    for (int i = 1; i < nCapacity; ++i)
        if (!used[i])
            pEntries[i].strText.clear();
}
} // namespace

bool CLadder::fnGetCellStringEntry(int row, int off, QString& text) const {
    if (fnGetCellKind(row, off) != KIND_BOX)
        return false;
    // Parameter 0 names no entry. A parameter at or past the map's capacity is refused before the
    // lookup.
    const int p = fnGetCellParam(row, off);
    return p > 0 && p < fnMapSize(m_pStringMap.get()) && fnMapText(m_pStringMap.get(), p, text);
}

bool CLadder::fnGetCellApiEntry(int row, int off, QString& library, QString& api) const {
    if (fnGetCellKind(row, off) != KIND_BOX || !m_pApiMap)
        return false;
    // The API map is asked only about parameters 1 to size-1.
    const int p = fnGetCellParam(row, off);
    return p > 0 && p < m_pApiMap->fnGetSize() && m_pApiMap->fnGetCallNames(p, library, api);
}

bool CLadder::fnGetCellSymbolEntry(int row, int off, QString& name) const {
    const int index = fnGetCellSymbolIndex(row, off);
    // Symbols live in the owner's map, not in this ladder, so no owner means no symbol.
    CStringListMap* pMap = m_pOwner ? m_pOwner->fnGetSymbolMap() : nullptr;
    return index > 0 && index < fnMapSize(pMap) && fnMapText(pMap, index, name);
}

ILadderOwner* CLadder::fnGetCellMacroPou(int row, int off) const {
    // Needs a macro box and an owner. The box's string entry is the macro name the owner looks up.
    if (fnGetCellInstId(row, off) != INST_MACRO || !m_pOwner)
        return nullptr;
    QString name;
    if (!fnGetCellStringEntry(row, off, name))
        return nullptr;
    return m_pOwner->fnFindLadderMacro(name);
}

QString CLadder::fnGetCellMacroComment(int row, int off) const {
    // Empty when the cell does not resolve to a macro ladder.
    ILadderOwner* pMacro = fnGetCellMacroPou(row, off);
    return pMacro ? pMacro->fnGetOwnerDescription() : QString();
}

bool CLadder::fnReplaceString(const QString& oldText, const QString& newText) {
    // False without a map; otherwise whatever the map answers.
    return m_pStringMap && m_pStringMap->fnReplaceString(oldText, newText);
}

QStringList CLadder::fnGetUsedMacroNames() const {
    QStringList names;
    const int size = fnMapSize(m_pStringMap.get());
    const int last = fnGetLastUsedRow();
    // Each name appears once, in row-major order of its first macro box. Text rows are scanned as
    // well.
    for (int row = 0; row <= last; ++row)
        for (int off = 0; off < m_nRowWidth; off += CELL_SIZE) {
            if (fnGetCellKind(row, off) != KIND_BOX || fnGetCellInstId(row, off) != INST_MACRO)
                continue;
            const int p = fnGetCellParam(row, off);
            QString text;
            if (p > 0 && p < size && fnMapText(m_pStringMap.get(), p, text) && !names.contains(text))
                names.append(text);
        }
    return names;
}

void CLadder::fnCollectStringMap() {
    const int size = fnMapSize(m_pStringMap.get());
    // The same collection as fnCollectStringsOf, run on demand: entries 1 up that no macro box
    // names are cleared, and entry 0 stays.
    const std::vector<bool> used = fnMarkBoxParams(size, false, INST_MACRO);
    for (int i = 1; i < size; ++i)
        if (!used[i])
            fnMapClear(m_pStringMap.get(), i);
}

void CLadder::fnCollectApiMap() {
    if (!m_pApiMap)
        return;
    const int size = m_pApiMap->fnGetSize();
    // Unused entries are freed, not just cleared; entry 0 is kept.
    const std::vector<bool> used = fnMarkBoxParams(size, false, INST_API);
    for (int i = 1; i < size; ++i)
        if (!used[i])
            m_pApiMap->fnFreeEntry(i);
}

// Clears, in a table the caller owns, every entry from 1 up that no cell of the collect rows names
// as its symbol.
void CLadder::fnCollectSymbolEntries(tagStringMapEntry* pEntries, int nCapacity) const {
    if (!pEntries)
        return;
    const std::vector<bool> used = fnMarkSymbols(nCapacity);
    for (int i = 1; i < nCapacity; ++i)
        if (!used[i])
            pEntries[i].strText.clear();
}

std::vector<bool> CLadder::fnMarkSymbols(int size) const {
    std::vector<bool> used(std::max(0, size), false);
    const int last = _fnLastRowForCollect();
    for (int row = 0; row <= last; ++row) {
        if (fnIsTextRow(row))
            continue;
        for (int off = 0; off < m_nRowWidth; off += CELL_SIZE) {
            // Every cell's symbol field is read, whatever its kind. An index at or past size is
            // ignored.
            const int index = fnGetCellSymbolIndex(row, off);
            if (index < size)
                used[index] = true;
        }
    }
    return used;
}

// Walks the API boxes (code word 0x5F) of the used rows, text rows skipped, whose parameter
// names an entry of the API map.
template <typename F> static void fnForEachApiBox(const CLadder& lad, ILadderApiMap* pMap, F f) {
    // Without a map there is nothing to walk.
    if (!pMap)
        return;
    const int size = pMap->fnGetSize();
    const int last = lad.fnGetLastUsedRow();
    for (int row = 0; row <= last; ++row) {
        if (lad.fnIsTextRow(row))
            continue;
        for (int off = 0; off < lad.fnGetRowWidth(); off += CLadder::CELL_SIZE) {
            if (lad.fnGetCellKind(row, off) != CLadder::KIND_BOX ||
                lad.fnGetCellWord(row, off) != CLadder::CODE_API)
                continue;
            const int p = lad.fnGetCellParam(row, off);
            // A callback returning false ends the whole walk at once. Parameters of 0, or at or
            // past the map size, are never passed to it.
            if (p > 0 && p < size && !f(p))
                return;
        }
    }
}

bool CLadder::fnCollectUsedApis() {
    // True when the owner accepted every API box's call, or when there is no owner or no map. The
    // first refusal stops the walk and gives false.
    bool bAll = true;
    fnForEachApiBox(*this, m_pApiMap.get(), [&](int p) {
        QString lib, api;
        m_pApiMap->fnGetCallNames(p, lib, api);
        if (m_pOwner && !m_pOwner->fnUseApi(lib, api)) {
            bAll = false;
            return false;
        }
        return true;
    });
    return bAll;
}

bool CLadder::fnReplaceApiLibName(const QString& oldLib, const QString& newLib) {
    // Changes the library name of each entry that some API box uses and whose library equals
    // oldLib, keeping its API name. Entries no box uses are left as they are.
    fnForEachApiBox(*this, m_pApiMap.get(), [&](int p) {
        QString lib, api;
        if (m_pApiMap->fnGetCallNames(p, lib, api) && lib == oldLib)
            m_pApiMap->fnSetCallNames(p, newLib, api);
        return true;
    });
    // Then notifies, repaints the owner's view and marks the project; it always returns true.
    fnNotifyChanged();
    if (m_pOwner)
        m_pOwner->fnRepaintView();
    // Marks the project unless the monitor runs.
    fnMarkOpenProjectChanged();
    return true;
}

bool CLadder::fnRenameApiRef(const QString& oldLib, const QString& oldApi, const QString& newLib,
                             const QString& newApi) {
    // Matches library and API name together and replaces both. Afterwards it only calls
    // fnNotifyChanged, without the repaint and project marking of fnReplaceApiLibName.
    fnForEachApiBox(*this, m_pApiMap.get(), [&](int p) {
        QString lib, api;
        if (m_pApiMap->fnGetCallNames(p, lib, api) && lib == oldLib && api == oldApi)
            m_pApiMap->fnSetCallNames(p, newLib, newApi);
        return true;
    });
    fnNotifyChanged();
    return true;
}

// --- symbols ---------------------------------------------------------------------------------------------

void CLadder::fnRefreshSymbols() {
    const int last = fnGetLastUsedRow();
    for (int row = 0; row <= last; ++row)
        for (int off = 0; off < m_nRowWidth; off += CELL_SIZE) {
            const int kind = fnGetCellKind(row, off);
            // Operand cells are refreshed through their box: one operand after SET and RST, two
            // after the instructions from TIM100 to CNTD. Operands of other boxes are left as they
            // are.
            if (kind == KIND_BOX) {
                const int x = fnGetCellInstId(row, off);
                if (x == INST_SET || x == INST_RST) {
                    fnRefreshCellSymbol(row, off + CELL_SIZE);
                } else if (x >= INST_TIM100 && x <= INST_CNTD) {
                    fnRefreshCellSymbol(row, off + CELL_SIZE);
                    fnRefreshCellSymbol(row, off + 2 * CELL_SIZE);
                }
            }
            // Every non-operand cell, boxes and contacts included, is refreshed for itself.
            if (kind != KIND_OPERAND)
                fnRefreshCellSymbol(row, off);
        }
}

void CLadder::fnRefreshCellSymbol(int row, int off) {
    // Cells of text rows are skipped.
    if (!fnGetCell(row, off) || fnIsTextRow(row))
        return;
    QString name;
    if (m_pOwner && fnGetCellSymbolEntry(row, off, name)) {
        const int flags = m_pOwner->fnGetOperandFlags(name);
        // With flags 0x4000, 0x8000 and 0x100000 all set, the variable's address overwrites the
        // cell's device fields.
        if ((flags & 0x4000) && (flags & 0x8000) && (flags & 0x100000)) {
            fnSetCellDevice(row, off, m_pOwner->fnGetVarAddress(name));
            return;
        }
        // Only a constant takes its value into the cell; a word variable keeps its address.
        if ((flags & 0x4000) && !(flags & 0x8000) && m_pOwner->fnFindConstantVar(name)) {
            fnSetCellWord(row, off, static_cast<int>(m_pOwner->fnGetVarInitValue(name)));
            return;
        }
    }
    // Otherwise, and for cells without a symbol, the symbol is derived again from the device
    // address in the cell.
    fnSyncCellSymbol(row, off);
}

bool CLadder::fnIsWordOperand(int row, int off) const {
    // The positions that take a constant are the ones that take a value.
    return fnGetCellKind(row, off) == KIND_OPERAND && (fnGetAllowedAreaMask(row, off) & 0x80) != 0;
}

void CLadder::fnSyncCellSymbol(int row, int off) {
    QString address = fnGetCellDeviceText(row, off);
    // A cell without a valid device text, or a ladder without an owner, keeps its symbol index
    // unchanged.
    if (address.isEmpty() || !m_pOwner)
        return;
    // A word operand is stored with bit 0 ("DV3.0"); its variable is declared at the word ("DV3").
    if (fnIsWordOperand(row, off) && fnGetCellBitNo(row, off) == 0)
        address = address.section(QLatin1Char('.'), 0, 0);
    // The owner maps the address back to a variable name. When no variable is there, the 12-bit
    // index is cleared to 0 and the bit number is kept.
    const QString name = m_pOwner->fnGetVarNameAt(address);
    uint8_t* p = fnGetCell(row, off);
    if (name.isEmpty()) {
        p[5] &= 0x0F;
        p[6] = 0;
        return;
    }
    CStringListMap* pMap = m_pOwner->fnGetSymbolMap();
    // The name is added to the owner's symbol map, and the map's answer becomes the index.
    const int index = pMap ? pMap->fnAddString(name, 0, -1, 1, true) : -1;
    // An index that does not fit the 12-bit field is reported, and the cell keeps its old index.
    if (index < 0 || index > MAX_SYMBOL_INDEX) {
        fnGetUiServices()->fnMessageBox(fnUiString(62085, "Exceed the variable name size:4095!"));
        return;
    }
    fnSetCellSymbolIndex(row, off, index);
}

// --- storage -----------------------------------------------------------------------------------------

HRESULT CLadder::fnSave(CStorage* pStorage) {
    // Writes in order the grid stream, the label stream, the row comment stream, then the string
    // map and API map through their own fnSave. The first failure returns at once, and later parts
    // are not written.
    if (!pStorage)
        return E_FAIL;
    CStreamPtr s;
    HRESULT hr = fnCreateStream(pStorage, QStringLiteral("LadderMem"), s);
    if (hr != S_OK)
        return hr;
    // The grid up to its last used row: the empty rows after it are all zero, and a load reads
    // whatever count is stored, so a ladder of a hundred rows does not write 800 000 bytes.
    const int32_t nBytes = (fnGetLastUsedRow() + 1) * m_nRowWidth;
    // Example: last used row 2 with a 64-byte row stores the count 192 and 192 bytes. An empty
    // ladder stores the count 0 and no bytes.
    hr = fnWriteInt(s.get(), nBytes);
    if (hr == S_OK && nBytes > 0)
        hr = s->fnWrite(m_grid.data(), nBytes);
    if (hr != S_OK)
        return hr;

    hr = fnCreateStream(pStorage, QStringLiteral("LadderLabel"), s);
    if (hr != S_OK)
        return hr;
    QByteArray labels;
    // Exactly STORED_P_LABELS + STORED_I_LABELS values are written, whatever the table sizes;
    // label numbers past a table read as -1.
    labels.reserve((STORED_P_LABELS + STORED_I_LABELS) * 4);
    auto fnAppend = [&labels](int32_t v) {
        // Each value is four bytes little-endian, so -1 is written as four 0xFF bytes.
        for (int i = 0; i < 4; ++i)
            labels.append(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    };
    for (int n = 0; n < STORED_P_LABELS; ++n)
        fnAppend(fnGetPLabelRow(n));
    for (int n = 0; n < STORED_I_LABELS; ++n)
        fnAppend(fnGetILabelRow(n));
    hr = s->fnWrite(labels.constData(), labels.size());
    if (hr != S_OK)
        return hr;

    hr = fnCreateStream(pStorage, QStringLiteral("LineCmt"), s);
    if (hr != S_OK)
        return hr;
    // A count, then a row and a text for each comment. The loop stops at the first failed write.
    hr = fnWriteInt(s.get(), m_lineCmt.fnGetCommentCount());
    for (auto it = m_lineCmt.fnGetAll().begin(); hr == S_OK && it != m_lineCmt.fnGetAll().end(); ++it) {
        hr = fnWriteInt(s.get(), it->first);
        if (hr == S_OK)
            hr = fnWriteString(s.get(), it->second);
    }
    if (hr != S_OK)
        return hr;
    // The last stream is released before the maps write their own streams.
    s.reset();

    hr = m_pStringMap->fnSave(pStorage);
    if (hr != S_OK)
        return hr;
    return m_pApiMap ? m_pApiMap->fnSave(pStorage) : S_OK;
}

HRESULT CLadder::fnLoad(CStorage* pStorage, void*) {
    m_strLoadError.clear();
    if (!pStorage)
        return E_FAIL;
    // fnReject records the reason in m_strLoadError and returns LADDER_E_INVALIDDATA. Storage
    // errors from the grid, label and comment reads return their own code and leave the text
    // empty.
    auto fnReject = [this](const QString& text) {
        m_strLoadError = text;
        return LADDER_E_INVALIDDATA;
    };

    // Everything is read and checked first, so that a damaged ladder changes nothing.
    CStreamPtr s;
    HRESULT hr = fnOpenStream(pStorage, QStringLiteral("LadderMem"), s);
    if (hr != S_OK)
        return hr;
    int32_t nBytes = 0;
    hr = fnReadInt(s.get(), nBytes);
    if (hr != S_OK)
        return hr;
    // The stored count may be smaller than the full grid, but never larger or negative.
    if (nBytes < 0 || nBytes > fnGetGridBytes())
        return fnReject(QStringLiteral("The ladder grid holds %1 bytes, more than the %2 bytes of a ladder.")
                            .arg(nBytes)
                            .arg(fnGetGridBytes()));
    // The count is checked against the bytes left before reading, so a short stream is reported
    // rather than read in part.
    if (s->fnGetRemaining() < nBytes)
        return fnReject(QStringLiteral("The ladder grid is cut short: %1 of %2 bytes are present.")
                            .arg(s->fnGetRemaining())
                            .arg(nBytes));
    // The grid holds the stored rows (a last one stored in part is held whole) and the empty
    // row after them.
    const int nHeld = m_nRowWidth > 0 ? (nBytes + m_nRowWidth - 1) / m_nRowWidth : 0;
    // Example: a 64-byte row and 130 stored bytes give nHeld 3 and a 256-byte grid, whose last 126
    // bytes stay zero.
    std::vector<uint8_t> grid(static_cast<size_t>(nHeld + 1) * m_nRowWidth, 0);
    hr = s->fnRead(grid.data(), nBytes);
    if (hr != S_OK)
        return hr;

    hr = fnOpenStream(pStorage, QStringLiteral("LadderLabel"), s);
    if (hr != S_OK)
        return hr;
    // Both tables are read as one block of little-endian integers, each checked.
    std::array<int32_t, STORED_P_LABELS + STORED_I_LABELS> labels;
    // A null block is reported as a read fault.
    const char* pLabels = s->fnTake(static_cast<qint64>(labels.size()) * 4);
    if (!pLabels)
        return STG_E_READFAULT;
    for (size_t n = 0; n < labels.size(); ++n) {
        const int32_t v = qFromLittleEndian<int32_t>(pLabels + 4 * n);
        // Values from -1 (unplaced) up to the last row are accepted; anything else rejects the
        // whole load.
        if (v < -1 || v >= m_nRows)
            return fnReject(QStringLiteral("A ladder label names row %1, outside the ladder.").arg(v));
        labels[n] = v;
    }

    hr = fnOpenStream(pStorage, QStringLiteral("LineCmt"), s);
    if (hr != S_OK)
        return hr;
    int32_t nComments = 0;
    if ((hr = fnReadInt(s.get(), nComments)) != S_OK)
        return hr;
    // Only rows 1 to rows-1 can carry comments, so a 100-row ladder accepts a count of at most 99.
    if (nComments < 0 || nComments >= m_lineCmt.fnGetRowCount())
        return fnReject(
            QStringLiteral("The ladder holds %1 row comments, more than it has rows.").arg(nComments));
    std::vector<std::pair<int32_t, QString>> comments;
    comments.reserve(nComments);
    for (int i = 0; i < nComments; ++i) {
        int32_t row = 0;
        QString text;
        if ((hr = fnReadInt(s.get(), row)) != S_OK || (hr = fnReadString(s.get(), text)) != S_OK)
            return hr;
        // Duplicate rows pass this check, and on commit the later text replaces the earlier one.
        if (row < 1 || row >= m_lineCmt.fnGetRowCount())
            return fnReject(
                QStringLiteral("A ladder row comment names row %1, outside the ladder.").arg(row));
        comments.emplace_back(row, text);
    }
    s.reset();

    // The maps load into new tables, which replace the old ones only when everything loaded.
    auto pStringMap = std::make_unique<CStringListMap>();
    pStringMap->fnInit(STRING_MAP_CAPACITY, 0, this, &fnCollectStringsOf);
    // The maps load into fresh instances set up as in the constructor, so a failed load leaves the
    // current maps in use.
    if ((hr = pStringMap->fnLoad(pStorage, nullptr)) != S_OK) {
        m_strLoadError =
            QStringLiteral("The ladder's macro names do not load: %1").arg(fnGetStorageErrorText(hr));
        return hr;
    }
    std::unique_ptr<ILadderApiMap> pApiMap = ILadderApiMap::stFnCreate(this);
    if ((hr = pApiMap->fnLoad(pStorage)) != S_OK) {
        m_strLoadError =
            QStringLiteral("The ladder's library calls do not load: %1").arg(fnGetStorageErrorText(hr));
        return hr;
    }

    // From here on nothing can fail, so all parts are replaced together.
    m_grid = std::move(grid);
    m_nHeld = nHeld;
    // Labels beyond the stored tables are not placed.
    std::fill(m_pTable.begin(), m_pTable.end(), -1);
    std::fill(m_iTable.begin(), m_iTable.end(), -1);
    // Only as many labels as both the stored block and the table hold are copied.
    for (int n = 0; n < std::min<int>(m_nPLabels, STORED_P_LABELS); ++n)
        m_pTable[n] = labels[n];
    for (int n = 0; n < std::min<int>(m_nILabels, STORED_I_LABELS); ++n)
        m_iTable[n] = labels[STORED_P_LABELS + n];
    m_lineCmt.fnClear();
    // fnSetText drops empty texts, so a stored empty comment does not survive the load.
    for (const auto& c : comments)
        m_lineCmt.fnSetText(c.first, c.second);

    m_pStringMap = std::move(pStringMap);
    m_pApiMap = std::move(pApiMap);
    // Listeners are told once, after everything is in place.
    fnNotifyChanged();
    return S_OK;
}
