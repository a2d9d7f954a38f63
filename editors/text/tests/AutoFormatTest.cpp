/*
 * Tests the assembly-style line formatter. It covers splitting a line into label, instruction and
 * operand fields, aligning those fields to target columns, and collapsing blank runs. The pure
 * functions change a QStringList in place. The fixture tests run each format through the editor
 * and check text, caret, anchor, undo history, modified marks and notifications together.
 */
#include "EditTestSupport.h"
#include "editors/text/AutoFormat.h"

#include <gtest/gtest.h>

namespace {
class AutoFormatTest : public ::testing::Test, public CEditorFixture {};

QString fnBlanks(int n) {
    return QString(n, u' ');
}
} // namespace

TEST(AutoFormatFieldsTest, FieldsOfALine) {
    // Each sN/eN pair is the start and end index of field N (label, instruction, operand). A field
    // the line lacks reads 0,0, and an operand ends at its first blank, so "DV1," ends at 10.
    const struct {
        QString line;
        int s0, e0, s1, e1, s2, e2;
    } cases[] = {
        {"LOOP LD X0 ; c", 0, 4, 5, 7, 8, 10},
        {"  ADD DV1, DV2", 0, 0, 2, 5, 6, 10},
        {"LD X0", 0, 2, 3, 5, 0, 0}, // no leading blank: LD is a label
        {"; only comment", 0, 0, 0, 0, 0, 0},
        {"LBL;x", 0, 3, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0},
        {"   ", 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const stFormatFields f = fnFormatCutFields(c.line);
        EXPECT_EQ(f.start[0], c.s0);
        EXPECT_EQ(f.end[0], c.e0);
        EXPECT_EQ(f.start[1], c.s1);
        EXPECT_EQ(f.end[1], c.e1);
        EXPECT_EQ(f.start[2], c.s2);
        EXPECT_EQ(f.end[2], c.e2);
    }
}

TEST(AutoFormatAlignTest, Cases) {
    const struct {
        const char* what;
        QStringList lines;
        // inst and operand are target columns, and -1 skips a field. A target left of what the
        // text needs is raised: 10 becomes 13 (widest label 12 plus 1), and in "both targets"
        // operand 6 becomes 9 (LD's column 4 plus widest instruction ADDW 4 plus 1).
        int inst, operand;
        QStringList expected;
    } cases[] = {
        {"instructions go past the widest label",
         {"LABEL_123456 LD X0", "  ADD DV1,DV2", "L1   OUT Y0 ; lamp", "; comment", ""},
         10,
         -1,
         {"LABEL_123456 LD X0", fnBlanks(13) + "ADD DV1,DV2", "L1" + fnBlanks(11) + "OUT Y0 ; lamp",
          "; comment", ""}},
        {"blanks in front are reduced, never onto the label",
         {"LBL LD X0", fnBlanks(10) + "ADD DV1"},
         2,
         -1,
         {"LBL LD X0", "    ADD DV1"}},
        {"operands go after the widest instruction",
         {" LD X0", "   ADDW DV1,DV2", "LBL OUT Y0 Y1"},
         3,
         0,
         {"", "", ""}},
        {"full-width labels count two columns",
         {"馬達 LD X0", " OUT Y0"},
         1,
         -1,
         {"馬達 LD X0", fnBlanks(5) + "OUT Y0"}},
        {"both targets", {"L LD X0", " ADDW D1"}, 4, 6, {"L   LD   X0", "    ADDW D1"}},
        {"column 0 changes nothing", {"LBL LD X0", "   ADD D1"}, 0, -1, {"LBL LD X0", "   ADD D1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = c.lines;
        fnFormatAlignColumns(lines, c.inst, c.operand);
        // For this case only the by-parameter call below is compared with an expectation.
        if (c.operand == 0) {
            // By parameter (the caret column as the operand target): rightmost instruction column
            // 4 + widest instruction 4 + 1.
            QStringList byParam = c.lines;
            fnFormatAlignColumns(byParam, -1, c.inst);
            EXPECT_EQ(byParam, QStringList({" LD" + fnBlanks(6) + "X0", "   ADDW" + fnBlanks(2) + "DV1,DV2",
                                            "LBL OUT" + fnBlanks(2) + "Y0 Y1"}));
            continue;
        }
        EXPECT_EQ(lines, c.expected);
    }
}

TEST(AutoFormatMinSpacingTest, Cases) {
    // Leading blanks and the label-to-instruction gap are cut to one, blanks inside the comment
    // collapse, and trailing blanks go. The three blanks between LD and X0 stay.
    QStringList lines = {"LBL    LD X0", "      LD   X0 ; c", "", "   ", ";  comment  ", "LABEL", "  馬達  "};
    fnFormatMinSpacing(lines);
    EXPECT_EQ(lines, QStringList({"LBL LD X0", " LD   X0 ; c", "", " ", "; comment", "LABEL", " 馬達"}));
}

TEST_F(AutoFormatTest, FormatIsOneUndoableEditThatKeepsTheCaret) {
    const QString text = "LBL    LD X0\n      LD   X0 ; c\n   ADD DV1";
    fnLoad(text, 5, 1);
    editor.fnSetAnchor(2, 1);
    EXPECT_TRUE(editor.fnOnCommand(CColorEditModel::CMD_FORMAT_MIN_SPACE));
    EXPECT_EQ(fnLines(), QStringList({"LBL LD X0", " LD   X0 ; c", " ADD DV1", ""}));
    EXPECT_EQ(fnCaret(), std::make_pair(5, 1));
    EXPECT_EQ(fnAnchor(), std::make_pair(2, 1));
    EXPECT_EQ(editor.fnGetUndoCount(), 1);
    EXPECT_EQ(owner.marks, 1);
    EXPECT_EQ(parent.fnOf(CEN_CARET_MOVED).size(), 0u);
    editor.fnUndo();
    EXPECT_EQ(fnLines(), QStringList({"LBL    LD X0", "      LD   X0 ; c", "   ADD DV1", ""}));
    EXPECT_FALSE(editor.fnCanUndo());
    editor.fnRedo();
    EXPECT_EQ(fnLines(), QStringList({"LBL LD X0", " LD   X0 ; c", " ADD DV1", ""}));
    // By instruction and by parameter use the caret column.
    fnLoad(text, 8, 0);
    editor.fnFormatByInstruction();
    EXPECT_EQ(fnLines(), QStringList({"LBL     LD X0", "        LD   X0 ; c", "        ADD DV1", ""}));
    editor.fnSetCaretCol(12);
    editor.fnFormatByParameter();
    EXPECT_EQ(fnLines(), QStringList({"LBL     LD  X0", "        LD  X0 ; c", "        ADD DV1", ""}));
    EXPECT_EQ(editor.fnGetUndoCount(), 2);
    editor.fnUndo();
    editor.fnUndo();
    EXPECT_EQ(fnLines(), QStringList({"LBL    LD X0", "      LD   X0 ; c", "   ADD DV1", ""}));
}

TEST_F(AutoFormatTest, FormatThatChangesNothingRecordsNothing) {
    // The text already has single blanks, so the format finds nothing to change. The typed and
    // undone x leaves a redo step to watch.
    fnLoad("LBL LD X0\n ADD D1");
    fnType("x");
    editor.fnUndo();
    owner.marks = 0;
    editor.fnFormatMinSpace();
    EXPECT_FALSE(editor.fnCanUndo());
    EXPECT_TRUE(editor.fnCanRedo()); // the redo of the typed x survives
    EXPECT_EQ(owner.marks, 0);
}
