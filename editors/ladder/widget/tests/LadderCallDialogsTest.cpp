// The call dialogs on the sample project: an API call and a trigger launch put into its ladder
// program and an object-function call into an MSM program through the dialogs, with real clicks
// and typing; the device program builds afterwards.

#include "editors/ladder/widget/LadderCallDialogs.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/LadderViewDialogs.h"
#include "editors/ladder/widget/PouViewLD.h"

#include "app/tests/ModalScript.h"
#include "assembler/ZqMPServices.h"
#include "editors/text/IntelliListModel.h"
#include "editors/text/ColorEditModel.h"
#include "editors/text/views/PouCompletionSource.h"
#include "editors/text/views/PouViewILModel.h"
#include "foundation/UiText.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UtilFunc.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/tests/WaitFor.h"
#include "model/DevInfo.h"
#include "model/VariableTable.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Folder of test fixtures in the source tree: the sample project `Sample.qpf` and the `JointsLib`
// folder that holds the library copied in `SetUp`.
const QString kFixtures = QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures");
const QString kLibrary = QStringLiteral("MOTIONLIB");

// Makes a QApplication only when none exists yet. The static initialiser runs once per process, so
// every later call returns the same pointer (or nullptr if another QApplication was already
// there). The application is never deleted. The static argc and argv outlive it, as QApplication
// requires.
QApplication* fnDialogApp() {
    static int argc = 1;
    static char name[] = "ladder_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

// Saves what the widget paints now as a PNG under the build tree's test-artifacts folder. A failed
// save is reported but does not stop the test.
void fnShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/ladder_dialogs");
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Collects the assembler's output lines so that a failed build can print them in its assertion
// message. Link requests are ignored, as is the flag passed with each line.
class CLines : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override { m_lines << text; }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    void fnClear() override { m_lines.clear(); }
    // Joins the lines with newlines into one std::string for gtest's `<<`.
    std::string text() const { return m_lines.join(QLatin1Char('\n')).toStdString(); }
    QStringList m_lines;
};

// Types into a value field of a parameter grid, its list closed first.
void fnTypeValue(CCallParamTree* grid, int flat, const QString& text) {
    // `flat` is the parameter's index in the grid. The ASSERT only leaves this void helper;
    // callers see the failure but carry on.
    QComboBox* combo = grid->fnCombo(flat);
    ASSERT_NE(combo, nullptr) << flat;
    // Closes a list the combo may have dropped down, so that the typed keys reach its line edit
    // and not the popup.
    combo->hidePopup();
    // Editable combos get the text typed key by key after clearing. Others select the matching
    // item. If no item matches, findText gives -1, the combo is left with no current item and the
    // EXPECT below fails.
    if (combo->isEditable()) {
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), text);
    } else {
        combo->setCurrentIndex(combo->findText(text));
    }
    EXPECT_EQ(combo->currentText(), text);
}

// Waits until the first parameter has taken the focus (the dialog's first-focus step), then
// closes every list it may have dropped down.
void fnAfterFirstFocus(CCallParamTree* grid) {
    // The grid reports parameter 0 as selected only once the dialog's first-focus step has run.
    // Each combo is then closed, and `fnCombo(i)` is used without a null check.
    EXPECT_TRUE(fnWaitUntil([grid] { return grid->fnSelectedParam() == 0; }));
    for (int i = 0; i < grid->fnCount(); ++i)
        grid->fnCombo(i)->hidePopup();
}

class LadderCallDialogsTest : public ::testing::Test {
protected:
    // Order matters: the core context is reset and the factories, UI services and output sink are
    // installed before the project is opened. The library path is stored in the profile before the
    // API manager rescans. The baseline build runs last, so later build failures come from the
    // tests' own edits.
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        CAPI_LadderMap::stFnInstall();
        fnSetUiServices(&m_ui);
        fnSetZqMPOutput(&m_out);
        CToolbarStatus::stFnResetInstance();
        CLadderEditModel::stFnSetInsertMode(false);
        fnInstallLadderCallDialogs();
        // The library on disk, where the sample's model finds its libraries.
        ASSERT_TRUE(m_libs.isValid());
        m_identity.fnSetDefault();
        // The key is `API/<model name>/Path` for the default device identity, pointing at the
        // fresh temporary folder.
        CProfile().setValue(QStringLiteral("API/%1/Path").arg(m_identity.fnGetModelName()), m_libs.path());
        // QFile::copy does not overwrite, but each fixture gets its own empty QTemporaryDir, so
        // the destination is always new.
        ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("/JointsLib/") + kLibrary,
                                m_libs.path() + QLatin1Char('/') + kLibrary));
        // The identity becomes the current device only when the API manager has no device info
        // yet.
        if (!CAPI_Mgr::stFnGetInstance()->fnGetDevInfo())
            CAPI_Mgr::stFnSetCurrentDevice(&m_identity);
        CAPI_Mgr::stFnGetInstance()->fnRescanLibs();
        QString error;
        m_project = CProject::stFnOpenFile(kFixtures + QStringLiteral("/Sample.qpf"), error);
        ASSERT_TRUE(m_project) << error.toStdString();
        m_pDev = m_project->fnGetCurDevice();
        m_pDev->fnLoadDeviceDB(0);
        m_pTm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        m_pPlc = m_pTm->fnFindPouByName(QStringLiteral("Plc0"));
        ASSERT_NE(m_pPlc, nullptr);
        ASSERT_TRUE(m_pPlc->fnIsLadder());
        // The build of the unchanged sample succeeds.
        ASSERT_TRUE(m_pTm->fnBuildProgram()) << m_out.text();
        // The view draws and edits Plc0's ladder, which the project owns. It is shown so the
        // dialogs run against a visible view.
        m_source = std::make_unique<CPouLadderPaintSource>(m_pPlc);
        m_view = std::make_unique<CPouViewLD>(m_pPlc->fnGetLadder(), m_source.get());
        m_view->resize(900, 500);
        m_view->show();
    }
    // The view is destroyed before the project that owns the ladder it points at. Then every
    // global hook set in SetUp is cleared, along with the `API` profile group.
    void TearDown() override {
        m_view.reset();
        m_project.reset();
        CPouViewModel::stFnSetCallDialogs(nullptr);
        fnSetLadderViewDialogs(nullptr);
        CToolbarStatus::stFnResetInstance();
        fnSetZqMPOutput(nullptr);
        fnSetUiServices(nullptr);
        ILadderApiMap::stFnSetFactory(nullptr);
        CProfile().remove(QStringLiteral("API"));
        fnResetCoreContext();
    }
    // A new rung below the sample's: a contact, the cursor right of it.
    void fnNewRung() {
        // Two rows past the last used one, leaving an empty row between rungs. For example, a last
        // used row of 5 puts the new rung on row 7.
        const int row = m_pPlc->fnGetLadder()->fnGetLastUsedRow() + 2;
        CLadderEditModel& m = m_view->fnModel();
        m.fnSetCursor(row, 0);
        // Inserts a contact reading X0.5 at column 0. If insertion fails, the UI messages explain
        // why.
        m.fnSetPending(LE_LD, QStringLiteral("LD X0.5"));
        ASSERT_TRUE(m.fnInsertElement()) << m_ui.m_messages.join(u'\n').toStdString();
        // Column 8 is right of the contact, where the dialog tests insert their box.
        m.fnSetCursor(row, 8);
        m_nRow = row;
    }
    // A Motion-Soft-Trigger task among tasks 1 to 3 (the sample's task 2 becomes one when none is).
    int fnSoftTask() {
        for (int n = 1; n <= 3; ++n)
            if (m_pTm->fnGetTask(n).m_nKind == CTaskBase::MOTION_SOFT_TRIGGER)
                return n;
        m_pTm->fnGetTask(2).m_nKind = CTaskBase::MOTION_SOFT_TRIGGER;
        return 2;
    }

    // Declared first, so the QApplication exists before any other member or widget of the fixture
    // is built.
    QApplication* m_app = fnDialogApp();
    CRecordingUi m_ui;
    CLines m_out;
    CDevInfo m_identity;
    // Removed with its contents when the fixture is destroyed, taking the copied library with it.
    QTemporaryDir m_libs;
    std::unique_ptr<CProject> m_project;
    CDeviceBase* m_pDev = nullptr;
    CTaskMgrBase* m_pTm = nullptr;
    CPOU_BASE* m_pPlc = nullptr;
    std::unique_ptr<CPouLadderPaintSource> m_source;
    std::unique_ptr<CPouViewLD> m_view;
    int m_nRow = 0;
};

TEST_F(LadderCallDialogsTest, AnApiCallInsertedThroughItsDialogBuilds) {
    CPOU_BASE* pScale = CAPI_Mgr::stFnGetInstance()->fnFindApi(kLibrary, QStringLiteral("SCALE"));
    ASSERT_NE(pScale, nullptr);
    fnNewRung();
    // Held by unique_ptr so the script can be destroyed right after the dialog returns, before the
    // checks on the ladder and the build.
    auto script = std::make_unique<CModalScript>();
    QString title;
    bool condShown = false;
    script->fnThen([&](QWidget* w) {
        auto* dlg = qobject_cast<CDlgAPI*>(w);
        ASSERT_NE(dlg, nullptr);
        title = w->windowTitle();
        // The same widget is expected hidden when the dialog is run from an MSM text view.
        condShown = w->findChild<QWidget*>(QStringLiteral("1305"))->isVisible();
        fnAfterFirstFocus(dlg->fnGrid());
        // OK with an empty argument selects it and stays open.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(dlg->fnGrid()->fnSelectedParam(), 0);
        fnTypeValue(dlg->fnGrid(), 0, QStringLiteral("DV100"));
        fnTypeValue(dlg->fnGrid(), 1, QStringLiteral("DV101"));
        auto* pls = w->findChild<QRadioButton*>(QStringLiteral("1171"));
        // Clicks near the left edge, halfway down, where the radio button's indicator is drawn.
        QTest::mouseClick(pls, Qt::LeftButton, {}, QPoint(6, pls->height() / 2));
        EXPECT_TRUE(pls->isChecked());
        fnShot(w, QStringLiteral("CDlgAPI"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    ASSERT_TRUE(fnRunLadderApiDialog(*m_view, kLibrary, pScale));
    // No step left in the script means the dialog really opened and was driven to its end. No
    // unexpected windows were recorded either.
    EXPECT_EQ(script->fnPending(), 0);
    EXPECT_TRUE(script->m_unexpected.isEmpty());
    script.reset();
    EXPECT_EQ(title, "API-MOTIONLIB:SCALE");
    EXPECT_TRUE(condShown);
    auto* map = dynamic_cast<CAPI_LadderMap*>(m_pPlc->fnGetLadder()->fnGetApiMap());
    ASSERT_NE(map, nullptr);
    // Entry 0 is skipped. When several entries name SCALE, the last one wins, so `found` is the
    // new box's index.
    int found = -1;
    for (int i = 1; i < map->fnGetSize(); ++i)
        if (map->fnGetEntry(i) && map->fnGetEntry(i)->strApi == QLatin1String("SCALE"))
            found = i;
    ASSERT_GT(found, 0);
    EXPECT_EQ(map->fnGetEntry(found)->inArgs, QStringList{"DV100"});
    EXPECT_EQ(map->fnGetEntry(found)->outArgs, QStringList{"DV101"});
    // The radio button chosen in the dialog is stored as this condition. It reads back as call
    // mode 3, and the edit dialog below shows the same button checked.
    EXPECT_EQ(fnGetApiCallMode(map->fnGetEntry(found)->nCondition), 3);
    // Cleared so a failed build prints only its own output lines.
    m_out.fnClear();
    ASSERT_TRUE(m_pTm->fnBuildProgram()) << m_out.text() << m_ui.m_messages.join(u'\n').toStdString();
    // The device program built from the ladder carries the call in its MSM text.
    const QString program = m_pTm->fnGetDebugPou()->fnGetMsmLines().join(u'\n');
    EXPECT_TRUE(program.contains(QStringLiteral("API:MOTIONLIB:SCALE"))) << program.toStdString();

    // Editing the box's call through the view's dialog hook: the dialog opens with the stored
    // arguments and condition.
    m_view->fnModel().fnSetCursor(m_nRow, 8);
    CModalScript edit;
    edit.fnThen([&](QWidget* w) {
        auto* dlg = qobject_cast<CDlgAPI*>(w);
        ASSERT_NE(dlg, nullptr);
        fnAfterFirstFocus(dlg->fnGrid());
        EXPECT_EQ(dlg->fnGrid()->fnCombo(0)->currentText(), "DV100");
        EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("1171"))->isChecked());
        // Leaving with button 2 makes the hook return false, which the EXPECT_FALSE below relies
        // on.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    });
    // A copy of the stored entry supplies every argument, condition and task the edit dialog opens
    // with.
    const CAPI_LadderMap::tagApiCall stored = *map->fnGetEntry(found);
    EXPECT_FALSE(fnLadderViewDialogs().fnApiCallDialog(
        *m_view, kLibrary, QStringLiteral("SCALE"), stored.inArgs, stored.outArgs, stored.inOutArgs,
        fnGetApiCallMode(stored.nCondition), found, stored.nTask));
    EXPECT_EQ(edit.fnPending(), 0) << m_ui.m_messages.join(u'\n').toStdString();
}

TEST_F(LadderCallDialogsTest, ATriggerLaunchCreatedThroughItsDialogBuilds) {
    const int task = fnSoftTask();
    fnNewRung();
    auto script = std::make_unique<CModalScript>();
    script->fnThen([&](QWidget* w) {
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("1026"));
        auto* tasks = w->findChild<QListWidget*>(QStringLiteral("1169"));
        auto* create = w->findChild<QPushButton*>(QStringLiteral("1038"));
        // These ASSERTs only leave the lambda; the script's pending count then shows the failure.
        ASSERT_TRUE(name && tasks && create);
        // No task chosen: both buttons wait.
        EXPECT_FALSE(create->isEnabled());
        EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("1"))->isEnabled());
        const QList<QListWidgetItem*> hits =
            tasks->findItems(QStringLiteral("Task_%1").arg(task), Qt::MatchExactly);
        ASSERT_EQ(hits.size(), 1);
        // Clicks the centre of the task's row inside the list's viewport, as a user would.
        QTest::mouseClick(tasks->viewport(), Qt::LeftButton, {},
                          tasks->visualItemRect(hits.first()).center());
        EXPECT_TRUE(create->isEnabled());
        // A name that breaks the rules: its text, the name selected, nothing created.
        QTest::keyClicks(name, QStringLiteral("1st"));
        QTest::mouseClick(create, Qt::LeftButton);
        // The first message shown must be the text for the identifier check's result on "1st". The
        // name stays selected for correction.
        EXPECT_EQ(m_ui.m_messages.value(0), fnGetReturnCodeText(fnCheckIdentifier(QStringLiteral("1st"))));
        EXPECT_EQ(name->selectedText(), "1st");
        EXPECT_EQ(m_pTm->fnFindPouByName(QStringLiteral("1st")), nullptr);
        name->clear();
        // Typed with spaces on both sides. The POU is created as "Fast", so the name is trimmed.
        QTest::keyClicks(name, QStringLiteral(" Fast "));
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("1111")), QStringLiteral("fast path"));
        fnShot(w, QStringLiteral("CDlgLdLaunch"));
        // Enter in the name field creates and selects.
        QTest::keyClick(name, Qt::Key_Return);
    });
    CPOU_BASE* created = nullptr;
    ASSERT_TRUE(fnRunTriggerLaunchDialog(*m_view, QString(), -1, false, 3, &created))
        << m_ui.m_messages.join(u'\n').toStdString();
    EXPECT_EQ(script->fnPending(), 0);
    script.reset();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->fnGetName(), "Fast");
    EXPECT_EQ(created->fnGetDescription(), "fast path");
    // Besides the name and description, the new POU gets attribute C set to 1 and one error-catch
    // entry named after it with the `_ERR_` suffix.
    EXPECT_EQ(created->fnGetAttrC(), 1);
    ASSERT_NE(created->fnGetErrCatchList(), nullptr);
    ASSERT_EQ(created->fnGetErrCatchList()->fnGetCount(), 1);
    EXPECT_EQ(created->fnGetErrCatchList()->fnGetHead()->fnGetName(), "Fast_ERR_");
    m_out.fnClear();
    ASSERT_TRUE(m_pTm->fnBuildProgram()) << m_out.text() << m_ui.m_messages.join(u'\n').toStdString();
    const QString program = m_pTm->fnGetDebugPou()->fnGetMsmLines().join(u'\n');
    // The built program mentions the new POU by name.
    EXPECT_TRUE(program.contains(QStringLiteral("Fast"))) << program.toStdString();

    // Choosing the existing POU for a second box, through the view, creation locked.
    fnNewRung();
    CModalScript select;
    select.fnThen([&](QWidget* w) {
        // With an existing POU named in the view's call, the name field is disabled and nothing
        // new can be created.
        EXPECT_FALSE(w->findChild<QLineEdit*>(QStringLiteral("1026"))->isEnabled());
        auto* tasks = w->findChild<QListWidget*>(QStringLiteral("1169"));
        const QList<QListWidgetItem*> hits =
            tasks->findItems(QStringLiteral("Task_%1").arg(task), Qt::MatchExactly);
        ASSERT_EQ(hits.size(), 1);
        QTest::mouseClick(tasks->viewport(), Qt::LeftButton, {},
                          tasks->visualItemRect(hits.first()).center());
        auto* pous = w->findChild<QListWidget*>(QStringLiteral("1166"));
        ASSERT_NE(pous, nullptr);
        // Choosing the task makes Fast the current item in the POU list.
        EXPECT_EQ(pous->currentItem()->text(), "Fast");
        auto* alws = w->findChild<QRadioButton*>(QStringLiteral("1170"));
        QTest::mouseClick(alws, Qt::LeftButton, {}, QPoint(6, alws->height() / 2));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    ASSERT_TRUE(m_view->fnEditLaunchTask(QStringLiteral("Fast"), true));
    EXPECT_EQ(select.fnPending(), 0);
    ASSERT_TRUE(m_pTm->fnBuildProgram()) << m_out.text();
}

TEST_F(LadderCallDialogsTest, AnObjectFunctionCallWrittenThroughItsDialogBuilds) {
    // An MSM program with an axis object and a position.
    CPOU_BASE* pMsm = m_pTm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("AxisMove"), CPOU_BASE::LANG_MSM,
                                      CPOU_BASE::LANG_MSM, false, &m_pTm->fnGetTask(0), nullptr);
    ASSERT_NE(pMsm, nullptr);
    CVariableTableBase* t = pMsm->fnGetVarTable();
    // axis1 is an object of class Axis_Cls. The four variables that follow become the call's
    // arguments.
    t->fnAddVar(false, QStringLiteral("axis1"), CVarType::VT_VAR, true, QString(), QString(), false,
                QStringLiteral("Axis_Cls"), QString(), QString(), nullptr, 0, false, 0.0);
    const char* const vars[][2] = {{"target", "DINT"}, {"xi", "INT"}, {"res", "REAL48"}, {"pi", "INT"}};
    for (const auto& v : vars)
        t->fnAddVar(false, QString::fromLatin1(v[0]), CVarType::VT_VAR, true, QString(), QString(), false,
                    QString::fromLatin1(v[1]), QString(), QString(), nullptr, 0, false, 0.0);
    pMsm->fnSetMsmText({QString()});
    // The call dialog lists the class's functions, so the class must be known to the class
    // manager.
    ASSERT_NE(CClassMgr::stFnGetInstance()->fnFindClass(QStringLiteral("Axis_Cls")), nullptr);

    CColorEditModel editor;
    CIntelliListModel list;
    CPouCompletionSource source(pMsm);
    ITextViewHost host;
    // The text view's model runs without a widget. The editor model, list model, completion source
    // and host are all local objects.
    CPouViewILModel view(editor, list, pMsm, &source, &host);
    editor.fnSetText(pMsm->fnGetMsmLines().join(u'\n'));
    editor.fnSetCaretPos(0, 0);
    editor.fnSetAnchor(0, 0);

    auto script = std::make_unique<CModalScript>();
    script->fnThen([&](QWidget* w) {
        auto* dlg = qobject_cast<CDlgObjFun*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(w->windowTitle(), fnUiString(62739, "Function:%1.%2(...)").arg("Axis_Cls", "Calc"));
        fnAfterFirstFocus(dlg->fnGrid());
        // Parameters are filled in order 0 to 3. The written call lists them in the same order:
        // `(xi,target,res,pi)`.
        fnTypeValue(dlg->fnGrid(), 0, QStringLiteral("xi"));
        fnTypeValue(dlg->fnGrid(), 1, QStringLiteral("target"));
        fnTypeValue(dlg->fnGrid(), 2, QStringLiteral("res"));
        fnTypeValue(dlg->fnGrid(), 3, QStringLiteral("pi"));
        fnShot(w, QStringLiteral("CDlgObjFun"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    stObjFunCallRequest request{QStringLiteral("Axis_Cls"), QStringLiteral("Calc"), QString(), {}};
    ASSERT_TRUE(view.fnInsertObjFun(request)) << m_ui.m_messages.join(u'\n').toStdString();
    EXPECT_EQ(script->fnPending(), 0);
    script.reset();
    const QStringList lines = editor.fnGetLines();
    ASSERT_GE(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("CALL_OBJ_FUN axis1:Calc(xi,target,res,pi)")))
        << lines[0].toStdString();
    // The edited lines become the POU's text so the build compiles the written call.
    pMsm->fnSetMsmText(lines);
    m_out.fnClear();
    ASSERT_TRUE(m_pTm->fnBuildProgram()) << m_out.text() << m_ui.m_messages.join(u'\n').toStdString();

    // Without an object of the class the call is refused with a message and nothing is written.
    t->fnRemoveVar(t->fnFindVar(QStringLiteral("axis1")));
    editor.fnSetCaretPos(0, 0);
    CModalScript refused;
    refused.fnThen([&](QWidget* w) {
        auto* dlg = qobject_cast<CDlgObjFun*>(w);
        ASSERT_NE(dlg, nullptr);
        fnAfterFirstFocus(dlg->fnGrid());
        fnTypeValue(dlg->fnGrid(), 0, QStringLiteral("xi"));
        fnTypeValue(dlg->fnGrid(), 1, QStringLiteral("target"));
        fnTypeValue(dlg->fnGrid(), 2, QStringLiteral("res"));
        fnTypeValue(dlg->fnGrid(), 3, QStringLiteral("pi"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        // OK does not close the dialog when no object exists; button 2 then closes it.
        EXPECT_TRUE(w->isVisible());
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    });
    // Cleared so the check below compares exactly the messages from this refused call.
    m_ui.m_messages.clear();
    EXPECT_FALSE(view.fnInsertObjFun(request));
    EXPECT_EQ(m_ui.m_messages, QStringList{CObjFunCallModel::stFnNoObjectText(QStringLiteral("Axis_Cls"))});
    // The editor's text is still what the first call wrote.
    EXPECT_EQ(editor.fnGetLines(), lines);
}

} // namespace

namespace {

TEST_F(LadderCallDialogsTest, AnApiCallWrittenIntoAnMsmViewThroughItsDialogBuilds) {
    CPOU_BASE* pScale = CAPI_Mgr::stFnGetInstance()->fnFindApi(kLibrary, QStringLiteral("SCALE"));
    ASSERT_NE(pScale, nullptr);
    CPOU_BASE* pMsm = m_pTm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Scaled"), CPOU_BASE::LANG_MSM,
                                      CPOU_BASE::LANG_MSM, false, &m_pTm->fnGetTask(0), nullptr);
    ASSERT_NE(pMsm, nullptr);
    pMsm->fnSetMsmText({QString()});
    CColorEditModel editor;
    CIntelliListModel list;
    CPouCompletionSource source(pMsm);
    ITextViewHost host;
    CPouViewILModel view(editor, list, pMsm, &source, &host);
    editor.fnSetText(QString());
    CModalScript script;
    // Starts true so the EXPECT_FALSE below passes only if the dialog really hid the widget.
    bool condShown = true;
    script.fnThen([&](QWidget* w) {
        auto* dlg = qobject_cast<CDlgAPI*>(w);
        ASSERT_NE(dlg, nullptr);
        // A text view has no execution condition to choose.
        condShown = w->findChild<QWidget*>(QStringLiteral("1305"))->isVisible();
        fnAfterFirstFocus(dlg->fnGrid());
        // Enter on the grid moves to the next parameter.
        QTest::keyClick(dlg->fnGrid(), Qt::Key_Return);
        EXPECT_EQ(dlg->fnGrid()->fnSelectedParam(), 1);
        dlg->fnGrid()->fnCombo(1)->hidePopup();
        EXPECT_TRUE(w->isVisible());
        fnTypeValue(dlg->fnGrid(), 0, QStringLiteral("DV100"));
        fnTypeValue(dlg->fnGrid(), 1, QStringLiteral("DV101"));
        // Enter in a value field confirms.
        QTest::keyClick(dlg->fnGrid()->fnCombo(1)->lineEdit(), Qt::Key_Return);
    });
    // Only the library and the API are set; the rest of the request keeps its defaults.
    stApiCallRequest request;
    request.strLib = kLibrary;
    request.pApi = pScale;
    ASSERT_TRUE(view.fnInsertApi(request)) << m_ui.m_messages.join(u'\n').toStdString();
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_FALSE(condShown);
    const QStringList lines = editor.fnGetLines();
    ASSERT_FALSE(lines.isEmpty());
    // In a text view the call is written as a CALL_API line with the inputs, then the outputs, in
    // order.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("CALL_API MOTIONLIB:SCALE(DV100,DV101)")))
        << lines[0].toStdString();
    pMsm->fnSetMsmText(lines);
    m_out.fnClear();
    ASSERT_TRUE(m_pTm->fnBuildProgram()) << m_out.text() << m_ui.m_messages.join(u'\n').toStdString();
}

} // namespace
