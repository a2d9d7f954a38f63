/*
 * Drives a structured-text view with simulated keys and characters to test its completion list. It
 * checks which fake locals, globals and aliases are offered for a prefix, how Enter and Tab take
 * the chosen entry, that breakpoints survive a line split, and how API call text is written. The
 * fixture builds the view over the editor, list, fake source and recording host, and fnSet
 * replaces the text before each case. A last test checks fnIsStCodeAt against a line map that
 * mixes structured-text and MSM POU lines.
 */
#include "editors/text/ColorEditModelST.h"
#include "editors/text/views/PouViewSTModel.h"
#include "editors/text/views/tests/ViewTestSupport.h"
#include "pou/MsmCallText.h"

#include <gtest/gtest.h>

namespace {

class StViewTest : public ::testing::Test {
protected:
    StViewTest() {
        source.locals = {"abc", "speed_1"};
        source.globals = {"abd", "Total"};
        source.aliases = {"ABS", "abort"};
    }
    // Resets the current debug POU to none with index -1, so no later test finds this fixture's
    // pou set.
    ~StViewTest() override { CPOU_BASE::fnSetCurrentDebugPou(nullptr, -1); }
    void fnSet(const QStringList& lines, int col, int line) {
        editor.fnSetText(lines.join(QLatin1Char('\n')));
        editor.fnSetCaretPos(col, line);
        // Putting the anchor on the caret leaves no selection, so typed characters insert instead
        // of replacing.
        editor.fnSetAnchor(col, line);
    }

    CColorEditModelST editor;
    CIntelliListModel list;
    CFakeSource source;
    CRecordingHost host;
    CMarkDevice device;
    CPOU_BASE pou{nullptr,
                  CPOU_BASE::KIND_PROGRAM,
                  QStringLiteral("Count"),
                  &device,
                  CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_ST,
                  false,
                  nullptr};
    CPouViewSTModel view{editor, list, &pou, &source, &host};
};

} // namespace

TEST_F(StViewTest, LocalsGlobalsAndAliasesAreOfferedAndAParenthesisClosesTheList) {
    fnSet({"x := "}, 5, 0);
    fnType(editor, QStringLiteral("ab"));
    ASSERT_TRUE(view.fnIsListVisible());
    // The prefix test is exact: "ABS" does not start with "ab".
    EXPECT_EQ(fnItems(list), QStringList({"abc", "abd", "abort"}));
    EXPECT_EQ(list.m_strChoice, "abc");
    EXPECT_EQ(list.m_nStartCol, 6);
    fnType(editor, QStringLiteral("("));
    EXPECT_FALSE(view.fnIsListVisible());
    EXPECT_FALSE(editor.fnIsCompletionActive());
    // "_" and "-" keep the identifier going.
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral("speed_"));
    EXPECT_TRUE(view.fnIsListVisible());
    EXPECT_EQ(fnItems(list), QStringList({"speed_1"}));
    fnType(editor, QStringLiteral("x"));
    EXPECT_FALSE(view.fnIsListVisible());
}

TEST_F(StViewTest, EnterTakesTheEntryWithoutSplittingTheLine) {
    fnSet({"y := ab"}, 7, 0);
    const int lines = editor.fnGetLineCount();
    // Sends the after-character notice by hand, as if the final 'b' had just been typed, so the
    // list opens for the prefix ab without retyping it.
    editor.fnNotifyParent(CEN_CHAR_AFTER, 'b', 0);
    // Down moves the choice from the first match abc to abd.
    fnKey(editor, Qt::Key_Down);
    EXPECT_EQ(list.m_strChoice, "abd");
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(editor.fnGetLine(0), "y := abd");
    // The line count stays the same because Enter was taken by the open list rather than splitting
    // the line.
    EXPECT_EQ(editor.fnGetLineCount(), lines);
    EXPECT_FALSE(view.fnIsListVisible());
    EXPECT_FALSE(editor.fnIsCompletionActive());
    // With the list closed Enter splits as usual.
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(editor.fnGetLineCount(), lines + 1);
}

TEST_F(StViewTest, TabTakesTheEntryWithoutBlanksAndRefillsTheList) {
    fnSet({"To"}, 2, 0);
    editor.fnNotifyParent(CEN_CHAR_AFTER, 'o', 0);
    EXPECT_EQ(list.m_strChoice, "Total");
    fnKey(editor, Qt::Key_Tab);
    EXPECT_EQ(editor.fnGetLine(0), "Total");
    EXPECT_TRUE(view.fnIsListVisible());
    EXPECT_EQ(fnItems(list), QStringList({"Total"}));
    EXPECT_FALSE(editor.m_bSkipTab);
    // A TAB with the list closed inserts blanks.
    fnKey(editor, Qt::Key_Escape);
    fnKey(editor, Qt::Key_Tab);
    EXPECT_TRUE(editor.fnGetLine(0).startsWith(QStringLiteral("Total ")));
}

TEST_F(StViewTest, EnterKeepsTheBreakpoints) {
    fnSet({"a := 1;", "b := 2;", "c := 3;"}, 7, 2);
    editor.fnToggleBreakpoint(1);
    ASSERT_EQ(pou.fnGetLineMarks().size(), 1u);
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(pou.fnGetLineMarks().size(), 1u);
    EXPECT_EQ(editor.fnGetMarks().size(), 1u);
}

TEST_F(StViewTest, ApiCallsStartWithFourBlanks) {
    fnSet({"        x := 1;", "  old"}, 3, 1);
    view.fnInsertApiCallText(QStringLiteral("Lib"), QStringLiteral("Api"), {{"A", "B"}, {}, {}}, -1);
    EXPECT_EQ(editor.fnGetLine(1), "    Lib:Api(A,B)");
    // A non-empty second and third argument list join the first, giving A,R,Z. A trigger of 2
    // appends @T2, while -1 above appended nothing.
    view.fnInsertApiCallText(QStringLiteral("Lib"), QStringLiteral("Api"), {{"A"}, {"R"}, {"Z"}}, 2);
    EXPECT_EQ(editor.fnGetLine(1), "    Lib:Api(A,R,Z)@T2");
}

TEST(StCodeAtTest, LinesBetweenPousOfStructuredText) {
    CPOU_BASE st(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("S"), nullptr, CPOU_BASE::LANG_MSM,
                 CPOU_BASE::LANG_ST, false, nullptr);
    CPOU_BASE msm(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("M"), nullptr, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    CCodeLineMap map;
    // 0 S, 1 -, 2 S, 3 -, 4 M, 5 -, 6 -
    map.fnSet(0, &st, 0);
    map.fnSet(2, &st, 1);
    map.fnSet(4, &msm, 0);
    const struct {
        int n, last;
        bool expected;
    } cases[] = {{0, 6, true},  {1, 6, true},  {2, 6, true},   {3, 6, false}, {4, 6, false},
                 {5, 6, false}, {7, 6, false}, {-1, 6, false}, {1, 1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(fnIsStCodeAt(map, c.n, c.last), c.expected) << c.n << " of " << c.last;
}
