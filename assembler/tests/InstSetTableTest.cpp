/*
 * Checks the instruction set table's look-ups against known values: code words to entry ids,
 * mnemonic search, the format map, IL operand masks and the element table's rows.
 */
#include "assembler/InstSetTable.h"

#include <gtest/gtest.h>

TEST(InstSetTable, CodeWordsMapToIdsAtTheBoundaries) {
    const struct {
        unsigned code;
        int id;
    } cases[] = {
        {0x2005, 0},  {0x2FFF, 0},   {0x3000, 1},   {0xC401, 6},   {0xC400, 527},
        {0xC000, 6},  {0xD123, 7},   {0xA000, 8},   {0xB000, 9},   {0xB7FF, 9},
        {0xB800, 10}, {0xBBE7, 10},  {0xBBE8, 527}, {0x0202, 515}, {0x020D, 522},
        {0xFFF8, 11}, {0x01B1, 526}, {0x0000, 527}, {0x1028, 52},  {0x0001, 527},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnGetInstIndexByCode(static_cast<std::uint16_t>(c.code)), c.id) << std::hex << c.code;
}

TEST(InstSetTable, NamesAreFoundCaseInsensitivelyFirstEntryFirst) {
    EXPECT_EQ(fnFindIlMnemonic("ld"), 0);
    EXPECT_EQ(fnFindIlMnemonic("SET"), 522);
    EXPECT_EQ(fnFindIlMnemonic("out"), 6);
    EXPECT_EQ(fnFindIlMnemonic("trans*"), 29);
    // An unknown name gives 528, one past the last entry, which is why fnGetInstEntry(528) is
    // null.
    EXPECT_EQ(fnFindIlMnemonic("NO_SUCH"), 528);
    EXPECT_EQ(fnFindIlMnemonic(QStringLiteral("DSCLPP")), 514);
    ASSERT_NE(fnGetInstEntry(527), nullptr);
    EXPECT_STREQ(fnGetInstEntry(527)->name, "ERROR");
    EXPECT_EQ(fnGetInstEntry(528), nullptr);
}

TEST(InstSetTable, FormatMapGivesCellsAndForms) {
    // The reset makes the count independent of what earlier tests did to the shared map.
    fnResetInstSetMap();
    EXPECT_EQ(fnGetInstLength(104), 3);
    // The map holds 105 entries, so index 105 is past its end and gives 0, as does -1.
    EXPECT_EQ(fnGetInstLength(105), 0);
    EXPECT_EQ(fnGetInstLength(-1), 0);
    EXPECT_EQ(fnGetInstLength(47), 5);
    EXPECT_TRUE(fnIsInst32Bit(45));
    EXPECT_FALSE(fnIsInst32Bit(43));
    EXPECT_FALSE(fnIsInst32Bit(200));
    EXPECT_EQ(fnGetInstSetMap().fnGetCount(), 105);
    CmdSet cmd;
    ASSERT_TRUE(fnGetInstSetMap().fnGetValue(46, cmd));
    EXPECT_EQ(cmd.strMnemonic, QStringLiteral("DCMPP"));
    EXPECT_EQ(cmd.byFormat, 0x34);
    fnInitInstSetMap(); // a filled map stays as it is
    EXPECT_EQ(fnGetInstSetMap().fnGetCount(), 105);
}

TEST(InstSetTable, IlOperandMasksMatchNamesExactly) {
    EXPECT_EQ(fnGetILOperandAreas(1, QStringLiteral("P_RST")), 0x72D);
    EXPECT_EQ(fnGetILOperandAreas(2, QStringLiteral("LD>=")), 0x73F8F);
    // Unlike fnFindIlMnemonic, this match is case-sensitive, so lower-case "ld" gives no areas.
    EXPECT_EQ(fnGetILOperandAreas(1, QStringLiteral("ld")), 0);
    EXPECT_EQ(fnGetILOperandAreas(2, QStringLiteral("P_CLK")), 0x3880);
    EXPECT_EQ(fnGetILOperandAreas(1, QStringLiteral("DOR>=")), 0x7078F);
    EXPECT_EQ(fnGetILOperandAreas(1, QStringLiteral("NOPE")), 0);
}

TEST(InstSetTable, ElementTableRows) {
    EXPECT_EQ(fnGetLdElemInfo(1).strMnemonic, QStringLiteral("P_RST"));
    // For P_RST this mask is 0x872D, while fnGetILOperandAreas gives 0x72D for operand 1; the two
    // differ by 0x8000.
    EXPECT_EQ(fnGetLdElemInfo(1).nOp1Mask, 0x872D);
    EXPECT_EQ(fnGetLdElemInfo(9).strOp2Type, QStringLiteral("INT"));
    EXPECT_EQ(fnGetLdElemInfo(21).strMnemonic, QStringLiteral("DLD<>"));
    EXPECT_EQ(fnGetLdElemInfo(21).nOp2Mask, 0x3078F);
    EXPECT_EQ(fnGetLdElemInfo(15).strOp1Type, QStringLiteral("INT|DINT|REAL48"));
    // Row 22 and row -1 read as empty rows.
    EXPECT_TRUE(fnGetLdElemInfo(22).strMnemonic.isEmpty());
    EXPECT_EQ(fnGetLdElemInfo(-1).nOp1Mask, 0);
}
