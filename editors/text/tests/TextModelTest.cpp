/*
 * Tests the text model directly: how loaded text is split into lines, column-based line access and
 * selection, tab fill, observer events and the colouriser hooks. Every loaded text ends in one
 * empty line. Tabs fill to the next multiple of four, and full-width characters count as two
 * columns. The colouriser is called for a full pass when it is set and for single lines on edits.
 * Recolour requests made during colouring run one after another rather than nested.
 */
#include "EditTestSupport.h"

#include <gtest/gtest.h>

namespace {
class TextModelTest : public ::testing::Test, public CEditorFixture {};

// Records what the editor tells its observers.
class CEventLog : public IColorEditObserver {
public:
    // Keeps every event in arrival order, so a test can ask whether a given kind occurred.
    void fnOnEditEvent(CColorEditModel*, const stColorEditEvent& ev) override { events.push_back(ev); }
    bool fnHas(stColorEditEvent::E_KIND kind) const {
        for (const auto& e : events)
            if (e.kind == kind)
                return true;
        return false;
    }
    std::vector<stColorEditEvent> events;
};

// Colours every character with its line index + 1 and remembers what it was told.
class CLineColorizer : public CColorizer {
public:
    // Gives each character a colour equal to its line index plus one. It counts single-line calls
    // apart from full-pass calls.
    void fnColorizeLine(int line, const QString& text, CLineColours& colours, bool single) override {
        colours.assign(static_cast<size_t>(text.size()), static_cast<std::uint32_t>(line + 1));
        (single ? singles : passes)++;
    }
    void fnOnLineInserted(int line, const QString&) override { inserted.push_back(line); }
    void fnOnLinesRemoved(int first, int last) override { removed.push_back({first, last}); }
    int singles = 0, passes = 0;
    std::vector<int> inserted;
    std::vector<std::pair<int, int>> removed;
};
} // namespace

// A trailing line break does not add a second empty line, and CRLF counts as one break. Tabs and
// control characters are handled as in paste: "x\ty\x01z" gives "x   yz", and "abc\t|" fills one
// blank to reach column 4.
TEST_F(TextModelTest, SetTextAlwaysEndsWithOneEmptyLine) {
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"a", {"a", ""}},
        {"a\n", {"a", ""}},
        {"a\nb", {"a", "b", ""}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"x\ty\x01z", {"x   yz", ""}},
        {"abc\t|\n\t|", {"abc |", "    |", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        editor.fnSetText(c.text);
        EXPECT_EQ(fnLines(), c.lines);
        EXPECT_EQ(fnCaret(), std::make_pair(0, 0));
        EXPECT_EQ(fnAnchor(), std::make_pair(0, 0));
    }
}

// Loading creates no undo frame. The caret moves once per line break before returning to (0,0), so
// the last two notes are (0,2) and (0,0).
TEST_F(TextModelTest, SetTextCannotBeUndoneAndReportsEachLineBreak) {
    editor.fnSetText("one\ntwo\nthree");
    EXPECT_FALSE(editor.fnCanUndo());
    EXPECT_FALSE(editor.fnCanRedo());
    // One caret notification per line break, then the caret back at the top.
    const auto caret = parent.fnOf(CEN_CARET_MOVED);
    ASSERT_GE(caret.size(), 4u);
    EXPECT_EQ(caret[caret.size() - 1], (CRecordingParent::stNote{CEN_CARET_MOVED, 0, 0}));
    EXPECT_EQ(caret[caret.size() - 2], (CRecordingParent::stNote{CEN_CARET_MOVED, 0, 2}));
    EXPECT_EQ(owner.marks, 0);
    // The next edit starts a frame of its own: one undo only removes the typed character.
    editor.fnTypeChar('x');
    editor.fnUndo();
    EXPECT_EQ(fnLines(), QStringList({"one", "two", "three", ""}));
    EXPECT_FALSE(editor.fnCanUndo());
}

TEST_F(TextModelTest, LineAccessAndSelectionTexts) {
    fnLoad("LD X0\n馬達 ab\n");
    EXPECT_EQ(editor.fnGetLineText(1), "馬達 ab");
    EXPECT_EQ(editor.fnGetLine(-1), "");
    EXPECT_EQ(editor.fnGetLine(9), "");
    EXPECT_EQ(editor.fnGetLineWidth(1), 7);
    EXPECT_EQ(editor.fnGetWidest(), 7);
    editor.fnSetSel(2, 1, 7, 1);
    EXPECT_EQ(editor.fnGetSelText(), "達 ab");
    EXPECT_EQ(editor.fnGetTextAfterCaret(), "");
    editor.fnSetCaretPos(4, 1);
    EXPECT_EQ(editor.fnGetTextAfterCaret(), " ab");
    // A selection over two lines gives no text to search for.
    editor.fnSetSel(1, 0, 2, 1);
    EXPECT_EQ(editor.fnGetSelText(), "");
    // Positions are clamped into the text.
    editor.fnSetSel(50, -3, 99, 40);
    EXPECT_EQ(fnAnchor(), std::make_pair(5, 0));
    EXPECT_EQ(fnCaret(), std::make_pair(0, 2));
    editor.fnSelectLine(1);
    EXPECT_EQ(fnAnchor(), std::make_pair(0, 1));
    EXPECT_EQ(fnCaret(), std::make_pair(7, 1));
}

// fnIsSelected takes (column, line). The selection is ordered first; it includes its start and
// excludes its end. On inner lines any column counts, even 9, past the end of "bbbb".
TEST_F(TextModelTest, SelectionTest) {
    fnLoad("aaaa\nbbbb\ncccc\ndddd");
    EXPECT_FALSE(editor.fnIsSelected(0, 0));
    editor.fnSetSel(3, 2, 1, 0); // caret before the anchor
    EXPECT_FALSE(editor.fnIsSelected(0, 0));
    EXPECT_TRUE(editor.fnIsSelected(1, 0));
    EXPECT_TRUE(editor.fnIsSelected(9, 1));
    EXPECT_TRUE(editor.fnIsSelected(2, 2));
    EXPECT_FALSE(editor.fnIsSelected(3, 2));
    EXPECT_FALSE(editor.fnIsSelected(0, 3));
    editor.fnSetSel(1, 1, 3, 1);
    EXPECT_FALSE(editor.fnIsSelected(0, 1));
    EXPECT_TRUE(editor.fnIsSelected(1, 1));
    EXPECT_TRUE(editor.fnIsSelected(2, 1));
    EXPECT_FALSE(editor.fnIsSelected(3, 1));
}

// The tab fill is the number of blanks to the next multiple of four: column 0 gives 4, column 3
// gives 1 and column 5 gives 3.
TEST_F(TextModelTest, TabFill) {
    EXPECT_EQ(editor.fnGetTabFill(0), "    ");
    EXPECT_EQ(editor.fnGetTabFill(3), " ");
    EXPECT_EQ(editor.fnGetTabFill(5), "   ");
    fnLoad("abc", 3, 0);
    fnType("\t");
    EXPECT_EQ(editor.fnGetLineText(0), "abc ");
    EXPECT_EQ(fnCaret(), std::make_pair(4, 0));
    fnLoad("", 0, 0);
    fnType("\t");
    EXPECT_EQ(editor.fnGetLineText(0), "    ");
}

TEST_F(TextModelTest, ObserversHearWhatChanged) {
    CEventLog log;
    editor.fnAddObserver(&log);
    fnLoad("a\nb\nc");
    EXPECT_TRUE(log.fnHas(stColorEditEvent::ALL_CHANGED));
    log.events.clear();
    fnPlace(1, 1);
    fnType("x");
    ASSERT_TRUE(log.fnHas(stColorEditEvent::LINES_CHANGED));
    for (const auto& e : log.events) {
        if (e.kind == stColorEditEvent::LINES_CHANGED) {
            EXPECT_EQ(std::make_pair(e.first, e.last), std::make_pair(1, 1));
        }
    }
    log.events.clear();
    fnType("\n");
    EXPECT_TRUE(log.fnHas(stColorEditEvent::LINES_INSERTED));
    log.events.clear();
    editor.fnToggleBreakpoint(0);
    EXPECT_TRUE(log.fnHas(stColorEditEvent::MARKS));
    editor.fnRemoveObserver(&log);
    log.events.clear();
    fnType("y");
    EXPECT_TRUE(log.events.empty());
}

TEST_F(TextModelTest, ColouriserHearsOfEveryLineAndPaintsItsColours) {
    CLineColorizer col;
    fnLoad("a\nb\nc");
    editor.fnSetColorizer(&col);
    EXPECT_EQ(col.passes, 4); // a full pass over the four lines
    EXPECT_EQ(editor.fnGetLineColours(2), CLineColours({3}));
    fnPlace(1, 0);
    fnType("x");
    EXPECT_EQ(col.singles, 1);
    EXPECT_EQ(editor.fnGetLineColours(0), CLineColours({1, 1}));
    fnType("\n");
    EXPECT_EQ(col.inserted, std::vector<int>({1}));
    fnPlace(0, 2);
    fnType("\b");
    EXPECT_EQ(col.removed, (std::vector<std::pair<int, int>>{{2, 2}}));
    // Recolouring on request changes no text and records nothing.
    const int undo = editor.fnGetUndoCount();
    owner.marks = 0;
    editor.fnRecolourLines(0, -1);
    EXPECT_EQ(editor.fnGetUndoCount(), undo);
    EXPECT_EQ(owner.marks, 0);
    // The built-in colouriser colours the label "ax".
    editor.fnSetColorizer(nullptr);
    EXPECT_EQ(editor.fnGetLineColours(0), CLineColours({CColorizer::kLabel, CColorizer::kLabel}));
}

// Each single-line colouring asks for the next line, 5001 lines in all. The model runs those
// requests after the current call returns, so the call depth never exceeds one and every line is
// coloured exactly once.
TEST_F(TextModelTest, RecolourRequestsDuringColouringRunAsALoop) {
    // A colouriser that, like the block-comment tracking, asks for the next line each time.
    class CChain : public CColorizer {
    public:
        CColorEditModel* editor = nullptr;
        int depth = 0, maxDepth = 0, calls = 0;
        void fnColorizeLine(int line, const QString& text, CLineColours& c, bool single) override {
            CColorizer::fnColorizeLine(line, text, c, single);
            ++calls;
            maxDepth = std::max(maxDepth, ++depth);
            if (single && editor)
                editor->fnRecolourLines(line + 1, line + 1);
            --depth;
        }
    } chain;
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += "x\n";
    fnLoad(text);
    editor.fnSetColorizer(&chain);
    chain.editor = &editor;
    // The call count is reset so that only the run started by fnRecolourLines(0, 0) is counted.
    chain.calls = 0;
    editor.fnRecolourLines(0, 0);
    EXPECT_EQ(chain.calls, editor.fnGetLineCount());
    EXPECT_EQ(chain.maxDepth, 1);
}
