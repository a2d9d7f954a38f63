/*
 * Covers the undo and redo history, clipboard commands, breakpoint marks and command routing of
 * the colour-edit model. Each typed key is one undo frame, and a new edit empties the redo list.
 * Undo, redo, cut and paste are refused while the owner is monitoring. Commands reach the model
 * through fnIsCommandEnabled and fnOnCommand. The model forwards some commands to the parent as
 * notes and reports others as not handled.
 */
#include "EditTestSupport.h"

#include <gtest/gtest.h>

namespace {
class UndoMarksTest : public ::testing::Test, public CEditorFixture {};
using Note = CRecordingParent::stNote;
} // namespace

// Four keys give four frames. Each undo removes one key and leaves the caret where that key was
// typed, so undoing "c" leaves " " with the caret at (1,1).
TEST_F(UndoMarksTest, EveryTypedKeyIsItsOwnEditAndRedoReplaysInOrder) {
    fnLoad("");
    fnType("ab\nc");
    const QStringList typed = fnLines();
    // The new line starts with one blank: the line above has no instruction to align with.
    EXPECT_EQ(typed, QStringList({"ab", " c"}));
    EXPECT_EQ(editor.fnGetUndoCount(), 4);
    const QStringList afterUndo[] = {{"ab", " "}, {"ab"}, {"a"}, {""}};
    const std::pair<int, int> caretAfterUndo[] = {{1, 1}, {2, 0}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(editor.fnIsCommandEnabled(CColorEditModel::CMD_UNDO));
        EXPECT_TRUE(editor.fnOnCommand(CColorEditModel::CMD_UNDO));
        EXPECT_EQ(fnLines(), afterUndo[i]);
        EXPECT_EQ(fnCaret(), caretAfterUndo[i]);
    }
    EXPECT_FALSE(editor.fnIsCommandEnabled(CColorEditModel::CMD_UNDO));
    EXPECT_EQ(editor.fnGetRedoCount(), 4);
    // Redo replays the frames in the reverse order of the undos, stepping forward through the same
    // states.
    for (int i = 3; i >= 1; --i) {
        editor.fnRedo();
        EXPECT_EQ(fnLines(), afterUndo[i - 1]);
    }
    editor.fnRedo();
    EXPECT_EQ(fnLines(), typed);
    EXPECT_FALSE(editor.fnCanRedo());
    // Every undo and redo tells the parent that the text changed.
    EXPECT_EQ(std::count(parent.commands.begin(), parent.commands.end(), CEC_CHANGE), 4 + 4 + 4);
}

// After "b" is undone, the typed x starts a new frame. The redo of "b" is dropped and the text
// reads "ax".
TEST_F(UndoMarksTest, ANewEditEmptiesRedo) {
    fnLoad("");
    fnType("ab");
    editor.fnUndo();
    EXPECT_TRUE(editor.fnIsCommandEnabled(CColorEditModel::CMD_REDO));
    fnType("x");
    EXPECT_FALSE(editor.fnCanRedo());
    EXPECT_FALSE(editor.fnIsCommandEnabled(CColorEditModel::CMD_REDO));
    EXPECT_EQ(fnLines(), QStringList({"ax"}));
    // Undo and redo with nothing to replay change nothing.
    editor.fnRedo();
    EXPECT_EQ(fnLines(), QStringList({"ax"}));
}

TEST_F(UndoMarksTest, PasteCutUndoAndRedoAreRefusedWhileMonitoring) {
    // Typing "xy" and undoing "y" leaves one undo frame and one redo frame. While monitoring, both
    // lists and the text must stay as they are.
    fnLoad("abc");
    fnType("xy");
    editor.fnUndo();
    owner.monitoring = true;
    clipboard.text = "q";
    clipboard.has = true;
    for (int id : {CColorEditModel::CMD_UNDO, CColorEditModel::CMD_REDO, CColorEditModel::CMD_PASTE,
                   CColorEditModel::CMD_CUT}) {
        EXPECT_FALSE(editor.fnIsCommandEnabled(id)) << id;
        EXPECT_FALSE(editor.fnOnCommand(id)) << id;
    }
    editor.fnSetSel(0, 0, 1, 0);
    editor.fnUndo();
    editor.fnRedo();
    editor.fnPaste();
    editor.fnCut();
    EXPECT_EQ(fnLines(), QStringList({"xabc", ""}));
    EXPECT_EQ(editor.fnGetUndoCount(), 1);
    EXPECT_EQ(editor.fnGetRedoCount(), 1);
    owner.monitoring = false;
    editor.fnUndo();
    EXPECT_EQ(fnLines(), QStringList({"abc", ""}));
}

TEST_F(UndoMarksTest, UndoOfAMultiLinePasteAndRedo) {
    // Undo of a three-line block insert restores both lines and the caret at (1,1), and redo
    // rebuilds the split lines.
    fnLoad("abc\ndef", 1, 1);
    editor.fnInsertBlock("1\n2\n3");
    EXPECT_EQ(fnLines(), QStringList({"abc", "d1", "2", "3ef", ""}));
    editor.fnUndo();
    EXPECT_EQ(fnLines(), QStringList({"abc", "def", ""}));
    EXPECT_EQ(fnCaret(), std::make_pair(1, 1));
    editor.fnRedo();
    EXPECT_EQ(fnLines(), QStringList({"abc", "d1", "2", "3ef", ""}));
}

TEST_F(UndoMarksTest, CopyJoinsLinesWithCrLf) {
    fnLoad("l0 text\nline1\nabc");
    EXPECT_FALSE(editor.fnIsCommandEnabled(CColorEditModel::CMD_COPY));
    editor.fnCopy();
    EXPECT_EQ(clipboard.sets, 0); // nothing selected: the clipboard keeps what it had
    editor.fnSetSel(1, 2, 2, 0);
    EXPECT_TRUE(editor.fnOnCommand(CColorEditModel::CMD_COPY));
    EXPECT_EQ(clipboard.text, " text\r\nline1\r\na");
    editor.fnSetSel(3, 0, 7, 0);
    editor.fnCopy();
    EXPECT_EQ(clipboard.text, "text");
    // Cut takes the text away as one edit; paste brings it back.
    editor.fnSetSel(1, 2, 2, 0);
    EXPECT_TRUE(editor.fnOnCommand(CColorEditModel::CMD_CUT));
    EXPECT_EQ(fnLines(), QStringList({"l0bc", ""}));
    EXPECT_EQ(editor.fnGetUndoCount(), 1);
    EXPECT_TRUE(editor.fnIsCommandEnabled(CColorEditModel::CMD_PASTE));
    // Pasting the cut text back leaves the caret at the end of the last pasted line, column 3 of
    // "abc".
    EXPECT_TRUE(editor.fnOnCommand(CColorEditModel::CMD_PASTE));
    EXPECT_EQ(fnLines(), QStringList({"l0 text", "line1", "abc", ""}));
    EXPECT_EQ(fnCaret(), std::make_pair(3, 2));
}

// Only one breakpoint exists at a time. Toggling a new line removes the old breakpoint first,
// toggling the same line removes it, and a line past the end changes nothing.
TEST_F(UndoMarksTest, BreakpointToggleNotifiesRemovalBeforeAddition) {
    fnLoad("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    editor.fnToggleBreakpoint(5);
    EXPECT_EQ(parent.notes, std::vector<Note>({{CEN_MARK_ADDED, 5, 0}}));
    parent.fnClear();
    editor.fnToggleBreakpoint(9);
    EXPECT_EQ(parent.notes, std::vector<Note>({{CEN_MARK_REMOVED, 5, 0}, {CEN_MARK_ADDED, 9, 0}}));
    parent.fnClear();
    editor.fnToggleBreakpoint(9);
    EXPECT_EQ(parent.notes, std::vector<Note>({{CEN_MARK_REMOVED, 9, 0}}));
    EXPECT_TRUE(editor.fnGetMarks().empty());
    parent.fnClear();
    editor.fnToggleBreakpoint(12); // beyond the last line
    EXPECT_TRUE(parent.notes.empty());
    // Marks the host added after the breakpoint are never toggled; set text keeps them.
    editor.fnAddBookMark(2, "saved", true);
    editor.fnAddBookMark(4, "", false);
    EXPECT_EQ(parent.notes, std::vector<Note>({{CEN_MARK_ADDED, 2, 0}}));
    editor.fnToggleBreakpoint(7);
    ASSERT_EQ(editor.fnGetMarks().size(), 2u);
    EXPECT_EQ(editor.fnGetMarks()[0].nLine, 4);
    EXPECT_EQ(editor.fnGetMarks()[1].nLine, 7);
    editor.fnSetText("x");
    EXPECT_EQ(editor.fnGetMarks().size(), 2u);
    EXPECT_TRUE(editor.fnHasMarkOnLine(7));
}

TEST_F(UndoMarksTest, CommandsForwardedToTheView) {
    fnLoad("abc");
    // Add-monitor, go-to-definition and compile are handled by notifying the parent, while
    // find-replace returns false as not handled.
    EXPECT_TRUE(editor.fnOnCommand(CColorEditModel::CMD_ADD_MONITOR));
    EXPECT_TRUE(editor.fnOnCommand(CColorEditModel::CMD_GOTO_DEFINITION));
    EXPECT_TRUE(editor.fnOnCommand(CColorEditModel::CMD_COMPILE));
    EXPECT_EQ(
        parent.notes,
        std::vector<Note>({{CEN_ADD_MONITOR, 0, 0}, {CEN_GOTO_DEFINITION, 0, 0}, {CEN_CMD_32860, 0, 0}}));
    // The find dialog and the breakpoint stop belong to the window and the view.
    EXPECT_FALSE(editor.fnOnCommand(CColorEditModel::CMD_FIND_REPLACE));
    EXPECT_FALSE(editor.fnIsCommandEnabled(CColorEditModel::CMD_STOP_BREAKPOINT));
    // Stop-breakpoint is enabled only while monitoring. Formatting is disabled while monitoring or
    // with no project open. Select all on "abc" ends at the start of the trailing empty line.
    owner.monitoring = true;
    EXPECT_TRUE(editor.fnIsCommandEnabled(CColorEditModel::CMD_STOP_BREAKPOINT));
    EXPECT_FALSE(editor.fnIsCommandEnabled(CColorEditModel::CMD_FORMAT_MIN_SPACE));
    owner.monitoring = false;
    owner.projectOpen = false;
    EXPECT_FALSE(editor.fnIsCommandEnabled(CColorEditModel::CMD_FORMAT_BY_INSTRUCTION));
    EXPECT_TRUE(editor.fnOnCommand(CColorEditModel::CMD_SELECT_ALL));
    EXPECT_EQ(fnAnchor(), std::make_pair(0, 0));
    EXPECT_EQ(fnCaret(), std::make_pair(0, 1));
}
