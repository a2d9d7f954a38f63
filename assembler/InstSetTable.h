#pragma once

#include "foundation/KeyValue.h"

#include <QString>

#include <cstdint>

// The ladder side's fixed instruction vocabulary: the 528-entry instruction table (name and the
// code word a ladder cell stores), the element format map, the IL operand table and the ladder
// element operand table. They do not depend on the drive model.

constexpr int kInstTableSize = 528;
constexpr int kInstIdError = 527;    // ERROR, also the answer for an unknown code word
constexpr int kInstIdNotFound = 528; // fnFindIlMnemonic: no such name

struct stInstEntry {
    const char* name;
    std::uint16_t code;
};

// Entry of the instruction format map. The format's low 4 bits are the ladder cells of the
// element, 0x10 marks the 32-bit form and 0x20 the pulse form.
struct CmdSet {
    QString strMnemonic;
    std::int32_t nReserved1 = 0;
    std::uint8_t byFormat = 0;
    std::int32_t nReserved2 = 0;
};

using CInstSetMap = CKeyValue<int, CmdSet>;

// One row of the ladder element palette.
struct tagLdElemInfo {
    QString strMnemonic;
    std::int32_t nOp1Mask;
    std::int32_t nOp2Mask;
    QString strOp1Type;
    QString strOp2Type;
};

constexpr int kLdElemInfoCount = 22;
constexpr int kILOperandCount = 73;

// The table entry of an id 0..527; null for other ids.
const stInstEntry* fnGetInstEntry(int id);

// Id of the first entry whose name equals the text, letter case ignored; 528 when none.
int fnFindIlMnemonic(const char* name);
int fnFindIlMnemonic(const QString& name);

// Instruction id of a ladder code word; 527 when none fits.
int fnGetInstIndexByCode(std::uint16_t code);

// Fills the format map (105 entries) when it is empty.
void fnInitInstSetMap();
// The process-wide format map, filled on first use.
CInstSetMap& fnGetInstSetMap();
// Empties the format map (it is filled again on its next use).
void fnResetInstSetMap();

// Ladder cells of the element of an id; 0 for an id not in the map.
int fnGetInstLength(int id);
// True when the id's format marks the 32-bit form.
bool fnIsInst32Bit(int id);

// Operand mask of the first IL operand table entry named exactly so: operand 1 gives the
// operand-1 mask, any other number the operand-2 mask; 0 when no entry matches.
int fnGetILOperandAreas(int operandNo, const QString& mnemonic);

// The element operand table, rows 0..21; an empty row (no mnemonic, masks 0) for other rows.
const tagLdElemInfo& fnGetLdElemInfo(int row);
