// The large boxes (MACRO, API, TRIGGER), jumps, comment lines and the selection-mode paint.

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderCellPainter.h"
#include "editors/ladder/tests/LadderEditFixture.h"
#include "foundation/Real48.h"
#include "foundation/StringListMap.h"
#include "foundation/UtilFunc.h"

namespace {

// What the POU would answer: one macro, one API call, one trigger and one jump entry.
class CTestSource : public ILadderPaintSource {
public:
    bool fnGetMacro(const CLadder&, const QString& name, QStringList& source, bool& pw) const override {
        if (name != macroName)
            return false;
        source = macroLines;
        pw = macroPassword;
        return true;
    }
    bool fnGetApiCall(const CLadder&, int index, STLadderApiCall& c) const override {
        if (index != 1)
            return false;
        c = api;
        return true;
    }
    bool fnGetTrigger(const CLadder&, int index, int& task, QString& pou, int& cond) const override {
        if (index != 1)
            return false;
        task = 4;
        pou = QStringLiteral("Back0");
        cond = triggerCond;
        return true;
    }
    bool fnGetTriggerPou(const QString& name, bool& textual, QStringList& lines, bool& pw,
                         QString& desc) const override {
        if (name != QLatin1String("Back0"))
            return false;
        textual = true;
        lines = {QStringLiteral(" LACCW 1"), QStringLiteral(" RET")};
        pw = false;
        desc = QStringLiteral("runs in the background");
        return true;
    }
    bool fnGetJump(const CLadder&, int index, QString& text, int& cond) const override {
        if (index != 2)
            return false;
        text = QStringLiteral("Plc0:L_END");
        cond = jumpCond;
        return true;
    }
    QString fnGetDeviceComment(const QString& device) const override {
        return device == QLatin1String("X0.0") ? deviceComment : QString();
    }
    QString fnGetVarAddress(const CLadder&, const QString& name, QString* type) const override {
        if (type)
            type->clear();
        return name == QLatin1String("speed") ? QStringLiteral("DV20") : QString();
    }

    QString macroName = QStringLiteral("Mix");
    QStringList macroLines;
    bool macroPassword = false;
    STLadderApiCall api;
    int triggerCond = 3;
    int jumpCond = 1;
    QString deviceComment;
};

class LadderBoxPainter : public LadderEditFixture {
protected:
    // Style 0 with 100 pixels of detail height: RH 150, H 10, h4 14, avail 122, twelve lines.
    STLadderPaintState tall(int detailH = 100) {
        STLadderPaintState s;
        s.geo = fnLadderGeometry(0, detailH, false);
        s.nClientW = 1200;
        s.nClientH = 600;
        s.pSource = &m_src;
        return s;
    }
    std::vector<STLadderPrim> cell(const STLadderPaintState& s, int row, int off) {
        std::vector<STLadderPrim> out;
        fnLadderPaintCell(out, lad(), s, 100, 0, row, off, ILadderTextMetrics());
        return out;
    }
    static std::vector<const STLadderPrim*> textsOf(const std::vector<STLadderPrim>& prims, uint32_t colour) {
        std::vector<const STLadderPrim*> t;
        for (const auto& p : prims)
            if (p.eKind == STLadderPrim::TEXT && p.nColour == colour)
                t.push_back(&p);
        return t;
    }
    static QStringList strings(const std::vector<const STLadderPrim*>& t) {
        QStringList out;
        for (const STLadderPrim* p : t)
            out << p->strText;
        return out;
    }
    CTestSource m_src;
};

TEST_F(LadderBoxPainter, MacroBoxListsItsSourceWithinTheRow) {
    make("X0.0 - - - - - - [MACRO:1 @X0.0");
    lad().fnGetStringMap()->fnAddString(QStringLiteral("Mix"), 3, 1, 0, false);
    for (int i = 0; i < 20; ++i)
        m_src.macroLines << QStringLiteral(" LINE%1").arg(i);
    auto prims = cell(tall(), 0, 56);
    // Twelve lines fit; the twelfth reads "............"; the heading is drawn above the box.
    QStringList listing = strings(textsOf(prims, 0x000000));
    ASSERT_EQ(listing.size(), 12);
    EXPECT_EQ(listing.first(), " LINE0");
    EXPECT_EQ(listing.last(), "............");
    auto heading = textsOf(prims, 0x7D3C7D);
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_EQ(heading[0]->strText, "Macro  Mix");
    EXPECT_EQ(heading[0]->nWeight, 700);
    EXPECT_EQ(heading[0]->rc.y1, 0 + 14 - 6);
    // Condition 3: the rising-edge arrow on the box's left edge (shaft from symTop to symBottom).
    bool shaft = false;
    for (const auto& p : prims)
        shaft |= p.eKind == STLadderPrim::LINE && p.rc.x1 == 100 && p.rc.x2 == 100 && p.rc.y2 - p.rc.y1 == 14;
    EXPECT_TRUE(shaft);
    // A password hides every line, the "more" line too.
    m_src.macroPassword = true;
    listing = strings(textsOf(cell(tall(), 0, 56), 0x000000));
    EXPECT_EQ(listing, QStringList(12, QStringLiteral("***")));
    // A row too low for three lines: only the heading, centred (midY - H/2).
    prims = cell(tall(0), 0, 56);
    EXPECT_TRUE(textsOf(prims, 0x000000).empty());
    heading = textsOf(prims, 0x7D3C7D);
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_EQ(heading[0]->rc.y1, 28 + 22 / 2 - 5);
}

TEST_F(LadderBoxPainter, ApiHeadingNamesTheTaskInGreen) {
    make("X0.0 - - - - - [API:1 @X0.0 @X0.1");
    m_src.api.strLib = QStringLiteral("Motion");
    m_src.api.strApi = QStringLiteral("MoveAbs");
    m_src.api.nTask = 2;
    m_src.api.inArgs = {QStringLiteral("X0.3")};
    auto green = strings(textsOf(cell(tall(), 0, 48), 0x2BA22B));
    EXPECT_EQ(green, QStringList{"Motion:MoveAbs@Task_2"});
    m_src.api.nTask = -1;
    auto prims = cell(tall(), 0, 48);
    EXPECT_TRUE(textsOf(prims, 0x2BA22B).empty());
    EXPECT_EQ(strings(textsOf(prims, 0x0000FF)), QStringList{"Motion:MoveAbs"});
    // The input argument ends at the cell's right edge, followed by "-".
    auto args = textsOf(prims, 0x000000);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0]->strText, "X0.3-");
    EXPECT_EQ(args[0]->rc.x2, 100 + 75);
}

TEST_F(LadderBoxPainter, ApiArgumentValuesByTheirDeclaredType) {
    make("X0.0 - - - - - [API:1 @X0.0 @X0.1");
    m_src.api.strLib = QStringLiteral("L");
    m_src.api.strApi = QStringLiteral("A");
    m_src.api.inArgs = {"M0.1", "M0.2", "speed", "DV30", "DV40", "DV50"};
    m_src.api.inTypes = {"BOOL", "BOOL", "INT", "REAL48", "WORD", "INT"};
    const REAL48 r = fnDoubleToReal48(1.5);
    const int64_t packed = r.w[0] | (int64_t(r.w[1]) << 16) | (int64_t(r.w[2]) << 32);
    std::map<QString, int64_t> live = {{fnLadderLiveKey("M0.1", "BOOL"), 1},
                                       {fnLadderLiveKey("M0.2", "BOOL"), 0},
                                       {fnLadderLiveKey("DV20", "INT"), 0xFFFB},
                                       {fnLadderLiveKey("DV30", "REAL48"), packed},
                                       {fnLadderLiveKey("DV40", "WORD"), 9}};
    std::set<QString> wanted;
    STLadderPaintState s = tall();
    s.bLive = true;
    s.pLive = &live;
    s.pWanted = &wanted;
    const auto prims = cell(s, 0, 48);
    auto values = textsOf(prims, 0xFF00FF);
    // "speed" is read at its variable's address; DV50 has no value and shows its address.
    EXPECT_EQ(strings(values), (QStringList{"TRUE", "FALSE", "-5", "1.500", "Unknow", "DV50"}));
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values[0]->rc.x1, 100 + 75 + 2); // in the next cell
    EXPECT_TRUE(wanted.count(fnLadderLiveKey("DV50", "INT")));
}

TEST_F(LadderBoxPainter, ApiParameterNamesAndOutputs) {
    make("X0.0 - - - - - [API:1 @X0.0 @X0.1");
    lad().fnGetCells()[56 + 7] = 19; // the name operands of the box
    lad().fnGetCells()[64 + 7] = 19;
    m_src.api.strLib = QStringLiteral("L");
    m_src.api.strApi = QStringLiteral("A");
    m_src.api.inNames = {QStringLiteral("Pos")};
    m_src.api.outNames = {QStringLiteral("Done")};
    m_src.api.inOutNames = {QStringLiteral("Axis")};
    m_src.api.outArgs = {QStringLiteral("M1.0")};
    auto prims = cell(tall(), 0, 56);
    EXPECT_EQ(strings(textsOf(prims, 0x000000)), (QStringList{"Pos", "Done"}));
    EXPECT_EQ(strings(textsOf(prims, 0xFF00FF)), (QStringList{"Axis", "Axis"}));
    // Outputs end at the middle of the two-cell operand.
    for (const STLadderPrim* p : textsOf(prims, 0x000000)) {
        if (p->strText == "Done") {
            EXPECT_EQ(p->rc.x2, 100 + 75);
        }
    }
    // The third cell lists the output arguments after "-".
    EXPECT_EQ(strings(textsOf(cell(tall(), 0, 64), 0x000000)), QStringList{"-M1.0"});
}

TEST_F(LadderBoxPainter, TriggerHeadingAndTarget) {
    make("X0.0 - - - - - [TRIGGER:1 @X0.0 @X0.1");
    auto prims = cell(tall(), 0, 48);
    EXPECT_EQ(strings(textsOf(prims, 0x8000FF)), QStringList{"TRIG_PLS  Back0  @Task_4"});
    EXPECT_EQ(strings(textsOf(prims, 0x000000)), (QStringList{" LACCW 1", " RET"}));
    // Parameter 0 is always-on.
    lad().fnGetCells()[48 + 5] = 0;
    m_src.triggerCond = 9;
    EXPECT_EQ(strings(textsOf(cell(tall(), 0, 48), 0x8000FF)), QStringList{"TRIG_ALW"});
}

TEST_F(LadderBoxPainter, JumpNamesFollowTheJumpEntry) {
    make("X0.0 - - - - - - - [JUMP:2 @X0.0");
    lad().fnGetCells()[72 + 7] = 19;
    const struct {
        int cond;
        const char* name;
    } cases[] = {{1, "JUMP_ON"}, {3, "JUMP_PLS"}, {4, "JUMP_PLF"}, {2, "JMP_ERR"}};
    for (const auto& c : cases) {
        m_src.jumpCond = c.cond;
        EXPECT_EQ(strings(textsOf(cell(tall(0), 0, 64), 0x000000)), QStringList{c.name});
    }
    EXPECT_EQ(strings(textsOf(cell(tall(0), 0, 72), 0x000000)), QStringList{"L_END"});
    lad().fnGetCells()[64 + 5] = 0;
    EXPECT_EQ(strings(textsOf(cell(tall(0), 0, 64), 0x000000)), QStringList{"JMP_ERR"});
}

TEST(LadderCommentWrap, CharactersUpToTheLimit) {
    ILadderTextMetrics m; // 6 pixels a character at height 10
    // Exactly at the limit the character ends its line; past it, it starts the next line, whose
    // sum restarts without it (so that line holds one character more).
    EXPECT_EQ(fnWrapCellComment(QString(25, 'a'), 60, 9, 10, m),
              (QStringList{QString(10, 'a'), QString(10, 'a'), QString(5, 'a')}));
    EXPECT_EQ(fnWrapCellComment(QString(25, 'a'), 61, 9, 10, m),
              (QStringList{QString(10, 'a'), QString(11, 'a'), QString(4, 'a')}));
    EXPECT_EQ(fnWrapCellComment(QString(25, 'a'), 59, 9, 10, m),
              (QStringList{QString(9, 'a'), QString(10, 'a'), QString(6, 'a')}));
    // At most maxLine + 1 lines.
    EXPECT_EQ(fnWrapCellComment(QString(100, 'a'), 60, 1, 10, m).size(), 2);
}

TEST_F(LadderBoxPainter, DeviceCommentUnderTheCellInCommentMode) {
    make("X0.0 - - - - - - - - (Y0.0)");
    m_src.deviceComment = QString(25, QLatin1Char('c'));
    STLadderPaintState s = tall(0);
    s.geo = fnLadderGeometry(0, 0, true);
    s.bCommentMode = true;
    std::vector<STLadderPrim> out;
    fnLadderPaintCellComment(out, lad(), s, 75, 0, 0, 0, ILadderTextMetrics());
    // W 75: the limit is 61 pixels; drawn in red below the symbol.
    QStringList lines;
    for (const auto& p : out) {
        EXPECT_EQ(p.nColour, 0xFF0000u);
        EXPECT_EQ(p.nWeight, 400);
        lines << p.strText;
    }
    EXPECT_EQ(lines, (QStringList{QString(10, 'c'), QString(11, 'c'), QString(4, 'c')}));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].rc.y1 - out[0].rc.y1, 10);
    // Outside comment mode nothing.
    out.clear();
    fnLadderPaintCellComment(out, lad(), tall(0), 75, 0, 0, 0, ILadderTextMetrics());
    EXPECT_TRUE(out.empty());
}

TEST(LadderSelection, CellsInsideTheShownBlock) {
    STLadderPaintState s;
    s.bSelected = true;
    s.nSelStartRow = 2;
    s.nSelStartOff = 16;
    s.nSelEndRow = 4;
    s.nSelEndOff = 24;
    const struct {
        int row, off;
        bool in;
    } cases[] = {{2, 8, false}, {2, 16, true},  {2, 72, true},  {3, 0, true}, {3, 72, true},
                 {4, 16, true}, {4, 24, false}, {1, 40, false}, {5, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(fnLadderIsCellSelected(s, c.row, c.off), c.in) << c.row << "," << c.off;
    s.nSelEndRow = 2; // one row: from the start to the exclusive end
    EXPECT_TRUE(fnLadderIsCellSelected(s, 2, 16));
    EXPECT_FALSE(fnLadderIsCellSelected(s, 2, 24));
    s.bSelected = false;
    EXPECT_FALSE(fnLadderIsCellSelected(s, 2, 16));
}

TEST_F(LadderBoxPainter, SelectionModeFillsEachElementWithItsBrush) {
    make("X0.0 X0.1 X0.2 - - - - - - (Y0.0)\n"
         "X1.0 - - - - - - - - (Y1.0)");
    STLadderPaintState s = tall(0);
    s.nClientH = 100;
    s.bSelected = true;
    s.nSelStartRow = 0;
    s.nSelStartOff = 8;
    s.nSelEndRow = 0;
    s.nSelEndOff = 16;
    const ILadderTextMetrics metrics;
    fnLadderBindPainters(s, lad(), metrics);
    const auto prims = fnLadderPaintSelection(lad(), s);
    // Row 0's cells: offset 8 highlighted (its lines in the white pen), the others white.
    std::map<int, E_LD_BRUSH> fills;
    bool whiteLine = false, railLine = false;
    for (const auto& p : prims) {
        if (p.eKind == STLadderPrim::FILL && p.rc.y1 == 0 && p.rc.x2 - p.rc.x1 == 75)
            fills[p.rc.x1] = p.eBrush;
        if (p.eKind == STLadderPrim::LINE && p.nColour == 0xFFFFFF)
            whiteLine |= p.rc.x1 >= 150 && p.rc.x2 <= 225;
        if (p.eKind == STLadderPrim::LINE && p.rc.x1 == 75 && p.rc.y1 == 0 && p.rc.y2 >= 100)
            railLine = true;
    }
    EXPECT_EQ(fills[75 + 75], LB_HIGHLIGHT);
    EXPECT_EQ(fills[75], LB_WHITE);
    EXPECT_EQ(fills[75 + 150], LB_WHITE);
    EXPECT_TRUE(whiteLine);
    EXPECT_FALSE(railLine); // no rail line across the client in selection mode
    // Every cell of rows 0 to 2 (one row below the client) is painted once.
    int cellFills = 0;
    for (const auto& p : prims)
        cellFills += p.eKind == STLadderPrim::FILL && p.rc.x2 - p.rc.x1 == 75 && p.rc.x1 >= 75;
    EXPECT_EQ(cellFills, 30);
}

TEST_F(LadderBoxPainter, CursorRepaintRectCoversTheElement) {
    make("X0.0 ?D<> @DV0 ~ @DV2 ~ - - - (Y0.0)\n"
         "X0.1 - - - - - - [P_TIM100MS @T5 @K100");
    STLadderPaintState s = tall(0);
    EXPECT_EQ(fnLadderCursorRepaintRect(lad(), s, 0, 0), (STLadderRect{74, -1, 151, 51}));
    // An operand cell of the compare: the rectangle starts at the head and spans five cells.
    EXPECT_EQ(fnLadderCursorRepaintRect(lad(), s, 0, 24), (STLadderRect{149, -1, 150 + 5 * 75 + 1, 51}));
    // A box runs to the end of the row.
    EXPECT_EQ(fnLadderCursorRepaintRect(lad(), s, 1, 56), (STLadderRect{75 * 8 - 1, 49, 75 * 11 + 1, 101}));
}

} // namespace
