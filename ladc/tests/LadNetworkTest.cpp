#include "ladc/LadCompile.h"
#include "ladc/LadNetwork.h"
#include "ladc/tests/LadText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// --- junction codes -------------------------------------------------------------------------------

TEST(LadJunctions, RecomputedFromTheShapeOfEveryCell) {
    auto lad = fnMakeLadder(QStringLiteral("X0.0 |X0.1 -    |(Y0.0) X0.5\n"
                                           "X0.2 X0.3  |-   .\n"
                                           ".    .     X0.4 ."));
    uint8_t* g = lad->fnGetCells();
    const int w = lad->fnGetRowWidth();
    // Stale codes everywhere: the normalisation must not depend on them.
    for (int i = 0; i < 3 * w; i += 8)
        ladcell::setJunction(g + i, 0);
    fnNormaliseJunctions(g, 3, w);
    // Cells right of the first coil keep what they had.
    EXPECT_EQ(fnJunctionText(g, 3, w), QStringLiteral("2 4 2 4 0 0 0 0 0 0\n"
                                                      "2 10 4 11 0 0 0 0 0 0\n"
                                                      "0 0 9 0 0 0 0 0 0 0"));
}

TEST(LadJunctions, ShapeTable) {
    struct Case {
        bool up, down, left, right;
        int code;
    } const cases[] = {
        {false, false, false, false, 0}, {false, true, false, false, 0}, {false, false, true, false, 0},
        {true, true, false, false, 1},   {true, false, false, false, 1}, {false, false, true, true, 2},
        {false, true, false, true, 3},   {false, true, true, true, 4},   {false, true, true, false, 5},
        {true, true, false, true, 6},    {true, true, true, true, 7},    {true, true, true, false, 8},
        {true, false, false, true, 9},   {true, false, true, true, 10},  {true, false, true, false, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnJunctionCode(c.up, c.down, c.left, c.right), c.code)
            << c.up << c.down << c.left << c.right;
}

TEST(LadJunctions, RailCellRules) {
    stLadderSize size;
    size.nRows = 4;
    size.nCellsPerRow = 4;
    CLadder lad(nullptr, &size);
    uint8_t* g = lad.fnGetCells();
    // Row 0: empty rail with a stale code 1 and a flag; row 1: empty rail with code 5; row 2: a
    // contact with code 1.
    g[0 * 32 + 1] = 0x01;
    g[0 * 32 + 2] = 0x10;
    g[1 * 32 + 1] = 0x05;
    g[2 * 32 + 1] = 0x11;
    fnNormaliseJunctions(g, 3, 32);
    EXPECT_EQ(ladcell::junction(g), 0);
    EXPECT_FALSE(ladcell::vlink(g));
    EXPECT_EQ(ladcell::junction(g + 32), 2);
    EXPECT_EQ(ladcell::junction(g + 64), 2);
}

TEST(LadJunctions, FlagAboveAnOperandCellIsCleared) {
    auto lad = fnMakeLadder(QStringLiteral("X0.0 |-  (Y0.0)\n"
                                           "X0.1 [MOV @DV1 @DV2"));
    // The flag at (0,2) points down onto an operand cell: it cannot carry a line there.
    auto lad2 = fnMakeLadder(QStringLiteral("X0.0 - |(Y0.0)\n"
                                            "X0.1 [MOV @DV1 @DV2"));
    EXPECT_FALSE(ladcell::vlink(lad2->fnGetCell(0, 16)));
    EXPECT_EQ(ladcell::junction(lad2->fnGetCell(0, 16)), 2);
    EXPECT_TRUE(ladcell::vlink(lad->fnGetCell(0, 8)));
}

// --- extraction -----------------------------------------------------------------------------------

struct ExtractCase {
    const char* name;
    const char* grid;
    const char* networks; // "first+rows" for each network, -1 rows for an open row link
};
void PrintTo(const ExtractCase& c, std::ostream* os) {
    *os << c.name;
}

class LadExtract : public testing::TestWithParam<ExtractCase> {};

TEST_P(LadExtract, CutsTheExpectedNetworks) {
    const ExtractCase& c = GetParam();
    auto lad = fnMakeLadder(QString::fromUtf8(c.grid));
    CLadCompile comp(lad.get());
    QStringList got;
    const int last = lad->fnGetLastUsedRow();
    while (comp.fnGetEndRow() <= last) {
        const int n = comp.fnExtractNetwork();
        if (n == 0)
            break;
        got << QStringLiteral("%1+%2").arg(comp.fnGetFirstRow()).arg(n);
    }
    EXPECT_EQ(got.join(QLatin1Char(' ')).toStdString(), std::string(c.networks));
}

const ExtractCase kExtractCases[] = {
    {"one_row_each", "X0.0 (Y0.0)\nX0.1 (Y0.1)", "0+1 1+1"},
    {"comment_and_empty_rows_move_the_first_row", ";note\n\n;more\nX0.0 (Y0.0)", "3+1"},
    {"vertical_line_joins_rows", "X0.0 |(Y0.0)\nX0.1 .\nX0.2 (Y0.1)", "0+2 2+1"},
    {"connector_joins_rows", "X0.0 | (Y0.0)\nX0.1 . (Y0.1)", "0+2"},
    // A stored row whose cell takes no line up ends the network above it.
    {"row_without_up_junction_ends_the_network", "X0.0 |(Y0.0)\n.    .#0\nX0.1 (Y0.1)", "0+1 2+1"},
    {"comment_row_below_a_line_ends_the_network", "X0.0 |(Y0.0)\n;text\nX0.1 (Y0.1)", "0+1 2+1"},
    {"row_link_joins_the_rows_it_links",
     "X0.0 - - - - - - - - &0\n"
     "&0   (Y0.0)\n"
     "X0.1 (Y0.1)",
     "0+2 2+1"},
    {"empty_row_inside_an_open_row_link_stays",
     "X0.0 - - - - - - - - &0\n"
     "\n"
     "&0   (Y0.0)",
     "0+3"},
    {"comment_row_inside_an_open_row_link_stays",
     "X0.0 - - - - - - - - &0\n"
     ";between\n"
     "&0   (Y0.0)",
     "0+3"},
    {"network_ending_with_an_open_row_link",
     "X0.0 - - - - - - - - &0\n"
     "X0.1 (Y0.1)\n"
     "&0 (Y0.0)",
     "0+-1 1+1 2+1"},
    {"row_link_open_at_the_ladder_end", "X0.0 - - - - - - - - &0", "0+-1"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, LadExtract, testing::ValuesIn(kExtractCases),
                         [](const testing::TestParamInfo<ExtractCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(LadExtract, WorkingGridEndsWithAnAllZeroRowAfterALongerNetwork) {
    auto lad = fnMakeLadder(QStringLiteral("X0.0 |(Y0.0)\nX0.1 |.\nX0.2 .\nX0.3 (Y0.1)"));
    CLadCompile comp(lad.get());
    ASSERT_EQ(comp.fnExtractNetwork(), 3);
    ASSERT_EQ(comp.fnExtractNetwork(), 1);
    const uint8_t* row1 = comp.fnGetWorkGrid() + comp.fnGetRowWidth();
    for (int i = 0; i < comp.fnGetRowWidth(); ++i)
        ASSERT_EQ(row1[i], 0) << i;
}

TEST(LadExtract, WorkingGridGrowsInSteps) {
    QString text;
    for (int r = 0; r < 2100; ++r)
        text += QStringLiteral("X0.0 |(Y0.0)\n");
    text += QStringLiteral("X0.1 .");
    auto lad = fnMakeLadder(text, 10, nullptr, 2200);
    CLadCompile comp(lad.get());
    EXPECT_EQ(comp.fnExtractNetwork(), 2101);
    EXPECT_EQ(comp.fnGetCapacity(), 2000 + 256);
}

// --- branch and merge points, circuits --------------------------------------------------------------

struct Topology {
    std::vector<BranchMergeNode> nodes;
    std::vector<tag_Circuit> circuits;
    bool branchOk = false;
    bool circuitsOk = false;
};

Topology fnTopology(const char* grid) {
    auto lad = fnMakeLadder(QString::fromUtf8(grid));
    CLadCompile comp(lad.get());
    const int rows = comp.fnExtractNetwork();
    Topology t;
    CNetworkNodes n = fnMakeNetworkNodes(comp.fnGetWorkGrid(), rows, comp.fnGetRowWidth());
    t.branchOk = fnFindBranchMerge(n, t.nodes);
    QStringList messages;
    if (t.branchOk)
        t.circuitsOk = fnFindCircuits(n, t.nodes, t.circuits, messages);
    return t;
}

QString fnNodesText(const Topology& t) {
    QStringList out;
    for (const auto& n : t.nodes)
        out << QStringLiteral("%1{%2,%3,d%4,n%5}")
                   .arg(n.nType == 1 ? QStringLiteral("B") : QStringLiteral("M"))
                   .arg(n.nRow)
                   .arg(n.nCol)
                   .arg(n.nDepth)
                   .arg(n.nCount);
    return out.join(QLatin1Char(' '));
}

QString fnCircuitsText(const Topology& t) {
    QStringList out;
    for (const auto& c : t.circuits)
        out << QStringLiteral("{%1,%2,%3,%4}").arg(c.nRow).arg(c.nStart).arg(c.nEnd).arg(c.nDepth);
    return out.join(QLatin1Char(' '));
}

struct TopoCase {
    const char* name;
    const char* grid;
    const char* nodes;
    const char* circuits;
};
void PrintTo(const TopoCase& c, std::ostream* os) {
    *os << c.name;
}
class LadTopology : public testing::TestWithParam<TopoCase> {};

TEST_P(LadTopology, FindsNodesAndCircuits) {
    const TopoCase& c = GetParam();
    const Topology t = fnTopology(c.grid);
    ASSERT_TRUE(t.branchOk);
    ASSERT_TRUE(t.circuitsOk);
    EXPECT_EQ(fnNodesText(t).toStdString(), std::string(c.nodes));
    EXPECT_EQ(fnCircuitsText(t).toStdString(), std::string(c.circuits));
}

const TopoCase kTopoCases[] = {
    // A contact parallel to the first contact: one merge node, a circuit from the rail.
    {"parallel_to_the_first_contact", "X0.0 |(Y0.0)\nX0.1 .", "M{0,1,d1,n1}", "{0,0,1,1}"},
    // Two coils fed from one line: the end walk finds no merge, the circuit runs to the outputs.
    {"two_coils_from_one_line", "X0.0 |(Y0.0)\n.    (Y0.1)", "B{0,1,d1,n1}", "{0,1,99,1}"},
    {"branch_and_merge_pair", "X0.0 |X0.1 |(Y0.0)\n.    X0.2 .", "B{0,1,d1,n1} M{0,2,d1,n1}", "{0,1,2,1}"},
    // A line with rows that leave and rows that arrive gives two nodes, the branch first.
    {"line_that_branches_and_merges",
     "X0.0 |X0.1 (Y0.0)\n"
     "X0.2 |.    .\n"
     ".    (Y0.1) .",
     "B{0,1,d2,n1} M{0,1,d1,n1}", "{0,0,1,1} {0,1,99,2}"},
    {"three_rows_merge_at_the_rail",
     "X0.0 |(Y0.0)\n"
     "X0.1 |.\n"
     "X0.2 .",
     "M{0,1,d2,n2}", "{0,0,1,2}"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, LadTopology, testing::ValuesIn(kTopoCases),
                         [](const testing::TestParamInfo<TopoCase>& i) { return std::string(i.param.name); });

TEST(LadTopology, BrokenLinesFailTheBranchSearch) {
    // The lower end is an empty cell that joins nothing.
    EXPECT_FALSE(fnTopology("X0.0 |(Y0.0)\n.    .").branchOk);
    // A connector that runs out of the network's last row.
    EXPECT_FALSE(fnTopology("X0.0 |(Y0.0)\nX0.1 |\n.    .#0").branchOk);
}

TEST(LadTopology, EqualCircuitsAreStoredOnce) {
    std::vector<tag_Circuit> list{{0, 0, 3, 1, false}};
    EXPECT_TRUE(fnIsCircuitStored(list, {0, 0, 3, 1, false}));
    EXPECT_FALSE(fnIsCircuitStored(list, {0, 0, 3, 2, false}));
    EXPECT_FALSE(fnIsCircuitStored(list, {0, 0, 3, 1, true}));
}

TEST(LadTopology, OverlapOfCircuitsSharingARow) {
    int row = -1, col = -1;
    // Q starts inside P and ends beyond it, on P's bottom row.
    EXPECT_TRUE(fnFindOverlapSegments({{0, 0, 3, 1, false}, {1, 1, 5, 1, false}}, row, col));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 3);
    EXPECT_TRUE(fnFindOverlapSegments({{0, 2, 6, 1, false}, {1, 1, 4, 1, false}}, row, col));
    EXPECT_EQ(col, 2);
    // Nested and disjoint circuits do not overlap; neither does one on another row.
    EXPECT_FALSE(fnFindOverlapSegments({{0, 0, 5, 1, false}, {1, 1, 3, 1, false}}, row, col));
    EXPECT_FALSE(fnFindOverlapSegments({{0, 0, 2, 1, false}, {1, 3, 5, 1, false}}, row, col));
    EXPECT_FALSE(fnFindOverlapSegments({{0, 0, 3, 1, false}, {2, 1, 5, 1, false}}, row, col));
}

TEST(LadTopology, OverlappingDrawingFailsTheConversion) {
    // The row-1 path leaves the first circuit before it closes and merges into a later one.
    auto lad = fnMakeLadder(QStringLiteral("X0.0 |X0.1 X0.2 |X0.3 |(Y0.0)\n"
                                           ".    X0.4 |-   -    .\n"
                                           ".    .    X0.5 .    ."));
    QString il, reason;
    EXPECT_FALSE(fnConvertLadder(*lad, il, reason)) << il.toStdString();
}

} // namespace
