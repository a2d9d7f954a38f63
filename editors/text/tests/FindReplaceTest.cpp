/*
 * Exercises the find-and-replace controller bound to the fixture's editor. It checks where a match
 * is selected, how the search wraps around the caret, case handling, replacement and the messages
 * handed to the recording UI. A match is selected with the anchor at its start and the caret after
 * it, so the next search begins behind the previous match. Replace All reports its count in one
 * message and leaves one undo frame per replacement.
 */
#include "EditTestSupport.h"
#include "editors/text/FindReplace.h"

#include <gtest/gtest.h>

namespace {
class FindReplaceTest : public ::testing::Test, public CEditorFixture {
protected:
    // Collects the messages the controller shows, so a test can check which texts appeared and how
    // often.
    CRecordingUi ui;
    CFindReplace find{&editor};
    // Returns the selection as (anchor, caret), each a (column, line) pair.
    std::pair<std::pair<int, int>, std::pair<int, int>> fnSel() const { return {fnAnchor(), fnCaret()}; }
};
using Sel = std::pair<std::pair<int, int>, std::pair<int, int>>;
} // namespace

// From caret column 6, the first "LD" ahead is at column 9. Once the caret sits at 11 nothing lies
// ahead, so the search continues from the top and finds column 3.
TEST_F(FindReplaceTest, FindNextWrapsOnceAroundTheCaret) {
    fnLoad("ab LD cd LD ef\nxx", 6, 0);
    find.fnSetFindText("LD");
    ASSERT_TRUE(find.fnOnFindNext());
    EXPECT_EQ(fnSel(), Sel({{9, 0}, {11, 0}}));
    // The caret sits after the match: the next search wraps to the one before it.
    ASSERT_TRUE(find.fnOnFindNext());
    EXPECT_EQ(fnSel(), Sel({{3, 0}, {5, 0}}));
    EXPECT_EQ(parent.fnOf(CEN_CARET_MOVED).back(), (CRecordingParent::stNote{CEN_CARET_MOVED, 5, 0}));
    EXPECT_TRUE(ui.messages.isEmpty());
    // A failed search shows the not-found message once and keeps the previous selection.
    find.fnSetFindText("zz");
    EXPECT_FALSE(find.fnOnFindNext());
    EXPECT_EQ(ui.messages, QStringList({"Cant find the words!"}));
    EXPECT_EQ(fnSel(), Sel({{3, 0}, {5, 0}}));
}

TEST_F(FindReplaceTest, AnOccurrenceAcrossTheCaretIsNotFound) {
    // The search scans from the caret onward and then from the start up to the caret. "bc" spans
    // columns 1 to 3 across caret 2, so it lies in neither part.
    fnLoad("abcd", 2, 0);
    find.fnSetFindText("bc");
    EXPECT_FALSE(find.fnFindNext(true));
}

TEST_F(FindReplaceTest, MatchCase) {
    fnLoad("LD x\nLd y\nld z");
    find.fnSetFindText("ld");
    ASSERT_TRUE(find.fnFindNext(false));
    EXPECT_EQ(fnCaret(), std::make_pair(2, 0));
    ASSERT_TRUE(find.fnFindNext(false));
    EXPECT_EQ(fnCaret(), std::make_pair(2, 1));
    find.fnSetMatchCase(true);
    ASSERT_TRUE(find.fnFindNext(false));
    EXPECT_EQ(fnCaret(), std::make_pair(2, 2));
    ASSERT_TRUE(find.fnFindNext(false));
    EXPECT_EQ(fnCaret(), std::make_pair(2, 2)); // the only one, found again after wrapping
    // Letters beyond ASCII compare without case as well.
    fnLoad("x ÄBC");
    find.fnSetMatchCase(false);
    find.fnSetFindText("äbc");
    ASSERT_TRUE(find.fnFindNext(false));
    EXPECT_EQ(fnSel(), Sel({{2, 0}, {5, 0}}));
}

TEST_F(FindReplaceTest, FullWidthCharactersBeforeAMatch) {
    // The two full-width characters take four columns and the blank one more, so the match
    // selection starts at column 5.
    fnLoad("馬達 LD");
    find.fnSetFindText("ld");
    ASSERT_TRUE(find.fnFindNext(true));
    EXPECT_EQ(fnSel(), Sel({{5, 0}, {7, 0}}));
}

TEST_F(FindReplaceTest, SeedFromTheSelection) {
    fnLoad("LD X0\nOUT Y0");
    find.fnSetFindText("old");
    editor.fnSetSel(0, 0, 2, 0);
    find.fnSeedFromSelection();
    EXPECT_EQ(find.fnGetFindText(), "LD");
    // A selection over two lines yields no selected text, so the find text is emptied.
    editor.fnSetSel(0, 0, 2, 1);
    find.fnSeedFromSelection();
    EXPECT_EQ(find.fnGetFindText(), "");
}

TEST_F(FindReplaceTest, ReplaceOnlyReplacesTheFindTextItself) {
    // The first press, with no selection, only selects a match. Later presses replace a selection
    // that equals the find text, ignoring case, and then select the next match.
    fnLoad("a LD b LD", 0, 0);
    find.fnSetFindText("ld");
    find.fnSetReplaceText("OUT");
    // Nothing selected: the first press only finds.
    ASSERT_TRUE(find.fnOnReplace());
    EXPECT_EQ(editor.fnGetLineText(0), "a LD b LD");
    EXPECT_EQ(fnSel(), Sel({{2, 0}, {4, 0}}));
    ASSERT_TRUE(find.fnOnReplace());
    EXPECT_EQ(editor.fnGetLineText(0), "a OUT b LD");
    EXPECT_EQ(fnSel(), Sel({{8, 0}, {10, 0}}));
    EXPECT_EQ(editor.fnGetUndoCount(), 1);
    // A selection that is not the find text is left alone.
    editor.fnSetSel(0, 0, 1, 0);
    // The selection "a" is not replaced. The press searches on and selects the remaining "LD" for
    // the next press.
    find.fnOnReplace();
    EXPECT_EQ(editor.fnGetLineText(0), "a OUT b LD");
    // The last one is replaced; then nothing is left to find.
    EXPECT_FALSE(find.fnOnReplace());
    EXPECT_EQ(editor.fnGetLineText(0), "a OUT b OUT");
    EXPECT_EQ(ui.messages, QStringList({"Cant find the words!"}));
}

// Replace All starts at the caret, wraps, and never rescans replacement text. So "aaaa" with "aa"
// to "a" gives "aa" after two replacements, and "ab" to "abab" still counts three. In "aaa" from
// caret 1, only the match at columns 1 to 3 is replaced, giving "ab". An empty find text replaces
// nothing but still reports "0".
TEST_F(FindReplaceTest, ReplaceAllReplacesEachOccurrenceOnce) {
    const struct {
        QString text;
        int col, line;
        QString f, r;
        QStringList expected;
        int n;
    } cases[] = {
        {"A x A\nA", 0, 0, "A", "AA", {"AA x AA", "AA", ""}, 3},
        {"A x A\nA", 3, 0, "A", "AA", {"AA x AA", "AA", ""}, 3},
        {"A x A\nA", 5, 0, "a", "AA", {"AA x AA", "AA", ""}, 3},
        {"ab ab ab", 4, 0, "ab", "b", {"b b b", ""}, 3},
        {"ab ab ab", 4, 0, "ab", "x\ny", {"x", "y x", "y x", "y", ""}, 3},
        {"ab ab", 0, 0, "ab", "x\ny", {"x", "y x", "y", ""}, 2},
        {"aaaa", 0, 0, "aa", "a", {"aa", ""}, 2},
        {"aaa", 1, 0, "aa", "b", {"ab", ""}, 1},
        {"ab cd\nab", 4, 0, "cd", "x", {"ab x", "ab", ""}, 1},
        {"ab\nab\nab", 1, 1, "ab", "abab", {"abab", "abab", "abab", ""}, 3},
        {"xyz", 0, 0, "q", "r", {"xyz", ""}, 0},
        {"xyz", 0, 0, "", "r", {"xyz", ""}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + " / " + c.f + " -> " + c.r).toStdString());
        fnLoad(c.text, c.col, c.line);
        ui.messages.clear();
        find.fnSetFindText(c.f);
        find.fnSetReplaceText(c.r);
        EXPECT_EQ(find.fnOnReplaceAll(), c.n);
        EXPECT_EQ(fnLines(), c.expected);
        EXPECT_EQ(ui.messages, QStringList({QString::number(c.n) + "Word is replaced"}));
        // Each replacement is an edit of its own.
        EXPECT_EQ(editor.fnGetUndoCount(), c.n);
    }
}

// A read-only editor takes no replacement, and the count message still reads zero.
TEST_F(FindReplaceTest, ReplaceAllInAReadOnlyEditorReplacesNothing) {
    fnLoad("A A");
    editor.fnSetReadOnly(true);
    find.fnSetFindText("A");
    find.fnSetReplaceText("B");
    EXPECT_EQ(find.fnOnReplaceAll(), 0);
    EXPECT_EQ(editor.fnGetLineText(0), "A A");
    EXPECT_EQ(ui.messages, QStringList({"0Word is replaced"}));
}

// Both messages are read from the language tables.
TEST_F(FindReplaceTest, TheMessagesComeFromTheLanguageTables) {
    // With numbered set, the UI records each message's table entry in place of its text, in call
    // order: the not-found message first, then the replace count.
    ui.numbered = true;
    fnLoad("A x A");
    find.fnSetFindText("zz");
    EXPECT_FALSE(find.fnOnFindNext());
    find.fnSetFindText("A");
    find.fnSetReplaceText("B");
    EXPECT_EQ(find.fnOnReplaceAll(), 2);
    EXPECT_EQ(ui.messages, QStringList({"<62728>", "<62729>"}));
}
