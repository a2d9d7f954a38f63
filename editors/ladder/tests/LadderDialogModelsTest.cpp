// The rules of the ladder dialogs without a window: the input assistant's palettes, prompts and
// operand lists, the operand and variable dialogs' checks, the jump and macro dialogs, the row
// comment labels and the tip's layout. A placement the view refuses leaves no entry behind.

#include "editors/ladder/LadderAssist.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/LadderJumpMacro.h"
#include "editors/ladder/LadderOperandInput.h"
#include "editors/ladder/LadderTip.h"

#include "foundation/CoreContext.h"
#include "foundation/StringListMap.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/tests/AppEnvironment.h"
#include "ladc/tests/LadText.h"
#include "model/VariableTable.h"
#include "pou/ApiLadderMap.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The device reads its model's files beside the program.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new CAppEnvironment("editor_ladder_tests"));

class CBoxes : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_texts << text; }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    // Numbered: the string table answers each id with "<id>", so a test sees which texts came
    // from the language tables.
    QString fnLoadString(int id) override { return m_bNumbered ? QStringLiteral("<%1>").arg(id) : QString(); }
    QStringList m_texts;
    bool m_bNumbered = false;
};

class CHost : public ILadderEditHost {
public:
    bool fnIsMonitoring() const override { return m_bMonitoring; }
    bool m_bMonitoring = false;
};

// A device with a ladder POU, its variables and an editing model on the POU's ladder.
class LadderDialogFixture : public ::testing::Test {
protected:
    // SetUp builds in dependency order: the message sink is installed before anything can report,
    // the device is made current before its database loads, the POU is created on the device, the
    // variables are declared, and only then is the edit model created on the POU's ladder.
    void SetUp() override {
        fnResetCoreContext();
        fnSetUiServices(&boxes);
        // Insert mode is a static setting shared by every model, so each test starts in overwrite
        // mode whatever an earlier test left behind.
        CLadderEditModel::stFnSetInsertMode(false);
        dev = std::make_unique<CDeviceBase>(0, QStringLiteral("D"));
        // The device is made current before its database loads and before the POU is built, so
        // code that looks up the current device finds this one.
        dev->fnMakeCurrent();
        // The macros' lines are checked against the model's instruction database.
        dev->fnLoadDeviceDB(0);
        // Only the variables below: the model's system variables would fill every list.
        dev->fnGetGlobalVarTable()->fnDeleteAll();
        // The POU's name reappears in stored jump labels, for example "MAIN:P7" in the jump test.
        pou = std::make_unique<CPOU_BASE>(dev.get(), CPOU_BASE::KIND_PROGRAM, QStringLiteral("MAIN"),
                                          dev.get(), CPOU_BASE::LANG_LD, CPOU_BASE::LANG_LD, false, nullptr);
        // Locals are declared in this order, and the operand lists keep it: start, speed, count,
        // flag, then the globals lamp, tm, total.
        local(QStringLiteral("start"), QStringLiteral("BOOL"), QStringLiteral("X0.1"));
        local(QStringLiteral("speed"), QStringLiteral("INT"), QStringLiteral("MV3"));
        // count has no address, so local() passes true for the automatic-address flag; it still
        // appears among the INT operands of a compare.
        local(QStringLiteral("count"), QStringLiteral("INT"), QString());
        local(QStringLiteral("flag"), QStringLiteral("BOOL"), QStringLiteral("SM4.0"));
        // Globals go into the device's table, after the locals in every list built from both
        // tables.
        global(QStringLiteral("lamp"), QStringLiteral("BOOL"), QStringLiteral("Y0.2"));
        global(QStringLiteral("tm"), QStringLiteral("INT"), QStringLiteral("T5"));
        global(QStringLiteral("total"), QStringLiteral("DINT"), QStringLiteral("DV20"));
        // The model is created last because it holds the POU's ladder and the host; TearDown frees
        // it first for the same reason.
        model = std::make_unique<CLadderEditModel>(pou->fnGetLadder(), &host);
        model->fnSetGeometry(40, 30, 480, 300);
    }
    // TearDown frees in reverse order of SetUp: the model before the POU whose ladder it edits,
    // and the POU before its device; the UI services are cleared before the context reset.
    void TearDown() override {
        model.reset();
        pou.reset();
        dev.reset();
        fnSetUiServices(nullptr);
        fnResetCoreContext();
    }
    // Adds a VT_VAR to the POU's own table; the automatic-address argument is true only when the
    // address is empty.
    void local(const QString& name, const QString& type, const QString& address) {
        pou->fnGetVarTable()->fnAddVar(false, name, CVarType::VT_VAR, address.isEmpty(), address, QString(),
                                       false, type, QString(), QString(), nullptr, 0, false, 0.0);
    }
    // Adds a VT_VAR to the device's global table with the automatic-address flag always false.
    void global(const QString& name, const QString& type, const QString& address) {
        dev->fnGetGlobalVarTable()->fnAddVar(false, name, CVarType::VT_VAR, false, address, QString(), false,
                                             type, QString(), QString(), nullptr, 0, false, 0.0);
    }
    CLadder& lad() { return *pou->fnGetLadder(); }
    // Takes a column index, not a cell x: each column is 8 units wide, so kindAt(0, 9) reads x =
    // 72, the last of ten columns.
    int kindAt(int row, int col) const { return pou->fnGetLadder()->fnGetCellKind(row, col * 8); }
    // Counts the non-empty texts in the POU's symbol pool from index 1; index 0 is skipped because
    // a cell with symbol index 0 has no symbol.
    int poolCount() const {
        int n = 0;
        const CStringListMap* pool = pou->fnGetSymbolMap();
        for (int i = 1; i < pool->fnGetCapacity(); ++i)
            n += !pool->fnGetAt(i)->strText.isEmpty();
        return n;
    }
    // Fills a row so that nothing more fits in it or below it (a refused placement).
    void blockRow(int row) {
        // Nine contacts and a coil take all ten columns, x = 0 to 72, of the given row.
        fnFillLadder(lad(), QStringLiteral("X0.0 X0.0 X0.0 X0.0 X0.0 X0.0 X0.0 X0.0 X0.0 (Y0.0)"), row);
    }

    // Kept as a member so each test can clear and read the exact list of texts shown during its
    // run.
    CBoxes boxes;
    CHost host;
    // The device, POU and model are unique_ptrs so that TearDown can free them explicitly, in
    // order.
    std::unique_ptr<CDeviceBase> dev;
    std::unique_ptr<CPOU_BASE> pou;
    std::unique_ptr<CLadderEditModel> model;
};

// --- input assistant ---------------------------------------------------------------------------

TEST(LadderAssistTest, PaletteIdsSelectTheirRows) {
    // Each case pairs a palette command with the element-table row it selects and the mnemonic
    // stored at that row. Compares follow the order >, <, =, >=, <=, <>, so GT is row 10, GE 13,
    // LE 14 and NE 15, and each double-word form is six rows further on. ID_LD_LD is not a palette
    // command and gets -1.
    const struct {
        int cmd, row;
        const char* mnemonic;
    } cases[] = {{ID_LD_PAL_SET, 0, "P_SET"},         {ID_LD_PAL_OUT_NOT, 4, "P_OUT_NOT"},
                 {ID_LD_PAL_TIM100, 5, "P_TIM100MS"}, {ID_LD_PAL_TIM10, 6, "P_TIM10MS"},
                 {ID_LD_PAL_CLK, 9, "P_CLK"},         {ID_LD_PAL_GT, 10, "LD>"},
                 {ID_LD_PAL_NE, 15, "LD<>"},          {ID_LD_PAL_GE, 13, "LD>="},
                 {ID_LD_PAL_LE, 14, "LD<="},          {ID_LD_PAL_DGT, 16, "DLD>"},
                 {ID_LD_PAL_DNE, 21, "DLD<>"},        {ID_LD_PAL_DGE, 19, "DLD>="},
                 {ID_LD_PAL_DLE, 20, "DLD<="},        {ID_LD_LD, -1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(fnLdPaletteRowForCommand(c.cmd), c.row);
        // Only a valid row is looked up in the element table.
        if (c.row >= 0) {
            EXPECT_EQ(fnGetLdElemInfo(c.row).strMnemonic, QString::fromLatin1(c.mnemonic));
        }
    }
    // Every row of the table has exactly one button.
    std::vector<int> seen(kLdElemInfoCount, 0);
    // .at() throws if a button names a row outside the table, so a bad button fails the test
    // instead of corrupting memory.
    for (const stLdPaletteButton& b : fnGetLdPaletteButtons())
        ++seen.at(static_cast<size_t>(b.nRow));
    // Exactly one per row: no row lacks a button and no row has two.
    EXPECT_EQ(seen, std::vector<int>(kLdElemInfoCount, 1));
}

// The area text is the slash-joined list of areas the first operand may name; timers give "T"
// alone and the clock row "CD".
TEST(LadderAssistTest, AreaTextsOfTheFirstOperand) {
    const struct {
        int row;
        const char* text;
    } cases[] = {{0, "DV/MH/MV/Y"},
                 {1, "DV/MH/MV/Y/T/CU/CD"},
                 {2, "DV/MH/MV/Y"},
                 {3, "DV/MH/MV/Y"},
                 {4, "DV/MH/MV/X/Y"},
                 {5, "T"},
                 {7, "CU"},
                 {9, "CD"},
                 {10, "DV/MH/MV/T/CU/CD"}};
    for (const auto& c : cases) {
        tagLdCurElem e;
        e.nRow = c.row;
        EXPECT_EQ(e.fnGetAreaText(), QString::fromUtf8(c.text)) << c.row;
    }
    // A mask with these bits set gives no area text at all.
    EXPECT_EQ(tagLdCurElem::stFnAreaText(0x80 | 0x2 | 0x8000), QString());
}

// Timer and counter rows show a second prompt holding the value range; the compare row prompts
// both operands with the same area list; the other rows listed show only the area text and no
// second operand.
TEST_F(LadderDialogFixture, AssistPromptsAndOperandLists) {
    const struct {
        int row;
        const char *p1, *p2;
        bool second;
    } cases[] = {{0, "DV/MH/MV/Y", "", false},
                 {4, "DV/MH/MV/X/Y", "", false},
                 {5, "T0~T255:", "Value(0~32767):", true},
                 {6, "T0~T255:", "Value(0~32767):", true},
                 {7, "CU0~CU127:", "Value(0~32767):", true},
                 {8, "CD0~CD127:", "Value(0~32767):", true},
                 {9, "CD0~CD127:", "Value(0~32767):", true},
                 {15, "DV/DH/MV/MH/T/CU/CD/K:", "DV/DH/MV/MH/T/CU/CD/K:", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const stLdAssistHint h = fnLdAssistHint(c.row, dev.get());
        EXPECT_EQ(h.strPrompt1, QString::fromLatin1(c.p1));
        EXPECT_EQ(h.strPrompt2, QString::fromLatin1(c.p2));
        EXPECT_EQ(h.bSecondShown, c.second);
    }
    // Without a project: the area text alone, no second operand.
    const stLdAssistHint none = fnLdAssistHint(6, nullptr);
    // Without a device there is no numbered range, so the prompt falls back to the area text "T".
    EXPECT_EQ(none.strPrompt1, QStringLiteral("T"));
    EXPECT_FALSE(none.bSecondShown);

    QStringList l1, l2;
    // start (X) and flag (SM) are BOOL too, but only lamp lies in an area P_SET admits, namely
    // Y0.2.
    fnLdAssistLists(0, pou.get(), l1, l2); // P_SET: BOOL on DV, MH, MV or Y
    EXPECT_EQ(l1, QStringList({QStringLiteral("lamp")}));
    EXPECT_TRUE(l2.isEmpty());
    // Reusing l1 and l2 shows that each call replaces the lists: l1 now holds only tm, the one
    // variable in the T area.
    fnLdAssistLists(5, pou.get(), l1, l2); // timer: a T variable, then a value
    EXPECT_EQ(l1, QStringList({QStringLiteral("tm")}));
    EXPECT_FALSE(l2.contains(QStringLiteral("start")));
    // Every INT or DINT variable qualifies, locals before globals: speed on MV3, count with its
    // automatic address, tm on T5, total on DV20. The BOOLs are left out.
    fnLdAssistLists(15, pou.get(), l1, l2); // LD<>: INT, DINT or REAL48; the automatic address passes
    EXPECT_EQ(l1, QStringList({QStringLiteral("speed"), QStringLiteral("count"), QStringLiteral("tm"),
                               QStringLiteral("total")}));
    EXPECT_EQ(l2, l1);
}

TEST_F(LadderDialogFixture, AssistLinesAndTheirInsertion) {
    // Operands are joined to the mnemonic with single spaces; with none given, the line keeps the
    // space after the mnemonic.
    EXPECT_EQ(fnLdAssistLine(0, QString(), QString()), QStringLiteral("P_SET "));
    EXPECT_EQ(fnLdAssistLine(6, QStringLiteral("T3"), QStringLiteral("K10")),
              QStringLiteral("P_TIM10MS T3 K10"));
    EXPECT_EQ(fnLdAssistLine(15, QStringLiteral("speed"), QStringLiteral("K5")),
              QStringLiteral("LD<> speed K5"));

    // With the cursor at the row start, the compare head goes to x = 0 and its first operand's
    // symbol, speed, sits in the next cell, x = 8.
    model->fnSetCursor(0, 0);
    ASSERT_TRUE(
        fnLdAssistInsert(*model, 15, fnLdAssistLine(15, QStringLiteral("speed"), QStringLiteral("K5"))));
    EXPECT_EQ(kindAt(0, 0), 0xE0); // a compare head
    EXPECT_EQ(pou->fnGetSymbolMap()->fnGetAt(lad().fnGetCellSymbolIndex(0, 8))->strText,
              QStringLiteral("speed"));

    // The command entry, once installed, takes the line instead.
    QString seen;
    // Once a runner is installed, fnLdAssistInsert hands it the line unchanged and returns its
    // result.
    fnSetLdCommandLineRunner([&](CLadderEditModel&, const QString& line) {
        seen = line;
        return true;
    });
    EXPECT_TRUE(fnLdAssistInsert(*model, 0, QStringLiteral("P_SET Y0.0")));
    EXPECT_EQ(seen, QStringLiteral("P_SET Y0.0"));
    // The runner is global, so it is removed before any later test inserts a line.
    fnSetLdCommandLineRunner(nullptr);
}

// --- operand dialog -------------------------------------------------------------------------

TEST_F(LadderDialogFixture, OperandDialogTitlesAndWords) {
    // The title is the element's name followed by its admitted areas; kind 4 with the inverted
    // flag gives the inverse coil, kind 5 without it the plain output coil.
    EXPECT_EQ(fnLdOperandTitle(0, false), QStringLiteral("Normally open,contact A(DV/MH/MV/X/Y/SM/T/CU/CD)"));
    EXPECT_EQ(fnLdOperandTitle(3, false),
              QStringLiteral("Falling-edge trigger switch(DV/MH/MV/X/Y/SM/T/CU/CD)"));
    EXPECT_EQ(fnLdOperandTitle(5, false), QStringLiteral("Output coil(DV/MH/MV/X/Y)"));
    EXPECT_EQ(fnLdOperandTitle(4, true), QStringLiteral("Output inverse coil(DV/MH/MV/X/Y)"));
    // Bit placements of the admitted areas, and T, CU, CD words; never an INT on an MV word.
    EXPECT_EQ(fnLdOperandWords(pou.get(), 0x77D),
              QStringList({QStringLiteral("start"), QStringLiteral("flag"), QStringLiteral("lamp"),
                           QStringLiteral("tm")}));
    EXPECT_EQ(fnLdOperandWords(pou.get(), 0x3D),
              QStringList({QStringLiteral("start"), QStringLiteral("lamp")}));
}

// Each bad input keeps the dialog open with exactly one message. A declared name fails on its type
// or on an area the mask does not admit (flag under 0x3D), an address fails on its area (T5 under
// 0x3D), and a name that starts with a digit or holds '-' is refused outright.
TEST_F(LadderDialogFixture, OperandDialogMessages) {
    const struct {
        int mask, kind;
        const char* text;
        const char* message;
    } cases[] = {
        {0x77D, 0, "speed", "The name is defined but type is wrong!"},
        {0x3D, 5, "flag", "The name is defined but type is wrong!"},
        {0x77D, 0, "total", "The name is defined but type is wrong!"},
        {0x3D, 5, "T5", "The address type is wrong!"},
        {0x77D, 0, "1abc", "The variable name is not allowed!"},
        {0x77D, 0, "a-b", "The variable name is not allowed!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.m_texts.clear();
        CLdOperandInputModel m(model.get(), c.mask, c.kind, false);
        EXPECT_EQ(m.fnAccept(QString::fromLatin1(c.text), nullptr), CLdOperandInputModel::R_STAY);
        EXPECT_EQ(boxes.m_texts, QStringList({QString::fromLatin1(c.message)}));
    }
    // After all six refusals nothing was pooled and the first cell is still empty.
    EXPECT_EQ(poolCount(), 0);
    EXPECT_EQ(kindAt(0, 0), 0);
}

// Each accept places at the cursor and moves it on, so the three placements land at x = 0, 8 and
// 16.
TEST_F(LadderDialogFixture, OperandDialogInsertsDeclaredNamesAndAddresses) {
    // A BOOL in SM is a contact's operand.
    model->fnSetCursor(0, 0);
    CLdOperandInputModel contact(model.get(), 0x77D, 0, false);
    // A declared name is placed with its variable's address as the cell's device text and its name
    // pooled as the cell's symbol.
    ASSERT_EQ(contact.fnAccept(QStringLiteral("flag"), nullptr), CLdOperandInputModel::R_INSERTED);
    EXPECT_EQ(kindAt(0, 0), 0x10);
    EXPECT_EQ(lad().fnGetCellDeviceText(0, 0), QStringLiteral("SM4.0"));
    const int flagSym = lad().fnGetCellSymbolIndex(0, 0);
    EXPECT_EQ(pou->fnGetSymbolMap()->fnGetAt(flagSym)->strText, QStringLiteral("flag"));
    // An address with a variable declared there gets its symbol; one without gets none.
    CLdOperandInputModel nc(model.get(), 0x77D, 1, false);
    // Y0.2 is typed as an address, yet lamp is declared there, so the cell gets lamp as its
    // symbol.
    ASSERT_EQ(nc.fnAccept(QStringLiteral("Y0.2"), nullptr), CLdOperandInputModel::R_INSERTED);
    EXPECT_EQ(kindAt(0, 1), 0x20);
    EXPECT_EQ(pou->fnGetSymbolMap()->fnGetAt(lad().fnGetCellSymbolIndex(0, 8))->strText,
              QStringLiteral("lamp"));
    EXPECT_EQ(lad().fnGetCellDeviceText(0, 8), QStringLiteral("Y0.2"));
    ASSERT_EQ(nc.fnAccept(QStringLiteral("X0.5"), nullptr), CLdOperandInputModel::R_INSERTED);
    // No variable sits on X0.5, so the cell's symbol index stays 0 and only the address is stored.
    EXPECT_EQ(lad().fnGetCellSymbolIndex(0, 16), 0);
    EXPECT_EQ(lad().fnGetCellDeviceText(0, 16), QStringLiteral("X0.5"));
    // The inverted coil is the P_OUT_NOT box at the row's end.
    CLdOperandInputModel inv(model.get(), 0x3D, 4, true);
    ASSERT_EQ(inv.fnAccept(QStringLiteral("lamp"), nullptr), CLdOperandInputModel::R_INSERTED);
    // The box is right-aligned so that its last cell is the last column: the head is at x = 72 - 8
    // * (length - 1), for example x = 64 for a box two cells long.
    EXPECT_EQ(lad().fnGetCellInstId(0, 9 * 8 - 8 * (fnGetInstLength(59) - 1)), 59);
    // The whole sequence shows no message at all.
    EXPECT_TRUE(boxes.m_texts.isEmpty()) << boxes.m_texts.join(u'|').toStdString();
}

TEST_F(LadderDialogFixture, OperandDialogDeclaresANewName) {
    fnFillLadder(lad(), QStringLiteral("X0.0"));
    model->fnSetCursor(0, 8);
    // After the contact at x = 0 the cursor is at x = 8, and an unknown name sends fnAccept to the
    // callback that declares a new variable.
    CLdOperandInputModel m(model.get(), 0x3D, 5, false);
    // Cancel in the variable dialog: nothing declared, nothing pooled, the dialog stays.
    EXPECT_EQ(m.fnAccept(QStringLiteral("motor"), [](const QString&, stLdNewVar&) { return false; }),
              CLdOperandInputModel::R_STAY);
    EXPECT_EQ(poolCount(), 0);
    EXPECT_EQ(pou->fnGetVarTable()->fnFindVar(QStringLiteral("motor")), nullptr);
    // OK: declared in the POU's own table and placed.
    QString asked;
    // The callback receives the typed name and fills in the address, comment and scope; the type,
    // BOOL, comes from the dialog's element kind and is not set by the callback.
    ASSERT_EQ(m.fnAccept(QStringLiteral("motor"),
                         [&](const QString& name, stLdNewVar& v) {
                             asked = name;
                             v.strAddress = QStringLiteral("Y0.7");
                             v.strComment = QStringLiteral("main motor");
                             v.bLocal = true;
                             return true;
                         }),
              CLdOperandInputModel::R_INSERTED);
    EXPECT_EQ(asked, QStringLiteral("motor")) << boxes.m_texts.join(u'|').toStdString();
    const auto* v = pou->fnGetVarTable()->fnFindVar(QStringLiteral("motor"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->strType, QStringLiteral("BOOL"));
    EXPECT_EQ(v->strComment, QStringLiteral("main motor"));
    // The coil lands in the last column, x = 72, however far left the cursor was.
    EXPECT_EQ(kindAt(0, 9), 0x30);
    EXPECT_EQ(lad().fnGetCellDeviceText(0, 72), QStringLiteral("Y0.7"));
}

TEST_F(LadderDialogFixture, ARefusedPlacementLeavesNoSymbolNorVariable) {
    // The row is full and the cursor is in the label column at x = -8, so the view refuses the
    // contact.
    blockRow(0);
    model->fnSetCursor(0, -8); // the label column takes no contact
    // The grid's raw bytes are copied beforehand so that the whole grid can be compared byte for
    // byte afterwards.
    const QByteArray before(reinterpret_cast<const char*>(static_cast<const CLadder&>(lad()).fnGetCells()),
                            lad().fnGetGridBytes());
    CLdOperandInputModel m(model.get(), 0x77D, 0, false);
    // The callback asks for a global on MV9.1; the refusal must undo that declaration as well as
    // the pooled symbol.
    const auto result = m.fnAccept(QStringLiteral("valve"), [](const QString&, stLdNewVar& v) {
        v.strAddress = QStringLiteral("MV9.1");
        v.bLocal = false;
        return true;
    });
    // The view's own refusal text comes first and fnLdRefusedText comes last, so at least two
    // messages are shown.
    EXPECT_EQ(boxes.m_texts.value(0), QStringLiteral("禁止插入裝置命令!!"));
    EXPECT_EQ(result, CLdOperandInputModel::R_REFUSED);
    EXPECT_EQ(boxes.m_texts.value(boxes.m_texts.size() - 1), fnLdRefusedText());
    EXPECT_EQ(poolCount(), 0);
    EXPECT_EQ(dev->fnGetGlobalVarTable()->fnFindVar(QStringLiteral("valve")), nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(static_cast<const CLadder&>(lad()).fnGetCells()),
                         lad().fnGetGridBytes()),
              before);
}

// --- variable dialog --------------------------------------------------------------------------

TEST_F(LadderDialogFixture, VariableDialogTitleHintsAndAddressChecks) {
    // The title lists the mask's areas, with CU and CD spelled out; with the numbered tables it is
    // the text loaded for id 62743.
    EXPECT_EQ(fnLdSetVarTitle(0x77D), QStringLiteral("Symbol Setting(DV/MH/MV/X/Y/SM/T/CU_Upper/CD_Down)"));
    EXPECT_EQ(fnLdSetVarTitle(0x3D), QStringLiteral("Symbol Setting(DV/MH/MV/X/Y)"));
    boxes.m_bNumbered = true;
    EXPECT_EQ(fnLdSetVarTitle(0x3D), QStringLiteral("<62743>"));
    EXPECT_EQ(fnLdRefusedText(), QStringLiteral("<62746>"));
    boxes.m_bNumbered = false;
    // Each time base names its own part of the T area.
    EXPECT_EQ(fnLdTimerHint(dev.get()), QStringLiteral("100(ms):T0~T127,\n10(ms) :T128~T255"));
    EXPECT_EQ(fnLdCounterHint(dev.get()),
              QStringLiteral("Upper Counter:CU0~CU127,\nDown Counter: CD0~CD127"));
    EXPECT_EQ(fnLdTimerHint(nullptr), QString());
    CDeviceBase small(1, QStringLiteral("S"));
    EXPECT_EQ(fnLdTimerHint(&small), QStringLiteral("100(ms):T0~T11,\n10(ms) :T12~T23"));

    // Result 0 accepts the address; -2 is an empty text or, under 0x3D, a word address with no
    // bit; -3 is an area outside the mask (DH3); -4 is an area the mask admits only in other
    // forms, T5 and SM4.0 (T5 passes under 0x77D). Each result has its own message id.
    const struct {
        const char* text;
        int mask;
        int result;
        const char* normal;
        const char* message; // as the string id it is read by
    } cases[] = {{"", 0x3D, -2, "", "<61083>"},           {"mv3", 0x3D, -2, "MV3", "<61083>"},
                 {"DH3", 0x3D, -3, "DH3", "<62744>"},     {"T5", 0x3D, -4, "T5", "<62745>"},
                 {"sm4.0", 0x3D, -4, "SM4.0", "<62745>"}, {"T5", 0x77D, 0, "T5", ""},
                 {"mv3.2", 0x3D, 0, "MV3.2", ""},         {"y0.1", 0x3D, 0, "Y0.1", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString t = QString::fromLatin1(c.text);
        // The text is normalised to upper case in place, even when refused: "sm4.0" comes back as
        // "SM4.0".
        const int r = fnLdCheckSetVarAddress(t, c.mask);
        EXPECT_EQ(r, c.result);
        // An empty text stays empty, so it is not compared.
        if (r != -2 || !t.isEmpty()) {
            EXPECT_EQ(t, QString::fromLatin1(c.normal));
        }
        boxes.m_bNumbered = true;
        // Result 0 has no message; each error code maps to the text loaded for its id.
        EXPECT_EQ(fnLdSetVarAddressMessage(r), QString::fromLatin1(c.message));
        boxes.m_bNumbered = false;
    }
}

// --- device comment, row comments ---------------------------------------------------------------

TEST_F(LadderDialogFixture, DeviceCommentAndRowCommentLabels) {
    // Comments are editable on MV words from 60 up and on MH; MV59.3 is judged by its word, 59,
    // and is refused.
    EXPECT_FALSE(fnLdDeviceCommentEditable(QStringLiteral("MV12")));
    EXPECT_FALSE(fnLdDeviceCommentEditable(QStringLiteral("MV59.3")));
    EXPECT_TRUE(fnLdDeviceCommentEditable(QStringLiteral("MV60")));
    EXPECT_TRUE(fnLdDeviceCommentEditable(QStringLiteral("MH12")));

    // An empty ladder still gives one labelled row and one more grid row than labels.
    stLdLineCmtRows empty = fnLdLineCmtRows(lad());
    EXPECT_EQ(empty.nGridRows, 2);
    EXPECT_EQ(empty.labels, QStringList({QStringLiteral("0")}));

    // Four rows: a coil at the end, a wire to the end, and P_SET boxes starting one column apart.
    fnFillLadder(lad(), QStringLiteral("X0.0 - - - - - - - - (Y0.0)\n"
                                       "X0.1 - - - - - - - - -\n"
                                       "X0.2 . . . . . . [P_SET @Y0.1 .\n"
                                       "X0.3 . . . . . . . [P_SET @Y0.1"));
    const stLdLineCmtRows rows = fnLdLineCmtRows(lad());
    // Rows 0 and 3 get an asterisk in their label, rows 1 and 2 do not, and the grid again has one
    // row more than the labels: 4 + 1.
    EXPECT_EQ(rows.nGridRows, 5);
    EXPECT_EQ(rows.labels, QStringList({QStringLiteral("*0"), QStringLiteral("1"), QStringLiteral("2"),
                                        QStringLiteral("*3")}));
    // With five grid rows, comment row 1 maps to grid row 2, and row 9, past the end, maps to the
    // last grid row, 4.
    EXPECT_EQ(fnLdLineCmtGridRow(5, 1), 2);
    EXPECT_EQ(fnLdLineCmtGridRow(5, 9), 4);
}

// --- jump and macro ------------------------------------------------------------------------------

TEST_F(LadderDialogFixture, JumpLabelsConditionsAndInsertion) {
    // The jump labels run from P0 to P254.
    const QStringList labels = fnLdJumpLabels();
    EXPECT_EQ(labels.first(), QStringLiteral("P0"));
    EXPECT_EQ(labels.last(), QStringLiteral("P254"));
    // Codes 1, 3 and 4 map to indexes 0, 1 and 2; any other code, here 0, 2 and 9, falls to index
    // 0. fnLdConditionCode is the inverse for the three indexes.
    for (auto [code, index] : {std::pair{1, 0}, {3, 1}, {4, 2}, {0, 0}, {2, 0}, {9, 0}})
        EXPECT_EQ(fnLdConditionIndex(code), index) << code;
    for (auto [index, code] : {std::pair{0, 1}, {1, 3}, {2, 4}})
        EXPECT_EQ(fnLdConditionCode(index), code);

    fnFillLadder(lad(), QStringLiteral("X0.0"));
    model->fnSetCursor(0, 8);
    // Code 3 preselects index 1; accepting with index 2 stores code 4 in the jump entry.
    CLdJumpModel jump(model.get(), 3);
    EXPECT_EQ(jump.fnGetConditionIndex(), 1);
    ASSERT_EQ(jump.fnAccept(QStringLiteral("P7"), 2), CLdJumpModel::R_INSERTED);
    int head = -1;
    // The jump head (id 58) is found by scanning, since its place in the row depends on the box's
    // length.
    for (int x = 0; x < 80; x += 8)
        if (lad().fnGetCellInstId(0, x) == 58)
            head = x;
    ASSERT_GE(head, 0);
    // The head cell's parameter indexes the POU's jump table, and the stored label is prefixed
    // with the POU's name.
    const stJumpEntry& e = pou->fnGetJump(lad().fnGetCellParam(0, head));
    EXPECT_EQ(e.strLabel, QStringLiteral("MAIN:P7"));
    EXPECT_EQ(e.nMode, 4);
}

TEST_F(LadderDialogFixture, ARefusedJumpOrMacroLeavesNoEntry) {
    blockRow(0);
    model->fnSetCursor(0, 0);
    // The monitor flag alone makes the view refuse every edit, whatever the cursor.
    host.m_bMonitoring = true; // the view refuses every edit while the monitor runs
    CLdJumpModel jump(model.get(), 1);
    EXPECT_EQ(jump.fnAccept(QStringLiteral("P1"), 0), CLdJumpModel::R_REFUSED);
    // None of the first eight jump slots has received a label.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(pou->fnGetJump(i).strLabel.isEmpty()) << i;

    // A new-macro dialog: no name, condition code 3, cell index -1, and creation allowed.
    CLdMacroModel create(model.get(), QString(), 3, -1, false);
    EXPECT_EQ(create.fnCreate(QStringLiteral("Mix"), QStringLiteral("mixing"), 1), CLdMacroModel::R_REFUSED);
    EXPECT_EQ(pou->fnFindLadMacro(QStringLiteral("Mix")), nullptr);
    EXPECT_EQ(create.fnGetCreated(), nullptr);
    // The ladder's string map holds no entry from index 1 on, so the refused create left no name
    // behind.
    for (int i = 1; i < lad().fnGetStringMap()->fnGetCapacity(); ++i)
        EXPECT_TRUE(lad().fnGetStringMap()->fnGetAt(i)->strText.isEmpty()) << i;
    // Each of the two refusals shows the refusal text exactly once.
    EXPECT_EQ(boxes.m_texts.count(fnLdRefusedText()), 2);
}

TEST_F(LadderDialogFixture, MacroListSelectAndCreate) {
    // Beta is added before Alpha, yet fnMacroNames lists them in alphabetical order.
    pou->fnAddLadMacro(QStringLiteral("Beta"), QString());
    pou->fnAddLadMacro(QStringLiteral("Alpha"), QString());
    // A new box: PLS preselected, the given name (none) gives the first item.
    CLdMacroModel fresh(model.get(), QString(), 3, -1, false);
    EXPECT_EQ(fresh.fnMacroNames(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(fresh.fnInitialSelection(), 0);
    EXPECT_EQ(fresh.fnGetConditionIndex(), 1);
    // Editing Beta with code 4: the selection is Beta's place in the sorted list, 1, and code 4
    // gives condition index 2. The last argument, true, makes the dialog selection only.
    CLdMacroModel editing(model.get(), QStringLiteral("Beta"), 4, 5, true);
    EXPECT_EQ(editing.fnInitialSelection(), 1);
    EXPECT_EQ(editing.fnGetConditionIndex(), 2);
    // Selection only: nothing can be created.
    EXPECT_EQ(editing.fnCreate(QStringLiteral("Gamma"), QString(), 0), CLdMacroModel::R_STAY);
    EXPECT_EQ(pou->fnFindLadMacro(QStringLiteral("Gamma")), nullptr);
    // Select with nothing selected does nothing.
    EXPECT_EQ(fresh.fnSelect(QString(), 0), CLdMacroModel::R_NOTHING);

    fnFillLadder(lad(), QStringLiteral("X0.0"));
    model->fnSetCursor(0, 8);
    // Condition index 2 is stored as code 4 in the string-map entry the box's parameter names.
    ASSERT_EQ(fresh.fnSelect(QStringLiteral("Beta"), 2), CLdMacroModel::R_INSERTED)
        << boxes.m_texts.join(u'|').toStdString();
    QString name;
    // The macro box (id 55) ends at the row's last column, so its head is at x = 80 - 8 * length.
    int head = 80 - 8 * fnGetInstLength(55);
    EXPECT_EQ(lad().fnGetCellInstId(0, head), 55);
    ASSERT_TRUE(lad().fnGetCellStringEntry(0, head, name));
    EXPECT_EQ(name, QStringLiteral("Beta"));
    EXPECT_EQ(lad().fnGetStringMap()->fnGetAt(lad().fnGetCellParam(0, head))->nInfo, 4);

    // A box whose cell names an index the map does not hold gets a new entry.
    fnFillLadder(lad(), QStringLiteral("X0.2"), 2);
    model->fnSetCursor(2, 8);
    // The index 60000 is not in the map, so placing Alpha allocates a new entry with a positive
    // index instead of reusing it.
    CLdMacroModel stray(model.get(), QStringLiteral("Alpha"), 1, 60000, false);
    ASSERT_EQ(stray.fnSelect(QStringLiteral("Alpha"), 0), CLdMacroModel::R_INSERTED);
    const int strayParam = lad().fnGetCellParam(2, head);
    EXPECT_GT(strayParam, 0);
    EXPECT_EQ(lad().fnGetStringMap()->fnGetAt(strayParam)->strText, QStringLiteral("Alpha"));

    // Creation: name checks, a used name, then a new macro with its description.
    boxes.m_texts.clear();
    CLdMacroModel create(model.get(), QString(), 3, -1, false);
    // A blank name and a name starting with a digit are refused and the dialog stays open;
    // fnSelectName then reports true.
    EXPECT_EQ(create.fnCreate(QStringLiteral("  "), QString(), 1), CLdMacroModel::R_STAY);
    EXPECT_EQ(create.fnCreate(QStringLiteral("9x"), QString(), 1), CLdMacroModel::R_STAY);
    EXPECT_TRUE(create.fnSelectName());
    // A name already in use is refused too. Of the three refusals only two post a message, and the
    // second one shown is the duplicate-name text.
    EXPECT_EQ(create.fnCreate(QStringLiteral("Alpha"), QString(), 1), CLdMacroModel::R_STAY);
    ASSERT_EQ(boxes.m_texts.size(), 2);
    EXPECT_EQ(boxes.m_texts[1], QStringLiteral("名稱重複"));
    fnFillLadder(lad(), QStringLiteral("X0.1"), 1);
    model->fnSetCursor(1, 8);
    // The name is trimmed before it is stored: " Gamma " becomes Gamma, and the description is
    // kept as given.
    ASSERT_EQ(create.fnCreate(QStringLiteral(" Gamma "), QStringLiteral("third"), 0),
              CLdMacroModel::R_INSERTED);
    ASSERT_NE(create.fnGetCreated(), nullptr);
    EXPECT_EQ(create.fnGetCreated()->fnGetName(), QStringLiteral("Gamma"));
    EXPECT_EQ(create.fnGetCreated()->fnGetDescription(), QStringLiteral("third"));
    EXPECT_EQ(lad().fnGetCellInstId(1, head), 55);
}

TEST_F(LadderDialogFixture, AFullMacroMapHasItsOwnText) {
    pou->fnAddLadMacro(QStringLiteral("M"), QString());
    CStringListMap* map = lad().fnGetStringMap();
    // Entries that no box names would be collected: this map keeps them.
    ASSERT_TRUE(map->fnInit(16, 0, nullptr, nullptr));
    for (int i = 1; i <= 4095; ++i)
        ASSERT_GT(map->fnAddString(QStringLiteral("m%1").arg(i), 1, -1, 0, false), 0);
    CLdMacroModel m(model.get(), QString(), 3, -1, false);
    // With 4095 entries the map has no room, so the selection is refused with the size message and
    // the last column stays empty.
    EXPECT_EQ(m.fnSelect(QStringLiteral("M"), 1), CLdMacroModel::R_STAY);
    EXPECT_EQ(boxes.m_texts, QStringList({QStringLiteral("Exceed the macro setting size:4095!")}));
    EXPECT_EQ(kindAt(0, 9), 0);
    // The text is the language tables'.
    boxes.m_texts.clear();
    boxes.m_bNumbered = true;
    EXPECT_EQ(m.fnSelect(QStringLiteral("M"), 1), CLdMacroModel::R_STAY);
    boxes.m_bNumbered = false;
    // The same refusal with the numbered tables shows that this text is loaded from id 62610.
    EXPECT_EQ(boxes.m_texts, QStringList({QStringLiteral("<62610>")}));
}

TEST_F(LadderDialogFixture, AFullSymbolPoolRefusesANewNameInTheLanguageTablesWords) {
    CStringListMap* pool = pou->fnGetSymbolMap();
    // Indexes 1 to kLimit - 1 are all filled, leaving no free slot for a new name.
    for (int i = 1; i < CStringListMap::kLimit; ++i)
        ASSERT_GT(pool->fnAddString(QStringLiteral("s%1").arg(i), 0, -1, 1, false), 0);
    CLdDialogUndo undo(pou.get());
    // A name the pool holds still fits.
    EXPECT_TRUE(undo.fnCanAddSymbol(QStringLiteral("s7")));
    EXPECT_TRUE(boxes.m_texts.isEmpty());
    // Run twice: with the numbered tables the message is id 62085, and with empty tables it is the
    // English text with the 4095 limit.
    for (const bool bNumbered : {false, true}) {
        boxes.m_bNumbered = bNumbered;
        boxes.m_texts.clear();
        EXPECT_FALSE(undo.fnCanAddSymbol(QStringLiteral("fresh")));
        EXPECT_EQ(boxes.m_texts,
                  QStringList{bNumbered ? QStringLiteral("<62085>")
                                        : QStringLiteral("Exceed the variable name size:4095!")});
    }
    boxes.m_bNumbered = false;
}

// --- tip --------------------------------------------------------------------------------------

int fnTenPerChar(const QString& s) {
    // Ten units per character, so every width in the tip tests is ten times a string's length.
    return 10 * static_cast<int>(s.size());
}

TEST(LadderTipTest, ApiLayoutWithAnInOutParameter) {
    STLadderApiCall call;
    call.strLib = QStringLiteral("Lib");
    call.strApi = QStringLiteral("Scale");
    call.inArgs = {QStringLiteral("a1"), QStringLiteral("a22")};
    call.inNames = {QStringLiteral("IN1"), QStringLiteral("IN2")};
    call.outArgs = {QStringLiteral("r")};
    call.outNames = {QStringLiteral("OUT")};
    call.inOutArgs = {QStringLiteral("io")};
    call.inOutNames = {QStringLiteral("IO")};
    // Left column: margin 5 plus "a22-" at 40 gives L = 45. R = 3 + 40 ("IN1-") + 45 + 40 ("OUT-")
    // = 128, content width 158, window width 178. There are three lines because the left side
    // holds two inputs and the in-out argument, against two on the right. Height = 30 + 36 + 20 =
    // 86.
    const stLdTipLayout t = fnLdTipApiLayout(call, fnTenPerChar, 12);
    EXPECT_EQ(t.nLineCount, 3);
    EXPECT_EQ(t.nL, 5 + 40);             // "a22-"
    EXPECT_EQ(t.nR, 3 + 40 + t.nL + 40); // "IN1-", "OUT-"
    EXPECT_EQ(t.nContentW, t.nR + 30);   // "r-" and "io-": 30
    EXPECT_EQ(t.nWidth, t.nContentW + 20);
    EXPECT_EQ(t.nHeight, 30 + 3 * 12 + 20);
    auto find = [&](const QString& s, int nth = 0) -> const stLdTipText* {
        for (const stLdTipText& x : t.texts)
            if (x.strText == s && nth-- == 0)
                return &x;
        return nullptr;
    };
    // Left column right-aligned at L; the in-out argument below the inputs, on both sides.
    ASSERT_TRUE(find(QStringLiteral("io-")));
    // "io-" is right-aligned at L, so x = 45 - 30 = 15, on the third line: y = 30 + 24 = 54.
    EXPECT_EQ(find(QStringLiteral("io-"))->x + 30, t.nL);
    EXPECT_EQ(find(QStringLiteral("io-"))->y, 30 + 2 * 12);
    ASSERT_TRUE(find(QStringLiteral("-io")));
    // On the right, "-io" starts 2 past R, at x = 130, on the second line under "-r": y = 42.
    EXPECT_EQ(find(QStringLiteral("-io"))->x, t.nR + 2);
    EXPECT_EQ(find(QStringLiteral("-io"))->y, 30 + 12);
    // The in-out name in magenta on both sides; the inputs' in the pen's colour.
    EXPECT_EQ(find(QStringLiteral("IO"))->nRgb, 0xFF00FFu);
    EXPECT_EQ(find(QStringLiteral("IO"))->x, t.nL + 2);
    EXPECT_EQ(find(QStringLiteral("IO"), 1)->nRgb, 0xFF00FFu);
    // The right-side IO name ends at R: x = 128 - 20 = 108.
    EXPECT_EQ(find(QStringLiteral("IO"), 1)->x + 20, t.nR);
    EXPECT_EQ(find(QStringLiteral("IN1"))->nRgb, 0x00FFFFu);
    // The title centred over the box.
    const stLdTipText* title = find(QStringLiteral("Lib:Scale"));
    ASSERT_TRUE(title);
    // "Lib:Scale" is 90 wide, so x = 45 + 83 / 2 - 45 = 41 (integer halving), and y = 30 - 12 - 6
    // = 12.
    EXPECT_EQ(title->x, t.nL + (t.nR - t.nL) / 2 - 45);
    EXPECT_EQ(title->y, 30 - 12 - 6);
    ASSERT_EQ(t.lines.size(), 4u);
    // There are four lines; the third has y1 = 30 + 3 * 12 = 66.
    EXPECT_EQ(t.lines[0].y1, 27);
    EXPECT_EQ(t.lines[2].y1, 30 + 36);
    EXPECT_EQ(stLdTipLayout::kBackground, 0x5A6842u);
}

TEST(LadderTipTest, ALongTitleWidensTheWindowAndProtectedLinesHide) {
    STLadderApiCall call;
    call.strLib = QStringLiteral("AVeryLongLibraryName");
    call.strApi = QStringLiteral("AndAnEvenLongerApiName");
    call.inArgs = {QStringLiteral("a")};
    call.inNames = {QStringLiteral("I")};
    const stLdTipLayout t = fnLdTipApiLayout(call, fnTenPerChar, 12);
    const int centre = t.nL + (t.nR - t.nL) / 2;
    // The title "AVeryLongLibraryName:AndAnEvenLongerApiName" is 43 characters, 430 units, so the
    // content is widened to the box's centre plus 215.
    EXPECT_EQ(t.nContentW, centre + 430 / 2);

    // Protected lines are hidden, yet the width is still measured from them: " OUT Y0.0 long" is
    // 14 characters, 140 units.
    const stLdTipLayout m = fnLdTipLinesLayout(55, QStringLiteral("Mix"),
                                               {QStringLiteral(" LD X0.0"), QStringLiteral(" OUT Y0.0 long")},
                                               true, fnTenPerChar, 12);
    EXPECT_EQ(m.nContentW, 140); // measured by the real lines
    ASSERT_EQ(m.texts.size(), 3u);
    // The header is the name with a colon at (5, 10), followed by a row of asterisks; the third
    // text sits at y = 42.
    EXPECT_EQ(m.texts[0].strText, QStringLiteral("Mix:"));
    EXPECT_EQ(m.texts[0].nRgb, 0xD9D919u);
    EXPECT_EQ(m.texts[0].x, 5);
    EXPECT_EQ(m.texts[0].y, 10);
    EXPECT_EQ(m.texts[1].strText, QStringLiteral("***"));
    EXPECT_EQ(m.texts[2].y, 42);
}

} // namespace

namespace {

// The two refusals of a compare name their reason.
TEST_F(LadderDialogFixture, CompareRefusalsSayWhy) {
    // In insert mode, after a lone contact there is nothing to shift, so the compare is refused
    // with the first text below.
    fnFillLadder(lad(), QStringLiteral("X0.0"));
    CLadderEditModel::stFnSetInsertMode(true);
    model->fnSetCursor(0, 8); // insert mode: nothing to open a gap in
    model->fnSetPending(LE_COMPARE, QStringLiteral("LD= K1 K2"));
    EXPECT_FALSE(model->fnInsertElement());
    // Insert mode is turned off again before the second case, which runs in overwrite mode.
    CLadderEditModel::stFnSetInsertMode(false);

    // Row 0 has contacts at x = 0 to 56, a wire and a coil; row 1 is full too.
    fnFillLadder(lad(), QStringLiteral(
                            "X0.0 X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 - (Y0.0)\nX1.0 - - - - - - - - (Y0.1)"));
    // At x = 56 the compare does not fit before the coil, and the next row is taken, which gives
    // the second text.
    model->fnSetCursor(0, 56); // the compare does not fit and the next row is taken
    model->fnSetPending(LE_COMPARE, QStringLiteral("LD= K1 K2"));
    EXPECT_FALSE(model->fnInsertElement());
    // Each refusal shows exactly one message, in the order the two cases ran.
    EXPECT_EQ(boxes.m_texts, QStringList({QStringLiteral("編輯空間不足，無法插入比較命令!!"),
                                          QStringLiteral("比較命令無法接到下一列，請先插入一空白列!!")}));
}

} // namespace

namespace {

// The edit check judges the drawing: an API box whose library is not loaded still stands (the
// build reports the library), and its tip shows the call.
class LadderApiBoxFixture : public LadderDialogFixture {
protected:
    void SetUp() override {
        // The factory is installed before the base SetUp builds the POU, so the POU's ladder gets
        // this kind of API map; the dynamic_cast below depends on it.
        CAPI_LadderMap::stFnInstall();
        LadderDialogFixture::SetUp();
    }
    // The factory is cleared after the base teardown so that later fixtures build ladders without
    // it.
    void TearDown() override {
        LadderDialogFixture::TearDown();
        ILadderApiMap::stFnSetFactory(nullptr);
    }
};

TEST_F(LadderApiBoxFixture, AnApiBoxStandsAndItsTipShowsTheCall) {
    auto* map = dynamic_cast<CAPI_LadderMap*>(lad().fnGetApiMap());
    ASSERT_NE(map, nullptr);
    // Entry -1 asks for a new slot; the returned index, which must be positive, becomes the box's
    // parameter.
    const int index =
        map->fnSetEntry(-1, QStringLiteral("Motion"), QStringLiteral("MoveAbs"), {QStringLiteral("speed")},
                        {QStringLiteral("lamp")}, {}, 1, -1, false, false);
    ASSERT_GT(index, 0);
    fnFillLadder(lad(), QStringLiteral("X0.0"));
    model->fnSetCursor(0, 8);
    CLdDialogUndo undo(pou.get());
    // The API box, id 56, is placed with its map index; its head is then found by scanning the
    // row.
    ASSERT_TRUE(fnLdPlaceElement(*model, undo, LE_BOX, QStringLiteral("API"), 56, index))
        << boxes.m_texts.join(u'|').toStdString();
    int head = -1;
    for (int x = 0; x < 80; x += 8)
        if (lad().fnGetCellInstId(0, x) == 56)
            head = x;
    ASSERT_GE(head, 0);
    const ILadderPaintSource source;
    // The tip reads the entry through the head cell's parameter, and with one input and one output
    // it has one line.
    const stLdTipLayout t = fnLdTipForBox(lad(), source, 56, 0, head, fnTenPerChar, 12);
    ASSERT_TRUE(t.bValid);
    EXPECT_EQ(t.strLib, QStringLiteral("Motion"));
    EXPECT_EQ(t.strApi, QStringLiteral("MoveAbs"));
    EXPECT_EQ(t.nLineCount, 1);
    // A cell outside the grid, or a box that names nothing, gives no tip.
    EXPECT_FALSE(fnLdTipForBox(lad(), source, 56, -1, head, fnTenPerChar, 12).bValid);
    EXPECT_FALSE(fnLdTipForBox(lad(), source, 57, 0, head, fnTenPerChar, 12).bValid);
    EXPECT_FALSE(fnLdTipForBox(lad(), source, 56, 0, 0, fnTenPerChar, 12).bValid);
}

} // namespace

// --- application instruction dialog ------------------------------------------------------------

namespace {

TEST(LadderApInputTest, InstructionListIsTheMnemonicsWithoutTheirPrefix) {
    // The entries follow the element table's rows 0 to 21 with the P_ and LD prefixes dropped, so
    // a compare keeps only a leading D. An entry's index is therefore its row.
    EXPECT_EQ(fnLdApInstructionEntries(),
              QStringList({"SET",  "RST", "PLS", "PLF", "OUT_NOT", "TIM100MS", "TIM10MS", "CNTU",
                           "CNTD", "CLK", ">",   "<",   "=",       ">=",       "<=",      "<>",
                           "D>",   "D<",  "D=",  "D>=", "D<=",     "D<>"}));
}

TEST_F(LadderDialogFixture, ApInputOkLineNeedsALadderAndNoMonitoring) {
    // The toolbar status is a singleton, so it is reset before the test and again after it,
    // leaving the monitor flag off for later tests.
    CToolbarStatus::stFnResetInstance();
    const struct {
        int row;
        const char *op1, *op2, *line;
    } cases[] = {{0, "", "", "P_SET "},                   // empty operand: the entry reports it
                 {0, "lamp", "K3", "P_SET lamp"},         // a hidden second operand is not sent
                 {5, "T3", "K100", "P_TIM100MS T3 K100"}, // the full mnemonic, not the list entry
                 {9, "CD2", "K5", "P_CLK CD2 K5"},
                 {18, "total", "K70000", "DLD= total K70000"},
                 {22, "X0.0", "", ""}, // no such element
                 {-1, "X0.0", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(fnLdAssistOkLine(&lad(), c.row, QString::fromLatin1(c.op1), QString::fromLatin1(c.op2)),
                  QString::fromLatin1(c.line));
    }
    // Without a ladder, or while the monitor runs, no line is produced even for a valid row and
    // operands.
    EXPECT_EQ(fnLdAssistOkLine(nullptr, 5, QStringLiteral("T3"), QStringLiteral("K100")), QString());
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    EXPECT_EQ(fnLdAssistOkLine(&lad(), 5, QStringLiteral("T3"), QStringLiteral("K100")), QString());
    CToolbarStatus::stFnResetInstance();
}

TEST_F(LadderDialogFixture, ApInputListsAGlobalNamedLikeALocalTwice) {
    // A global is added with the same name as the local speed, on a different address.
    global(QStringLiteral("speed"), QStringLiteral("INT"), QStringLiteral("DV5"));
    QStringList l1, l2;
    fnLdAssistLists(15, pou.get(), l1, l2);
    // The global is declared last in its table.
    EXPECT_EQ(l1, QStringList({QStringLiteral("speed"), QStringLiteral("count"), QStringLiteral("tm"),
                               QStringLiteral("total"), QStringLiteral("speed")}));
}

} // namespace
