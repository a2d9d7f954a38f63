// The typed instruction: the command entry's normalisation, the line check with the variable
// tables, the placement check with the parallel (OR) forms, the element commands without a
// dialog, the network comment and the watch entries of an element.

#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderCellPainter.h"
#include "editors/ladder/LadderCommandEntry.h"
#include "editors/ladder/LadderLineCheck.h"
#include "editors/ladder/LadderViewCommands.h"
#include "editors/ladder/tests/LadderEditFixture.h"
#include "model/SymbolScope.h"
#include "model/VariableTable.h"

using namespace ldcell;

namespace {

TEST(LadderCommandEntry, NormalisesTheTypedLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"tim100 5 k10", "P_TIM100MS T5 k10"},
        {"cntd 3 K2", "P_CNTD CD3 K2"},
        {"clk 2 K100", "P_CLK CD2 K100"},
        {"cntu 7 K1", "P_CNTU CU7 K1"},
        {"tim10 4 DV2", "P_TIM10MS T4 DV2"},
        {"cntu 7", "P_CNTU 7"}, // one operand: no area
        {"TIM100 T5 K10", "P_TIM100MS T5 K10"},
        {"TIM100 5", "P_TIM100MS 5"},
        {"ld x0", "LD x0"},
        {"ld   x0", "LD   x0"}, // the operands keep their blanks and case
        {"  end  ", "END"},
        {"p_set", "P_SET"},
        {"outi y0.1", "P_OUT_NOT y0.1"},
        {"set m1.0", "P_SET m1.0"},
        {"rst m1.0", "P_RST m1.0"},
        {"pls y1", "P_PLS y1"},
        {"plf y1", "P_PLF y1"},
        {"mov 5 dv1", "MOV 5 dv1"},
        {"tim100  5   k10 ", "P_TIM100MS T5   k10"},
    };
    for (const auto& [typed, expected] : cases) {
        QString line = QString::fromLatin1(typed);
        CLadderCommandEntry::stFnNormalizeLine(line);
        EXPECT_EQ(line, QString::fromLatin1(expected)) << typed;
    }
}

TEST(LadderCommandEntry, PreCheckRefusesWordsThatNameNoInstruction) {
    const std::pair<const char*, bool> cases[] = {
        {"LD X0.0", true}, {"ld X0.0", true}, {"P_TIM100MS T0 K1", true}, {"LD= K1 K2", true},
        {"P3", true},      {"I001", true},    {"ERROR", false},           {"FOO X0.0", false},
    };
    for (const auto& [line, ok] : cases)
        EXPECT_EQ(CLadderCommandEntry::stFnPreCheckMnemonic(QString::fromLatin1(line)), ok) << line;
}

// A POU's table in front of a device's global table, and the POU's symbol map.
class CVarOwner : public ILadderOwner {
public:
    CVarOwner() {
        m_map.fnInit(16, 0, nullptr, nullptr);
        auto add = [](CVariableTableBase& t, const char* name, const char* address, const char* type,
                      const char* init = "") {
            t.fnAddVar(false, QString::fromLatin1(name), CVarType::VT_VAR, false,
                       QString::fromLatin1(address), QString(), false, QString::fromLatin1(type), QString(),
                       QString::fromLatin1(init), nullptr, 0, false, 0.0);
        };
        add(m_local, "myDvInt", "DV3", "INT", "7");
        add(m_local, "lamp", "Y0.2", "BOOL");
        add(m_local, "C1", "K12", "INT", "12");
        add(m_global, "start", "X0.1", "BOOL");
        add(m_global, "Total", "DV8", "DINT", "0");
    }
    CStringListMap* fnGetSymbolMap() override { return &m_map; }
    const ISymbolScope* fnGetSymbolScope() override { return &m_scope; }
    int symbolOf(const char* name) {
        for (int i = 1; i < m_map.fnGetCapacity(); ++i)
            if (m_map.fnGetAt(i)->strText == QLatin1String(name))
                return i;
        return 0;
    }

    CVariableTableBase m_local, m_global;
    CSymbolScope m_globalScope{&m_global, nullptr, true};
    CSymbolScope m_scope{&m_local, &m_globalScope};
    CStringListMap m_map;
};

class LadderTyped : public LadderEditFixture {
protected:
    void makeWithVars(const char* text) {
        m_pModel.reset();
        m_pLad = fnMakeLadder(QString::fromUtf8(text), 10, &m_owner, 400);
        m_pModel = std::make_unique<CLadderEditModel>(m_pLad.get(), &m_host);
        m_pModel->fnSetGeometry(40, 30, 480, 300);
    }
    // Sets the typed line and runs the placement check at the cursor.
    bool check(int row, int col, const char* typed) {
        m().fnSetCursor(row, col < 0 ? -8 : col * 8);
        m().fnSetTyped(QString::fromLatin1(typed));
        return m().fnCheckTypedCommand();
    }
    CVarOwner m_owner;
};

TEST_F(LadderTyped, LineCheckRewritesOperandsOrRefuses) {
    makeWithVars("X0.0 (Y0.0)");
    struct Case {
        const char* typed;
        bool ok;
        const char* line;     // the rebuilt line when accepted
        const char* messages; // joined with "|", each as the string id it is read by
        const char* sym1;     // the name operand 1 is bound to ("" for none)
    };
    const Case cases[] = {
        {"LD= 5 DV3", true, "LD= K5 DV3", "", ""},
        {"LD= -5 dv3", true, "LD= K-5 dv3", "", ""},
        {"OUT K5", false, "", "<62726>", ""},
        {"P_TIM100MS T0 K40000", false, "", "<62727>", ""},
        {"P_TIM100MS T0 K32767", true, "P_TIM100MS T0 K32767", "", ""},
        {"P_TIM100MS T0 DV10", true, "P_TIM100MS T0 DV10", "", ""},
        // A word variable keeps its address: it is no constant although its flags carry 0x80.
        {"LD> myDvInt K5", true, "LD> DV3 K5", "", "myDvInt"},
        {"LD> mydvint K5", true, "LD> DV3 K5", "", "myDvInt"},
        // A constant (declared in the K area) becomes its value where K values are allowed.
        {"P_TIM100MS T5 C1", true, "P_TIM100MS T5 K12", "", ""},
        {"LD C1", false, "", "<61283>", ""},
        {"LD  start ", true, "LD X0.1", "", "start"},
        {"LD X0.1", true, "LD X0.1", "", "start"},
        {"LD X0.3", true, "LD X0.3", "", ""},
        {"OUT lamp", true, "OUT Y0.2", "", "lamp"},
        // MOV has no operand areas in the IL table: a variable is refused, an address passes.
        {"MOV myDvInt DV4", false, "", "<61283>", ""},
        {"OUT K5 Q", false, "", "<62726>|<62726>", ""},
        {"OUT Q Y0.1", false, "", "<62726>", ""},
        {"LD=  1  2 3 4 5", true, "LD= K1 K2 3 4", "", ""},
    };
    // The refusals are read from the language tables: each box shows the id it was read by.
    m_boxes.m_bNumbered = true;
    for (const Case& c : cases) {
        m_boxes.m_texts.clear();
        QString line = QString::fromLatin1(c.typed);
        int s1 = -1, s2 = -1;
        EXPECT_EQ(fnCheckTypedLine(m_pLad.get(), line, s1, s2), c.ok) << c.typed;
        EXPECT_EQ(m_boxes.m_texts.join(QLatin1Char('|')), QString::fromLatin1(c.messages)) << c.typed;
        EXPECT_EQ(line, c.ok ? QString::fromLatin1(c.line) : QString::fromLatin1(c.typed)) << c.typed;
        if (c.ok) {
            EXPECT_EQ(s1, *c.sym1 ? m_owner.symbolOf(c.sym1) : 0) << c.typed;
        }
    }
}

// A name the POU's full symbol table cannot take refuses the line, in the language tables' words.
TEST_F(LadderTyped, AFullSymbolTableRefusesTheLine) {
    makeWithVars("X0.0 (Y0.0)");
    for (int i = 1; i < CStringListMap::kLimit; ++i)
        ASSERT_GT(m_owner.m_map.fnAddString(QStringLiteral("s%1").arg(i), 0, -1, 1, false), 0);
    m_boxes.m_bNumbered = true;
    m_boxes.m_texts.clear();
    QString line = QStringLiteral("LD start");
    int s1 = -1, s2 = -1;
    EXPECT_FALSE(fnCheckTypedLine(m_pLad.get(), line, s1, s2));
    m_boxes.m_bNumbered = false;
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("<62085>")});
}

TEST_F(LadderTyped, ParallelContactNeedsAContactAbove) {
    make("X0.0 X0.1 - - - - - - - (Y0.0)");
    // Row 0 has nothing above it.
    EXPECT_FALSE(check(0, 0, "OR X0.2"));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("此處不能使用這個命令!!")});
    // Under the horizontal line of column 2 neither.
    EXPECT_FALSE(check(1, 2, "ORI X0.2"));
    // Under the contact of column 1: the links of (0,1) and (0,2) wait for the insertion.
    ASSERT_TRUE(check(1, 1, "ORI X0.2"));
    EXPECT_EQ(m().fnGetPendClass(), LE_LDI);
    EXPECT_EQ(dump(0, 0), "X0.0 X0.1 - - - - - - - (Y0.0)");
    ASSERT_TRUE(m().fnInsertElement());
    EXPECT_EQ(dump(0, 1), "X0.0 |X0.1 |- - - - - - - (Y0.0)\n. /X0.2");
}

TEST_F(LadderTyped, ParallelContactInColumnZeroLinksOnlyTheRightEdge) {
    make("X0.0 X0.1 - - - - - - - (Y0.0)");
    ASSERT_TRUE(check(1, 0, "OR X0.2"));
    ASSERT_TRUE(m().fnInsertElement());
    EXPECT_EQ(dump(0, 1), "X0.0 |X0.1 - - - - - - - (Y0.0)\nX0.2");
    EXPECT_EQ(m().fnGetCurOff(), 8);
}

TEST_F(LadderTyped, RefusedInsertionSetsNoParallelLink) {
    // The placement check passes; the cell at the cursor is a wrap connector, so the insertion is
    // refused, and the contact above keeps its edge free.
    make("X0.0 X0.1 - - - - - - - &0\n"
         "&0 - - - - - - - - (Y0.0)");
    const QByteArray before = bytes();
    ASSERT_TRUE(check(1, 0, "OR X0.2"));
    EXPECT_FALSE(m().fnInsertElement());
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(vlink(lad().fnGetCell(0, 8)));
    // Nor does a later insertion elsewhere set them.
    m().fnSetCursor(1, 8);
    ASSERT_TRUE(m().fnInsertSimple(LE_INV));
    EXPECT_FALSE(vlink(lad().fnGetCell(0, 8)));
}

TEST_F(LadderTyped, ParallelCompareNeedsTheRowAboveFilled) {
    make("X0.0 X0.1 X0.2 X0.3 - - - - - (Y0.0)\n"
         "X0.4 X0.5");
    // OR> (three cells) under the contact of column 1: links at columns 1 and 4.
    EXPECT_FALSE(check(2, 1, "OR> DV1 K5")); // the row above holds nothing right of X0.5
    ASSERT_TRUE(check(1, 1, "OR> DV1 K5"));
    EXPECT_EQ(m().fnGetPendClass(), LE_COMPARE);
    ASSERT_TRUE(m().fnInsertElement());
    EXPECT_EQ(dump(0, 1), "X0.0 |X0.1 X0.2 X0.3 |- - - - - (Y0.0)\nX0.4 ?> @DV1.0 @K5");
    // DOR> (five cells) needs four filled cells to its right in the row above.
    make("X0.0 X0.1 X0.2 X0.3 - - - - - (Y0.0)\n"
         "X0.4");
    ASSERT_TRUE(check(1, 1, "DOR> DV1 K5"));
    EXPECT_EQ(m_pModel->fnPendingCells(), 5);
    make("X0.0 X0.1 X0.2 . . . . . . (Y0.0)\n"
         "X0.4");
    m_boxes.m_texts.clear();
    EXPECT_FALSE(check(1, 1, "DOR> DV1 K5"));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("此處不能使用這個命令!!")});
    // In column 0 only the right link is set.
    make("X0.0 X0.1 X0.2 - - - - - - (Y0.0)");
    ASSERT_TRUE(check(1, 0, "OR= DV1 K5"));
    ASSERT_TRUE(m().fnInsertElement());
    EXPECT_EQ(dump(0, 0), "X0.0 X0.1 X0.2 |- - - - - - (Y0.0)");
}

TEST_F(LadderTyped, ClassesOfTheTypedInstructions) {
    make("X0.0 - - - - - - - - (Y0.0)");
    struct Case {
        int col;
        const char* typed;
        bool ok;
        int cls; // -1: unchanged
        const char* message;
    };
    const Case cases[] = {
        {1, "LD X0.1", true, LE_LD, ""},
        {1, "AND X0.1", true, LE_LD, ""},
        {1, "ANI X0.1", true, LE_LDI, ""},
        {1, "LDP X0.1", true, LE_LDP, ""},
        {1, "ANDF X0.1", true, LE_LDF, ""},
        {1, "OUT Y0.1", true, LE_OUT, ""},
        {1, "INV", true, LE_INV, ""},
        {1, "NP", true, LE_NP, ""},
        {1, "PN", true, LE_PN, ""},
        {1, "AND>= DV1 K2", true, LE_COMPARE, ""},
        {1, "MOV K1 DV2", true, LE_BOX, ""},
        {1, "P_TIM100MS T1 K10", true, LE_BOX, ""},
        {1, "ANB", true, -1, ""},
        {1, "FOO X0.1", false, -1, "輸入錯誤!!"},
        {-1, "LD X0.1", false, -1, "輸入錯誤!!"},
        {1, "P3", false, -1, "輸入位置錯誤!"},
        {-1, "P3", true, LE_PLABEL, ""},
        {-1, "P999", false, -1, "P 輸入錯誤\n\nP 使用超過或重複"},
        {-1, "I001", true, LE_ILABEL, ""},
    };
    for (const Case& c : cases) {
        m_boxes.m_texts.clear();
        m().fnSetPending(LE_STL, QString());
        EXPECT_EQ(check(0, c.col, c.typed), c.ok) << c.typed;
        EXPECT_EQ(m().fnGetPendClass(), c.cls < 0 ? LE_STL : c.cls) << c.typed;
        EXPECT_EQ(m_boxes.m_texts.join(QLatin1Char('|')), QString::fromUtf8(c.message)) << c.typed;
    }
    // A comment row takes no instruction.
    make("; note\nX0.0 (Y0.0)");
    m_boxes.m_texts.clear();
    EXPECT_FALSE(check(0, 1, "LD X0.1"));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("輸入錯誤!!")});
}

TEST_F(LadderTyped, ContactKindCommandTakesAnUndoSnapshot) {
    make("X0.0 |X0.1 - - - - - - - (Y0.0)\n"
         "X0.2 X0.3");
    m().fnSetCursor(0, 8);
    const int code0 = code(lad().fnGetCell(0, 8));
    ASSERT_TRUE(m().fnSetContactKind(CK_CONTACT_P));
    EXPECT_EQ(m_host.m_nUndo, 1);
    EXPECT_EQ(m_host.m_nModified, 1);
    EXPECT_EQ(kind(lad().fnGetCell(0, 8)), CK_CONTACT_P);
    EXPECT_EQ(code(lad().fnGetCell(0, 8)), code0);
    EXPECT_TRUE(vlink(lad().fnGetCell(0, 8)));
    // Not on a contact, nor while the program monitors.
    m().fnSetCursor(0, 16);
    EXPECT_FALSE(m().fnSetContactKind(CK_CONTACT));
    m().fnSetCursor(0, 8);
    m_host.m_bMonitoring = true;
    EXPECT_FALSE(m().fnSetContactKind(CK_CONTACT));
    EXPECT_EQ(m_host.m_nUndo, 1);
}

TEST_F(LadderTyped, SimpleElementInTheLastColumnWrapsTheNetwork) {
    make("X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 X1.0 X1.1");
    m().fnSetCursor(0, 72);
    ASSERT_TRUE(m().fnInsertSimple(LE_INV));
    EXPECT_EQ(dump(0, 1), "X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 X1.0 &0\n&0 INV");
    EXPECT_EQ(m().fnGetCurRow(), 1);
    EXPECT_EQ(m().fnGetCurOff(), 16);
    // The label column refuses; a comment row takes nothing.
    m_boxes.m_texts.clear();
    m().fnSetCursor(0, -8);
    EXPECT_FALSE(m().fnInsertSimple(LE_HLINE));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("禁止插入裝置命令!!")});
    // In insert mode a network with a compare takes no simple element.
    make("X0.0 ?= @DV1 @K2 - - - - - (Y0.0)");
    CLadderEditModel::stFnSetInsertMode(true);
    m().fnSetCursor(0, 32);
    m_boxes.m_texts.clear();
    EXPECT_FALSE(m().fnInsertSimple(LE_HLINE));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("設定錯誤!!")});
}

TEST_F(LadderTyped, VerticalLineCommands) {
    make("X0.0 X0.1 - - - - - - - (Y0.0)\n"
         "X0.2 X0.3 - - - - - - - (Y0.1)");
    // Column 0: nothing, the cursor stays.
    m().fnSetCursor(0, 0);
    EXPECT_FALSE(m().fnVerticalLine(true));
    EXPECT_EQ(m().fnGetCurRow(), 0);
    // Column 2 with the move: the line, and the cursor one row down.
    m().fnSetCursor(0, 16);
    EXPECT_TRUE(m().fnVerticalLine(true));
    EXPECT_EQ(m().fnGetCurRow(), 1);
    EXPECT_EQ(dump(0, 0), "X0.0 X0.1 |- - - - - - - (Y0.0)");
    // Deleting it again; an operand cell refuses.
    m().fnSetCursor(0, 16);
    EXPECT_TRUE(m().fnDeleteVerticalLine(false));
    EXPECT_EQ(dump(0, 0), "X0.0 X0.1 - - - - - - - (Y0.0)");
    // A comment row: nothing is deleted, but the cursor moves all the same.
    make("; note\nX0.0 (Y0.0)");
    m().fnSetCursor(0, 0);
    EXPECT_FALSE(m().fnDeleteVerticalLine(true));
    EXPECT_EQ(m().fnGetCurRow(), 1);
}

TEST_F(LadderTyped, CommandEntryInsertsWhatWasTyped) {
    makeWithVars("");
    CLadderCommandEntry entry(m_pModel.get());
    entry.fnSetMode(CLadderCommandEntry::MODE_COMMAND);
    m().fnSetCursor(0, 0);
    ASSERT_TRUE(entry.fnAccept(QStringLiteral("ld start")));
    ASSERT_TRUE(entry.fnAccept(QStringLiteral("ld> mydvint 5")));
    ASSERT_TRUE(entry.fnAccept(QStringLiteral("out lamp")));
    EXPECT_EQ(dump(0, 0), "X0.1 ?> @DV3.0 @K5 - - - - - (Y0.2)");
    EXPECT_EQ(lad().fnGetCellSymbolIndex(0, 0), m_owner.symbolOf("start"));
    EXPECT_EQ(lad().fnGetCellSymbolIndex(0, 16), m_owner.symbolOf("myDvInt"));
    // A word the table does not know is refused before the check; the grid stays.
    const QByteArray before = bytes();
    m_boxes.m_texts.clear();
    EXPECT_FALSE(entry.fnAccept(QStringLiteral("foo x0.0")));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("此命令本機種不支援或命令輸入錯誤!!")});
    EXPECT_EQ(bytes(), before);
    // A line that does not fit the view's typed instruction is refused, not cut.
    m_boxes.m_texts.clear();
    EXPECT_FALSE(entry.fnAccept(QStringLiteral("LD= K1 K2 ") + QString(120, QLatin1Char('A'))));
    EXPECT_EQ(m_boxes.m_texts, QStringList{QStringLiteral("輸入錯誤!!")});
    EXPECT_EQ(bytes(), before);
    // With no mode OK does nothing.
    CLadderCommandEntry idle(m_pModel.get());
    EXPECT_FALSE(idle.fnAccept(QStringLiteral("ld x0.0")));
    EXPECT_EQ(bytes(), before);
}

TEST_F(LadderTyped, NetworkCommentFillsTheRow) {
    make("X0.0 (Y0.0)\n; old");
    CLadderCommandEntry entry(m_pModel.get());
    entry.fnSetMode(CLadderCommandEntry::MODE_COMMENT);
    EXPECT_EQ(entry.fnGetTextLimit(), 37);
    uint8_t* row = lad().fnGetCell(1, 0);
    row[79] = 0x5A; // the last byte is not written
    m().fnSetCursor(1, 0);
    const QString text = QString(37, QChar(0x958B)); // 37 full-width characters
    ASSERT_TRUE(entry.fnAccept(QStringLiteral("  ") + text + QStringLiteral(" ")));
    row = lad().fnGetCell(1, 0);
    EXPECT_EQ(row[0], 0x10);
    EXPECT_EQ(row[1], 0x8B);
    EXPECT_EQ(row[74], 0x95);
    for (int i = 75; i <= 78; ++i)
        EXPECT_EQ(row[i], 0) << i;
    EXPECT_EQ(row[79], 0x5A);
    EXPECT_TRUE(lad().fnIsTextRow(1));
    EXPECT_EQ(fnLadderCommentRowText(row, 80).left(37), text);
    EXPECT_EQ(lad().fnGetLineCmt().fnGetText(2), text);
    EXPECT_EQ(entry.fnGetMode(), CLadderCommandEntry::MODE_COMMAND);
    // A row that holds elements takes no comment.
    entry.fnSetMode(CLadderCommandEntry::MODE_COMMENT);
    m().fnSetCursor(0, 0);
    EXPECT_FALSE(entry.fnAccept(QStringLiteral("x")));
    EXPECT_EQ(kind(lad().fnGetCell(0, 0)), CK_CONTACT);
}

TEST_F(LadderTyped, WatchEntriesOfAnElement) {
    makeWithVars("X0.1'start - - - - - - [P_TIM100MS @T5 @K10\n"
                 "X0.0 ?> @DV3'myDvInt @DV8'Total - - - - [P_SET @Y0.2'lamp\n"
                 "X0.0 ?D> @DV8'Total ~ @K5 ~ - - - (Y0.0)");
    using E = STLadderWatchEntry;
    auto at = [&](int row, int col) {
        return fnLadderWatchEntries(lad(), row, col * 8, QStringLiteral("Main"));
    };
    const QString tim = QStringLiteral("T5");
    EXPECT_EQ(at(0, 7), (std::vector<E>{{tim, tim, "DINT"}, {tim, tim, "BOOL"}, {"K10", "K10", "INT"}}));
    EXPECT_EQ(at(0, 0), (std::vector<E>{{"start", "X0.1", "BOOL"}}));
    // A compare: the declared types; a local variable carries the POU's name.
    EXPECT_EQ(at(1, 1), (std::vector<E>{{"[Main] myDvInt", "DV3", "INT"}, {"Total", "DV8", "DINT"}}));
    EXPECT_EQ(at(1, 8), (std::vector<E>{{"[Main] lamp", "Y0.2", "BOOL"}}));
    EXPECT_EQ(at(2, 1), (std::vector<E>{{"Total", "DV8", "DINT"}, {"K5", "K5", "DINT"}}));
    EXPECT_TRUE(at(1, 4).empty()); // a line
}

// An API call as the POU window's source tells it, with an object attribute among its arguments.
class CApiSource : public ILadderPaintSource {
public:
    bool fnGetApiCall(const CLadder&, int index, STLadderApiCall& c) const override {
        if (index != 1)
            return false;
        c.strLib = QStringLiteral("Motion");
        c.strApi = QStringLiteral("Move");
        c.inArgs = QStringList{QStringLiteral("myDvInt"), QStringLiteral("5"), QStringLiteral("Total")};
        c.inTypes = QStringList{QStringLiteral("INT"), QStringLiteral("INT"), QStringLiteral("DINT")};
        c.outArgs = QStringList{QStringLiteral("axis.speed")};
        c.outTypes = QStringList{QStringLiteral("REAL48")};
        c.inOutArgs = QStringList{QStringLiteral("start")};
        c.inOutTypes = QStringList{QStringLiteral("BOOL")};
        return true;
    }
    QString fnGetVarAddress(const CLadder&, const QString& name, QString* = nullptr) const override {
        return name == QLatin1String("axis.speed") ? QStringLiteral("DV20") : QString();
    }
};

TEST_F(LadderTyped, WatchEntriesOfAnApiCall) {
    makeWithVars("X0.0 - - - - - [API:1 @X0.0 @X0.1");
    CApiSource source;
    using E = STLadderWatchEntry;
    EXPECT_EQ(fnLadderWatchEntries(lad(), 0, 48, QStringLiteral("Main"), &source),
              (std::vector<E>{{"[Main] myDvInt", "DV3", "INT"},
                              {"Total", "DV8", "DINT"},
                              {"axis.speed", "DV20", "REAL48"},
                              {"start", "X0.1", "BOOL"}}));
}

} // namespace
