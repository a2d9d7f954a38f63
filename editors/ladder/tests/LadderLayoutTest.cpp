// Geometry, labels, comments and the primitives of the full paint of the ladder view.

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderLayout.h"
#include "editors/ladder/tests/LadderEditFixture.h"

namespace {

using LadderLayout = LadderEditFixture;

// Tests the layout module: geometry derived from a style index and a detail height, wrapping of
// network comments, row labels, element widths in cells, the scroll ranges and the primitive list
// that fnLadderPaintAll returns for a paint state. The paint tests draw nothing; they filter that
// list by kind, brush, colour or rectangle and check coordinates worked out from the style-0
// geometry of 75-pixel cells and 50-pixel rows. The label cell takes the first 75 pixels of each
// row, so the rail and the first element start at x 75. state() supplies the 900 by 200 client
// that most paint tests share.
TEST(LadderGeometry, StylesGiveRowHeightCellWidthAndFont) {
    struct Case {
        int style, rowH, cellW, font;
    };
    // The cases take the first and last style of groups of nine, 0 to 8, 9 to 17, 18 to 26 and 27
    // to 35; within a group row height and font stay fixed while the cell width goes from 75 to
    // 150, with style 13 at 110.
    const Case cases[] = {{0, 50, 75, 10},  {8, 50, 150, 10},  {9, 60, 75, 12},  {13, 60, 110, 12},
                          {18, 70, 75, 14}, {26, 70, 150, 14}, {27, 75, 75, 16}, {35, 75, 150, 16}};
    for (const Case& c : cases) {
        const STLadderGeometry g = fnLadderGeometry(c.style, 0, false);
        EXPECT_EQ(g.nRowH, c.rowH) << c.style;
        EXPECT_EQ(g.nCellW, c.cellW) << c.style;
        EXPECT_EQ(g.nOutputW, 2 * c.cellW) << c.style;
        EXPECT_EQ(g.nFontH, c.font) << c.style;
    }
    // The detail height adds to the row; comment mode doubles it.
    EXPECT_EQ(fnLadderGeometry(9, 15, false).nRowH, 75);
    // In numbers, style 9 gives 60 plus detail 15 is 75, and comment mode gives 150, twice the
    // whole row rather than 60 plus 30.
    EXPECT_EQ(fnLadderGeometry(9, 15, true).nRowH, 150);
    // 12 times 75 plus the output width of 150, less the 500-pixel client, is 550.
    EXPECT_EQ(fnLadderHScrollMax(fnLadderGeometry(0, 0, false), 500), 12 * 75 + 150 - 500);
}

TEST(LadderGeometry, NetworkCommentsWrapAtTwentyCharacters) {
    const QString text = QString(45, QLatin1Char('a'));
    const QStringList runs = fnWrapNetworkComment(text);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].size(), 20);
    EXPECT_EQ(runs[1].size(), 20);
    EXPECT_EQ(runs[2].size(), 5);
    // Empty text gives no runs at all, not one empty run.
    EXPECT_TRUE(fnWrapNetworkComment(QString()).isEmpty());
}

TEST_F(LadderLayout, LabelsAndElementCells) {
    make("X0.0 ?D<> @DV0 ~ @DV2 ~ - - - (Y0.0)\n"
         "X0.1 ?<> @DV0 @DV1 - - - - - (Y0.1)\n"
         "; a comment");
    lad().fnSetPLabelRow(5, 0);
    lad().fnSetILabelRow(5, 1);
    lad().fnSetILabelRow(7, 0);
    EXPECT_EQ(fnLadderRowLabel(lad(), 0), "P5"); // a P label wins over an I label
    EXPECT_EQ(fnLadderRowLabel(lad(), 1), "I05");
    EXPECT_EQ(fnLadderRowLabel(lad(), 2), "");
    // The double-word compare at offset 8 spans its head and two operand cells, each with a ~
    // continuation: five cells; the word compare spans three, a contact one and a comment row all
    // ten.
    EXPECT_EQ(fnLadderElementCells(lad(), 0, 8), 5);
    EXPECT_EQ(fnLadderElementCells(lad(), 1, 8), 3);
    EXPECT_EQ(fnLadderElementCells(lad(), 1, 0), 1);
    EXPECT_EQ(fnLadderElementCells(lad(), 2, 0), 10);
}

TEST_F(LadderLayout, VerticalScrollRangeFollowsRowsAndLabels) {
    make("X0.0 (Y0.0)");
    const STLadderGeometry g = fnLadderGeometry(0, 0, false);
    // m = last used row (0) + ceil(310 / 50) = 7 rows: 7 * 50 - 310.
    EXPECT_EQ(fnLadderVScrollMax(lad(), g, 310), 7 * 50 - 310);
    lad().fnSetILabelRow(3, 20);
    // Label row 20 becomes the last used row, so the range counts 20 plus the same 7 rows: 27.
    EXPECT_EQ(fnLadderVScrollMax(lad(), g, 310), 27 * 50 - 310);
    make("");
    EXPECT_EQ(fnLadderVScrollMax(lad(), g, 310), 7 * 50 - 310); // the client height alone
}

// Builds a paint state with the style's geometry, no detail height, no comment mode and a 900 by
// 200 client; every other field keeps its default from STLadderPaintState.
STLadderPaintState state(int style = 0) {
    STLadderPaintState s;
    s.geo = fnLadderGeometry(style, 0, false);
    s.nClientW = 900;
    s.nClientH = 200;
    return s;
}

TEST_F(LadderLayout, FullPaintFillsRowsWithTheirBrush) {
    make("X0.0 - - - - - - - - (Y0.0)\n"
         "X0.1 - - - - - - - - (Y0.1)");
    // Marks row 1 as modified, so both of its fills take LB_MODIFIED while row 0's label stays
    // white.
    lad().fnGetModifiedRanges().fnAdd(1, 1);
    STLadderPaintState s = state();
    int curX = 0;
    auto prims = fnLadderPaintAll(lad(), s, curX);
    // The rail, then per row the label cell and the cell area.
    ASSERT_GE(prims.size(), 5u);
    EXPECT_EQ(prims[0].eKind, STLadderPrim::LINE);
    // The rail is a vertical line at the label cell's right edge, 75, spanning the whole client
    // height of 200.
    EXPECT_EQ(prims[0].rc, (STLadderRect{75, 0, 75, 200}));
    EXPECT_EQ(prims[1].rc, (STLadderRect{0, 0, 75, 50}));
    EXPECT_EQ(prims[1].eBrush, LB_WHITE);
    std::vector<E_LD_BRUSH> row1;
    for (const auto& p : prims)
        if (p.eKind == STLadderPrim::FILL && p.rc.y1 == 50)
            row1.push_back(p.eBrush);
    EXPECT_EQ(row1, (std::vector<E_LD_BRUSH>{LB_MODIFIED, LB_MODIFIED}));
    // A disabled POU paints every row grey; live mode uses the face brush.
    s.bPouEnabled = false;
    prims = fnLadderPaintAll(lad(), s, curX);
    EXPECT_EQ(prims[1].eBrush, LB_DISABLED);
    s.bPouEnabled = true;
    s.bLive = true;
    prims = fnLadderPaintAll(lad(), s, curX);
    EXPECT_EQ(prims[1].eBrush, LB_FACE);
    // Rows that intersect the client: 200 / 50 = 4 rows after the first, clamped to the grid.
    int fills = 0;
    for (const auto& p : prims)
        fills += p.eKind == STLadderPrim::FILL && p.rc.x1 == 0;
    EXPECT_EQ(fills, 5);
}

TEST_F(LadderLayout, ScrolledPaintStartsAboveTheClient) {
    make("X0.0 (Y0.0)");
    STLadderPaintState s = state();
    s.nVScroll = 70; // row 1 starts 20 pixels above the client
    s.nHScroll = 30;
    int curX = 0;
    auto prims = fnLadderPaintAll(lad(), s, curX);
    // The rail moves left by the horizontal scroll: 75 minus 30 is 45.
    EXPECT_EQ(prims[0].rc.x1, 45);
    // Row 0 spans -70 to -20 and is skipped, so the first label fill is row 1's, from y -20 to 30
    // and x -30 to 45.
    EXPECT_EQ(prims[1].rc, (STLadderRect{-30, -20, 45, 30}));
}

TEST_F(LadderLayout, CursorFrameCoversTheElement) {
    make("X0.0 ?D= @DV0 ~ @DV2 ~ - - - (Y0.0)\n"
         "X0.1 - - - - - - [MOV @K5 @DV3\n"
         "; comment");
    STLadderPaintState s = state();
    // Paints with the cursor at the given cell and returns the first frame or rect drawn blue, by
    // brush or by colour; s is captured by reference, so whatever the paint writes back into s can
    // be checked afterwards.
    auto frameOf = [&](int row, int off) {
        s.nCurRow = row;
        s.nCurOff = off;
        int curX = 0;
        auto prims = fnLadderPaintAll(lad(), s, curX);
        for (const auto& p : prims)
            if ((p.eKind == STLadderPrim::FRAME || p.eKind == STLadderPrim::RECT) &&
                (p.eBrush == LB_BLUE || p.nColour == 0x0000FF))
                return p.rc;
        return STLadderRect{};
    };
    EXPECT_EQ(frameOf(0, 0), (STLadderRect{75, 0, 150, 50}));
    EXPECT_EQ(frameOf(0, 8), (STLadderRect{150, 0, 150 + 5 * 75, 50}));  // the five cells of the compare
    EXPECT_EQ(frameOf(0, 24), (STLadderRect{150, 0, 150 + 5 * 75, 50})); // an operand frames its head
    // Painting with the cursor on the operand at 24 wrote the head's offset 8 back into the state.
    EXPECT_EQ(s.nCurOff, 8);
    EXPECT_EQ(frameOf(1, 56), (STLadderRect{75 + 7 * 75, 50, 75 + 10 * 75, 100})); // a box to the row end
    // The label cell at -8 frames its own 75 pixels.
    EXPECT_EQ(frameOf(0, -8), (STLadderRect{0, 0, 75, 50}));
    // A comment row frames all ten cells, from 75 to 75 plus 10 times 75, which is 11 times 75.
    EXPECT_EQ(frameOf(2, 0), (STLadderRect{75, 100, 11 * 75, 150}));
}

TEST_F(LadderLayout, LiveBarsShowTheConductingState) {
    make("X0.0 /X0.1 - - - - - - - (Y0.0)\n"
         "X0.2 - - - - - - - [P_SET @Y0.1");
    std::map<QString, int64_t> live = {{fnLadderLiveKey("X0.0", "BOOL"), 1},
                                       {fnLadderLiveKey("X0.1", "BOOL"), 0},
                                       {fnLadderLiveKey("Y0.0", "BOOL"), 0},
                                       {fnLadderLiveKey("Y0.1", "BOOL"), 1}};
    STLadderPaintState s = state();
    s.bLive = true;
    s.pLive = &live;
    int curX = 0;
    auto prims = fnLadderPaintAll(lad(), s, curX);
    std::vector<std::pair<STLadderRect, E_LD_BRUSH>> bars;
    for (const auto& p : prims)
        if (p.eKind == STLadderPrim::FILL && p.rc.x1 > 75 && (p.rc.y2 - p.rc.y1) < 50)
            bars.push_back({p.rc, p.eBrush});
    // X0.0 ON: green; /X0.1 with X0.1 OFF: green; the coil Y0.0 OFF: cleared; P_SET Y0.1 ON: green;
    // X0.2 has no request: no bar.
    ASSERT_EQ(bars.size(), 4u);
    // c is the bar's vertical centre: 28 plus half of 22 is 39, so the bar spans y 32 to 46.
    const int c = 0 + 2 * 10 + 8 + (50 - 2 * 10 - 8) / 2;
    // Inside the first cell the bar runs from 75 + 1 + 30 = 106 to 150 - 30 = 120.
    EXPECT_EQ(bars[0].first, (STLadderRect{75 + 1 + 30, c - 7, 75 + 75 - 30, c + 7}));
    EXPECT_EQ(bars[0].second, LB_GREEN);
    EXPECT_EQ(bars[1].second, LB_GREEN);
    // The coil's bar starts in cell 9: 75 plus 675 plus 1 is 751.
    EXPECT_EQ(bars[2].first.x1, 75 + 9 * 75 + 1);
    EXPECT_EQ(bars[2].second, LB_FACE);
    EXPECT_EQ(bars[3].second, LB_GREEN);
    // With X0.1 on, /X0.1 stops conducting, and only X0.0 and the P_SET on Y0.1 are still green.
    live[fnLadderLiveKey("X0.1", "BOOL")] = 1;
    prims = fnLadderPaintAll(lad(), s, curX);
    int green = 0;
    for (const auto& p : prims)
        green += p.eKind == STLadderPrim::FILL && p.eBrush == LB_GREEN;
    EXPECT_EQ(green, 2);
}

TEST_F(LadderLayout, CommentModeWritesTheNetworkCommentRightOfTheRow) {
    make("X0.0 (Y0.0)\n"
         "; a comment row");
    lad().fnGetLineCmt().fnSetText(1, QString(45, QLatin1Char('c')));
    STLadderPaintState s = state();
    // Comment-mode geometry doubles the row height, so the 400-pixel client is set to make room
    // for the comment row.
    s.geo = fnLadderGeometry(0, 0, true);
    s.bCommentMode = true;
    s.nClientH = 400;
    int curX = 0;
    auto prims = fnLadderPaintAll(lad(), s, curX);
    QStringList red, blue;
    for (const auto& p : prims) {
        if (p.eKind == STLadderPrim::TEXT && p.nColour == 0xFF0000)
            red << QStringLiteral("%1@%2,%3").arg(p.strText.size()).arg(p.rc.x1).arg(p.rc.y1);
        if (p.eKind == STLadderPrim::TEXT && p.nColour == 0x0000FF)
            blue << p.strText;
    }
    // The 45-character comment comes out as runs of 20, 20 and 5, all starting at x 830 and placed
    // 10 pixels apart.
    EXPECT_EQ(red, (QStringList{"20@830,10", "20@830,20", "5@830,30"}));
    // The comment row's own text is drawn in blue, apart from the red network comment.
    EXPECT_EQ(blue, QStringList{"a comment row"});
}

} // namespace
