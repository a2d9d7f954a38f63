/*
 * Tests the variable editor's display rules. They cover how a variable record becomes a row of
 * cell texts and colours, the column sort keys and headers, monitor values read through a fake
 * word drive, and initial-value rows that are folded into and spread from repeat groups. They also
 * cover the grid control's pure rules: sorting, number cells, tree parsing, cell navigation,
 * colours, IP addresses, notification passing, the sort mark and image placement. Tests on
 * VarRowsTest get a fresh project with an emptied global table and the Axis class installed; the
 * plain TEST cases need none of that.
 */
#include "VarTestSupport.h"

#include "editors/variables/core/GridCtrl2Rules.h"
#include "editors/variables/core/InitValueRows.h"
#include "editors/variables/core/VarRows.h"

#include <algorithm>
#include <map>

using namespace varedit;
using vartest::VarFixture;

namespace {

using VarRowsTest = VarFixture;

TEST_F(VarRowsTest, AddressRetainAndInitialValueColumnsFollowTheRecord) {
    // The address is empty, so the fixture's fnAdd passes the auto flag. The address cell then
    // reads "N/A [Auto]" in black ink, while a fixed address further down is shown in blue.
    const Var* autoInt = fnAdd(QStringLiteral("A"), QStringLiteral("INT"), QString(), QStringLiteral("5"));
    // The second argument is true here, so the kind and reference cells are filled. When it is
    // false, as for the fixed variable below, those cells stay unset.
    stVarRowText row = fnVarRowText(*autoInt, true, false);
    EXPECT_EQ(row.cells[COL_KIND].strText, QStringLiteral("USER"));
    EXPECT_EQ(row.cells[COL_CLASS].strText, QStringLiteral("VAR"));
    EXPECT_EQ(row.cells[COL_NAME].ink, EInk::Blue);
    EXPECT_EQ(row.cells[COL_ADDRESS].strText, QStringLiteral("N/A [Auto]"));
    EXPECT_EQ(row.cells[COL_ADDRESS].ink, EInk::Black);
    EXPECT_EQ(row.cells[COL_RETAIN].strText, QStringLiteral("FALSE"));
    EXPECT_EQ(row.cells[COL_INIT].strText, QStringLiteral("5"));
    EXPECT_EQ(row.cells[COL_INIT].paper, EPaper::White);
    EXPECT_EQ(row.cells[COL_REFS].strText, QStringLiteral("0"));

    // Retained: the build places it in DH, which the drive does not initialise.
    const Var* retained =
        fnAdd(QStringLiteral("B"), QStringLiteral("INT"), QString(), QStringLiteral("5"), true);
    // The init text "5" is the same as for the auto variable; only the retain flag differs, and
    // that alone greys the initial value out.
    row = fnVarRowText(*retained, true, false);
    EXPECT_EQ(row.cells[COL_RETAIN].strText, QStringLiteral("TRUE"));
    EXPECT_EQ(row.cells[COL_INIT].strText, QStringLiteral("N/A"));
    EXPECT_EQ(row.cells[COL_INIT].paper, EPaper::Grey);

    // The address is not empty, so this variable is not auto, and "DV12" is shown as given, in
    // blue.
    const Var* fixed = fnAdd(QStringLiteral("C"), QStringLiteral("INT"), QStringLiteral("DV12"));
    row = fnVarRowText(*fixed, false, false);
    EXPECT_EQ(row.cells[COL_ADDRESS].strText, QStringLiteral("DV12"));
    EXPECT_EQ(row.cells[COL_ADDRESS].ink, EInk::Blue);
    EXPECT_FALSE(row.cells[COL_KIND].bSet); // a POU's view keeps its debug value
    EXPECT_FALSE(row.cells[COL_REFS].bSet);

    // Init "0" shows FALSE and "3" shows TRUE, so a BOOL's initial value is shown by whether it is
    // zero rather than as its text.
    for (const auto& [init, shown] : std::map<QString, QString>{
             {QStringLiteral("0"), QStringLiteral("FALSE")}, {QStringLiteral("3"), QStringLiteral("TRUE")}}) {
        // The name carries the init text, so the two variables added to the same table get
        // distinct names, Bit0 and Bit3.
        const Var* b = fnAdd(QStringLiteral("Bit") + init, QStringLiteral("BOOL"), QString(), init);
        EXPECT_EQ(fnVarRowText(*b, true, false).cells[COL_INIT].strText, shown);
    }
}

TEST_F(VarRowsTest, ParametersShowTheirPointerTypeAndApiItemsHideAddresses) {
    Var* io = fnAdd(QStringLiteral("P"), QStringLiteral("INT"), QString());
    // The class and pointer type are changed on the record after it is added, and the row is
    // rebuilt from the record as it now stands.
    io->nClass = CVarType::VT_VAR_IN_OUT;
    io->strPtrType = QStringLiteral("DINT");
    stVarRowText row = fnVarRowText(*io, false, true);
    // A pointer type is appended to the declared type in the form "INT(->DINT)".
    EXPECT_EQ(row.cells[COL_TYPE].strText, QStringLiteral("INT(->DINT)"));
    // An in-out parameter has no address, retain or initial value of its own, so all three read
    // N/A and the address cell is on grey paper.
    EXPECT_EQ(row.cells[COL_ADDRESS].strText, QStringLiteral("N/A"));
    EXPECT_EQ(row.cells[COL_ADDRESS].paper, EPaper::Grey);
    EXPECT_EQ(row.cells[COL_RETAIN].strText, QStringLiteral("N/A"));
    EXPECT_EQ(row.cells[COL_INIT].strText, QStringLiteral("N/A"));

    Var* out = fnAdd(QStringLiteral("Q"), QStringLiteral("INT"), QString(), QStringLiteral("1"));
    out->nClass = CVarType::VT_VAR_OUTPUT;
    // The flag overrides the declared INT: the type column reads BOOL, and the init "1" is shown
    // as TRUE.
    out->bApiBool = true;
    row = fnVarRowText(*out, false, true);
    EXPECT_EQ(row.cells[COL_TYPE].strText, QStringLiteral("BOOL"));
    EXPECT_EQ(row.cells[COL_INIT].strText, QStringLiteral("TRUE"));
    // Cells are joined by commas and the row ends in CR LF. The unset kind cell leaves the first
    // field empty.
    EXPECT_EQ(fnVarRowPlainText(row), QStringLiteral(",VAR_OUTPUT,Q,BOOL,N/A,N/A,TRUE,\r\n"));
}

TEST(VarColumns, SortKeysAndHeaders) {
    // Each entry is the sort key of the column at that index, or -1 for a column that does not
    // sort. The two tables differ only at column 7, which sorts when the second argument is false
    // but not when it is true.
    const int click[] = {0, -1, 1, 3, 2, 4, -1, 6, 5};
    const int dbl[] = {0, -1, 1, 3, 2, 4, -1, -1, 5};
    for (int c = 0; c < kGlobalColumns; ++c) {
        EXPECT_EQ(fnSortKeyOfColumn(c, false), click[c]) << c;
        EXPECT_EQ(fnSortKeyOfColumn(c, true), dbl[c]) << c;
    }
    // The kind column's header text depends on the flag passed with it.
    EXPECT_EQ(fnVarHeaderText(COL_KIND, true), QStringLiteral("系統"));
    EXPECT_EQ(fnVarHeaderText(COL_KIND, false), QStringLiteral("數值"));
    EXPECT_EQ(fnVarHeaderText(COL_REFS, true), QStringLiteral("引用次數"));
}

// A drive of words: DV n holds n, so every element shows its own word number.
class CWordDrive : public IVarWordReader {
public:
    // The fake fills word i with the parsed index plus i, so DV7 read as two words gives 7 and 8.
    // It records the address text of every call.
    bool fnReadWords(const QString& address, int nWords, std::uint16_t* w) override {
        reads << address;
        const stDevAddr a = fnParseDevAddr(address);
        for (int i = 0; i < nWords; ++i)
            w[i] = static_cast<std::uint16_t>(a.nIndex + i);
        // For the T area, word 0 gets its top bit set and word 1 becomes 0x8000. The T3 cases then
        // show that the DINT value comes out as 3 without those bits, and that the BOOL reads
        // TRUE.
        if (a.nKind == DEV_AREA_T)
            w[0] |= 0x8000, w[1] = 0x8000;
        // The words are filled even when the read reports failure. The failing array read below
        // shows that the formatter then leaves each element's value empty.
        return !bFail;
    }
    // One entry per call, so the array test can count reads: 21 reads for the 21 elements shown.
    QStringList reads;
    bool bFail = false;
};

TEST(VarMonitorValue, ArraysStopAfterTwentyOneElementsAndFormatByType) {
    CWordDrive drive;
    // The array declares 30 elements, but only [0] to [20] appear, each as "[m]" followed by its
    // value, joined by commas.
    const QString v = fnFormatMonitorValue(DEV_AREA_DV, QStringLiteral("DV100"),
                                           QStringLiteral("ARRAY [30] OF INT"), drive);
    QStringList expected;
    for (int m = 0; m <= 20; ++m)
        expected << QStringLiteral("[%1]%2").arg(m).arg(100 + m);
    EXPECT_EQ(v, expected.join(QLatin1Char(',')));
    EXPECT_EQ(drive.reads.size(), 21);

    // The low word comes first: words 7 and 8 give 7 + 8 × 65536 = 524295.
    EXPECT_EQ(fnFormatMonitorValue(DEV_AREA_DV, QStringLiteral("DV7"), QStringLiteral("DINT"), drive),
              QString::number(7 + (8 << 16)));
    EXPECT_EQ(fnFormatMonitorValue(DEV_AREA_T, QStringLiteral("T3"), QStringLiteral("DINT"), drive),
              QStringLiteral("3"));
    EXPECT_EQ(fnFormatMonitorValue(DEV_AREA_T, QStringLiteral("T3"), QStringLiteral("BOOL"), drive),
              QStringLiteral("TRUE"));
    // DV5 holds 5: bit 2 is set, bit 1 is not.
    EXPECT_EQ(fnFormatMonitorValue(DEV_AREA_DV, QStringLiteral("DV5.2"), QStringLiteral("BOOL"), drive),
              QStringLiteral("TRUE"));
    EXPECT_EQ(fnFormatMonitorValue(DEV_AREA_DV, QStringLiteral("DV5.1"), QStringLiteral("BOOL"), drive),
              QStringLiteral("FALSE"));
    // From here on, every read fails, so both elements print as labels with nothing after them.
    drive.bFail = true;
    EXPECT_EQ(
        fnFormatMonitorValue(DEV_AREA_DV, QStringLiteral("DV1"), QStringLiteral("ARRAY [2] OF INT"), drive),
        QStringLiteral("[0],[1]"));
}

// --- initial value rows ----------------------------------------------------------------------------

QStringList fnValues(const QList<stInitRow>& rows) {
    // Collects only the value texts of the rows, in order, so a test can compare them or fold
    // them.
    QStringList out;
    for (const stInitRow& r : rows)
        out << r.strValue;
    return out;
}

// A run of equal texts becomes "n(v)", and a single value stays bare. "1" and "01" do not fold
// because they are compared as text, and an empty list folds to an empty string.
TEST(InitValueRows, FoldWritesRunsAsRepeatGroups) {
    const struct {
        QStringList rows;
        const char* text;
    } cases[] = {
        {{"0", "0", "0", "5", "1", "1"}, "3(0),5,2(1)"},
        {{"0", "0", "0", "0"}, "4(0)"},
        {{"7"}, "7"},
        {{"1", "01", "1"}, "1,01,1"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnFoldInitValues(c.rows), QString::fromLatin1(c.text)) << c.text;
}

TEST(InitValueRows, ArrayRowsSpreadAValueThatFitsAndShowZerosOtherwise) {
    // A type that is not an array still gives one row, labelled "[0]".
    QList<stInitRow> rows = fnArrayInitRows(QStringLiteral("INT"), QStringLiteral("9"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].strLabel, QStringLiteral("[0]"));
    EXPECT_EQ(rows[0].strValue, QStringLiteral("9"));

    // A single value that fits is spread to every element, and folding those four rows gives back
    // "4(5)".
    EXPECT_EQ(fnValues(fnArrayInitRows(QStringLiteral("ARRAY [4] OF INT"), QStringLiteral("5"))),
              (QStringList{"5", "5", "5", "5"}));
    EXPECT_EQ(
        fnFoldInitValues(fnValues(fnArrayInitRows(QStringLiteral("ARRAY [4] OF INT"), QStringLiteral("5")))),
        QStringLiteral("4(5)"));
    // Repeat groups expand in order: 2(1),3,2(0) becomes 1,1,3,0,0, and folding returns the same
    // text.
    const QStringList five =
        fnValues(fnArrayInitRows(QStringLiteral("ARRAY [5] OF INT"), QStringLiteral("2(1),3,2(0)")));
    EXPECT_EQ(five, (QStringList{"1", "1", "3", "0", "0"}));
    EXPECT_EQ(fnFoldInitValues(five), QStringLiteral("2(1),3,2(0)"));
    // Two values for three elements do not fit, so every element shows 0 instead.
    EXPECT_EQ(fnValues(fnArrayInitRows(QStringLiteral("ARRAY [3] OF INT"), QStringLiteral("1,2"))),
              (QStringList{"0", "0", "0"}));
}

TEST_F(VarRowsTest, ObjectRowsNameEveryAttributeAndMarkTheReadOnlyOnes) {
    QList<stInitRow> rows;
    // Labels are index, attribute name and type in brackets, with "[Read-Only]" added for State.
    // The values 1,2,3,4 are handed out attribute by attribute across both elements.
    ASSERT_TRUE(fnObjectInitRows(QStringLiteral("ARRAY [2] OF Axis"), QStringLiteral("1,2,3,4"), rows));
    QStringList labels;
    for (const stInitRow& r : rows)
        labels << r.strLabel;
    EXPECT_EQ(labels, (QStringList{"[0]Speed[INT]", "[0]State[INT][Read-Only]", "[1]Speed[INT]",
                                   "[1]State[INT][Read-Only]"}));
    EXPECT_EQ(fnValues(rows), (QStringList{"1", "2", "3", "4"}));
    EXPECT_FALSE(rows[0].bReadOnly);
    EXPECT_TRUE(rows[1].bReadOnly);
    // The same list is reused. A class that is not an array gets labels without an index prefix.
    ASSERT_TRUE(fnObjectInitRows(QStringLiteral("Axis"), QString(), rows));
    EXPECT_EQ(rows[0].strLabel, QStringLiteral("Speed[INT]"));
    EXPECT_EQ(rows[1].strLabel, QStringLiteral("State[INT][Read-Only]"));
    // An unknown class returns false and leaves the list empty, even though it held rows from the
    // call before.
    EXPECT_FALSE(fnObjectInitRows(QStringLiteral("Unknown"), QStringLiteral("0"), rows));
    EXPECT_TRUE(rows.isEmpty());
}

} // namespace

// --- property list grid rules -------------------------------------------------------------------

namespace {

TEST(GridCtrl2Rules, SortComparesLeadingIntegersElseCharacters) {
    // Leading integers compare as numbers, so "9" sorts before "10", and the text "abc" sorts
    // after both.
    QStringList texts{"10", "abc", "9"};
    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return fnGridCompareTexts(a, b) < 0; });
    EXPECT_EQ(texts, (QStringList{"9", "10", "abc"}));
    // A leading minus sign counts as part of the integer, so "-5x" reads as -5 and sorts before 3.
    EXPECT_LT(fnGridCompareTexts(QStringLiteral("-5x"), QStringLiteral("3")), 0);
    // Characters are compared case-sensitively, with "b" after "B".
    EXPECT_GT(fnGridCompareTexts(QStringLiteral("b"), QStringLiteral("B")), 0);
}

TEST(GridCtrl2Rules, NumberCellsClampStepAndKeepTheirLastSettings) {
    // The default cell clamps to a maximum of 100 and steps by 1.
    stGridNumber n;
    EXPECT_EQ(n.fnNormalise(QStringLiteral("250")), QStringLiteral("100"));
    EXPECT_EQ(n.fnStep(QStringLiteral("7"), 1), QStringLiteral("8"));
    EXPECT_FALSE(n.fnLoad(QString()));
    // A field that is not a number fails the whole load, and dMax stays at its default of 100.
    EXPECT_FALSE(n.fnLoad(QStringLiteral("1|2|x|0")));
    EXPECT_EQ(n.dMax, 100.0);
    // The fields are minimum, maximum and step, then one more. Stepping 9.8 up by 0.5 gives 10.3,
    // which clamps to 10; stepping 2 down gives 1.5.
    ASSERT_TRUE(n.fnLoad(QStringLiteral("0|10|0.5|1")));
    EXPECT_EQ(n.fnStep(QStringLiteral("9.8"), 1), QStringLiteral("10"));
    EXPECT_EQ(n.fnStep(QStringLiteral("2"), -1), QStringLiteral("1.5"));
    // A cell without option text keeps what the last valid one set.
    EXPECT_FALSE(n.fnLoad(QString()));
    EXPECT_EQ(n.fnNormalise(QStringLiteral("11")), QStringLiteral("10"));
}

// The spin beside a number moves through the range in steps from the minimum.
TEST(GridCtrl2Rules, TheSpinPositionCountsStepsFromTheMinimum) {
    // The default range is 0 to 100 in steps of 1, so there are 100 positions and "37" sits at 37.
    stGridNumber n;
    EXPECT_EQ(n.fnSpinRange(), 100);
    EXPECT_EQ(n.fnSpinPos(QStringLiteral("37")), 37);
    EXPECT_EQ(n.fnSpinPos(QStringLiteral("250")), 100); // clamped to the maximum first
    ASSERT_TRUE(n.fnLoad(QStringLiteral("-5|10|0.5|1")));
    // (10 − (−5)) / 0.5 = 30 positions, and 9.5 is (9.5 + 5) / 0.5 = 29 steps from the minimum.
    EXPECT_EQ(n.fnSpinRange(), 30);
    EXPECT_EQ(n.fnSpinPos(QStringLiteral("-5")), 0);
    EXPECT_EQ(n.fnSpinPos(QStringLiteral("9.5")), 29);
    // A wide range stops at the spin's largest position; a zero step has no steps.
    ASSERT_TRUE(n.fnLoad(QStringLiteral("0|100000|1|0")));
    // 100000 steps of 1 exceeds the cap, so both the range and the position stop at 32767.
    EXPECT_EQ(n.fnSpinRange(), 32767);
    EXPECT_EQ(n.fnSpinPos(QStringLiteral("90000")), 32767);
    ASSERT_TRUE(n.fnLoad(QStringLiteral("0|10|0|0")));
    EXPECT_EQ(n.fnSpinRange(), 32767);
    EXPECT_EQ(n.fnSpinPos(QStringLiteral("5")), 0);
}

TEST(GridCtrl2Rules, TreeEntriesHangUnderTheKeyWithoutItsLastCharacter) {
    // Entries are "key=label~n~n~n", separated by "|". Child's key "AB" less its last character is
    // "A", Top's key, so Child gets Top's index as its parent. Top comes first in the result
    // although it comes second in the text, and nSelImage is the second number.
    const QList<stGridTreeEntry> t = fnParseGridTree(QStringLiteral("AB=Child~2~3~0|A=Top~0~1~0"));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].strLabel, QStringLiteral("Top"));
    EXPECT_EQ(t[0].nParent, -1);
    EXPECT_EQ(t[1].strLabel, QStringLiteral("Child"));
    EXPECT_EQ(t[1].nParent, 0);
    EXPECT_EQ(t[1].nSelImage, 3);
}

TEST(GridCtrl2Rules, NextAndPreviousWrapAndSkipReadOnlyCells) {
    // No cell is read-only: moving forward from the last cell wraps to the first, moving back from
    // the first wraps to the last, and the end of a row leads to the start of the next.
    const auto none = [](int, int) { return false; };
    EXPECT_EQ(fnGridNext({2, 3}, 3, 4, none), (stGridCell{0, 0}));
    EXPECT_EQ(fnGridPrev({0, 0}, 3, 4, none), (stGridCell{2, 3}));
    EXPECT_EQ(fnGridNext({0, 3}, 3, 4, none), (stGridCell{1, 0}));
    const auto firstColumn = [](int, int c) { return c == 0; };
    // Column 0 is skipped, so the cell after {0,3} is {1,1} rather than {1,0}.
    EXPECT_EQ(fnGridNext({0, 3}, 3, 4, firstColumn), (stGridCell{1, 1}));
    EXPECT_EQ(fnGridNext({2, 3}, 3, 4, firstColumn), (stGridCell{0, 0})); // stops at the first cell
    // Going back from {1,1} skips the read-only {1,0} and lands on the end of row 0.
    EXPECT_EQ(fnGridPrev({1, 1}, 3, 4, firstColumn), (stGridCell{0, 3}));
    const auto all = [](int, int) { return true; };
    // When every cell is read-only, the result is the first cell.
    EXPECT_EQ(fnGridNext({1, 1}, 3, 4, all), (stGridCell{0, 0}));
}

TEST(GridCtrl2Rules, ColourCellsReadRedFromTheLowByte) {
    const struct {
        const char* text;
        stGridRgb rgb;
        const char* label;
    } cases[] = {
        {"255", {255, 0, 0}, "RGB(255, 0, 0)"},
        {"65280", {0, 255, 0}, "RGB(0, 255, 0)"},
        {"16711680", {0, 0, 255}, "RGB(0, 0, 255)"},
        {"33023", {255, 128, 0}, "RGB(255, 128, 0)"},
        {"", {0, 0, 0}, "RGB(0, 0, 0)"},
        {"junk", {0, 0, 0}, "RGB(0, 0, 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fnGridColourOf(QString::fromLatin1(c.text)), c.rgb);
        EXPECT_EQ(fnGridColourLabel(QString::fromLatin1(c.text)), QString::fromLatin1(c.label));
    }
    EXPECT_EQ(fnGridColourText({255, 128, 0}), QStringLiteral("33023"));
    // Components are clamped to 0..255 before packing: 300 becomes 255 and −4 becomes 0, so 255 +
    // 1 × 65536 = 65791.
    EXPECT_EQ(fnGridColourText({300, -4, 1}), QStringLiteral("65791"));
}

TEST(GridCtrl2Rules, IpCellsWriteTheAddressAsTextAndAsOneNumber) {
    quint32 a = 0;
    ASSERT_TRUE(fnGridParseIp(QStringLiteral("192.168.1.20"), a));
    EXPECT_EQ(a, 0xC0A80114u);
    EXPECT_EQ(fnGridIpText(a), QStringLiteral("192.168.1.20"));
    for (const char* bad : {"1.2.3", "1.2.3.256", "1..3.4", "a.b.c.d", "1.2.3.4.5", ""})
        EXPECT_FALSE(fnGridParseIp(QString::fromLatin1(bad), a)) << bad;
    stGridIpChange change;
    // A change reports the old and new numbers, the new text, and as its option text the new
    // number in decimal: 0xC0A80114 is 3232235796.
    ASSERT_TRUE(fnGridIpCommit(QStringLiteral("10.0.0.1"), QStringLiteral("192.168.1.20"), change));
    EXPECT_EQ(change.nOld, 0x0A000001u);
    EXPECT_EQ(change.nNew, 0xC0A80114u);
    EXPECT_EQ(change.strText, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(change.strOption, QStringLiteral("3232235796"));
    // The same address, or one not finished, changes nothing.
    EXPECT_FALSE(fnGridIpCommit(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1"), change));
    EXPECT_FALSE(fnGridIpCommit(QStringLiteral("10.0.0.1"), QStringLiteral("10.0."), change));
    // An empty old text counts as 0 and still allows the change.
    ASSERT_TRUE(fnGridIpCommit(QString(), QStringLiteral("0.0.0.1"), change));
    EXPECT_EQ(change.nOld, 0u);
}

// Which of its editors' notifications the grid passes on, by the kind of cell the editor serves.
TEST(GridCtrl2Rules, TheGridPassesItsEditorsNotificationsButNotTheIpControlsFocusAndChange) {
    // The order of this array matches the order of each case's codes.
    const E_GRID_EDITOR_EVENT events[] = {GRID_EV_CLICKED,      GRID_EV_SELECTED,      GRID_EV_FOCUS_LOST,
                                          GRID_EV_TEXT_CHANGED, GRID_EV_TYPED_IN_LIST, GRID_EV_DROPPED_DOWN,
                                          GRID_EV_CLOSED_UP};
    const struct {
        int kind;
        int codes[7]; // by event, in the order above; -1 for none
    } cases[] = {
        {GRID_KIND_TEXT, {0, -1, 0x200, 0x300, -1, -1, -1}},
        {GRID_KIND_BUTTON_TEXT, {0, -1, 0x200, 0x300, -1, -1, -1}},
        {GRID_KIND_NUMBER, {0, -1, 0x200, 0x300, -1, -1, -1}},
        {GRID_KIND_MULTILINE, {0, -1, 0x200, 0x300, -1, -1, -1}},
        {GRID_KIND_LIST, {-1, 1, 4, -1, 5, 7, 8}},
        {GRID_KIND_TREE, {-1, 1, 4, -1, 5, 7, 8}},
        {GRID_KIND_FONT, {-1, 1, 4, -1, 5, 7, 8}},
        {GRID_KIND_EDIT_LIST, {-1, 1, 4, -1, 5, 7, 8}},
        {GRID_KIND_COLOUR, {0, -1, -1, -1, -1, -1, -1}},
        {GRID_KIND_BUTTON, {0, -1, -1, -1, -1, -1, -1}},
        // The IP address control's focus loss and change stay with the grid.
        {GRID_KIND_IP, {0, -1, -1, -1, -1, -1, -1}},
        {GRID_KIND_HEADER, {-1, -1, -1, -1, -1, -1, -1}},
        {GRID_KIND_CHECK, {-1, -1, -1, -1, -1, -1, -1}},
        {GRID_KIND_OWNER, {-1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases)
        for (int e = 0; e < 7; ++e)
            EXPECT_EQ(fnGridPassedCode(c.kind, events[e]), c.codes[e]) << "kind " << c.kind << " event " << e;
    // The IP address control gives the codes of an edit; the grid keeps them.
    EXPECT_EQ(fnGridEditorCode(GRID_EDITOR_IP, GRID_EV_FOCUS_LOST), GRID_CODE_EDIT_FOCUS_LOST);
    EXPECT_EQ(fnGridEditorCode(GRID_EDITOR_IP, GRID_EV_TEXT_CHANGED), GRID_CODE_EDIT_CHANGED);
    for (int code : {0x200, 0x300})
        EXPECT_FALSE(fnGridPassesCode(GRID_EDITOR_IP, code)) << code;
    // The edit editor passes every one of the eight codes used by the kinds above.
    for (int code : {0, 1, 4, 5, 7, 8, 0x200, 0x300})
        EXPECT_TRUE(fnGridPassesCode(GRID_EDITOR_EDIT, code)) << code;
    // Other codes (a focus gained, an edit's update, a double click) are not passed.
    for (int code : {2, 3, 6, 9, 0x100, 0x400})
        EXPECT_FALSE(fnGridPassesCode(GRID_EDITOR_LIST, code)) << code;
}

// The sort mark: 7 by 7 pixels, 10 to 17 pixels from the section's right edge, pointing up when
// ascending and down when descending, lit on its right.
TEST(GridCtrl2Rules, TheSortMarkSitsBesideTheSectionsRightEdge) {
    for (const QRect section : {QRect(0, 0, 100, 24), QRect(150, 0, 60, 19)}) {
        SCOPED_TRACE(section.x());
        // The edge is one past the section's last pixel, so the box spans from edge − 17 up to
        // edge − 10 exclusive, which is 7 pixels.
        const int edge = section.x() + section.width();
        for (bool up : {true, false}) {
            const stGridSortMark m = fnGridSortMark(section, up);
            EXPECT_EQ(m.box.size(), QSize(7, 7));
            EXPECT_EQ(m.box.left(), edge - 17);
            EXPECT_EQ(m.box.right() + 1, edge - 10);
            // The box is centred vertically with integer division: (24 − 7) / 2 = 8 for the first
            // section.
            EXPECT_EQ(m.box.top(), section.y() + (section.height() - 7) / 2);
            ASSERT_EQ(m.edges.size(), 3);
            QRect bounds;
            for (const stGridSortEdge& e : m.edges)
                bounds |=
                    QRect(QPoint(std::min(e.line.x1(), e.line.x2()), std::min(e.line.y1(), e.line.y2())),
                          QPoint(std::max(e.line.x1(), e.line.x2()), std::max(e.line.y1(), e.line.y2())));
            // The union of the three edges equals the box, so the triangle touches all four sides
            // of it.
            EXPECT_EQ(bounds, m.box);
        }
    }
    const QRect section(0, 0, 100, 25); // box 83..89 by 9..15
    const stGridSortMark up = fnGridSortMark(section, true);
    // Pointing up, the apex is at the middle column 86 on the top row, and the right slope and the
    // base are marked lit. Pointing down, only the right slope is lit.
    EXPECT_EQ(up.edges, (QList<stGridSortEdge>{{QLine(83, 15, 86, 9), false},
                                               {QLine(86, 9, 89, 15), true},
                                               {QLine(89, 15, 83, 15), true}}));
    const stGridSortMark down = fnGridSortMark(section, false);
    EXPECT_EQ(down.edges, (QList<stGridSortEdge>{{QLine(83, 9, 89, 9), false},
                                                 {QLine(83, 9, 86, 15), false},
                                                 {QLine(89, 9, 86, 15), true}}));
}

TEST(GridCtrl2Rules, ImageCellsPlaceTheImageByTheColumnFormat) {
    const QRect cell(100, 40, 80, 20);
    const QSize image(16, 16);
    const struct {
        quint32 format;
        QRect image;
        QRect text;
    } cases[] = {
        {0, QRect(100, 42, 16, 16), QRect(116, 40, 64, 20)},
        {GRID_IMAGE_OFFSET_LEFT, QRect(102, 42, 16, 16), QRect(118, 40, 62, 20)},
        {GRID_IMAGE_OFFSET_TOP, QRect(100, 42, 16, 16), QRect(116, 40, 64, 20)},
        {GRID_IMAGE_OFFSET_BOTTOM, QRect(100, 42, 16, 16), QRect(116, 40, 64, 20)},
        {GRID_IMAGE_RIGHT, QRect(164, 42, 16, 16), QRect(100, 40, 64, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const stGridImagePlace p = fnGridPlaceImage(cell, image, c.format);
        EXPECT_EQ(p.image, c.image);
        EXPECT_EQ(p.text, c.text);
    }
    const QRect tall(0, 0, 50, 40);
    // In a 40-pixel cell the margins differ: top at 2, bottom ending at 39 − 2 = 37, and centred
    // at (40 − 16) / 2 = 12.
    EXPECT_EQ(fnGridPlaceImage(tall, image, GRID_IMAGE_OFFSET_TOP).image.top(), 2);
    EXPECT_EQ(fnGridPlaceImage(tall, image, GRID_IMAGE_OFFSET_BOTTOM).image.bottom(), 37);
    EXPECT_EQ(fnGridPlaceImage(tall, image, 0).image.top(), 12);
    // Without an image, the image rectangle is null and the text takes the whole cell.
    const stGridImagePlace none = fnGridPlaceImage(cell, QSize(), GRID_IMAGE_OFFSET_LEFT);
    EXPECT_TRUE(none.image.isNull());
    EXPECT_EQ(none.text, cell);
}

} // namespace
