// libFuzzer target: a ladder's streams "LadderMem", "LadderLabel", "LineCmt", its macro name
// pool and its library call streams.

#include "ladder/Ladder.h"
#include "foundation/StringListMap.h"
#include "foundation/fuzz/FuzzSupport.h"

#include <cstring>

namespace {

// A ladder of a few rows: contacts, a box with its operands, an output on the last column,
// labels, row comments and macro names.
void fnFill(CLadder& l, int rows) {
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* cell = l.fnGetCell(row, 0);
        cell[1] = static_cast<std::uint8_t>(CLadder::KIND_LD);
        cell[2] = static_cast<std::uint8_t>(row + 1);
        std::uint8_t* box = l.fnGetCell(row, CLadder::CELL_SIZE * 2);
        box[1] = static_cast<std::uint8_t>(CLadder::KIND_BOX);
        box[0] = static_cast<std::uint8_t>(CLadder::INST_MACRO);
        std::uint8_t* operand = l.fnGetCell(row, CLadder::CELL_SIZE * 3);
        operand[1] = static_cast<std::uint8_t>(CLadder::KIND_OPERAND);
        operand[4] = 1;
        std::uint8_t* out = l.fnGetCell(row, l.fnGetRowWidth() - CLadder::CELL_SIZE);
        out[1] = static_cast<std::uint8_t>(CLadder::KIND_OUT);
        out[2] = static_cast<std::uint8_t>(row);
        if (row % 2)
            l.fnGetLineCmt().fnSetText(row + 1, QStringLiteral("第 %1 列").arg(row));
    }
    l.fnSetPLabelRow(0, 0);
    l.fnSetPLabelRow(255, rows - 1);
    l.fnSetILabelRow(899, rows - 1);
    l.fnGetStringMap()->fnAddString(QStringLiteral("MACRO_1"), 0, 1, 0, false);
}

QByteArray fnLadderTree(int rows) {
    CLadder l;
    fnFill(l, rows);
    return fuzz::fnSavedTree(l);
}

const fuzz::StorageReader<CLadder>& fnReader() {
    static const fuzz::StorageReader<CLadder> reader{
        [] { return std::make_unique<CLadder>(); },
        fnLadderTree(3),
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("three_rows"), fnLadderTree(3));
    fuzz::fnWriteSeed(QStringLiteral("twelve_rows"), fnLadderTree(12));
    CLadder empty;
    fuzz::fnWriteSeed(QStringLiteral("empty"), fuzz::fnSavedTree(empty));
}

} // namespace

MOVIK_FUZZ_STORAGE_READER(fnReader, fnWriteSeeds)
