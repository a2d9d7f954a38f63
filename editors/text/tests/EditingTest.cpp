/*
 * Drives the colour-edit model through the shared editor fixture and checks keyboard edits, paste,
 * Enter indentation, line joins and refused edits. Each check reads back the lines, caret, anchor,
 * undo frames, mark lines, parent notes and the owner's mark count. Positions are (column, line)
 * pairs, and a full-width character occupies two columns. Each check starts with fnLoad, given a
 * text and a caret, and then types keys or calls model methods. The last test loops over the
 * read-only, locked and monitored modes and requires that none of them lets an edit through.
 */
#include "EditTestSupport.h"

#include <gtest/gtest.h>

namespace {
class EditingTest : public ::testing::Test, public CEditorFixture {};
using Note = CRecordingParent::stNote;
} // namespace

// In "馬達", column 2 lies between the two characters, so the typed x lands between them and the
// caret advances one column to 3.
TEST_F(EditingTest, TypingInsertsAtTheCaretColumn) {
    fnLoad("馬達\n", 2, 0);
    fnType("x");
    EXPECT_EQ(editor.fnGetLineText(0), "馬x達");
    EXPECT_EQ(fnCaret(), std::make_pair(3, 0));
    EXPECT_EQ(fnAnchor(), fnCaret());
    fnType("\b");
    EXPECT_EQ(editor.fnGetLineText(0), "馬達");
    EXPECT_EQ(fnCaret(), std::make_pair(2, 0));
    // Backspace after a full-width character steps back two columns.
    fnType("\b");
    EXPECT_EQ(editor.fnGetLineText(0), "達");
    EXPECT_EQ(fnCaret(), std::make_pair(0, 0));
    // The delete key at (0,0) removes the character after the caret, which leaves the line empty.
    fnType("\x7f");
    EXPECT_EQ(editor.fnGetLineText(0), "");
}

// Each case loads the text, fills the fake clipboard and pastes. The paste must be one undo frame
// with no selection left. Undo must give back the loaded text plus the trailing empty line.
TEST_F(EditingTest, PasteOfSeveralLines) {
    const struct {
        QString text;
        int col;
        QString paste;
        QStringList lines;
        std::pair<int, int> caret;
    } cases[] = {
        {"abc", 2, "x\ny", {"abx", "yc", ""}, {2, 1}},
        {"abc", 2, "x\r\ny\r\nz", {"abx", "y", "zc", ""}, {2, 2}},
        {"abc", 1, "q", {"aqbc", ""}, {2, 0}},
        {"abc", 1, "\tq\x02", {"a   qbc", ""}, {5, 0}},
        {"abc", 2, "x\n", {"abx", "c", ""}, {1, 1}},
        // A text that ends in a line break keeps it also at the end of a line.
        {"abc\ndef", 3, "x\n", {"abcx", "", "def", ""}, {0, 1}},
        {"abc", 0, "\n", {"", "abc", ""}, {3, 1}},
    };
    // With a line break in the paste, the caret ends at the end of the last line it touched:
    // "x\ny" at column 2 of "abc" gives "yc" and caret (2,1). A one-line paste leaves the caret
    // just after the inserted text. A tab fills to the next multiple of four and other control
    // characters vanish, so "\tq\x02" at column 1 gives "a   qbc" with the caret at 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paste.toStdString());
        fnLoad(c.text, c.col, 0);
        clipboard.text = c.paste;
        clipboard.has = true;
        editor.fnPaste();
        EXPECT_EQ(fnLines(), c.lines);
        EXPECT_EQ(fnCaret(), c.caret);
        EXPECT_EQ(fnAnchor(), c.caret);
        EXPECT_EQ(editor.fnGetUndoCount(), 1);
        editor.fnUndo();
        // The lines are compared joined with '|', so the expected value is the loaded text with
        // its line breaks turned into separators, plus one trailing empty line.
        EXPECT_EQ(fnLines().join('|'), QString(c.text + "\n").replace('\n', '|'));
    }
}

TEST_F(EditingTest, PasteReplacesTheSelection) {
    fnLoad("one two three");
    // Anchor (4,0) and caret (7,0) select "two". The block insert replaces it and splits the line,
    // all within a single undo frame.
    editor.fnSetSel(4, 0, 7, 0);
    editor.fnInsertBlock("2\n2");
    EXPECT_EQ(fnLines(), QStringList({"one 2", "2 three", ""}));
    EXPECT_EQ(editor.fnGetUndoCount(), 1);
}

// After Enter, the new line gets blanks up to the column where the instruction on the line above
// begins. A line of blanks copies its own width, and a comment-only line gives one blank.
TEST_F(EditingTest, EnterIndentsUnderTheInstructionAbove) {
    const struct {
        QString line;
        int col;
        QStringList lines;
        int caretCol;
    } cases[] = {
        {"LOOP:   LD X0", 13, {"LOOP:   LD X0", "        ", ""}, 8},
        {"        LD X0", 13, {"        LD X0", "        ", ""}, 8},
        {"   ", 3, {"   ", "   ", ""}, 3},
        {"; comment", 9, {"; comment", " ", ""}, 1},
        {" LD X0", 4, {" LD ", " X0", ""}, 1},
        {" LD X0", 0, {"", "LD X0", ""}, 0},
        // The label holds the letters of the instruction: the indentation is still the instruction's.
        {"LDX LD X0", 9, {"LDX LD X0", "    ", ""}, 4},
        {"馬達 LD X0", 10, {"馬達 LD X0", "     ", ""}, 5},
    };
    // In "馬達 LD X0" the two full-width characters fill columns 0 to 3 and the blank fills column
    // 4, so the instruction starts at column 5. Enter therefore inserts five blanks and puts the
    // caret at (5,1). Splitting " LD X0" at column 4 moves "X0" down behind a single blank.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        fnLoad(c.line, c.col, 0);
        fnType("\n");
        EXPECT_EQ(fnLines(), c.lines);
        EXPECT_EQ(fnCaret(), std::make_pair(c.caretCol, 1));
    }
}

// The LINES_SHIFTED note carries the first line that moves and the size of the shift. Marks at or
// below that line move with it, and marks above it stay.
TEST_F(EditingTest, EnterMovesTheMarksBelowAndSaysWhere) {
    QStringList text;
    for (int i = 0; i < 10; ++i)
        text << QStringLiteral(" LD X%1").arg(i);
    // At column 0 the split line itself moves down.
    fnLoad(text.join('\n'), 0, 7);
    editor.fnAddBookMark(7, "", false);
    editor.fnAddBookMark(6, "", false);
    fnType("\n");
    EXPECT_EQ(parent.fnOf(CEN_LINES_SHIFTED), std::vector<Note>({{CEN_LINES_SHIFTED, 7, 1}}));
    EXPECT_EQ(editor.fnGetMarks()[0].nLine, 8);
    EXPECT_EQ(editor.fnGetMarks()[1].nLine, 6);
    // In the middle of the line the new line is the one below.
    fnLoad(text.join('\n'), 3, 7);
    editor.fnDeleteAllMarks();
    editor.fnAddBookMark(7, "", false);
    fnType("\n");
    EXPECT_EQ(parent.fnOf(CEN_LINES_SHIFTED), std::vector<Note>({{CEN_LINES_SHIFTED, 8, 1}}));
    EXPECT_EQ(editor.fnGetMarks()[0].nLine, 7);
}

// While the completion list is open, Enter belongs to the list, so the text, the undo history and
// the owner's mark count stay unchanged.
TEST_F(EditingTest, EnterWhileTheCompletionListIsOpenChangesNothing) {
    fnLoad(" LD X", 5, 0);
    editor.fnSetCompletionActive(true);
    fnType("\n");
    EXPECT_EQ(fnLines(), QStringList({" LD X", ""}));
    EXPECT_FALSE(editor.fnCanUndo());
    EXPECT_EQ(owner.marks, 0);
}

// Backspace at the very start and Delete on the final empty line have nothing to join. They record
// no undo frame and do not mark the owner.
TEST_F(EditingTest, BackspaceAndDeleteAtTheEnds) {
    fnLoad("ab\ncd", 0, 0);
    fnType("\b");
    EXPECT_EQ(fnLines(), QStringList({"ab", "cd", ""}));
    EXPECT_FALSE(editor.fnCanUndo());
    fnPlace(0, 2);
    fnType("\x7f");
    EXPECT_EQ(fnLines(), QStringList({"ab", "cd", ""}));
    EXPECT_EQ(owner.marks, 0);
}

TEST_F(EditingTest, BackspaceAtColumnZeroJoinsAndMovesTheMarksBelow) {
    QStringList text;
    for (int i = 0; i < 8; ++i)
        text << QStringLiteral("line%1").arg(i);
    fnLoad(text.join('\n'), 0, 5);
    editor.fnAddBookMark(6, "", false); // a breakpoint below the join
    editor.fnAddBookMark(5, "", false); // on the joined line
    editor.fnAddBookMark(3, "", false); // above it
    fnType("\b");
    EXPECT_EQ(editor.fnGetLineText(4), "line4line5");
    EXPECT_EQ(editor.fnGetLineText(5), "line6");
    EXPECT_EQ(fnCaret(), std::make_pair(5, 4));
    EXPECT_EQ(parent.fnOf(CEN_LINES_SHIFTED), std::vector<Note>({{CEN_LINES_SHIFTED, 5, -1}}));
    EXPECT_EQ(editor.fnGetMarks()[0].nLine, 5); // still on "line6"
    EXPECT_EQ(editor.fnGetMarks()[1].nLine, 4);
    EXPECT_EQ(editor.fnGetMarks()[2].nLine, 3);
    // One undo puts the line back, with the caret where it was.
    editor.fnUndo();
    EXPECT_EQ(fnLines(), text + QStringList({""}));
    EXPECT_EQ(fnCaret(), std::make_pair(0, 5));
}

TEST_F(EditingTest, DeleteAtTheEndJoinsAndMovesTheMarksBelow) {
    fnLoad("a\nb\nc\nd", 1, 1);
    editor.fnAddBookMark(3, "", false);
    editor.fnAddBookMark(2, "", false);
    editor.fnAddBookMark(1, "", false);
    fnType("\x7f");
    EXPECT_EQ(fnLines(), QStringList({"a", "bc", "d", ""}));
    EXPECT_EQ(parent.fnOf(CEN_LINES_SHIFTED), std::vector<Note>({{CEN_LINES_SHIFTED, 2, -1}}));
    EXPECT_EQ(editor.fnGetMarks()[0].nLine, 2);
    EXPECT_EQ(editor.fnGetMarks()[1].nLine, 1);
    EXPECT_EQ(editor.fnGetMarks()[2].nLine, 1);
    EXPECT_EQ(fnCaret(), std::make_pair(1, 1));
}

TEST_F(EditingTest, DeletingASelection) {
    fnLoad("l0\nabcdef\nl2\nl3\nwxyz\nl5");
    // From column 2 of line 1 to column 3 of line 4, made backwards.
    editor.fnSetSel(3, 4, 2, 1);
    fnType("\b");
    EXPECT_EQ(fnLines(), QStringList({"l0", "abz", "l5", ""}));
    EXPECT_EQ(fnCaret(), std::make_pair(2, 1));
    EXPECT_EQ(fnAnchor(), fnCaret());
    // Undo restores the lines and selects what was deleted (the later end holds the caret).
    editor.fnUndo();
    EXPECT_EQ(fnLines(), QStringList({"l0", "abcdef", "l2", "l3", "wxyz", "l5", ""}));
    EXPECT_EQ(fnAnchor(), std::make_pair(2, 1));
    EXPECT_EQ(fnCaret(), std::make_pair(3, 4));
    // One line, and a typed character replaces the selection.
    fnLoad("abcdef");
    // Anchor 4 and caret 1 select "bcd". Typing X deletes the selection and inserts the character
    // within a single undo frame.
    editor.fnSetSel(4, 0, 1, 0);
    fnType("X");
    EXPECT_EQ(editor.fnGetLineText(0), "aXef");
    EXPECT_EQ(editor.fnGetUndoCount(), 1);
    // fnClearCaretLine empties the caret's line but keeps the line itself; here it runs between
    // fnBeginEdit and fnEndEdit.
    fnLoad("abc\ndef");
    editor.fnSetCaretPos(1, 1);
    editor.fnBeginEdit();
    editor.fnClearCaretLine();
    editor.fnEndEdit();
    EXPECT_EQ(fnLines(), QStringList({"abc", "", ""}));
}

// Mode 0 sets the read-only flag, 1 the owner's lock and 2 the owner's monitoring. In each mode,
// typed keys, cut, paste and block insert must leave the text, the undo history and the mark count
// untouched.
TEST_F(EditingTest, ReadOnlyLockedAndMonitoredEditorsRefuseEdits) {
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        fnLoad("abc\ndef", 1, 0);
        editor.fnSetReadOnly(which == 0);
        owner.locked = which == 1;
        owner.monitoring = which == 2;
        clipboard.text = "zz";
        clipboard.has = true;
        fnType("x\n\b\x7f\t");
        editor.fnSetSel(0, 0, 2, 1);
        editor.fnCut();
        editor.fnPaste();
        EXPECT_FALSE(editor.fnInsertBlock("q"));
        EXPECT_EQ(fnLines(), QStringList({"abc", "def", ""}));
        EXPECT_EQ(owner.marks, 0);
        EXPECT_FALSE(editor.fnCanUndo());
    }
}
