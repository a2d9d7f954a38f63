#include "EditTestSupport.h"
#include "editors/text/ColorEditModelST.h"
#include "editors/text/ColorizerST.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The colours of the characters [from, from + n) when they are all the same; else ~0.
std::uint32_t fnRun(const CLineColours& c, int from, int n) {
    if (from + n > static_cast<int>(c.size()))
        return ~0u;
    for (int i = from; i < from + n; ++i)
        if (c[static_cast<size_t>(i)] != c[static_cast<size_t>(from)])
            return ~0u;
    return c[static_cast<size_t>(from)];
}

CLineColours fnColour(CColorizer& col, const QString& text) {
    CLineColours c;
    col.fnColorizeLine(0, text, c, true);
    return c;
}

constexpr std::uint32_t kPlain = 0;
} // namespace

TEST(MsmColorizerTest, CommentsLabelsAndKeywords) {
    CColorizer col;
    col.m_lstInstructions = {"LD", "OUT"};
    col.m_lstCallApi = {"CALL_API"};
    col.m_lstCallObjFun = {"CALL_OBJ_FUN"};
    col.m_lstLevelInstructions = {"JMP"};
    col.m_lstCommentOpen = {"/*"};

    auto c = fnColour(col, " LD X0 ; LD X1");
    EXPECT_EQ(fnRun(c, 0, 1), kPlain);
    EXPECT_EQ(fnRun(c, 1, 2), CColorizer::kInstruction);
    EXPECT_EQ(fnRun(c, 3, 3), kPlain);
    EXPECT_EQ(fnRun(c, 7, 7), CColorizer::kComment); // the second LD stays in the comment's colour

    c = fnColour(col, "LOOP LD X0");
    EXPECT_EQ(fnRun(c, 0, 4), CColorizer::kLabel);
    EXPECT_EQ(fnRun(c, 5, 2), CColorizer::kInstruction);

    c = fnColour(col, "; LD note");
    EXPECT_EQ(fnRun(c, 0, 9), CColorizer::kComment);
    c = fnColour(col, "LBL;x");
    EXPECT_EQ(fnRun(c, 0, 5), CColorizer::kLabel);
    c = fnColour(col, "LB;x LD");
    EXPECT_EQ(fnRun(c, 0, 2), CColorizer::kLabel);
    EXPECT_EQ(fnRun(c, 2, 5), CColorizer::kComment);

    c = fnColour(col, " ld x0"); // tokens are upper-cased before the look-up
    EXPECT_EQ(fnRun(c, 1, 2), CColorizer::kInstruction);
    col.m_bIgnoreCase = false;
    c = fnColour(col, " ld x0");
    EXPECT_EQ(fnRun(c, 1, 2), kPlain);
    col.m_bIgnoreCase = true;

    c = fnColour(col, " CALL_API LIB:F(1)");
    EXPECT_EQ(fnRun(c, 1, 8), CColorizer::kCallApi);
    c = fnColour(col, " CALL_API(1)");
    EXPECT_EQ(fnRun(c, 1, 11), kPlain);
    c = fnColour(col, " CALL_OBJ_FUN A.B");
    EXPECT_EQ(fnRun(c, 1, 12), CColorizer::kCallObjFun);
    c = fnColour(col, " JMP L1 /*");
    EXPECT_EQ(fnRun(c, 1, 3), CColorizer::kLevelInstruction);
    EXPECT_EQ(fnRun(c, 8, 2), CColorizer::kCommentMarker);
    EXPECT_TRUE(fnColour(col, "").empty());
}

TEST(MsmColorizerTest, KeywordText) {
    CColorizer col;
    col.fnLoadKeywordText("ld\r\nout\nlast");
    EXPECT_EQ(col.m_arrResourceKeywords, QStringList({"ld", "out"}));
    EXPECT_TRUE(col.fnIsInstruction("LD"));
    EXPECT_FALSE(col.fnIsInstruction("LAST"));
    // Without a POU the database lists stay empty.
    col.fnLoadKeywords();
    EXPECT_FALSE(col.fnIsCallApi("CALL_API"));
}

TEST(StColorizerTest, KeywordsNumbersStringsAndComments) {
    CColorizerST col;
    auto c = fnColour(col, "IF a THEN");
    EXPECT_EQ(fnRun(c, 0, 4), kPlain); // a keyword at the start of a segment stays plain
    EXPECT_EQ(fnRun(c, 4, 5), CColorizerST::kKeyword);
    c = fnColour(col, "  IF a THEN");
    EXPECT_EQ(fnRun(c, 0, 5), CColorizerST::kKeyword);
    EXPECT_EQ(fnRun(c, 6, 5), CColorizerST::kKeyword);

    c = fnColour(col, "x := -5;");
    EXPECT_EQ(fnRun(c, 5, 2), CColorizerST::kNumber);
    EXPECT_EQ(fnRun(c, 7, 1), kPlain);
    c = fnColour(col, "abc12 := 1.25");
    EXPECT_EQ(fnRun(c, 3, 2), CColorizerST::kNumber);
    EXPECT_EQ(fnRun(c, 9, 4), CColorizerST::kNumber);
    c = fnColour(col, "x END_IF;");
    EXPECT_EQ(fnRun(c, 1, 7), CColorizerST::kKeyword);

    c = fnColour(col, "s := \"(* no *)\"; // (* x");
    EXPECT_EQ(fnRun(c, 5, 10), CColorizerST::kString);
    EXPECT_EQ(fnRun(c, 17, 7), CColorizerST::kComment);
    EXPECT_TRUE(col.fnGetIntervals().empty());

    c = fnColour(col, "a (* 5 *) b");
    EXPECT_EQ(fnRun(c, 2, 7), CColorizerST::kComment);
    EXPECT_EQ(col.fnGetIntervals(), (std::vector<std::pair<int, int>>{{0, 0}}));
}

namespace {
class StEditorTest : public ::testing::Test {
protected:
    StEditorTest() { editor.fnSetColorizer(&col); }
    std::uint32_t fnLineColour(int line, int from, int n) {
        return fnRun(editor.fnGetLineColours(line), from, n);
    }
    void fnTypeAt(int col, int line, const QString& text) {
        editor.fnSetSel(col, line, col, line);
        for (QChar ch : text)
            editor.fnTypeChar(ch);
    }
    CColorizerST col;
    CFakeOwner owner;
    CColorEditModelST editor{&owner};
};
} // namespace

TEST_F(StEditorTest, OpeningAndClosingABlockCommentRecoloursTheLinesBelow) {
    editor.fnSetText("x := 1;\ny := 2;\nz := 3;\nw := 4;");
    EXPECT_EQ(fnLineColour(1, 5, 1), CColorizerST::kNumber);
    fnTypeAt(0, 0, "(*");
    for (int line = 0; line < 4; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(fnLineColour(line, 0, 7), CColorizerST::kComment);
    }
    // Closing it on line 1 gives the lines below their own colours again.
    fnTypeAt(7, 1, "*)");
    EXPECT_EQ(fnLineColour(1, 0, 9), CColorizerST::kComment);
    EXPECT_EQ(fnLineColour(2, 5, 1), CColorizerST::kNumber);
    EXPECT_EQ(fnLineColour(3, 0, 1), kPlain);
    EXPECT_EQ(col.fnGetIntervals(), (std::vector<std::pair<int, int>>{{0, 1}}));
    // Recolouring records no undo step: one undo per typed character.
    EXPECT_EQ(editor.fnGetUndoCount(), 4);
}

TEST_F(StEditorTest, DeletingTheOpeningLineUncoloursTheBody) {
    editor.fnSetText("(* start\nbody 1\nend *)\nv := 7;");
    EXPECT_EQ(fnLineColour(1, 0, 6), CColorizerST::kComment);
    EXPECT_EQ(col.fnGetIntervals(), (std::vector<std::pair<int, int>>{{0, 2}}));
    editor.fnSetSel(0, 0, 0, 1);
    editor.fnTypeDelete();
    EXPECT_EQ(editor.fnGetLineText(0), "body 1");
    EXPECT_EQ(fnLineColour(0, 5, 1), CColorizerST::kNumber);
}

TEST_F(StEditorTest, LinesInsertedAboveAClosedCommentKeepItsInterval) {
    editor.fnSetText("a := 1;\n(* c1\nc2 *)\nb := 2;");
    EXPECT_EQ(col.fnGetIntervals(), (std::vector<std::pair<int, int>>{{1, 2}}));
    editor.fnSetSel(7, 0, 7, 0);
    editor.fnTypeEnter();
    EXPECT_EQ(col.fnGetIntervals(), (std::vector<std::pair<int, int>>{{2, 3}}));
    // An edit inside the comment is still coloured as comment.
    fnTypeAt(2, 3, "9");
    EXPECT_EQ(fnLineColour(3, 0, 6), CColorizerST::kComment);
    editor.fnSetSel(0, 0, 0, 1);
    editor.fnTypeDelete();
    EXPECT_EQ(col.fnGetIntervals(), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(fnLineColour(2, 0, 6), CColorizerST::kComment);
    EXPECT_EQ(fnLineColour(3, 5, 1), CColorizerST::kNumber);
}

TEST_F(StEditorTest, ATabThatCompletedAWordInsertsNothing) {
    editor.fnSetText("ab");
    editor.fnSetSel(2, 0, 2, 0);
    editor.m_bSkipTab = true;
    editor.fnTypeTab();
    EXPECT_EQ(editor.fnGetLineText(0), "ab");
    editor.fnTypeTab();
    EXPECT_EQ(editor.fnGetLineText(0), "ab  ");
}

namespace {
// The colours of every line of a fresh editor given the same text: a full recolour from the top.
std::vector<CLineColours> fnFullRecolour(const QStringList& lines) {
    CColorizerST ref;
    CFakeOwner owner;
    CColorEditModelST e(&owner);
    e.fnSetColorizer(&ref);
    e.fnSetText(lines.join(QLatin1Char('\n')));
    std::vector<CLineColours> r;
    for (int i = 0; i < e.fnGetLineCount(); ++i)
        r.push_back(e.fnGetLineColours(i));
    e.fnSetColorizer(nullptr);
    return r;
}
} // namespace

// Each edit below changes where a block comment begins or ends (typed, deleted, split, joined,
// undone); after each one every line is coloured as a full recolour of the same text colours it.
TEST_F(StEditorTest, EditsAcrossCommentBoundariesColourAsAFullRecolour) {
    editor.fnSetText("a := 1; (* one *)\n(* two\nb := 2;\nthree *) c := 3;\nd := \"(* s\";\n"
                     "e := 4; // (* x\n(* open\nf := 5;\ng := 6;");
    struct stEdit {
        const char* what;
        std::function<void()> apply;
    };
    auto backspaces = [this](int col, int line, int n) {
        editor.fnSetSel(col, line, col, line);
        for (int i = 0; i < n; ++i)
            editor.fnTypeBackspace();
    };
    const stEdit edits[] = {
        {"open above a closed comment", [&] { fnTypeAt(0, 0, "(*"); }},
        {"close it on its own line", [&] { fnTypeAt(4, 0, "*)"); }},
        {"remove the close again", [&] { backspaces(6, 0, 2); }},
        {"remove the open", [&] { backspaces(2, 0, 2); }},
        {"split the opening marker",
         [&] {
             editor.fnSetSel(1, 1, 1, 1);
             editor.fnTypeEnter();
         }},
        {"join it again", [&] { backspaces(0, 2, 1); }},
        {"break the closing marker", [&] { fnTypeAt(6, 3, " "); }},
        {"a string hides an open marker", [&] { fnTypeAt(0, 1, "\""); }},
        {"delete lines across the comment",
         [&] {
             editor.fnSetSel(3, 0, 2, 2);
             editor.fnTypeDelete();
         }},
        {"close the comment left open at the end", [&] { fnTypeAt(7, editor.fnGetLineCount() - 1, " *)"); }},
        {"undo the close", [&] { editor.fnUndo(); }},
        {"undo the deletion", [&] { editor.fnUndo(); }},
        {"open at the very top", [&] { fnTypeAt(0, 0, "(*"); }},
    };
    for (const stEdit& e : edits) {
        SCOPED_TRACE(e.what);
        e.apply();
        const std::vector<CLineColours> expected = fnFullRecolour(editor.fnGetStore().fnGetLines());
        // Setting a text may leave an empty last line of its own after it.
        ASSERT_GE(static_cast<int>(expected.size()), editor.fnGetLineCount());
        for (int i = 0; i < editor.fnGetLineCount(); ++i)
            EXPECT_EQ(editor.fnGetLineColours(i), expected[static_cast<size_t>(i)])
                << "line " << i << ": " << editor.fnGetLineText(i).toStdString();
    }
}

// A line comment or an open string after a comment closed on the same line leaves the next
// line plain: only an unclosed block comment carries on.
TEST_F(StEditorTest, ALineCommentAfterAClosedCommentCarriesNothingOn) {
    editor.fnSetText("a := 1; (* b *) // c\nd := 2;\ne := 3; (* f *) \"g\nh := 4;");
    EXPECT_EQ(fnLineColour(0, 16, 4), CColorizerST::kComment);
    EXPECT_EQ(fnLineColour(1, 5, 1), CColorizerST::kNumber);
    EXPECT_EQ(fnLineColour(2, 16, 2), CColorizerST::kString);
    EXPECT_EQ(fnLineColour(3, 5, 1), CColorizerST::kNumber);
    EXPECT_EQ(col.fnGetIntervals(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 2}}));
}

// A comment opened at the top of a long text with no end colours the last line too, though
// only the lines asked for are coloured; closing it gives the last line its colours back.
TEST_F(StEditorTest, AnOpenCommentReachesTheEndOfALongText) {
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("x := %1;").arg(i);
    editor.fnSetText(lines.join(QLatin1Char('\n')));
    fnTypeAt(0, 0, "(*");
    EXPECT_EQ(fnLineColour(2999, 0, 10), CColorizerST::kComment);
    EXPECT_EQ(col.fnGetIntervals(), (std::vector<std::pair<int, int>>{{0, -1}}));
    fnTypeAt(0, 1500, "*)");
    EXPECT_EQ(fnLineColour(1500, 0, 2), CColorizerST::kComment);
    EXPECT_EQ(fnLineColour(2999, 0, 5), kPlain);
    EXPECT_EQ(fnLineColour(2999, 5, 4), CColorizerST::kNumber);
}
