// The rules of the API call, object-function call and trigger launch dialogs, on a new project's
// device with a ladder program.

#include "editors/ladder/CallDialogModels.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/tests/LadderEditFixture.h"

#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/UtilFunc.h"
#include "model/VariableTable.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The compiler's output lines, read when a box is refused.
class COutLines : public IZqMPOutput {
public:
    // Every line the compiler writes is kept in order, so an assertion that fails after a refused
    // box can print the whole output; the second argument is ignored.
    void fnAddLine(const QString& text, bool) override { m_lines << text; }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    // Clearing drops all collected lines, so only output written after the last clear is printed
    // with a failure.
    void fnClear() override { m_lines.clear(); }
    QStringList m_lines;
};

using Var = CVariableTableBase::Var_UserDB;

// Shortens fnAddVar to the fields these tests vary: name, class, type, comment, pointed-to type
// and the API-BOOL flag, which goes first. Every other argument is fixed: empty strings, null,
// zero, false, and true for the fourth.
Var* fnAdd(CVariableTableBase* t, const QString& name, int cls, const QString& type,
           const QString& comment = {}, const QString& ptrType = {}, bool apiBool = false) {
    return t->fnAddVar(apiBool, name, cls, true, QString(), comment, false, type, ptrType, QString(), nullptr,
                       0, false, 0.0);
}

class CallDialogModels : public ::testing::Test {
protected:
    // Each test starts from a reset core context. The task manager factory, the ladder API map,
    // the UI services and the output sink are installed before the project is built, and insert
    // mode is set, because all of these are process-wide rather than owned by the fixture.
    void SetUp() override {
        // The device reads its model's files beside the program.
        static int argc = 1;
        static char name[] = "editor_ladder_tests";
        static char* argv[] = {name, nullptr};
        // The application object is created once per process in a function static, and later SetUp
        // calls find it through instance(). argc and argv are static because QCoreApplication
        // keeps references to them for as long as it lives.
        if (!QCoreApplication::instance())
            static QCoreApplication app(argc, argv);
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        CAPI_LadderMap::stFnInstall();
        fnSetUiServices(&m_boxes);
        fnSetZqMPOutput(&m_out);
        // Insert mode is a static setting of the edit model. Setting it here stops one test's
        // choice from reaching the next.
        CLadderEditModel::stFnSetInsertMode(false);
        m_project = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
        // The class database supplies object types such as Axis_Cls and PrObj, whose attributes
        // appear in the candidate lists the tests expect. Its path is fixed at build time through
        // MOVIK_SOURCE_DIR.
        ASSERT_TRUE(CClassMgr::stFnGetInstance()->fnLoadClassDb(
            QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
        m_pDev = m_project->fnGetCurDevice();
        // The cast yields null if the task manager is not a CTaskMgrBase. The assertion then ends
        // SetUp, and the test does not run on a missing task manager.
        m_pTm = dynamic_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        ASSERT_NE(m_pTm, nullptr);
        // The calling program "Caller" is written in LD. Its ladder is the one the edit model
        // changes, and its variable table gives the local candidates.
        m_pCaller = m_pTm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Caller"), CPOU_BASE::LANG_LD,
                                    CPOU_BASE::LANG_LD, false, nullptr, nullptr);
        ASSERT_NE(m_pCaller, nullptr);
        ASSERT_NE(m_pCaller->fnGetLadder(), nullptr);
        // The edit model borrows the caller's ladder and m_host. TearDown releases it before the
        // project that the ladder belongs to.
        m_pEdit = std::make_unique<CLadderEditModel>(m_pCaller->fnGetLadder(), &m_host);
        // The API lies in the disk library, where the ladder compiler finds it.
        CAPI_Lib* pLib = nullptr;
        CAPI_Folder* pFolder = nullptr;
        // The API LIMIT goes into folder Limits of the device library MOTIONLIB. fnAddItem returns
        // 0 on success and writes the new POU to m_api.
        CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib(QStringLiteral("MOTIONLIB"), pLib,
                                                   CAPI_Mgr::LIB_TYPE_DEVICE);
        pLib->fnGetOrAddFolder(QStringLiteral("Limits"), pFolder);
        ASSERT_EQ(pFolder->fnAddItem(QStringLiteral("LIMIT"), QString(), CPOU_BASE::LANG_MSM, m_api), 0);
        m_api->fnSetMsmText({QStringLiteral(" LACCW Enable")});
        CVariableTableBase* t = m_api->fnGetVarTable();
        // Enable is declared INT, but the API-BOOL flag makes the dialog label it and match it as
        // BOOL.
        fnAdd(t, QStringLiteral("Enable"), CVarType::VT_VAR_INPUT, QStringLiteral("INT"), QString(),
              QString(), true);
        fnAdd(t, QStringLiteral("Lo"), CVarType::VT_VAR_INPUT, QStringLiteral("DINT"),
              QStringLiteral("lower bound"));
        // Work is a plain VAR. It is not a parameter, so it appears in none of the dialog's three
        // groups.
        fnAdd(t, QStringLiteral("Work"), CVarType::VT_VAR, QStringLiteral("INT"));
        fnAdd(t, QStringLiteral("Out"), CVarType::VT_VAR_OUTPUT, QStringLiteral("DINT"));
        // Buf is an INT in-out parameter whose pointed-to type is REAL48. The dialog labels it
        // REAL48 and offers REAL48 candidates for it.
        fnAdd(t, QStringLiteral("Buf"), CVarType::VT_VAR_IN_OUT, QStringLiteral("INT"), QString(),
              QStringLiteral("REAL48"));
        // The caller's locals give the candidates: zLocal (DINT), flag (BOOL), ax (object of
        // Axis_Cls, whose attributes are offered as ax.Pos and so on) and r (an array of REAL48).
        CVariableTableBase* loc = m_pCaller->fnGetVarTable();
        fnAdd(loc, QStringLiteral("zLocal"), CVarType::VT_VAR, QStringLiteral("DINT"));
        fnAdd(loc, QStringLiteral("flag"), CVarType::VT_VAR, QStringLiteral("BOOL"));
        fnAdd(loc, QStringLiteral("ax"), CVarType::VT_VAR, QStringLiteral("Axis_Cls"));
        fnAdd(loc, QStringLiteral("r"), CVarType::VT_VAR, QStringLiteral("ARRAY [4] OF REAL48"));
        // The global table is emptied first, so aGlobal is the only global, and candidate lists do
        // not depend on what a new project declares.
        m_pDev->fnGetGlobalVarTable()->fnDeleteAll();
        fnAdd(m_pDev->fnGetGlobalVarTable(), QStringLiteral("aGlobal"), CVarType::VT_VAR,
              QStringLiteral("DINT"));
    }
    // The order is the reverse of building: the edit model goes before the project it points into.
    // The process-wide services are cleared afterwards, so the next test installs its own.
    void TearDown() override {
        m_pEdit.reset();
        m_project.reset();
        fnSetUiServices(nullptr);
        ILadderApiMap::stFnSetFactory(nullptr);
        fnResetCoreContext();
    }
    // Each test starts from this setup, a ladder call of MOTIONLIB's LIMIT from Caller, and
    // changes fields on its own copy.
    stApiCallSetup setup() const {
        stApiCallSetup s;
        s.strLib = QStringLiteral("MOTIONLIB");
        s.pApi = m_api;
        s.pCaller = m_pCaller;
        s.bLadder = true;
        return s;
    }
    // Sets the kind of tasks 1 to 3. In the API tests only kind 2 offers a task: kinds (2, 1, 2)
    // list Task_1 and Task_3.
    void kinds(int k1, int k2, int k3) {
        m_pTm->fnGetTask(1).m_nKind = k1;
        m_pTm->fnGetTask(2).m_nKind = k2;
        m_pTm->fnGetTask(3).m_nKind = k3;
    }
    // A contact at the rung's start and the cursor right of it, where a box may go.
    void rung(int row) {
        // Inserting "LD X0" at column 0 gives a rung that a box can join. Moving the cursor to
        // column 8 places the box to the right of the contact. A failed insert prints the UI
        // texts.
        m_pEdit->fnSetCursor(row, 0);
        m_pEdit->fnSetPending(LE_LD, QStringLiteral("LD X0"));
        ASSERT_TRUE(m_pEdit->fnInsertElement()) << m_boxes.m_texts.join(u'\n').toStdString();
        m_pEdit->fnSetCursor(row, 8);
    }
    // Returns the caller's API map as the concrete type. The result is null if the ladder holds
    // another map type.
    CAPI_LadderMap* map() const {
        return dynamic_cast<CAPI_LadderMap*>(m_pCaller->fnGetLadder()->fnGetApiMap());
    }

    // UI stub. While m_bNumbered is set, texts read from the language tables come back as their
    // string id in angle brackets, which lets tests check which table entry a message uses.
    CEditBoxes m_boxes;
    COutLines m_out;
    // Host stub. Setting m_bMonitoring makes the edit model refuse edits, as the refusal tests
    // rely on.
    CEditHost m_host;
    std::unique_ptr<CProject> m_project;
    CDeviceBase* m_pDev = nullptr;
    CTaskMgrBase* m_pTm = nullptr;
    CPOU_BASE* m_pCaller = nullptr;
    std::unique_ptr<CLadderEditModel> m_pEdit;
    CPOU_BASE* m_api = nullptr;
};

// The blanks are width minus twice the text length, and never below zero. For example, BOOL: 12 -
// 2*4 = 4; Lo: 50 - 2*2 = 46; REAL48: 12 - 12 = 0. A 30-character text gets 50 - 60, held at 0,
// and is never cut.
TEST(CallParamLabels, TypesAndNamesArePaddedByTwiceTheirLength) {
    struct {
        const char* text;
        int width;
        int blanks;
    } cases[] = {{"BOOL", 12, 4},
                 {"INT", 12, 6},
                 {"DINT", 12, 4},
                 {"REAL48", 12, 0},
                 {"abcdefghijabcdefghijabcdefghij", 50, 0},
                 {"Lo", 50, 46},
                 {"", 12, 12}};
    for (const auto& c : cases) {
        const QString out = fnPadRight(QString::fromLatin1(c.text), c.width);
        EXPECT_EQ(out, QString::fromLatin1(c.text) + QString(c.blanks, u' ')) << c.text;
    }
}

// Condition code 1 maps to radio 0, 3 to radio 1 and 4 to radio 2. Every other code, negative ones
// included, falls back to radio 0. fnApiConditionCode maps the other way.
TEST(CallParamLabels, ConditionCodesMapToTheThreeRadios) {
    const int codes[][2] = {{1, 0}, {3, 1}, {4, 2}, {0, 0}, {2, 0}, {7, 0}, {-1, 0}};
    for (const auto& c : codes)
        EXPECT_EQ(fnApiConditionIndex(c[0]), c[1]) << c[0];
    EXPECT_EQ(fnApiConditionCode(0), 1);
    EXPECT_EQ(fnApiConditionCode(1), 3);
    EXPECT_EQ(fnApiConditionCode(2), 4);
}

// The title joins the library and API name. A label is the type padded as in the test above inside
// brackets, two blanks, then the name. With a comment, the name is padded to 50 and followed by
// "(*comment*)". Work is left out, so three groups hold four parameters.
TEST_F(CallDialogModels, ApiDialogTitleGroupsLabelsAndCandidates) {
    CApiCallModel m(setup());
    ASSERT_TRUE(m.fnIsFilled());
    EXPECT_EQ(m.fnTitle(), "API-MOTIONLIB:LIMIT");
    const auto& groups = m.fnGrid().m_groups;
    ASSERT_EQ(groups.size(), 3u);
    struct {
        size_t group;
        size_t item;
        const char* label;
        const char* type;
        QStringList options;
    } rows[] = {
        // INT with the API-BOOL flag is a BOOL parameter.
        {0, 0, "[BOOL    ]  Enable", "BOOL", {"flag"}},
        // A comment pads the name to 50; object attributes of the type come with every input.
        {0,
         1,
         "[DINT    ]  Lo                                              (*lower bound*)",
         "DINT",
         {"aGlobal", "ax.Pos", "ax.Vel", "zLocal"}},
        {1, 0, "[DINT    ]  Out", "DINT", {"aGlobal", "ax.Pos", "ax.Vel", "zLocal"}},
        // The in-out parameter is labelled and matched by the type it refers to.
        {2, 0, "[REAL48]  Buf", "REAL48", {"ax.Gain", "r"}},
    };
    // Each row names its group and position, so a parameter placed in the wrong group or order
    // fails here as well as a wrong label or candidate list. Every parameter of an API call takes
    // free text.
    for (const auto& r : rows) {
        ASSERT_LT(r.item, groups[r.group].items.size());
        const stCallParam& p = groups[r.group].items[r.item];
        EXPECT_EQ(p.strLabel, QString::fromUtf8(r.label));
        EXPECT_EQ(p.strType, QString::fromLatin1(r.type));
        EXPECT_EQ(p.options, r.options) << p.strName.toStdString();
        EXPECT_TRUE(p.bFreeText);
    }
    // The groups are always in/out/in-out in this order. This is the order fnAt and the flat
    // indexes of later tests count through: 0 Enable, 1 Lo, 2 Out, 3 Buf.
    EXPECT_EQ(groups[0].strName, "VarIn");
    EXPECT_EQ(groups[1].strName, "VarOut");
    EXPECT_EQ(groups[2].strName, "VarInOut");
    EXPECT_EQ(groups[0].items.size(), 2u);
    EXPECT_EQ(groups[1].items.size(), 1u);
    EXPECT_EQ(groups[2].items.size(), 1u);
}

// A null caller, or a POU built without a device, leaves the dialog unfilled. The title is the
// bare "API" and the grid has no parameters.
TEST_F(CallDialogModels, WithoutADeviceTheApiDialogStaysUnfilled) {
    CPOU_BASE alone(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Alone"), nullptr, CPOU_BASE::LANG_LD,
                    CPOU_BASE::LANG_LD, false, nullptr);
    for (CPOU_BASE* caller : {static_cast<CPOU_BASE*>(nullptr), &alone}) {
        stApiCallSetup s = setup();
        s.pCaller = caller;
        CApiCallModel m(s);
        EXPECT_FALSE(m.fnIsFilled());
        EXPECT_EQ(m.fnTitle(), "API");
        EXPECT_EQ(m.fnGrid().fnCount(), 0);
    }
}

// The new INT input Count is item 2 of VarIn, after Enable and Lo. Code is item 1 of VarOut, after
// Out. The input is offered every INT attribute, while the output is offered only ax.Mode, the one
// attribute that takes a value.
TEST_F(CallDialogModels, ApiOutputCandidatesOnlyTakeWritableAttributes) {
    // PrObj's INT attributes take no value (ATTR 0); Axis_Cls's Mode does (ATTR 2).
    fnAdd(m_pCaller->fnGetVarTable(), QStringLiteral("pr"), CVarType::VT_VAR, QStringLiteral("PrObj"));
    CVariableTableBase* t = m_api->fnGetVarTable();
    fnAdd(t, QStringLiteral("Count"), CVarType::VT_VAR_INPUT, QStringLiteral("INT"));
    fnAdd(t, QStringLiteral("Code"), CVarType::VT_VAR_OUTPUT, QStringLiteral("INT"));
    CApiCallModel m(setup());
    EXPECT_EQ(m.fnGrid().m_groups[0].items[2].options,
              (QStringList{"ax.Mode", "pr.Cols", "pr.FunPtr", "pr.PrIdx", "pr.Rows", "pr.TblPtr"}));
    EXPECT_EQ(m.fnGrid().m_groups[1].items[1].options, QStringList{"ax.Mode"});
    // Value definitions replace the candidates of an input.
    CVariableTableBase::Var_UserDB* lo = t->fnFindVar(QStringLiteral("Lo"));
    lo->defs.fnAddTail(new VAR_DEF(QStringLiteral("SLOW"), QStringLiteral("0")));
    lo->defs.fnAddTail(new VAR_DEF(QStringLiteral("Fast"), QStringLiteral("1")));
    CApiCallModel m2(setup());
    EXPECT_EQ(m2.fnGrid().m_groups[0].items[1].options, (QStringList{"Fast", "SLOW"}));
}

// fnSetAttrE(1) gives the API its trigger property. The selection is the position, in the offered
// list, of the task numbered nTrigger. For example, trigger 3 among Task_1 and Task_3 selects 1,
// while an unknown or missing task leaves -1.
TEST_F(CallDialogModels, ApiTasksAreTheSoftTriggerTasksOneToThree) {
    struct {
        int k1, k2, k3;
        int trigger;
        QStringList names;
        int selected;
    } cases[] = {
        {2, 1, 2, 3, {"Task_1", "Task_3"}, 1},
        {2, 2, 2, -1, {"Task_1", "Task_2", "Task_3"}, -1},
        {0, 1, 3, 1, {}, -1},
        {1, 2, 0, 2, {"Task_2"}, 0},
    };
    m_api->fnSetAttrE(1);
    for (const auto& c : cases) {
        kinds(c.k1, c.k2, c.k3);
        stApiCallSetup s = setup();
        s.nTrigger = c.trigger;
        CApiCallModel m(s);
        QStringList names;
        for (const stTriggerTask& t : m.fnTasks())
            names << t.strName;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(m.fnSelectedTask(), c.selected);
        // OK needs a task while the trigger property is set.
        EXPECT_EQ(m.fnIsOkEnabled(), c.selected >= 0);
        // Picking the last offered task enables OK, and the trigger task becomes that entry's task
        // number rather than its list position.
        if (!m.fnTasks().empty()) {
            m.fnSelectTask(static_cast<int>(m.fnTasks().size()) - 1);
            EXPECT_TRUE(m.fnIsOkEnabled());
            EXPECT_EQ(m.fnTriggerTask(), m.fnTasks().back().nTask);
        }
    }
    // Without the trigger property no task is asked for.
    m_api->fnSetAttrE(0);
    kinds(2, 2, 2);
    CApiCallModel plain(setup());
    EXPECT_TRUE(plain.fnTasks().empty());
    EXPECT_TRUE(plain.fnIsOkEnabled());
    EXPECT_EQ(plain.fnTriggerTask(), -1);
}

// VarIn and VarInOut receive their arguments because the counts match. VarOut has one parameter
// but gets two arguments, so it keeps one empty value. Condition code 4 selects radio 2.
TEST_F(CallDialogModels, ApiIncomingArgumentsFillOnlyGroupsOfTheSameCount) {
    stApiCallSetup s = setup();
    s.inArgs = QStringList{"flag", "zLocal"};
    s.outArgs = QStringList{"a", "b"}; // the API has one output now
    s.inOutArgs = QStringList{"r"};
    s.nCondition = 4;
    CApiCallModel m(s);
    EXPECT_EQ(m.fnGrid().fnValues(0), (QStringList{"flag", "zLocal"}));
    EXPECT_EQ(m.fnGrid().fnValues(1), QStringList{QString()});
    EXPECT_EQ(m.fnGrid().fnValues(2), QStringList{"r"});
    EXPECT_EQ(m.fnConditionIndex(), 2);
    EXPECT_FALSE(m.fnIsNewCall());
    // fnCheck writes the flat index of the first empty parameter. Here that is 2, the output Out,
    // and the dialog stays open on it.
    int empty = -2;
    EXPECT_EQ(m.fnCheck(empty), CApiCallModel::STAY_OPEN);
    EXPECT_EQ(empty, 2);
    // Next parameter: through the groups and back to the first.
    EXPECT_EQ(m.fnGrid().fnNextParam(0), 1);
    EXPECT_EQ(m.fnGrid().fnNextParam(3), 0);
    EXPECT_EQ(m.fnGrid().fnNextParam(-1), -1);
}

// Flat indexes 0 to 3 fill Enable, Lo, Out and Buf. The first call placed in a new map is found at
// entry 1.
TEST_F(CallDialogModels, ApiCallGoesIntoTheMapAndTheBoxIntoTheLadder) {
    stApiCallSetup s = setup();
    s.nCondition = 3;
    CApiCallModel m(s);
    m.fnGrid().fnAt(0)->strValue = QStringLiteral("X0.1");
    m.fnGrid().fnAt(1)->strValue = QStringLiteral("DV10");
    m.fnGrid().fnAt(2)->strValue = QStringLiteral("DV20");
    m.fnGrid().fnAt(3)->strValue = QStringLiteral("DV30");
    rung(0);
    QString message;
    ASSERT_EQ(m.fnApplyToLadder(*m_pEdit, message), CApiCallModel::DONE)
        << m_boxes.m_texts.join(u'\n').toStdString() << m_out.m_lines.join(u'\n').toStdString();
    const CAPI_LadderMap::tagApiCall* e = map()->fnGetEntry(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->strApi, "LIMIT");
    EXPECT_EQ(e->strLib, "MOTIONLIB");
    EXPECT_EQ(e->inArgs, (QStringList{"X0.1", "DV10"}));
    EXPECT_EQ(e->outArgs, QStringList{"DV20"});
    EXPECT_EQ(e->inOutArgs, QStringList{"DV30"});
    // The map keeps the radio index, from which the compiler reads PLS.
    EXPECT_EQ(e->nCondition, 1);
    EXPECT_EQ(fnGetApiCallMode(e->nCondition), 3);
    EXPECT_EQ(e->nTask, -1);
}

// Each case adds a box on its own row and counts the map's LIMIT entries. -7, 0, 99999 and
// SIZE_LIMIT are not indexes of an existing entry, so each adds one, giving 1 to 4. Index 1, the
// entry the first case made, is rewritten, and the count stays 4.
TEST_F(CallDialogModels, MapIndexesFromTheGridAreCheckedBeforeUse) {
    auto used = [this] {
        int n = 0;
        for (int i = 0; i < map()->fnGetSize(); ++i)
            n += map()->fnGetEntry(i) && map()->fnGetEntry(i)->strApi == QLatin1String("LIMIT");
        return n;
    };
    // Indexes the map does not have make a new entry; the box's own index is rewritten in place.
    struct {
        int index;
        int usedAfter;
    } cases[] = {{-7, 1}, {0, 2}, {99999, 3}, {CAPI_LadderMap::SIZE_LIMIT, 4}, {1, 4}};
    int row = 0;
    for (const auto& c : cases) {
        stApiCallSetup s = setup();
        s.nMapIndex = c.index;
        CApiCallModel m(s);
        for (int i = 0; i < 4; ++i)
            m.fnGrid().fnAt(i)->strValue = QStringLiteral("DV%1").arg(10 + 2 * i);
        rung(row++);
        QString message;
        ASSERT_EQ(m.fnApplyToLadder(*m_pEdit, message), CApiCallModel::DONE) << c.index;
        EXPECT_EQ(used(), c.usedAfter) << c.index;
    }
}

// While monitoring, the box is refused, the message is the API refusal text, and no map entry
// names an API afterwards.
TEST_F(CallDialogModels, ARefusedApiBoxLeavesNoMapEntryBehind) {
    CApiCallModel m(setup());
    for (int i = 0; i < 4; ++i)
        m.fnGrid().fnAt(i)->strValue = QStringLiteral("x");
    // Editing is refused while monitoring.
    m_host.m_bMonitoring = true;
    QString message;
    EXPECT_EQ(m.fnApplyToLadder(*m_pEdit, message), CApiCallModel::REFUSED);
    EXPECT_EQ(message, CApiCallModel::stFnRefusedText());
    for (int i = 0; i < map()->fnGetSize(); ++i)
        EXPECT_TRUE(!map()->fnGetEntry(i) || map()->fnGetEntry(i)->strApi.isEmpty()) << i;
}

// The map is filled through fnSetEntry(-1, ...) until SIZE_LIMIT - 1 entries exist or a call
// returns a negative index. The refusal then has its own text, not the trigger-full text.
TEST_F(CallDialogModels, AFullApiMapHasItsOwnText) {
    // A map whose entries are all in use.
    auto full = std::make_unique<CAPI_LadderMap>();
    full->fnInit([] {});
    int last = 0;
    for (int i = 1; i < CAPI_LadderMap::SIZE_LIMIT && last >= 0; ++i)
        last =
            full->fnSetEntry(-1, QStringLiteral("L"), QStringLiteral("A"), {}, {}, {}, 1, -1, false, false);
    m_pCaller->fnGetLadder()->fnSetApiMap(std::move(full));
    CApiCallModel m(setup());
    for (int i = 0; i < 4; ++i)
        m.fnGrid().fnAt(i)->strValue = QStringLiteral("x");
    QString message;
    EXPECT_EQ(m.fnApplyToLadder(*m_pEdit, message), CApiCallModel::REFUSED);
    EXPECT_EQ(message, "Exceed the API setting size:4095!");
    EXPECT_NE(message, CPOU_BASE::stFnTriggerFullText());
    // The text is the language tables'.
    m_boxes.m_bNumbered = true;
    EXPECT_EQ(m.fnApplyToLadder(*m_pEdit, message), CApiCallModel::REFUSED);
    m_boxes.m_bNumbered = false;
    EXPECT_EQ(message, "<62611>");
}

// --- object-function call -----------------------------------------------------------------------

class ObjFunModel : public CallDialogModels {
protected:
    // Builds Axis_Cls in memory. Move has inputs mode and speed and output pos; Stop has no
    // parameters. Each value extension holds a key, a name, a number and the keys it needs. FAST
    // needs key 2, which belongs to REL, so FAST is offered only while mode is REL.
    void SetUp() override {
        CallDialogModels::SetUp();
        m_class.NAME = QStringLiteral("Axis_Cls");
        auto* fun = new CClassFun;
        fun->NAME = QStringLiteral("Move");
        // mode: ABS (key 1), REL (key 2); speed: SLOW always, FAST only with key 2 (REL).
        auto* mode = new CClassFunAttr;
        mode->NAME = QStringLiteral("mode");
        mode->DATA_TYPE = QStringLiteral("INT");
        mode->TYPE = QStringLiteral("VAR_IN");
        mode->exts.fnAddTail(new CClassFunAttrExt{1, QStringLiteral("ABS"), 0, {}});
        mode->exts.fnAddTail(new CClassFunAttrExt{2, QStringLiteral("REL"), 1, {}});
        auto* speed = new CClassFunAttr;
        speed->NAME = QStringLiteral("speed");
        speed->DATA_TYPE = QStringLiteral("INT");
        speed->TYPE = QStringLiteral("VAR_IN");
        speed->exts.fnAddTail(new CClassFunAttrExt{3, QStringLiteral("SLOW"), 0, {}});
        speed->exts.fnAddTail(new CClassFunAttrExt{4, QStringLiteral("FAST"), 1, {2}});
        auto* pos = new CClassFunAttr;
        pos->NAME = QStringLiteral("pos");
        pos->DATA_TYPE = QStringLiteral("DINT");
        pos->TYPE = QStringLiteral("VAR_OUT");
        fun->params.fnAddTail(mode);
        fun->params.fnAddTail(speed);
        fun->params.fnAddTail(pos);
        m_class.funs.fnAddTail(fun);
        m_pFun = fun;
        auto* none = new CClassFun;
        none->NAME = QStringLiteral("Stop");
        m_class.funs.fnAddTail(none);
        m_pStop = none;
    }
    // strObject is the object name given on entry. An empty name leaves the object choice to the
    // model.
    stObjFunSetup setup(const CClassFun* fun, const QString& object = {}) {
        stObjFunSetup s;
        s.pClass = &m_class;
        s.pFun = fun;
        s.strObject = object;
        s.pPou = m_pCaller;
        return s;
    }
    CClass m_class;
    const CClassFun* m_pFun = nullptr;
    const CClassFun* m_pStop = nullptr;
};

// Objects are the Axis_Cls variables, locals and globals alike: a2, ax and Bx. Only variables of
// the class are listed, and the first is selected. The title shows id 62739 in numbered mode.
TEST_F(ObjFunModel, TitleObjectsAndLabels) {
    fnAdd(m_pDev->fnGetGlobalVarTable(), QStringLiteral("Bx"), CVarType::VT_VAR, QStringLiteral("Axis_Cls"));
    fnAdd(m_pCaller->fnGetVarTable(), QStringLiteral("a2"), CVarType::VT_VAR, QStringLiteral("Axis_Cls"));
    CObjFunCallModel m(setup(m_pFun));
    EXPECT_EQ(m.fnTitle(), "Function:Axis_Cls.Move(...)");
    m_boxes.m_bNumbered = true;
    EXPECT_EQ(m.fnTitle(), "<62739>");
    m_boxes.m_bNumbered = false;
    EXPECT_EQ(m.fnObjects(), (QStringList{"a2", "ax", "Bx"}));
    EXPECT_EQ(m.fnSelectedObject(), 0);
    const auto& g = m.fnGrid().m_groups;
    ASSERT_EQ(g.size(), 3u);
    // Inputs with allowed values are fixed lists, not free text.
    EXPECT_EQ(g[0].strName, "VAR_IN");
    EXPECT_EQ(g[0].items[0].strLabel, "mode[INT]");
    EXPECT_FALSE(g[0].items[0].bFreeText);
    EXPECT_EQ(g[0].items[0].options, (QStringList{"ABS", "REL"}));
    // Without a value of mode only SLOW needs no key.
    EXPECT_EQ(g[0].items[1].options, QStringList{"SLOW"});
    // An output without allowed values takes variables of its type, free text allowed.
    EXPECT_EQ(g[1].items[0].strLabel, "pos[DINT]");
    EXPECT_TRUE(g[1].items[0].bFreeText);
    // Unlike the API dialog, the output pos is offered only plain DINT variables, with no object
    // attributes.
    EXPECT_EQ(g[1].items[0].options, (QStringList{"aGlobal", "zLocal"}));
}

// Per the cases, "ax" and "AXB" both select position 1 among ax and axB, while an unknown name or
// an empty one stays on 0.
TEST_F(ObjFunModel, TheObjectGivenOnEntryIsSearchedAfterTheFirstItem) {
    fnAdd(m_pCaller->fnGetVarTable(), QStringLiteral("axB"), CVarType::VT_VAR, QStringLiteral("Axis_Cls"));
    struct {
        const char* object;
        int selected;
    } cases[] = {{"ax", 1}, {"AXB", 1}, {"zz", 0}, {"", 0}};
    for (const auto& c : cases) {
        CObjFunCallModel m(setup(m_pFun, QString::fromLatin1(c.object)));
        EXPECT_EQ(m.fnSelectedObject(), c.selected) << c.object;
    }
}

// Incoming REL and FAST give speed both values and keep FAST.
TEST_F(ObjFunModel, ValuesOfOneInputDependOnTheOthers) {
    stObjFunSetup s = setup(m_pFun);
    s.inArgs = QStringList{"REL", "FAST"};
    s.outArgs = QStringList{"zLocal"};
    CObjFunCallModel m(s);
    stCallParam* mode = m.fnGrid().fnAt(0);
    stCallParam* speed = m.fnGrid().fnAt(1);
    EXPECT_EQ(speed->options, (QStringList{"SLOW", "FAST"}));
    EXPECT_EQ(speed->strValue, "FAST");
    // Away from REL: FAST is no longer offered, and SLOW still is, so the value is cleared.
    mode->strValue = QStringLiteral("ABS");
    // After mode changes, fnRefreshParamOptions(0) recomputes the options of the parameters that
    // depend on it. FAST is no longer offered, speed is cleared, and fnCheck reports the empty
    // parameter (id 62741).
    m.fnRefreshParamOptions(0);
    EXPECT_EQ(speed->options, QStringList{"SLOW"});
    EXPECT_TRUE(speed->strValue.isEmpty());
    EXPECT_EQ(m.fnCheck(), "Parameter is empty!");
    m_boxes.m_bNumbered = true;
    EXPECT_EQ(m.fnCheck(), "<62741>");
    m_boxes.m_bNumbered = false;
    // An incoming value no longer allowed is cleared at the start.
    stObjFunSetup s2 = setup(m_pFun);
    s2.inArgs = QStringList{"ABS", "FAST"};
    CObjFunCallModel m2(s2);
    EXPECT_TRUE(m2.fnGrid().fnAt(1)->strValue.isEmpty());
}

// With ax removed, no Axis_Cls variable is left. The dialog cannot confirm at once, and fnCheck
// names the class in its message.
TEST_F(ObjFunModel, ACallWithoutAnObjectIsRefused) {
    m_pCaller->fnGetVarTable()->fnRemoveVar(m_pCaller->fnGetVarTable()->fnFindVar(QStringLiteral("ax")));
    CObjFunCallModel m(setup(m_pStop));
    EXPECT_TRUE(m.fnObjects().isEmpty());
    EXPECT_FALSE(m.fnConfirmsAtOnce());
    EXPECT_EQ(m.fnCheck(), CObjFunCallModel::stFnNoObjectText(QStringLiteral("Axis_Cls")));
    EXPECT_EQ(m.fnCheck(), "There is no object of the class Axis_Cls: declare one first!");
    // The texts of the call dialogs are read from the language tables.
    m_boxes.m_bNumbered = true;
    EXPECT_EQ(m.fnCheck(), "<62740>");
    EXPECT_EQ(CApiCallModel::stFnRefusedText(), "<62738>");
    EXPECT_EQ(CTriggerLaunchModel::stFnRefusedText(), "<62742>");
    m_boxes.m_bNumbered = false;
}

// Stop has no parameters and ax is the only object, so the dialog needs no input: it confirms at
// once, the check passes, and ax is the object.
TEST_F(ObjFunModel, TheOnlyObjectAndNoParametersConfirmAtOnce) {
    CObjFunCallModel m(setup(m_pStop));
    EXPECT_TRUE(m.fnConfirmsAtOnce());
    EXPECT_EQ(m.fnCheck(), QString());
    EXPECT_EQ(m.fnObjectName(), "ax");
    CObjFunCallModel withParams(setup(m_pFun));
    EXPECT_FALSE(withParams.fnConfirmsAtOnce());
}

// --- trigger launch ------------------------------------------------------------------------------

class TriggerModel : public CallDialogModels {
protected:
    // Task 1 by default. strPou is the POU name given on entry.
    stTriggerSetup setup(const QString& pou = {}, int task = 1) {
        stTriggerSetup s;
        s.pLadder = m_pCaller->fnGetLadder();
        s.strPou = pou;
        s.nTask = task;
        return s;
    }
    // Scans all 4096 trigger slots of the caller. A slot counts as used when its task is not -1.
    int usedTriggers() const {
        int n = 0;
        for (int i = 0; i < 4096; ++i)
            n += m_pCaller->fnGetTrigger(i).nTask != -1;
        return n;
    }
};

// With task 1 of kind 2 a task is available and creation is enabled. Each case adds its box on a
// new row.
TEST_F(TriggerModel, CreatingFastMakesItsErrorCatchPouAndTurnsErrorCatchingOn) {
    kinds(2, 0, 0);
    struct {
        const char* name;
        int type;
        const char* created;
        bool errCatch;
    } cases[] = {{"  Fast ", CTriggerLaunchModel::TYPE_MSM, "Fast", true},
                 {"Slow", CTriggerLaunchModel::TYPE_LADDER, "Slow", false}};
    int row = 0;
    for (const auto& c : cases) {
        CTriggerLaunchModel m(setup());
        ASSERT_TRUE(m.fnIsCreateEnabled());
        rung(row++);
        QString message;
        bool focus = false;
        // The name is trimmed, so "  Fast " creates Fast. The MSM type turns error catching on
        // (attribute C 1) and puts Fast_ERR_ at the head of the error-catch list. The ladder type
        // gets neither. Each created POU takes one trigger slot, two in all.
        ASSERT_EQ(
            m.fnCreate(*m_pEdit, QString::fromLatin1(c.name), QStringLiteral("note"), c.type, message, focus),
            CTriggerLaunchModel::DONE)
            << message.toStdString() << m_boxes.m_texts.join(u'\n').toStdString();
        CPOU_BASE* p = m.fnCreatedPou();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->fnGetName(), QString::fromLatin1(c.created));
        EXPECT_EQ(p->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
        EXPECT_EQ(p->fnGetDescription(), "note");
        EXPECT_EQ(p->fnGetAttrC(), c.errCatch ? 1 : 0);
        const bool hasErr = p->fnGetErrCatchList() && p->fnGetErrCatchList()->fnGetCount() > 0 &&
                            p->fnGetErrCatchList()->fnGetHead()->fnGetName() == QStringLiteral("Fast_ERR_");
        EXPECT_EQ(hasErr, c.errCatch) << c.name;
        EXPECT_EQ(p->fnGetLang(),
                  c.type == CTriggerLaunchModel::TYPE_MSM ? CPOU_BASE::LANG_MSM : CPOU_BASE::LANG_LD);
    }
    EXPECT_EQ(usedTriggers(), 2);
}

// Every bad name keeps the dialog open, asks for focus on the name and creates nothing. Blanks
// give an empty message, and a name already used gives the duplicate text. "1abc" and the
// 17-letter name get the text of fnCheckIdentifier's return code.
TEST_F(TriggerModel, NameChecksKeepTheDialogOpenAndCreateNothing) {
    kinds(2, 2, 0);
    struct {
        const char* name;
        const char* message;
    } cases[] = {{"   ", ""}, {"Caller", "名稱重複"}, {"1abc", nullptr}, {"ABCDEFGHIJKLMNOPQ", nullptr}};
    for (const auto& c : cases) {
        CTriggerLaunchModel m(setup());
        QString message;
        bool focus = false;
        EXPECT_EQ(m.fnCreate(*m_pEdit, QString::fromUtf8(c.name), QString(), 0, message, focus),
                  CTriggerLaunchModel::STAY_OPEN)
            << c.name;
        EXPECT_TRUE(focus);
        if (c.message)
            EXPECT_EQ(message, QString::fromUtf8(c.message));
        else
            EXPECT_EQ(message, fnGetReturnCodeText(fnCheckIdentifier(QString::fromLatin1(c.name))));
        EXPECT_EQ(m.fnCreatedPou(), nullptr);
    }
    EXPECT_EQ(usedTriggers(), 0);
}

// While monitoring, creation is refused before anything is made: no Fast POU exists and no trigger
// slot is used.
TEST_F(TriggerModel, ARefusedLaunchLeavesNoTriggerAndNoCreatedPou) {
    kinds(2, 0, 0);
    m_host.m_bMonitoring = true;
    CTriggerLaunchModel m(setup());
    QString message;
    bool focus = false;
    EXPECT_EQ(m.fnCreate(*m_pEdit, QStringLiteral("Fast"), QString(), 0, message, focus),
              CTriggerLaunchModel::REFUSED);
    EXPECT_EQ(message, CTriggerLaunchModel::stFnRefusedText());
    EXPECT_EQ(m_pTm->fnFindPouByName(QStringLiteral("Fast")), nullptr);
    EXPECT_EQ(usedTriggers(), 0);
}

// With kinds 1, 2, 2 the tasks offered are 2 and 3. Task 3 is position 1 and task 2 is position 0,
// and task 1 is not offered. The POU name must match exactly: "fast" and "Nope" fall back to
// Caller. Select is enabled only when a task is chosen.
TEST_F(TriggerModel, TasksPousAndPreselection) {
    kinds(1, 2, 2);
    ASSERT_NE(m_pTm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Fast"), 6, 6, false, nullptr, nullptr),
              nullptr);
    struct {
        const char* pou;
        int task;
        const char* selected;
        int taskSel;
    } cases[] = {
        {"Fast", 3, "Fast", 1}, {"fast", 2, "Caller", 0}, {"", -1, "Caller", -1}, {"Nope", 1, "Caller", -1}};
    for (const auto& c : cases) {
        CTriggerLaunchModel m(setup(QString::fromLatin1(c.pou), c.task));
        EXPECT_EQ(m.fnPous(), (QStringList{"Caller", "Fast"}));
        ASSERT_GE(m.fnSelectedPou(), 0);
        EXPECT_EQ(m.fnPous()[m.fnSelectedPou()], QString::fromLatin1(c.selected)) << c.pou;
        EXPECT_EQ(m.fnSelectedTask(), c.taskSel);
        EXPECT_EQ(m.fnIsSelectEnabled(), c.taskSel >= 0);
    }
    // Locked creation: only the selection part.
    stTriggerSetup locked = setup(QStringLiteral("Fast"), 2);
    locked.bCreateLocked = true;
    CTriggerLaunchModel m(locked);
    EXPECT_TRUE(m.fnIsSelectEnabled());
    EXPECT_FALSE(m.fnIsCreateEnabled());
    // Two boxes may launch the same POU: each has its own entry.
    QString message;
    m.fnSetCondition(1);
    rung(0);
    ASSERT_EQ(m.fnSelect(*m_pEdit, message), CTriggerLaunchModel::DONE)
        << m_boxes.m_texts.join(u'\n').toStdString();
    rung(1);
    ASSERT_EQ(m.fnSelect(*m_pEdit, message), CTriggerLaunchModel::DONE);
    EXPECT_EQ(usedTriggers(), 2);
    EXPECT_EQ(m_pCaller->fnGetTrigger(1).strPou, "Fast");
    EXPECT_EQ(m_pCaller->fnGetTrigger(1).nTask, 2);
    EXPECT_EQ(m_pCaller->fnGetTrigger(1).nMode, 1);
}

} // namespace
