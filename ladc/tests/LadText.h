#pragma once

// A small text notation for ladder grids, so that every fixture reads at a glance.
//
// One line a row, tokens separated by blanks, one token a cell:
//   .            empty cell                  -        horizontal line
//   |            vertical connector          ~        continuation cell (second word of an operand)
//   X0.1         normally open contact       /X0.1    normally closed contact
//   ^X0.1        rising-edge contact         vX0.1    falling-edge contact
//   (Y0.0)       output coil                 INV NP PN  inverter and edge operations
//   [MOV         box head by instruction name; [MACRO:3 with its box parameter
//   @DV3         operand cell; @K2X0.0 with digit designator K2; @DH3@E7 with index register E7
//   ?=  ?D>=     compare head by operator (D: the 32-bit form); ?#105 by comparison id
//   &0           row link number 0
// Prefixes and suffixes on any token:
//   |X0.1        a vertical line runs down from the cell's left edge (the vertical-link flag)
//   X0.1'start   the operand carries the symbol "start" (needs an owner with a symbol map)
//   X0.1#0       stored junction code 0 instead of the computed one
// A line starting with ";" is a comment row. Junction codes are computed as the editor keeps
// them, then the "#n" overrides are applied.

#include "ladder/Ladder.h"
#include "ladder/LadderOwner.h"
#include "foundation/StringListMap.h"
#include "ladc/LadToIL.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// An owner that only has a symbol map.
class CLadTextOwner : public ILadderOwner {
public:
    CLadTextOwner() { m_map.fnInit(64, 0, nullptr, nullptr); }
    CStringListMap* fnGetSymbolMap() override { return &m_map; }

private:
    CStringListMap m_map;
};

// Fills rows of the ladder from the text; throws std::runtime_error naming a bad token.
void fnFillLadder(CLadder& lad, const QString& text, int firstRow = 0);
std::unique_ptr<CLadder> fnMakeLadder(const QString& text, int cellsPerRow = 10,
                                      ILadderOwner* owner = nullptr, int rows = 400);

// The junction codes of rows of a grid, one line a row, codes separated by blanks.
QString fnJunctionText(const uint8_t* grid, int rows, int rowWidth);

// The texts of IL records, one a line; records without text are left out.
QString fnIlText(const std::vector<ILInf>& lines);

// Converts every network of the ladder (labels taken from the label tables: the lowest P label
// on a network's first row, else the lowest I label). False on the first failure, with why.
bool fnConvertLadder(const CLadder& lad, QString& il, QString& reason, stLadConvertContext* pCtx = nullptr);
