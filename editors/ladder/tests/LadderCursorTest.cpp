// Cursor, selection, scrolling and the mouse of the ladder editing model.

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/tests/LadderEditFixture.h"

namespace {

using LadderCursor = LadderEditFixture;

TEST_F(LadderCursor, LeftWalksIntoTheLabelColumnAndUp) {
    make("X0.0 - - - - - - - - (Y0.0)\n"
         "X0.1 - - - - - - - - (Y0.1)");
    m().fnSetCursor(1, 0);
    m().fnKeyDown(LDK_LEFT);
    EXPECT_EQ(m().fnGetCurOff(), -8);
    EXPECT_EQ(m().fnGetCurX(), 0);
    m().fnKeyDown(LDK_LEFT);
    EXPECT_EQ(m().fnGetCurRow(), 0);
    EXPECT_EQ(m().fnGetCurOff(), 72); // the coil of the row above
    m().fnSetCursor(0, -8);
    m().fnKeyDown(LDK_LEFT);
    EXPECT_EQ(m().fnGetCurRow(), 0);
    EXPECT_EQ(m().fnGetCurOff(), -8);
    // Landing on an operand takes the cursor to its head.
    make("X0.0 - - - - - - [MOV @K5 @DV3");
    m().fnSetCursor(1, -8);
    m().fnKeyDown(LDK_LEFT);
    EXPECT_EQ(m().fnGetCurOff(), 56);
}

TEST_F(LadderCursor, RightMovesOverElements) {
    make("X0.0 ?D= @DV0 ~ @DV2 ~ - - - (Y0.0)\n"
         "X0.1 ?= @DV0 @DV1 - - - - - (Y0.1)");
    m().fnSetCursor(0, 8);
    m().fnKeyDown(LDK_RIGHT);
    EXPECT_EQ(m().fnGetCurOff(), 48); // over the five cells of the double-word compare
    m().fnSetCursor(1, 8);
    m().fnKeyDown(LDK_RIGHT);
    EXPECT_EQ(m().fnGetCurOff(), 32);
    // From the last column (or a coil) to the first cell of the next row.
    m().fnSetCursor(0, 72);
    m().fnKeyDown(LDK_RIGHT);
    EXPECT_EQ(m().fnGetCurRow(), 1);
    EXPECT_EQ(m().fnGetCurOff(), 0);
    m().fnSetCursor(0, -8);
    m().fnKeyDown(LDK_RIGHT);
    EXPECT_EQ(m().fnGetCurOff(), 0);
}

TEST_F(LadderCursor, UpDownHomeEnd) {
    make("X0.0 ?= @DV0 @DV1 - - - - - (Y0.0)\n"
         "X0.1 X0.2 X0.3 X0.4 - - - - - (Y0.1)\n"
         "X0.5 X0.6");
    m().fnSetCursor(1, 24);
    m().fnKeyDown(LDK_UP);
    EXPECT_EQ(m().fnGetCurRow(), 0);
    EXPECT_EQ(m().fnGetCurOff(), 8); // snapped to the compare's head
    m().fnKeyDown(LDK_DOWN);
    m().fnKeyDown(LDK_DOWN);
    EXPECT_EQ(m().fnGetCurRow(), 2);
    m().fnKeyDown(LDK_END);
    EXPECT_EQ(m().fnGetCurOff(), 72); // the last cell is empty
    m().fnSetCursor(1, 40);
    m().fnKeyDown(LDK_END);
    EXPECT_EQ(m().fnGetCurOff(), 72);
    m().fnKeyDown(LDK_HOME);
    EXPECT_EQ(m().fnGetCurOff(), 0);
    EXPECT_EQ(m().fnGetHScroll(), 0);
    // Down stops where the scroll range ends: the last used row plus one client height.
    m().fnSetCursor(2, 0);
    for (int i = 0; i < 50; ++i)
        m().fnKeyDown(LDK_DOWN);
    EXPECT_EQ(m().fnGetCurRow(), 2 + 300 / 30);
    EXPECT_GE(m().fnGetCurY(), 0);
    EXPECT_LE(m().fnGetCurY() + 30, 300);
}

TEST_F(LadderCursor, PagesMoveByTheClientHeight) {
    make("X0.0 (Y0.0)", 400);
    for (int r = 1; r < 100; ++r)
        fnFillLadder(lad(), QStringLiteral("X0.0 (Y0.0)"), r);
    m().fnSetCursor(0, 0);
    m().fnKeyDown(LDK_PAGEDOWN);
    EXPECT_EQ(m().fnGetCurRow(), 10);
    EXPECT_EQ(m().fnGetVScroll(), 300);
    m().fnKeyDown(LDK_PAGEUP);
    EXPECT_EQ(m().fnGetCurRow(), 0);
    EXPECT_EQ(m().fnGetVScroll(), 0);
}

TEST_F(LadderCursor, ShiftKeysExtendTheSelection) {
    make("X0.0 ?= @DV0 @DV1 - - - - - (Y0.0)\n"
         "X0.1 - - - - - - - - (Y0.1)");
    m().fnSetCursor(0, 0);
    m().fnKeyDown(LDK_RIGHT, true);
    EXPECT_TRUE(m().fnIsSelected());
    EXPECT_EQ(m().fnGetSelRaw().nStartOff, 0);
    EXPECT_EQ(m().fnGetSelRaw().nEndOff, 24); // through the compare's last operand
    m().fnKeyDown(LDK_DOWN, true);
    EXPECT_EQ(m().fnGetSelRaw().nEndRow, 1);
    // Shift+Down stops at the last used row + 9.
    for (int i = 0; i < 30; ++i)
        m().fnKeyDown(LDK_DOWN, true);
    EXPECT_EQ(m().fnGetCurRow(), 1 + 9);
    // A key without Shift drops the selection.
    m().fnKeyDown(LDK_LEFT);
    EXPECT_FALSE(m().fnIsSelected());
    // Nothing is selected from the label column.
    m().fnSetCursor(0, -8);
    m().fnKeyDown(LDK_RIGHT, true);
    EXPECT_FALSE(m().fnIsSelected());
}

TEST_F(LadderCursor, SelectAllAndDeleteTheSelection) {
    make("");
    m().fnSelectAll();
    EXPECT_FALSE(m().fnIsSelected());
    make("X0.0 X0.1 X0.2 X0.3 - - - - - (Y0.0)");
    m().fnSelectAll();
    EXPECT_TRUE(m().fnIsSelected());
    EXPECT_EQ(m().fnGetSelBlock().nEndRow, 0);
    EXPECT_EQ(m().fnGetSelBlock().nEndOff, 80);
    // Deleting a run inside a path leaves the line through it.
    m().fnSetCursor(0, 8);
    m().fnKeyDown(LDK_RIGHT, true);
    ASSERT_TRUE(m().fnIsSelected());
    ASSERT_TRUE(m().fnDeleteElement()) << m_boxes.m_texts.join(',').toStdString();
    EXPECT_EQ(dump(0, 0), "X0.0 - - X0.3 - - - - - (Y0.0)");
    EXPECT_FALSE(m().fnIsSelected());
}

TEST_F(LadderCursor, MouseClickDragAndAutoScroll) {
    make("X0.0 ?= @DV0 @DV1 - - - - - (Y0.0)\n"
         "X0.1 - - - - - - - - (Y0.1)");
    // Cell column c spans x from (c + 1) * 40; a click on an operand lands on its head.
    m().fnLButtonDown(3 * 40 + 5, 5);
    EXPECT_EQ(m().fnGetCurRow(), 0);
    EXPECT_EQ(m().fnGetCurOff(), 8);
    m().fnLButtonDown(5, 35);
    EXPECT_EQ(m().fnGetCurRow(), 1);
    EXPECT_EQ(m().fnGetCurOff(), -8);
    // Dragging selects; into the label column it takes whole rows.
    m().fnLButtonDown(2 * 40 + 5, 5);
    m().fnMouseMove(5 * 40 + 5, 35, true);
    EXPECT_TRUE(m().fnIsSelected());
    EXPECT_EQ(m().fnGetSelRaw().nEndRow, 1);
    EXPECT_FALSE(m().fnIsSelWholeRows());
    m().fnLButtonDown(40 + 5, 5);
    m().fnMouseMove(5, 35, true);
    EXPECT_TRUE(m().fnIsSelWholeRows());
    EXPECT_EQ(m().fnGetSelRaw().nEndOff, 80);
    // Below the client area the timer scrolls a row per step.
    for (int r = 2; r < 60; ++r)
        fnFillLadder(lad(), QStringLiteral("X0.0 (Y0.0)"), r);
    m().fnLButtonDown(45, 5);
    m().fnMouseMove(45, 400, true);
    EXPECT_TRUE(m().fnIsAutoScrolling());
    m().fnAutoScrollDrag();
    EXPECT_EQ(m().fnGetVScroll(), 30);
    m().fnAutoScrollDrag();
    EXPECT_EQ(m().fnGetVScroll(), 60);
    m().fnLButtonUp();
    EXPECT_FALSE(m().fnIsAutoScrolling());
}

TEST_F(LadderCursor, WheelScrollsZoomsAndSetsTheDetailHeight) {
    make("X0.0 (Y0.0)");
    for (int r = 1; r < 60; ++r)
        fnFillLadder(lad(), QStringLiteral("X0.0 (Y0.0)"), r);
    m().fnWheel(-240, false, false);
    EXPECT_EQ(m().fnGetVScroll(), 60);
    m().fnWheel(120, false, false);
    EXPECT_EQ(m().fnGetVScroll(), 30);
    m().fnWheel(-60, false, false); // less than a notch moves nothing
    EXPECT_EQ(m().fnGetVScroll(), 30);

    m().fnSetStyle(35, 795);
    m().fnWheel(120, true, false);
    EXPECT_EQ(m().fnGetStyle(), 35);
    m().fnSetStyle(0, 795);
    m().fnWheel(-120, true, false);
    EXPECT_EQ(m().fnGetStyle(), 0);
    m().fnWheel(120, true, false);
    EXPECT_EQ(m().fnGetStyle(), 1);
    EXPECT_EQ(m_host.m_nStyle, 1);

    m().fnWheel(120, false, true);
    EXPECT_EQ(m().fnGetDetailH(), 0); // 795 + 15 is not below 800
    m().fnSetStyle(1, 780);
    m().fnWheel(120, false, true);
    EXPECT_EQ(m().fnGetDetailH(), 795);
    m().fnSetStyle(1, 30);
    m().fnWheel(-120, false, true);
    EXPECT_EQ(m().fnGetDetailH(), 0);
}

TEST_F(LadderCursor, TypingOpensTheCommandEntryUnlessMonitoring) {
    make("X0.0 (Y0.0)");
    m().fnChar(QLatin1Char('x'));
    m().fnChar(QLatin1Char('<'));
    m().fnChar(QLatin1Char('!'));
    m().fnChar(QLatin1Char('y'), true);
    EXPECT_EQ(m_host.m_opened, QStringLiteral("x<"));
    m_host.m_bMonitoring = true;
    m().fnChar(QLatin1Char('5'));
    EXPECT_EQ(m_host.m_opened, QStringLiteral("x<"));
    // Insert toggles the one insert mode of all views.
    EXPECT_FALSE(CLadderEditModel::stFnIsInsertMode());
    m().fnKeyDown(LDK_INSERT);
    EXPECT_TRUE(CLadderEditModel::stFnIsInsertMode());
}

TEST_F(LadderCursor, TipForCallBoxes) {
    make("X0.0 - - - - - - - [MACRO:1 @X0.0\n"
         "X0.1 - - - - - - [MOV @K5 @DV3");
    m().fnMouseMove(9 * 40 + 5, 5, false);
    EXPECT_EQ(m_host.m_nTip, 55);
    m().fnMouseMove(8 * 40 + 5, 35, false);
    EXPECT_EQ(m_host.m_nTip, -1);
    m_host.m_nTip = -2;
    m().fnMouseMove(3 * 40 + 5, 5, false);
    EXPECT_EQ(m_host.m_nTip, -1);
}

} // namespace
