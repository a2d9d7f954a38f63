// Element insertion, deletion, labels and wraps of the ladder editing model.

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderEditRange.h"
#include "editors/ladder/LadderNetwork.h"
#include "editors/ladder/tests/LadderEditFixture.h"

using namespace ldcell;

namespace {

using LadderEdit = LadderEditFixture;

// Each case gives the four neighbour flags and a column, then the expected code and link output.
// link starts at 7, a value no case expects, so every case also shows that the function writes
// link. A lone right neighbour yields 2 in column 0 but 0 in column 3.
TEST(LadderConnection, CodesForEveryNeighbourSet) {
    struct Case {
        bool up, down, left, right;
        int col;
        int code;
        int link; // 1 set, 0 cleared, -1 unchanged
    };
    const Case cases[] = {
        {false, false, false, false, 3, 0, -1}, {false, false, true, false, 3, 0, -1},
        {false, true, false, false, 3, 0, -1},  {false, false, false, true, 0, 2, -1},
        {false, false, true, true, 3, 2, -1},   {false, false, false, true, 3, 0, -1},
        {false, true, false, true, 3, 3, 1},    {false, true, true, true, 3, 4, 1},
        {false, true, true, false, 3, 5, 1},    {true, false, false, false, 3, 1, -1},
        {true, true, false, false, 3, 1, 1},    {true, true, false, true, 3, 6, 1},
        {true, true, true, true, 3, 7, 1},      {true, true, true, false, 3, 8, 1},
        {true, false, false, true, 3, 9, -1},   {true, false, true, true, 3, 10, -1},
        {true, false, true, false, 3, 11, -1},
    };
    for (const Case& c : cases) {
        int link = 7;
        EXPECT_EQ(fnConnectionCode(c.up, c.down, c.left, c.right, c.col, link), c.code)
            << c.up << c.down << c.left << c.right;
        EXPECT_EQ(link, c.link) << c.up << c.down << c.left << c.right;
    }
}

// The rule is applied to every cell of the four rows before the codes are read.
TEST_F(LadderEdit, ConnectionRuleOnTheGrid) {
    // A branch: the contact in column 1 carries the line down (D+L+R), the row below is joined
    // at column 1 (U+L+R); a vertical link over an operand cell is cleared.
    make("X0.0 |X0.1 - (Y0.0)\n"
         "X0.2 X0.3\n"
         "X0.4 X0.5 [MOV @DV0.0 @DV1\n"
         ". . @DV2.0");
    uint8_t* g = lad().fnGetCells();
    for (int r = 0; r < 4; ++r)
        for (int off = 0; off < 80; off += 8)
            fnUpdateConnection(g, r, off, 80, 399);
    // Row 0's column 1 has down, left and right neighbours, giving code 4 in the table above. Row
    // 1's column 1 has up, left and right, giving 10.
    EXPECT_EQ(codes(0), "2 4 2 2 0 0 0 0 0 0");
    EXPECT_EQ(codes(1), "2 10 0 0 0 0 0 0 0 0");
    // The link set on row 2 at offset 16 does not survive the update; row 3 holds an operand in
    // that column.
    setVLink(lad().fnGetCell(2, 16), true);
    fnUpdateConnection(g, 2, 16, 80, 399);
    EXPECT_FALSE(vlink(lad().fnGetCell(2, 16)));
}

TEST(LadderRanges, MergesAndShifts) {
    using namespace LadderEditRange;
    // The range texts are sorted, so the checks do not depend on the order in which ranges are
    // stored.
    auto text = [](const CJRB_EditRange& r) {
        QStringList t;
        for (const auto& x : r.fnGetRanges())
            t << QStringLiteral("%1..%2").arg(x.nFirstRow).arg(x.nLastRow);
        t.sort();
        return t.join(QLatin1Char(' '));
    };
    CJRB_EditRange r;
    r.fnAdd(1, 4);
    r.fnAdd(6, 9);
    // 5..5 touches the end of 1..4 and the start of 6..9, but joins only the range below it: 1..4
    // and 5..9.
    fnAddModifiedRange(r, 5, 5);
    EXPECT_EQ(text(r), "1..4 5..9");
    r.fnClear();
    r.fnAdd(1, 4);
    r.fnAdd(6, 9);
    // 3..7 overlaps both ranges, so all three fold into 1..9.
    fnAddModifiedRange(r, 3, 7);
    EXPECT_EQ(text(r), "1..9");
    r.fnClear();
    r.fnAdd(1, 4);
    fnAddModifiedRange(r, 5, 8); // a longer range joins the one ending just above it
    EXPECT_EQ(text(r), "1..8");
    // fnFindRange gives the index of the range holding the row, or -1 when no range holds it.
    EXPECT_EQ(fnFindRange(r, 8), 0);
    EXPECT_EQ(fnFindRange(r, 9), -1);

    r.fnClear();
    r.fnAdd(5, 5);
    r.fnAdd(3, 7);
    r.fnAdd(8, 9);
    // Deleting row 5 removes 5..5, shortens 3..7 to 3..6 and moves 8..9 up to 7..8.
    fnShrinkOnDelete(r, 5);
    EXPECT_EQ(text(r), "3..6 7..8");
    r.fnClear();
    r.fnAdd(5, 7);
    r.fnAdd(6, 9);
    r.fnAdd(2, 3);
    // Inserting at row 5 lengthens 5..7 to 5..8 and moves 6..9 down to 7..10. 2..3, above the
    // insert, stays.
    fnShiftOnInsert(r, 5);
    EXPECT_EQ(text(r), "2..3 5..8 7..10");
}

TEST_F(LadderEdit, CoilLandsInTheOutputColumn) {
    // The row's contacts run up to the cursor; lines fill the rest up to column 8.
    const char* rows[] = {"X0.0", "X0.0 X0.1 X0.2", "X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7",
                          "X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 X1.0"};
    // Whatever the row's length, the coil ends in column 9 with lines filling the gap.
    const char* results[] = {"X0.0 - - - - - - - - (Y0.1)", "X0.0 X0.1 X0.2 - - - - - - (Y0.1)",
                             "X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 - (Y0.1)",
                             "X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 X1.0 (Y0.1)"};
    // The cursor column sits just past the last contact; a row of nine contacts puts it in column
    // 9.
    const int cols[] = {1, 3, 8, 9};
    for (int i = 0; i < 4; ++i) {
        make(rows[i]);
        m_host.m_nModified = 0;
        ASSERT_TRUE(put(0, cols[i], LE_OUT, "OUT Y0.1")) << i << m_boxes.m_texts.join(',').toStdString();
        EXPECT_EQ(dump(0, 0), results[i]);
        EXPECT_EQ(codes(0).split(' ').last(), "2");
        // After the coil the cursor moves to the start of the next row, and the project is marked
        // modified exactly once.
        EXPECT_EQ(m().fnGetCurRow(), 1);
        EXPECT_EQ(m().fnGetCurOff(), 0);
        EXPECT_EQ(m_host.m_nModified, 1);
    }
}

// A coil at column 3 after one contact would leave columns 1 and 2 empty.
TEST_F(LadderEdit, CoilThatWouldLeaveAGapIsRefused) {
    // The compiler refuses a row with an empty cell in its path, so the edit leaves nothing.
    make("X0.0");
    const QByteArray before = bytes();
    EXPECT_FALSE(put(0, 3, LE_OUT, "OUT Y0.1"));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(m_boxes.m_texts.value(0), QStringLiteral("列0 ~ 0 為錯誤的圖形"));
    // The cursor stays at offset 24, column 3, where the coil was placed.
    EXPECT_EQ(m().fnGetCurRow(), 0);
    EXPECT_EQ(m().fnGetCurOff(), 24);
}

TEST_F(LadderEdit, FourCellBoxWrapsOrIsRefused) {
    make("X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6");
    // The head and its three operands need four cells, which do not fit between column 7 and
    // column 9. The row therefore ends with "&0" in column 9 and the box continues on a new row,
    // whose head sits in column 6 so the last operand lands in column 9.
    ASSERT_TRUE(put(0, 7, LE_BOX, "CMP DV0 DV1 MV0")) << m_boxes.m_texts.join(',').toStdString();
    EXPECT_EQ(dump(0, 1), "X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 - - &0\n"
                          "&0 - - - - - [CMP @DV0.0 @DV1.0 @MV0.0");
    // The cursor moves to the row after the continuation row.
    EXPECT_EQ(m().fnGetCurRow(), 2);
    EXPECT_EQ(m().fnGetCurOff(), 0);

    // With a row after the network the box has no room.
    make("X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6\n"
         "X1.0 - - - - - - - - (Y0.0)");
    // Row 1 is taken, so there is no free row for the continuation; the edit is refused with a
    // message and the grid is unchanged.
    const QByteArray before = bytes();
    EXPECT_FALSE(put(0, 7, LE_BOX, "CMP DV0 DV1 MV0"));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("編輯空間不足，請先插入一空白列!!")});
    EXPECT_EQ(bytes(), before);
}

TEST_F(LadderEdit, BoxThatFitsEndsInTheOutputColumn) {
    make("X0.0");
    ASSERT_TRUE(put(0, 1, LE_BOX, "MOV K5 DV3"));
    // The head and two operands fill columns 7 to 9.
    EXPECT_EQ(dump(0, 0), "X0.0 - - - - - - [MOV @K5 @DV3.0");
    // A double-word box takes 2 x 3 - 1 cells with a continuation after each operand.
    make("X0.0");
    ASSERT_TRUE(put(0, 1, LE_BOX, "DMOV DV0 DV2"));
    EXPECT_EQ(dump(0, 0), "X0.0 - - - - [DMOV @DV0.0 ~ @DV2.0 ~");
    EXPECT_EQ(lad().fnGetCell(0, 48)[0] & 0xF0, 0x10);
}

TEST_F(LadderEdit, TypedTextThatIsNoInstructionIsRefused) {
    make("X0.0");
    const QByteArray before = bytes();
    // Both an unknown mnemonic and a bare "P" are refused, one message each, and the grid is
    // untouched.
    EXPECT_FALSE(put(0, 1, LE_BOX, "NOSUCH DV0"));
    EXPECT_FALSE(put(0, 1, LE_BOX, "P"));
    EXPECT_EQ(m_boxes.m_texts, (QStringList{QStringLiteral("輸入錯誤!!"), QStringLiteral("輸入錯誤!!")}));
    EXPECT_EQ(bytes(), before);
}

TEST_F(LadderEdit, ComparesOfEveryFamilyArePlaced) {
    struct Case {
        const char* typed;
        const char* row;
        int op;
    };
    // The bitwise compares take the widths of the arithmetic ones: 3 cells for the word forms,
    // 5 for the double-word forms (the instruction table's "D" names).
    const Case cases[] = {
        {"LD= DV0 DV1", "X0.0 ?= @DV0.0 @DV1.0 - - - - - (Y0.0)", 0},
        {"AND<> DV0 DV1", "X0.0 ?<> @DV0.0 @DV1.0 - - - - - (Y0.0)", 3},
        {"DOR>= DV0 DV2", "X0.0 ?D>= @DV0.0 ~ @DV2.0 ~ - - - (Y0.0)", 15},
        {"LD& DV0 DV1", "X0.0 ?& @DV0.0 @DV1.0 - - - - - (Y0.0)", 6},
        {"AND| DV0 DV1", "X0.0 ?| @DV0.0 @DV1.0 - - - - - (Y0.0)", 7},
        {"OR^ DV0 DV1", "X0.0 ?^ @DV0.0 @DV1.0 - - - - - (Y0.0)", 8},
        {"DLD& DV0 DV2", "X0.0 ?D& @DV0.0 ~ @DV2.0 ~ - - - (Y0.0)", 16},
        {"DAND| DV0 DV2", "X0.0 ?D| @DV0.0 ~ @DV2.0 ~ - - - (Y0.0)", 17},
        {"DOR^ DV0 DV2", "X0.0 ?D^ @DV0.0 ~ @DV2.0 ~ - - - (Y0.0)", 9},
    };
    // Each compare goes into column 1 of a full coil row, with lines filling up to column 9. The
    // cursor ends just past the compare: offset 8 + 24 = 32 for three cells, or 8 + 40 = 48 for
    // five.
    for (const Case& c : cases) {
        make("X0.0 - - - - - - - - (Y0.0)");
        ASSERT_TRUE(put(0, 1, LE_COMPARE, c.typed)) << c.typed << m_boxes.m_texts.join(',').toStdString();
        EXPECT_EQ(dump(0, 0), c.row) << c.typed;
        EXPECT_EQ(param(lad().fnGetCell(0, 8)), c.op) << c.typed;
        EXPECT_EQ(m().fnGetCurOff(), 8 + (QByteArray(c.row).contains('~') ? 40 : 24)) << c.typed;
    }
}

TEST_F(LadderEdit, OverwriteRemovesAWholeElement) {
    // Overwriting the head of the five-cell double compare clears all five cells, and lines fill
    // them.
    make("X0.0 ?D= @DV0.0 ~ @DV2.0 ~ - - - (Y0.0)");
    ASSERT_TRUE(put(0, 1, LE_LD, "LD X1.0"));
    EXPECT_EQ(dump(0, 0), "X0.0 X1.0 - - - - - - - (Y0.0)");
}

TEST_F(LadderEdit, LabelsAreCheckedAgainstTheirTables) {
    make("X0.0 - (Y0.0)\n"
         "X0.1 - (Y0.1)");
    EXPECT_TRUE(m().fnCheckPLabel("P0", 0));
    EXPECT_TRUE(m().fnCheckPLabel("P255", 0));
    EXPECT_FALSE(m().fnCheckPLabel("P256", 0));
    EXPECT_FALSE(m().fnCheckPLabel("P1234", 0));
    EXPECT_FALSE(m().fnCheckPLabel("PX", 0));
    EXPECT_TRUE(m().fnCheckILabel("I899", 0));
    EXPECT_TRUE(m().fnCheckILabel("I000", 0));
    EXPECT_FALSE(m().fnCheckILabel("I900", 0));
    EXPECT_FALSE(m().fnCheckILabel("I12", 0));
    // A label that another row carries is refused; the row's own is accepted again.
    ASSERT_TRUE(put(0, -1, LE_PLABEL, "P7"));
    EXPECT_EQ(lad().fnGetPLabelRow(7), 0);
    EXPECT_FALSE(m().fnCheckPLabel("P7", 1));
    EXPECT_TRUE(m().fnCheckPLabel("P7", 0));
    EXPECT_EQ(lad().fnGetPLabelRow(7), -1); // the check frees the row's labels
    ASSERT_TRUE(put(1, -1, LE_ILABEL, "I123"));
    EXPECT_EQ(lad().fnGetILabelRow(123), 1);
    // Delete in the label column frees the row's labels.
    m().fnSetCursor(1, -8);
    EXPECT_TRUE(m().fnDeleteElement());
    EXPECT_EQ(lad().fnGetILabelRow(123), -1);
    // Rows inserted or deleted move the labels below them.
    lad().fnSetPLabelRow(3, 5);
    lad().fnSetPLabelRow(4, 2);
    // Inserting at row 3 moves P3 from row 5 to row 6 and leaves P4 on row 2. Deleting row 6 then
    // drops P3 to -1.
    m().fnShiftLabelsOnInsert(3);
    EXPECT_EQ(lad().fnGetPLabelRow(3), 6);
    EXPECT_EQ(lad().fnGetPLabelRow(4), 2);
    m().fnShiftLabelsOnDelete(6);
    EXPECT_EQ(lad().fnGetPLabelRow(3), -1);
}

TEST_F(LadderEdit, DeletingKeepsTheVerticalLine) {
    make("X0.0 |X0.1 - (Y0.0)\n"
         "X0.2 -");
    // Deleting the contact that carries the branch link leaves a line that keeps the '|' mark.
    m().fnSetCursor(0, 8);
    ASSERT_TRUE(m().fnDeleteElement()) << m_boxes.m_texts.join(',').toStdString();
    EXPECT_EQ(dump(0, 1), "X0.0 |- - (Y0.0)\nX0.2 -");
    // At the end of a row nothing follows: the cell becomes a vertical line segment.
    make("X0.0 |- (Y0.0)\n"
         "X0.2 |X0.5\n"
         ". X0.4");
    // X0.5 carries a link and nothing follows it in the row, so the cell becomes a vertical line
    // segment. Its code 8 is the up, down and left case of the table.
    m().fnSetCursor(1, 8);
    ASSERT_TRUE(m().fnDeleteElement()) << m_boxes.m_texts.join(',').toStdString();
    EXPECT_EQ(kind(lad().fnGetCell(1, 8)), CK_VLINE);
    EXPECT_TRUE(vlink(lad().fnGetCell(1, 8)));
    EXPECT_EQ(codes(1), "2 8 0 0 0 0 0 0 0 0");
    // A box head goes with its operands.
    make("X0.0 - - - - - - [MOV @K5 @DV3.0");
    // Deleting the head at offset 56 also clears both operands, and dump trims the empty tail.
    m().fnSetCursor(0, 56);
    ASSERT_TRUE(m().fnDeleteElement());
    EXPECT_EQ(dump(0, 0), "X0.0 - - - - - -");
}

TEST_F(LadderEdit, InsertModeOpensRoom) {
    CLadderEditModel::stFnSetInsertMode(true);
    make("X0.0 X0.1 - - - - - - - (Y0.0)");
    // Insert mode shifts the row right by one cell, using up one of the lines before the coil.
    ASSERT_TRUE(put(0, 1, LE_LD, "LD X1.0")) << m_boxes.m_texts.join(',').toStdString();
    EXPECT_EQ(dump(0, 0), "X0.0 X1.0 X0.1 - - - - - - (Y0.0)");
    // On an empty tail a contact is refused, a line is written.
    make("X0.0");
    const QByteArray before = bytes();
    // The message names the position that was refused; a line in the same place is accepted.
    EXPECT_FALSE(put(0, 1, LE_LD, "LD X1.0"));
    EXPECT_EQ(m_boxes.m_texts.value(0), QStringLiteral("此位置無法插入2!0,8,8"));
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(put(0, 1, LE_HLINE));
    EXPECT_EQ(dump(0, 0), "X0.0 -");
}

TEST_F(LadderEdit, InsertModeWrapsFullRows) {
    CLadderEditModel::stFnSetInsertMode(true);
    // Room before the output is taken first.
    make("X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 - (Y0.0)");
    // The line before the output gives room, so the row shifts without wrapping.
    ASSERT_TRUE(put(0, 2, LE_LD, "LD X1.0")) << m_boxes.m_texts.join(',').toStdString();
    EXPECT_EQ(dump(0, 0), "X0.0 X0.1 X1.0 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 (Y0.0)");
    // A full row continues on a new row through a connector pair.
    make("X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 X0.8 (Y0.0)\n"
         "\n"
         "X2.0 - - - - - - - - (Y2.0)");
    // P1 on row 2 checks that labels move with the rows.
    lad().fnSetPLabelRow(1, 2);
    ASSERT_TRUE(put(0, 2, LE_LD, "LD X1.0")) << m_boxes.m_texts.join(',').toStdString();
    EXPECT_EQ(dump(0, 3), "X0.0 X0.1 X1.0 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 &0\n"
                          "&0 X0.8 - - - - - - - (Y0.0)\n"
                          "\n"
                          "X2.0 - - - - - - - - (Y2.0)");
    // The cursor stays on the inserted contact at offset 16.
    EXPECT_EQ(m().fnGetCurRow(), 0);
    EXPECT_EQ(m().fnGetCurOff(), 16);
    // The rows after the network moved down, their label with them.
    EXPECT_EQ(lad().fnGetPLabelRow(1), 3);
    // The connector pair used number 0, so the next wrap number is 1.
    EXPECT_EQ(m().fnGetNextWrapNo(), 1);
}

TEST_F(LadderEdit, InsertModeWidensParallelBranches) {
    CLadderEditModel::stFnSetInsertMode(true);
    make("X0.0 |X0.1 - - - - - - - (Y0.0)\n"
         "X0.2 .");
    ASSERT_TRUE(put(0, 1, LE_LD, "LD X1.0")) << m_boxes.m_texts.join(',').toStdString();
    EXPECT_EQ(dump(0, 1), "X0.0 X1.0 |X0.1 - - - - - - (Y0.0)\n"
                          "X0.2 -");
}

TEST_F(LadderEdit, RowsPushedBeyondTheGridAreRefused) {
    CLadderEditModel::stFnSetInsertMode(true);
    // The grid has only 3 rows, all used, so a continuation row cannot be added.
    make("X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 X0.8 (Y0.0)\n"
         "X2.0 - - - - - - - - (Y2.0)\n"
         "X3.0 - - - - - - - - (Y3.0)",
         3);
    const QByteArray before = bytes();
    EXPECT_FALSE(put(0, 2, LE_LD, "LD X1.0"));
    ASSERT_EQ(m_boxes.m_texts.size(), 1);
    // The fallback text names the row count. With numbered strings, the same refusal shows that it
    // comes from the string table.
    EXPECT_TRUE(m_boxes.m_texts[0].contains(QLatin1String("3 rows"))) << m_boxes.m_texts[0].toStdString();
    EXPECT_EQ(bytes(), before);
    // In the language tables' words.
    m_boxes.m_texts.clear();
    m_boxes.m_bNumbered = true;
    EXPECT_FALSE(put(0, 2, LE_LD, "LD X1.0"));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("<62737>")});
}

TEST_F(LadderEdit, MemoryOverlayRefusesWithoutOverwriting) {
    // 1000 parallel rows whose gap would unfold beyond the work area.
    QString text = QStringLiteral("X0.0 |X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 - (Y0.0)\n");
    // Every row but the last carries '|' in column 1, so all 2000 rows chain into one network
    // inside a 2100-row grid.
    for (int i = 1; i < 1999; ++i)
        text += QStringLiteral("X1.0 |X1.1 X1.2 X1.3 X1.4 X1.5 X1.6 X1.7 - (Y1.0)\n");
    text += QStringLiteral("X1.0 X1.1 X1.2 X1.3 X1.4 X1.5 X1.6 X1.7 - (Y1.0)");
    make(text.toLatin1().constData(), 2100);
    CLadderEditModel::stFnSetInsertMode(true);
    const QByteArray before = bytes();
    // The refusal is read from the language tables.
    m_boxes.m_bNumbered = true;
    // A contact, a line and a single-cell class are all refused the same way, and the grid is
    // unchanged after each.
    for (int cls : {LE_LD, LE_HLINE, LE_INV}) {
        m_boxes.m_texts.clear();
        EXPECT_FALSE(put(0, 2, cls, "LD X5.0")) << cls;
        EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("<62736>")}) << cls;
        EXPECT_EQ(bytes(), before) << cls;
    }
}

TEST_F(LadderEdit, BackspaceIsAnEditLikeDelete) {
    make("X0.0 X0.1 - (Y0.0)");
    // While monitoring, backspace and delete change nothing: the cursor stays and nothing is
    // marked modified.
    m_host.m_bMonitoring = true;
    m().fnSetCursor(0, 16);
    const QByteArray before = bytes();
    m().fnKeyDown(LDK_BACKSPACE);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(m().fnGetCurOff(), 16);
    EXPECT_EQ(m_host.m_nModified, 0);
    m().fnKeyDown(LDK_DELETE);
    EXPECT_EQ(bytes(), before);

    m_host.m_bMonitoring = false;
    // With monitoring off, backspace at offset 16 turns X0.1 in column 1 into a line and moves the
    // cursor to offset 8. It takes one undo snapshot and marks one modification.
    m().fnKeyDown(LDK_BACKSPACE);
    EXPECT_EQ(dump(0, 0), "X0.0 - - (Y0.0)");
    EXPECT_EQ(m().fnGetCurOff(), 8);
    EXPECT_EQ(m_host.m_nModified, 1);
    EXPECT_EQ(m_host.m_nUndo, 1);
}

TEST_F(LadderEdit, CursorOnAWrapConnectorIsRefused) {
    make("X0.0 - - - - - - - - &0\n"
         "&0 - - - - - - - - (Y0.0)");
    // Row 1's column 0 holds the connector, so an insert there is refused with a message naming
    // the position.
    EXPECT_FALSE(put(1, 0, LE_LD, "LD X1.0"));
    EXPECT_EQ(m_boxes.m_texts.value(0), QStringLiteral("此位置無法插入1!1,0,112"));
}

TEST_F(LadderEdit, ModifiedRangesFollowTheEdits) {
    make("X0.0 - (Y0.0)\n"
         "\n"
         "X0.1 |- (Y0.1)\n"
         "X0.2 .");
    // The range covers rows 2 to 3, the whole branch network, and not just the edited row.
    ASSERT_TRUE(put(3, 1, LE_LDI, "LDI X0.3"));
    ASSERT_EQ(lad().fnGetModifiedRanges().fnGetRanges().size(), 1u);
    EXPECT_EQ(lad().fnGetModifiedRanges().fnGetRanges()[0].nFirstRow, 2);
    EXPECT_EQ(lad().fnGetModifiedRanges().fnGetRanges()[0].nLastRow, 3);
}

// fnGetNetworkBounds reports whether the network holding a row is valid, along with its first and
// last rows. A row that starts empty or with a line is invalid. A branch pair gives 0..1 from
// either row. A connector without its partner is invalid.
TEST(LadderNetworkCheck, ValidAndInvalidStarts) {
    struct Case {
        const char* grid;
        int row;
        bool valid;
        int first, last;
    };
    const Case cases[] = {
        {"X9.0 (Y9.0)\n\n\n\n\nX0.0 - (Y0.0)", 5, true, 5, 5},
        {"X9.0 (Y9.0)\n\n\n\n\n. X0.0 (Y0.0)", 5, false, 5, 5},
        {"X9.0 (Y9.0)\n\n\n\n\n| X0.0 (Y0.0)", 5, false, 5, 5},
        {"X0.0 |X0.1 (Y0.0)\nX0.2 X0.3\n\nX1.0 (Y1.0)", 1, true, 0, 1},
        {"X0.0 |X0.1 (Y0.0)\nX0.2 X0.3\n\nX1.0 (Y1.0)", 0, true, 0, 1},
        {"X0.0 - - - - - - - - &0\n&0 - (Y0.0)\nX1.0 (Y1.0)", 1, true, 0, 1},
        {"X0.0 - - - - - - - - &0\nX1.0 (Y1.0)", 0, false, 0, 0},
        {"; a comment\nX0.0 (Y0.0)", 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        auto lad = fnMakeLadder(QString::fromLatin1(c.grid));
        int first = -1, last = -1;
        EXPECT_EQ(fnGetNetworkBounds(lad->fnGetCells(), lad->fnGetRows(), 80, c.row, first, last), c.valid)
            << c.grid;
        EXPECT_EQ(first, c.first) << c.grid;
        EXPECT_EQ(last, c.last) << c.grid;
    }
    // A network longer than the work area is invalid.
    QString text = QStringLiteral("X0.0 |X0.1 (Y0.0)\n");
    // The linked rows reach row 2000; the bounds are still filled in as 0..2000, but the network
    // is reported invalid.
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("X0.2 |.\n");
    auto lad = fnMakeLadder(text, 10, nullptr, 2100);
    int first = -1, last = -1;
    EXPECT_FALSE(fnGetNetworkBounds(lad->fnGetCells(), lad->fnGetRows(), 80, 0, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2000);
}

TEST_F(LadderEdit, InvalidNetworkRefusesAGap) {
    CLadderEditModel::stFnSetInsertMode(true);
    // The unmatched connector makes the network invalid, so insert mode refuses with the same
    // message as for a gap.
    make("X0.0 - - - - - - - - &0\nX1.0 - (Y1.0)");
    const QByteArray before = bytes();
    EXPECT_FALSE(put(0, 1, LE_LD, "LD X1.0"));
    EXPECT_EQ(m_boxes.m_texts.value(0), QStringLiteral("列0 ~ 0 為錯誤的圖形"));
    EXPECT_EQ(bytes(), before);
}

} // namespace
