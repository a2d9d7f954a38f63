/*
 * Checks ladder-to-IL conversion with gtest by building ladders from the text notation in
 * LadText.h and comparing the joined IL text. Two parameterised suites drive the tables. Each
 * kIlCases grid must convert and match its expected text exactly, and each kFailCases grid must
 * fail with a reason containing the given fragment. Standalone tests cover label placement, the
 * fields of the records fnLadNetworkToIL returns, and symbols on compare operands.
 */
#include "ladc/LadToIL.h"
#include "ladc/tests/LadText.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the test name, so it must be unique and usable as an identifier; il holds the
// expected records joined by newlines.
struct IlCase {
    const char* name;
    const char* grid;
    const char* il;
};

// Lets gtest print the fixture name instead of raw struct bytes when a case fails.
void PrintTo(const IlCase& c, std::ostream* os) {
    *os << c.name;
}

class LadToILCases : public testing::TestWithParam<IlCase> {};

// The owner supplies a symbol map so a fixture may attach symbols; every grid gets 10 cells per
// row.
TEST_P(LadToILCases, ConvertsToTheExpectedLines) {
    const IlCase& c = GetParam();
    CLadTextOwner owner;
    auto lad = fnMakeLadder(QString::fromUtf8(c.grid), 10, &owner);
    QString il, reason;
    ASSERT_TRUE(fnConvertLadder(*lad, il, reason)) << reason.toStdString();
    EXPECT_EQ(il.toStdString(), std::string(c.il));
}

// Each grid is the smallest one that shows its rule.
const IlCase kIlCases[] = {
    {"contact_and_coil", "X0.1 (Y0.0)", "P_LD @X0.1\nP_OUT @Y0.0"},
    {"single_parallel_contact_is_or_without_orb",
     "X0.0 |(Y0.0)\n"
     "X0.1 .",
     "P_LD @X0.0\nP_OR @X0.1\nP_OUT @Y0.0"},
    {"two_contact_branch_is_orb",
     "X0.0 -    |(Y0.0)\n"
     "X0.1 X0.2 .",
     "P_LD @X0.0\nP_LD @X0.1\nP_AND @X0.2\nP_ORB\nP_OUT @Y0.0"},
    {"parallel_after_a_contact_is_anded_as_a_block",
     "X0.0 |X0.1 - |(Y0.0)\n"
     ".    X0.2  X0.3 .",
     "P_LD @X0.0\nP_LD @X0.1\nP_LD @X0.2\nP_AND @X0.3\nP_ORB\nP_ANB\nP_OUT @Y0.0"},
    {"single_parallel_contact_after_a_contact",
     "X0.0 |X0.1 |(Y0.0)\n"
     ".    X0.2  .",
     "P_LD @X0.0\nP_LD @X0.1\nP_OR @X0.2\nP_ANB\nP_OUT @Y0.0"},
    {"three_parallel_contacts",
     "X0.0 |(Y0.0)\n"
     "/X0.1 |.\n"
     "^X0.2 .",
     "P_LD @X0.0\nP_OR_NOT @X0.1\nP_OR_P @X0.2\nP_OUT @Y0.0"},
    {"compare_on_an_or_branch_32_bit",
     "X0.0 - - - |(Y0.0)\n"
     "?D= @DV0 @K100000 ~ .",
     "P_LD @X0.0\nDOR= @DV0 100000\nP_OUT @Y0.0"},
    {"compare_loads_and_ands", "?>= @DV1 @K5 X0.0 (Y0.1)", "LD>= @DV1 5\nP_AND @X0.0\nP_OUT @Y0.1"},
    {"output_block_with_a_condition_first_uses_a_temporary_relay",
     "X0.0 |X0.1 (Y0.0)\n"
     ".    (Y0.1) .",
     "P_LD @X0.0\nP_OUT_TR 0\nP_AND @X0.1\nP_OUT @Y0.0\nP_LD_TR 0\nP_OUT @Y0.1"},
    {"two_coils_from_one_line_need_no_temporary_relay",
     "X0.0 |(Y0.1)\n"
     ".    X0.1 (Y0.0)",
     "P_LD @X0.0\nP_OUT @Y0.1\nP_AND @X0.1\nP_OUT @Y0.0"},
    {"timer_box_writes_preset_then_timer", "X0.0 [P_TIM100MS @T5 @K100", "P_LD @X0.0\nP_TIM100MS 100,5"},
    {"counter_takes_the_combined_index", "X0.0 [P_CNTU @CU3 @DV7", "P_LD @X0.0\nP_CNTU @DV7,259"},
    {"reset_of_a_timer", "X0.0 [P_RST @T4", "P_LD @X0.0\nP_RST_TC 4"},
    {"timer_contact_and_special_relay", "T5 SM0.3 /CD1 (Y0.0)",
     "P_LDTC 5\nP_ANDSR @SM0.3\nP_ANDTC_N 385\nP_OUT @Y0.0"},
    {"box_operands_with_designator_and_index", "X0.0 [MOV @K2X0.0 @DH3@E7",
     "P_LD @X0.0\nMOV @K2X0.0 @DH3.0@E7"},
    // Instructions past the element table carry the operand cells that follow their head.
    {"box_beyond_the_element_table", "X0.0 [ADD @DV1 @DV2 @DV3", "P_LD @X0.0\nADD @DV1.0 @DV2.0 @DV3.0"},
    // After a step-ladder box the output rows take no temporary relays; the first condition of
    // a row loads.
    {"output_block_after_stl",
     "[STL @MV1.0 |X0.1#4 (Y0.0)\n"
     ".    .      (Y0.1)",
     "STL @MV1.0\nP_LD @X0.1\nP_OUT @Y0.0\nP_OUT @Y0.1"},
    {"inverter_and_edges", "X0.0 INV NP (Y0.0)", "P_LD @X0.0\nP_INV \nP_NP \nP_OUT @Y0.0"},
    {"comment_rows_and_empty_rows_between_networks",
     "; first network\n"
     "X0.0 (Y0.0)\n"
     "\n"
     "; second\n"
     "X0.1 (Y0.1)",
     "P_LD @X0.0\nP_OUT @Y0.0\nP_LD @X0.1\nP_OUT @Y0.1"},
    // A line that leaves the last row of its network downwards and meets nothing has no effect.
    {"stub_below_the_last_row_has_no_effect",
     "X0.0 |(Y0.0)\n"
     ".    .#0",
     "P_LD @X0.0\nP_OUT @Y0.0"},
    {"nested_parallel_inside_a_branch",
     "X0.0 X0.1  -    -  |(Y0.0)\n"
     "X0.2 |X0.3 X0.4 |- .\n"
     ".    X0.5  -    .  .",
     "P_LD @X0.0\nP_AND @X0.1\nP_LD @X0.2\nP_LD @X0.3\nP_AND @X0.4\nP_OR @X0.5\nP_ANB\nP_ORB\nP_OUT @Y0.0"},
};

// The name generator takes each fixture's name field as the test name.
INSTANTIATE_TEST_SUITE_P(Fixtures, LadToILCases, testing::ValuesIn(kIlCases),
                         [](const testing::TestParamInfo<IlCase>& i) { return std::string(i.param.name); });

TEST(LadToIL, PLabelComesFirstAndWinsOverAnILabel) {
    auto lad = fnMakeLadder(QStringLiteral("X0.0 (Y0.0)\nX0.1 (Y0.1)"));
    lad->fnSetPLabelRow(3, 1);
    lad->fnSetILabelRow(7, 1);
    lad->fnSetILabelRow(2, 0);
    QString il, reason;
    ASSERT_TRUE(fnConvertLadder(*lad, il, reason)) << reason.toStdString();
    EXPECT_EQ(il, QStringLiteral("I2\nP_LD @X0.0\nP_OUT @Y0.0\nP3\nP_LD @X0.1\nP_OUT @Y0.1"));
}

TEST(LadToIL, LabelRecordIsWrittenWithoutIndentOnTheFirstRow) {
    auto lad = fnMakeLadder(QStringLiteral("X0.0 (Y0.0)"));
    stLadConvertContext ctx;
    bool failed = true;
    auto lines = fnLadNetworkToIL(*lad, lad->fnGetCells(), 2, lad->fnGetRowWidth(), 40, 3, -1, failed, ctx);
    ASSERT_TRUE(lines);
    EXPECT_FALSE(failed);
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0].strText, QStringLiteral("P3"));
    EXPECT_TRUE((*lines)[0].bNoIndent);
    EXPECT_EQ((*lines)[0].nType, ILInf::TYPE_LABEL);
    EXPECT_EQ((*lines)[0].nStartRow, 40);
    EXPECT_EQ((*lines)[2].nStartRow, 40);
    EXPECT_EQ((*lines)[2].nColumn, 2);
    EXPECT_FALSE((*lines)[1].bNoIndent);
}

// The symbol attached to DV3 replaces that operand in the IL text, while the unnamed T2 operand
// keeps its address.
TEST(LadToIL, SymbolsNameCompareOperands) {
    CLadTextOwner owner;
    auto lad = fnMakeLadder(QStringLiteral("?= @DV3'speed @T2 (Y0.0)"), 10, &owner);
    QString il, reason;
    ASSERT_TRUE(fnConvertLadder(*lad, il, reason)) << reason.toStdString();
    EXPECT_EQ(il, QStringLiteral("LD= @speed @T2\nP_OUT @Y0.0"));
}

// reason is matched with contains, so an empty fragment accepts any failure reason.
struct FailCase {
    const char* name;
    const char* grid;
    const char* reason; // part of the failure reason
};
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}
class LadToILFailures : public testing::TestWithParam<FailCase> {};

// These ladders have no owner, so no failure fixture may use a symbol.
TEST_P(LadToILFailures, FailsWithoutOutput) {
    const FailCase& c = GetParam();
    auto lad = fnMakeLadder(QString::fromUtf8(c.grid));
    QString il, reason;
    EXPECT_FALSE(fnConvertLadder(*lad, il, reason)) << il.toStdString();
    EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
}

const FailCase kFailCases[] = {
    // The lower end of the line is an empty cell that joins nothing.
    {"line_ending_at_an_empty_cell", "X0.0 |(Y0.0)\n.    .", "broken vertical line"},
    // The row below takes no line up, so the network ends above it with its line still open.
    {"line_running_on_below_the_network",
     "X0.0 |(Y0.0)\n"
     "X0.1 |.\n"
     ".    .#0",
     "broken vertical line"},
    {"gap_in_the_path", "X0.0 . (Y0.0)", "gap"},
    {"element_that_power_never_reaches",
     "X0.0 (Y0.0)\n"
     ".    |X0.1 (Y0.1)",
     ""},
    {"bitwise_compare_has_no_form", "?#105 @DV0 @K1 (Y0.0)", "no IL form"},
    {"branch_of_lines_only",
     "X0.0 -    |(Y0.0)\n"
     "-    -    .",
     "branch without elements"},
    {"timer_without_its_preset", "X0.0 [P_TIM100MS @T5", "lacks its operands"},
    {"row_link_left_open", "X0.0 - - - - - - - - &0\nX0.1 (Y0.0)", "row link open"},
};

// As with the success suite, each fixture's name field becomes the test name.
INSTANTIATE_TEST_SUITE_P(Fixtures, LadToILFailures, testing::ValuesIn(kFailCases),
                         [](const testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

} // namespace
