// The API library pane in the whole application: a library made through its menus and dialogs,
// an MSM API in it, a program of the device that calls it, the build and the download into the
// drive simulator; the closing question for the libraries left with changes.
#include "foundation/SafeFile.h"
#include "foundation/UiText.h"
#include "ui/DocTemplate.h"
#include "ui/FrameCommands.h"
#include "app/OutputPane.h"
#include "app/core/OutputList.h"
#include "editors/text/frame/PouFrame.h"
#include "explorer/library/DockAPI.h"
#include "model/VariableTable.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "taskmgr/TaskMgr.h"

#include "app/tests/FrameTestSupport.h"
#include "foundation/tests/WaitFor.h"

#include <QMenu>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

using C = CApiLibCommands;

class ApiPaneTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(m_libs.isValid());
    }
    void TearDown() override {
        m_pPane = nullptr;
        FrameTest::TearDown();
    }
    CDockAPI& fnStartWithPane() {
        m_app = std::make_unique<CMovikApp>();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        EXPECT_TRUE(m_app->InitInstance({}, {false, true}));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
        m_pPane = fnInstallApiPane(*m_app);
        fnFrame().fnGetPane(CMainFrame::PANE_API)->show();
        // Every model's libraries in the test's folder.
        for (const QString& model :
             {QStringLiteral("VRKA_K-T"), QStringLiteral("VRKA_Q7"), QStringLiteral("VRKA_K-T-W")})
            CProfile().setValue(QStringLiteral("API/%1/Path").arg(model), m_libs.path());
        return *m_pPane;
    }
    // Runs a context-menu entry of a node through its action, as a click on it does.
    void fnMenuCommand(stApiNode* pNode, int id) {
        ASSERT_NE(pNode, nullptr);
        m_pPane->fnSelectNode(pNode);
        std::unique_ptr<QMenu> menu(m_pPane->fnMakeContextMenu(pNode, m_pPane));
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(QString::number(id));
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    void fnShot(const QString& name) {
        QDockWidget* dock = fnFrame().fnGetPane(CMainFrame::PANE_API);
        fnFrame().resize(1400, 1000);
        fnFrame().resizeDocks({dock}, {460}, Qt::Horizontal);
        fnFrame().resizeDocks({dock}, {700}, Qt::Vertical);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/explorer");
        QDir().mkpath(folder);
        m_pPane->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    static CVariableTableBase::Var_UserDB* fnVar(CVariableTableBase& t, const QString& name, int cls,
                                                 const QString& type) {
        return t.fnAddVar(false, name, cls, true, QString(), QString(), false, type, QString(), QString(),
                          nullptr, 0, false, 0.0);
    }
    QTemporaryDir m_libs;
    CDockAPI* m_pPane = nullptr;
};

} // namespace

TEST_F(ApiPaneTest, ALibraryMadeInThePaneIsCalledByAProgramBuiltAndDownloadedIntoTheDrive) {
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    CDockAPI& pane = fnStartWithPane();
    fnNewProject();
    CApiTreeModel& model = pane.fnGetModel();
    ASSERT_NE(model.fnLibrariesNode(), nullptr);
    EXPECT_TRUE(model.fnLibrariesNode()->label.endsWith(m_libs.path() + QStringLiteral("*)")))
        << model.fnLibrariesNode()->label.toStdString();

    // New library, typed in small letters.
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1026"), QStringLiteral("motionlib"));
        fnMenuCommand(model.fnLibrariesNode(), C::ID_NEW_LIB);
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    }
    CAPI_Lib* pLib = CAPI_Mgr::stFnGetInstance()->fnFindLib(QStringLiteral("MOTIONLIB"), 0);
    ASSERT_NE(pLib, nullptr);
    ASSERT_NE(pane.fnItemOf(model.fnFindLibNode(pLib)), nullptr);
    EXPECT_EQ(pane.fnItemOf(model.fnFindLibNode(pLib))->text(0), QStringLiteral("MOTIONLIB (*V1.0.0.1*)"));
    EXPECT_TRUE(QFileInfo(m_libs.path() + QStringLiteral("/MOTIONLIB")).isFile());

    // Edit mode, a folder, an MSM API.
    fnMenuCommand(model.fnFindLibNode(pLib), C::ID_EDIT_MODE);
    ASSERT_TRUE(pLib->fnIsEditMode());
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1031"), QStringLiteral("Motion"));
        fnMenuCommand(model.fnFindLibNode(pLib), C::ID_NEW_FOLDER);
        EXPECT_EQ(script.fnPending(), 0);
    }
    CAPI_Folder* pFolder = pLib->fnFindFolder(QStringLiteral("Motion"));
    ASSERT_NE(pFolder, nullptr);
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1274"), QStringLiteral("scale"));
        fnMenuCommand(model.fnFindFolderNode(pFolder), C::ID_NEW_MSM);
        EXPECT_EQ(script.fnPending(), 0);
    }
    CPOU_BASE* pApi = pLib->fnFindItem(QStringLiteral("SCALE"));
    ASSERT_NE(pApi, nullptr);
    // Its editor opened; the body and parameters are filled in.
    EXPECT_NE(pApi->fnGetFrame(), nullptr);
    fnVar(*pApi->fnGetVarTable(), QStringLiteral("IN1"), CVarType::VT_VAR_INPUT, QStringLiteral("INT"));
    fnVar(*pApi->fnGetVarTable(), QStringLiteral("OUT1"), CVarType::VT_VAR_OUTPUT, QStringLiteral("INT"));
    pApi->fnSetMsmText({QStringLiteral(" LACCW IN1"), QStringLiteral(" SALW OUT1")});
    pApi->fnSetModified();
    EXPECT_TRUE(CAPI_Mgr::stFnGetInstance()->fnIsAnyLibModified());
    EXPECT_EQ(pane.fnItemOf(model.fnFindApiNode(pApi))->text(0), QStringLiteral("SCALE"));

    // Saved through the menu, without a password; the done box closes by itself.
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1252"), QString());
        fnMenuCommand(model.fnFindLibNode(pLib), C::ID_SAVE);
        ASSERT_TRUE(fnWaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(script.fnPending(), 0);
    }
    EXPECT_FALSE(CAPI_Mgr::stFnGetInstance()->fnIsAnyLibModified());
    // The folder opened by a click on its arrow shows its open picture.
    QTreeWidgetItem* folderItem = pane.fnItemOf(model.fnFindFolderNode(pFolder));
    ASSERT_NE(folderItem, nullptr);
    folderItem->setExpanded(true);
    EXPECT_TRUE(pFolder->fnIsExpanded());
    EXPECT_EQ(model.fnFindFolderNode(pFolder)->icon, apiimg::kFolderOpen);
    fnShot(QStringLiteral("api-library-pane"));

    // A program of the device calls it.
    CTaskMgrBase* tm = dynamic_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    CVariableTableBase& globals = *fnDevice()->fnGetGlobalVarTable();
    fnVar(globals, QStringLiteral("speed"), CVarType::VT_VAR, QStringLiteral("INT"));
    fnVar(globals, QStringLiteral("scaled"), CVarType::VT_VAR, QStringLiteral("INT"));
    CPOU_BASE* pPou = tm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Main"), CPOU_BASE::LANG_MSM,
                                   CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(pPou, nullptr);
    pPou->fnSetMsmText({QStringLiteral(" CALL_API MOTIONLIB:SCALE(speed, scaled)")});
    m_app->fnGetProject()->fnSetNeedCompile(true);

    const COutputList* out = fnFrame().fnGetOutputList();
    fnCommand(ID_COMPILE);
    ASSERT_FALSE(m_app->fnGetProject()->fnNeedsCompile()) << out->fnCopyText().toStdString();
    ASSERT_NE(
        CAPI_Mgr::stFnGetInstance()->fnFindUsedApi(QStringLiteral("MOTIONLIB"), QStringLiteral("SCALE")),
        nullptr);
    {
        CModalScript script;
        script.m_bPassProgress = true;
        fnCommand(ID_DOWNLOAD);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(out->fnGetLine(out->fnGetCount() - 1), fnUiString(62093, "Download completely."))
        << out->fnCopyText().toStdString();

    // The API changed and not saved: closing asks, Cancel keeps the frame, No lets it go.
    pApi->fnSetModified();
    {
        CModalScript script;
        script.fnAnswer(QMessageBox::Cancel);
        EXPECT_FALSE(fnFrame().close());
        EXPECT_EQ(script.m_messages, QStringList{fnUiString(61315, "Save All API Library?")});
    }
    EXPECT_TRUE(fnFrame().isVisible());
}

TEST_F(ApiPaneTest, TheTreeMenusAndKeysThroughTheWidgets) {
    CDockAPI& pane = fnStartWithPane();
    fnNewProject();
    CApiTreeModel& model = pane.fnGetModel();
    // Right click on the conflict group shows no menu; on the libraries node its menu.
    EXPECT_EQ(pane.fnMakeContextMenu(model.fnConflictNode(), &pane), nullptr);
    std::unique_ptr<QMenu> menu(pane.fnMakeContextMenu(model.fnLibrariesNode(), &pane));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->findChild<QAction*>(QString::number(C::ID_IMPORT_LIB)), nullptr);

    // A name the rule refuses: the message comes, the dialog stays, then cancel.
    {
        CModalScript script;
        // OK is clicked from the event queue: the refusal's box then runs its own loop, in which
        // the script's timer answers it.
        script.fnThen([](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("1026"));
            auto* box = w->findChild<QDialogButtonBox*>();
            if (!edit || !box)
                return;
            QTest::keyClicks(edit, QStringLiteral("a&b"));
            QMetaObject::invokeMethod(box->button(QDialogButtonBox::Ok), "click", Qt::QueuedConnection);
        });
        script.fnAnswer(QMessageBox::Ok);
        script.fnThen([](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        fnMenuCommand(model.fnLibrariesNode(), C::ID_NEW_LIB);
        EXPECT_EQ(script.fnPending(), 0);
        ASSERT_EQ(script.m_messages.size(), 1);
        EXPECT_TRUE(script.m_messages[0].contains(QStringLiteral("'&'")))
            << script.m_messages[0].toStdString();
    }
    EXPECT_EQ(CAPI_Mgr::stFnGetInstance()->fnGetLibList(0).fnGetCount(), 0);
    EXPECT_TRUE(QDir(m_libs.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // The Delete key on a library asks, and OK deletes it.
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1026"), QStringLiteral("gone"));
        fnMenuCommand(model.fnLibrariesNode(), C::ID_NEW_LIB);
    }
    CAPI_Lib* pLib = CAPI_Mgr::stFnGetInstance()->fnFindLib(QStringLiteral("GONE"), 0);
    ASSERT_NE(pLib, nullptr);
    pane.fnSelectNode(model.fnFindLibNode(pLib));
    pane.fnGetTree()->setFocus();
    {
        CModalScript script;
        script.fnAnswer(QMessageBox::Yes);
        QTest::keyClick(pane.fnGetTree(), Qt::Key_Delete);
        EXPECT_EQ(script.m_messages,
                  QStringList{fnUiString(61298, "Ok to delete the item and all its content?")});
    }
    EXPECT_EQ(CAPI_Mgr::stFnGetInstance()->fnFindLib(QStringLiteral("GONE"), 0), nullptr);
    EXPECT_FALSE(QFileInfo::exists(m_libs.path() + QStringLiteral("/GONE")));
}

// File > New reads the libraries again through the pane: Cancel keeps the project and the
// library's open changes as they were, a failed library save stops the command with its reason,
// a saved change is what the new project's pane reads back, and only changes the user gave up
// are gone.
TEST_F(ApiPaneTest, NewProjectKeepsTheLibraryChangesTheUserDidNotGiveUp) {
    CDockAPI& pane = fnStartWithPane();
    fnNewProject();
    CApiTreeModel& model = pane.fnGetModel();
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1026"), QStringLiteral("kept"));
        fnMenuCommand(model.fnLibrariesNode(), C::ID_NEW_LIB);
    }
    CAPI_Mgr* pLibs = CAPI_Mgr::stFnGetInstance();
    CAPI_Lib* pLib = pLibs->fnFindLib(QStringLiteral("KEPT"), 0);
    ASSERT_NE(pLib, nullptr);
    // A folder (written at once) and in it a new API: an open change of the library, in memory.
    fnMenuCommand(model.fnFindLibNode(pLib), C::ID_EDIT_MODE);
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1031"), QStringLiteral("Motion"));
        fnMenuCommand(model.fnFindLibNode(pLib), C::ID_NEW_FOLDER);
    }
    auto fnNewApi = [&](const QString& name) {
        CAPI_Folder* pFolder = pLib->fnFindFolder(QStringLiteral("Motion"));
        ASSERT_NE(pFolder, nullptr);
        CModalScript script;
        script.fnClickOk(QStringLiteral("1274"), name);
        fnMenuCommand(model.fnFindFolderNode(pFolder), C::ID_NEW_MSM);
        EXPECT_EQ(script.fnPending(), 0);
    };
    fnNewApi(QStringLiteral("scale"));
    ASSERT_NE(pLib->fnFindItem(QStringLiteral("SCALE")), nullptr);
    ASSERT_TRUE(pLibs->fnIsAnyLibModified());
    CProject* pProject = m_app->fnGetProject();
    pProject->fnSetModified(false);
    const QString saveQuestion = fnUiString(61315, "Save All API Library?");
    auto fnShown = [&](const QString& api) {
        CPOU_BASE* pApi = pLib->fnFindItem(api);
        return pApi && model.fnFindApiNode(pApi) && pane.fnItemOf(model.fnFindApiNode(pApi));
    };

    // Cancel: the project, the library and its change as they were, and the pane still shows it.
    {
        CModalScript script;
        script.fnClickOk().fnAnswer(QMessageBox::Cancel);
        EXPECT_FALSE(m_app->OnFileNew());
        EXPECT_EQ(script.m_messages, QStringList{saveQuestion});
    }
    EXPECT_EQ(m_app->fnGetProject(), pProject);
    ASSERT_EQ(pLibs->fnFindLib(QStringLiteral("KEPT"), 0), pLib);
    EXPECT_TRUE(fnShown(QStringLiteral("SCALE")));
    EXPECT_TRUE(pLibs->fnIsAnyLibModified());

    // The library cannot be written: the command stops and says why; nothing is read again.
    {
        const stScopedWriteFault full(EWriteFaultAt::Write, ENOSPC);
        CModalScript script;
        script.fnClickOk().fnAnswer(QMessageBox::Yes).fnAnswer(QMessageBox::Ok);
        EXPECT_FALSE(m_app->OnFileNew());
        ASSERT_EQ(script.m_messages.size(), 2);
        EXPECT_EQ(script.m_messages[0], saveQuestion);
        EXPECT_TRUE(script.m_messages[1].startsWith(fnUiString(61299, "Save failed!")))
            << script.m_messages[1].toStdString();
    }
    EXPECT_EQ(m_app->fnGetProject(), pProject);
    ASSERT_EQ(pLibs->fnFindLib(QStringLiteral("KEPT"), 0), pLib);
    EXPECT_TRUE(fnShown(QStringLiteral("SCALE")));
    EXPECT_TRUE(pLibs->fnIsAnyLibModified());

    // Saved: the new project comes, and its pane reads the saved library back from the disk.
    {
        CModalScript script;
        script.fnClickOk().fnAnswer(QMessageBox::Yes);
        EXPECT_TRUE(m_app->OnFileNew());
        EXPECT_EQ(script.m_messages, QStringList{saveQuestion});
    }
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    EXPECT_TRUE(m_app->fnGetProject()->fnIsModified()) << "the new project, not the old one";
    pLib = pLibs->fnFindLib(QStringLiteral("KEPT"), 0);
    ASSERT_NE(pLib, nullptr);
    EXPECT_FALSE(pLibs->fnIsAnyLibModified());
    EXPECT_TRUE(fnShown(QStringLiteral("SCALE")));

    // Given up: the change the user refused is the only thing the new reading drops.
    if (!pLib->fnIsEditMode())
        fnMenuCommand(model.fnFindLibNode(pLib), C::ID_EDIT_MODE);
    ASSERT_TRUE(pLib->fnIsEditMode());
    fnNewApi(QStringLiteral("refused"));
    ASSERT_TRUE(pLibs->fnIsAnyLibModified());
    m_app->fnGetProject()->fnSetModified(false);
    {
        CModalScript script;
        script.fnClickOk().fnAnswer(QMessageBox::No);
        EXPECT_TRUE(m_app->OnFileNew());
        EXPECT_EQ(script.m_messages, QStringList{saveQuestion});
    }
    pLib = pLibs->fnFindLib(QStringLiteral("KEPT"), 0);
    ASSERT_NE(pLib, nullptr);
    EXPECT_TRUE(fnShown(QStringLiteral("SCALE")));
    EXPECT_EQ(pLib->fnFindItem(QStringLiteral("REFUSED")), nullptr);
    EXPECT_FALSE(pLibs->fnIsAnyLibModified());
}
