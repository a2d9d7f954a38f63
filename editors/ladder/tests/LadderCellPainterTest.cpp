// The cell painter's primitives: symbols, texts by display mode, boxes and live values.

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderCellPainter.h"
#include "editors/ladder/tests/LadderEditFixture.h"
#include "foundation/StringListMap.h"

namespace {

using LadderCellPainter = LadderEditFixture;

// Style 0: W 75, RH 50, font 10; the default metrics make a character 6 pixels wide.
STLadderPaintState paintState(int mode = 0) {
    STLadderPaintState s;
    s.geo = fnLadderGeometry(0, 0, false);
    s.nDisplayMode = mode;
    return s;
}

std::vector<STLadderPrim> cell(const CLadder& lad, const STLadderPaintState& s, int row, int off) {
    std::vector<STLadderPrim> out;
    fnLadderPaintCell(out, lad, s, 100, 0, row, off, ILadderTextMetrics());
    return out;
}

QStringList texts(const std::vector<STLadderPrim>& prims, uint32_t colour = 0xFFFFFFFF) {
    QStringList t;
    for (const auto& p : prims)
        if (p.eKind == STLadderPrim::TEXT && (colour == 0xFFFFFFFF || p.nColour == colour))
            t << p.strText;
    return t;
}

TEST(LadderTextFit, ShortensWithATilde) {
    ILadderTextMetrics m;
    EXPECT_EQ(fnFitTextWithTilde("ABCDEFGHIJ", 36, 10, m), "ABCDE~");
    EXPECT_EQ(fnFitTextWithTilde("ABC", 18, 10, m), "ABC");
    EXPECT_EQ(fnFitTextWithTilde("ABC", 5, 10, m), "");
}

TEST_F(LadderCellPainter, ContactTextsByDisplayMode) {
    make("X0.0 /X0.1 - - - - - - - (Y0.0)");
    // Mode 2: the address in the upper rectangle and the symbol (here the address too) below.
    auto prims = cell(lad(), paintState(2), 0, 0);
    ASSERT_EQ(texts(prims), (QStringList{"X0.0", "X0.0"}));
    std::vector<int> ys;
    for (const auto& p : prims)
        if (p.eKind == STLadderPrim::TEXT)
            ys.push_back(p.rc.y1);
    // H 10, h4 14, yt 28, avail 22, midY 39, symTop 32: t1 = 32 - 35 + 8 = 5, t2 = 32 - 21 + 8 = 19.
    EXPECT_EQ(ys, (std::vector<int>{5, 19}));
    EXPECT_EQ(texts(cell(lad(), paintState(0), 0, 0)), QStringList{"X0.0"});
    // The normally closed contact has its slash: two more lines than the plain contact... and the
    // rail segment at offset 0 is the difference for the first cell.
    int lines0 = 0, lines1 = 0;
    for (const auto& p : cell(lad(), paintState(0), 0, 0))
        lines0 += p.eKind == STLadderPrim::LINE;
    for (const auto& p : cell(lad(), paintState(0), 0, 8))
        lines1 += p.eKind == STLadderPrim::LINE;
    EXPECT_EQ(lines0, 5); // rail, two line pieces, two bars
    EXPECT_EQ(lines1, 5); // two line pieces, two bars, the slash
}

TEST_F(LadderCellPainter, CoilNameFitsOrIsShortened) {
    make("X0.0 - - - - - - - - (Y0.0)");
    QStringList t = texts(cell(lad(), paintState(0), 0, 72));
    EXPECT_EQ(t, (QStringList{"(", ")", "Y0.0"}));
    // A long name is centred between the parentheses and shortened.
    auto owner = std::make_unique<CLadTextOwner>();
    m_pLad = fnMakeLadder(QStringLiteral("X0.0 - - - - - - - - (Y0.0)'averyverylongname"), 10, owner.get());
    t = texts(cell(lad(), paintState(0), 0, 72));
    ASSERT_EQ(t.size(), 3);
    EXPECT_TRUE(t[2].endsWith(QLatin1Char('~'))) << t[2].toStdString();
    EXPECT_TRUE(QStringLiteral("averyverylongname").startsWith(t[2].chopped(1)));
    m_pLad.reset();
}

TEST_F(LadderCellPainter, CompareBracketsAndOperands) {
    make("X0.0 ?D<> @DV0 ~ @DV2 ~ - - - (Y0.0)\n"
         "X0.1 ?<> @DV0 @DV1 - - - - - (Y0.1)");
    auto rightBracket = [&](int row) {
        int maxX = 0;
        for (const auto& p : cell(lad(), paintState(0), row, 8))
            if (p.eKind == STLadderPrim::LINE)
                maxX = std::max(maxX, p.rc.x1);
        return maxX;
    };
    EXPECT_EQ(rightBracket(0), 100 + 5 * 75);
    EXPECT_EQ(rightBracket(1), 100 + 3 * 75);
    EXPECT_EQ(texts(cell(lad(), paintState(0), 0, 8)), QStringList{"D<>"});
    // Operands of a compare show the address up to its first ".".
    EXPECT_EQ(texts(cell(lad(), paintState(0), 1, 16)), QStringList{"DV0"});
    EXPECT_EQ(texts(cell(lad(), paintState(2), 1, 24)), (QStringList{"DV1", "DV1"}));
}

TEST_F(LadderCellPainter, BoxNamesAndMacroHeadings) {
    make("X0.0 - - - - - - [P_TIM100MS @T5 @K100\n"
         "X0.1 - - - - - - - [MACRO:1 @X0.0\n"
         "X0.2 - - - - - - - [MACRO:2 @X0.0");
    EXPECT_EQ(texts(cell(lad(), paintState(0), 0, 56)), QStringList{"TIM100MS"});
    EXPECT_EQ(texts(cell(lad(), paintState(0), 0, 72)), QStringList{"K100"});
    lad().fnGetStringMap()->fnAddString(QStringLiteral("Mix"), 1, 1, 0, false);
    lad().fnGetStringMap()->fnAddString(QStringLiteral("Bad"), 7, 2, 0, false);
    // Without its macro POU the box has no heading.
    EXPECT_TRUE(texts(cell(lad(), paintState(0), 1, 64), 0x7D3C7D).isEmpty());
    struct Macros : ILadderPaintSource {
        bool fnGetMacro(const CLadder&, const QString&, QStringList&, bool& pw) const override {
            pw = false;
            return true;
        }
    } macros;
    STLadderPaintState s = paintState(0);
    s.pSource = &macros;
    EXPECT_EQ(texts(cell(lad(), s, 1, 64), 0x7D3C7D), QStringList{"Macro  Mix"});
    EXPECT_EQ(texts(cell(lad(), s, 2, 64), 0x7D3C7D), QStringList{"Error  Bad"});
    // The headings' words are the language tables'.
    m_boxes.m_bNumbered = true;
    EXPECT_EQ(texts(cell(lad(), s, 1, 64), 0x7D3C7D), QStringList{"<61317>  Mix"});
    EXPECT_EQ(texts(cell(lad(), s, 2, 64), 0x7D3C7D), QStringList{"<61312>  Bad"});
    m_boxes.m_bNumbered = false;
}

TEST_F(LadderCellPainter, LiveValuesComeFromTheSnapshot) {
    make("X0.0 - - - - - - [P_TIM100MS @T5 @K100\n"
         "X0.1 ?= @DV3 @K7 - - - - - (Y0.1)");
    std::map<QString, int64_t> live = {{fnLadderLiveKey("T5", "DINT"), 0x18005},
                                       {fnLadderLiveKey("DV3", "INT"), 0xFFFF}};
    STLadderPaintState s = paintState(0);
    s.bLive = true;
    s.pLive = &live;
    // A timer's value masked with 0x7FFF in red; a word in blue as a signed number.
    EXPECT_EQ(texts(cell(lad(), s, 0, 64), 0xFF0000), QStringList{"K5"});
    EXPECT_EQ(texts(cell(lad(), s, 1, 16), 0x0000FF), QStringList{"-1"});
    // Constants show their own value.
    EXPECT_EQ(texts(cell(lad(), s, 1, 24), 0x0000FF), QStringList{"7"});
    // Without a snapshot entry nothing is drawn (and the drive is never read here).
    live.clear();
    EXPECT_TRUE(texts(cell(lad(), s, 0, 64), 0xFF0000).isEmpty());
}

TEST_F(LadderCellPainter, WrapConnectorsAndErrorMarks) {
    make("X0.0 - - - - - - - - &3\n"
         "&3 - - - - - - - - (Y0.0)");
    EXPECT_EQ(texts(cell(lad(), paintState(0), 0, 72)), QStringList{"3"});
    EXPECT_EQ(texts(cell(lad(), paintState(0), 1, 0)), QStringList{"3"});
    lad().fnGetCells()[0] |= 1;
    EXPECT_EQ(texts(cell(lad(), paintState(0), 0, 0), 0xFF0000), QStringList{"X0.0"});
}

} // namespace
