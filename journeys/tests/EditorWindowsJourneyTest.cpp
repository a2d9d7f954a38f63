// The editor windows where a user meets them in the whole program: the keys of the main window on
// a ladder window, the main search taking the word the user selected in an MSM window, and the
// search page's find-variable button.

#include "app/tests/FrameTestSupport.h"

#include "ui/DocTemplate.h"
#include "ui/FrameCommands.h"
#include "app/OutputPane.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/variables/GVarFrame.h"
#include "editors/variables/VarView.h"
#include "model/VariableTable.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QToolBar>

namespace {

const QString kEditorShots = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/journeys");

void fnEditorShot(QWidget* w, const QString& name) {
    QDir().mkpath(kEditorShots);
    w->grab().save(kEditorShots + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class EditorWindows : public FrameTest {
protected:
    void TearDown() override {
        COutputSearch::stFnSetFindVariable({});
        FrameTest::TearDown();
    }
    // The application as its main starts it, with the editors installed before the start.
    void fnStartProduct() {
        m_app = std::make_unique<CMovikApp>();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        fnInstallLadderPouEditor(m_app->fnGetDocTemplate(DOC_POU_LD));
        COutputSearch::stFnSetFindVariable([this](CDeviceBase& device, const QString& name) {
            fnShowGlobalVariable(fnFrame().fnGetMdiArea(), &device, name);
        });
        ASSERT_TRUE(m_app->InitInstance({}, {false, true}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
    }
    CTaskMgrBase* fnTaskMgr() { return dynamic_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr()); }
    QMdiArea* fnArea() { return fnFrame().fnGetMdiArea(); }
    // The editor window of a POU, opened as the project tree opens it.
    QMdiSubWindow* fnOpen(CPOU_BASE* pPou) {
        return m_app->fnGetPouDocTemplate(pPou->fnGetLang())->fnOpenDocument(fnArea(), pPou);
    }
};

} // namespace

// Alt+Up and Alt+Down change the ladder window's detail rows and leave its cursor where it is.
TEST_F(EditorWindows, AltUpAndDownChangeTheLadderDetailRows) {
    fnStartProduct();
    fnNewProject();
    auto* frame = qobject_cast<CLadderPouFrame*>(fnArea()->activeSubWindow());
    ASSERT_NE(frame, nullptr);
    CPouViewLD* view = frame->fnGetView();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    const int row = view->fnModel().fnGetCurRow();
    const int detail = view->fnModel().fnGetDetailH();
    QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(view->fnModel().fnGetCurRow(), row) << "Alt+Up is not a cursor move";
    EXPECT_GT(view->fnModel().fnGetDetailH(), detail);
    QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier);
    const int raised = view->fnModel().fnGetDetailH();
    fnEditorShot(&fnFrame(), QStringLiteral("ladder-detail-rows-raised"));
    QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(view->fnModel().fnGetCurRow(), row) << "Alt+Down is not a cursor move";
    EXPECT_LT(view->fnModel().fnGetDetailH(), raised);
}

// The main search takes the word selected in the active MSM window into its edit, selected;
// Enter lists its places.
TEST_F(EditorWindows, MainSearchTakesTheWordSelectedInTheMsmWindow) {
    fnStartProduct();
    fnNewProject();
    CPOU_BASE* pPou =
        fnTaskMgr()->fnNewPou(CPOU_BASE::KIND_TASK0 + 4, QStringLiteral("Calc"), CPOU_BASE::LANG_MSM,
                              CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(pPou, nullptr);
    pPou->fnSetMsmText({QStringLiteral(" LD Counter")});
    auto* frame = qobject_cast<CPouFrame*>(fnOpen(pPou));
    ASSERT_NE(frame, nullptr);
    ColorEditWnd* ed = frame->fnGetEditor();
    ed->setFocus();
    QTest::keyClick(ed, Qt::Key_End);
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(ed, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(ed->fnModel().fnGetSelText(), QStringLiteral("Counter"));
    EXPECT_EQ(fnFrame().fnGetActiveWord(), QStringLiteral("Counter"));
    fnCommand(ID_SEARCH);
    COutputSearch* search = fnFrame().fnGetDockOutput()->fnGetSearch();
    EXPECT_EQ(search->fnGetEdit()->text(), QStringLiteral("Counter"));
    EXPECT_TRUE(search->fnGetEdit()->hasSelectedText());
    EXPECT_EQ(search->fnGetEdit()->selectedText(), QStringLiteral("Counter"));
    EXPECT_EQ(search->fnGetList()->fnGetCount(), 0) << "taking the word does not search yet";
    QTest::keyClick(search->fnGetEdit(), Qt::Key_Return);
    EXPECT_GT(search->fnGetList()->fnGetCount(), 0) << "the places of the word are listed";
    fnEditorShot(&fnFrame(), QStringLiteral("search-takes-selected-word"));

    // In a window of another language nothing is taken: the edit keeps what it holds.
    fnOpen(fnTaskMgr()->fnFindPouByName(QStringLiteral("BK_PLC_1")));
    EXPECT_TRUE(fnFrame().fnGetActiveWord().isEmpty());
    search->fnGetEdit()->setText(QStringLiteral("Other"));
    fnCommand(ID_SEARCH);
    EXPECT_EQ(search->fnGetEdit()->text(), QStringLiteral("Other"));
}

// The search page's "Find variable" button opens the global variables window on the name typed
// in the search edit (blanks around it do not count).
TEST_F(EditorWindows, FindVariableButtonOpensTheGlobalVariableOfTheSearchText) {
    fnStartProduct();
    fnNewProject();
    ASSERT_NE(fnDevice()->fnGetGlobalVarTable()->fnAddVar(
                  false, QStringLiteral("Speed"), CVarType::VT_VAR, true, QString(), QString(), false,
                  QStringLiteral("INT"), QString(), QString(), nullptr, 0, false, 0.0),
              nullptr);
    fnCommand(ID_SEARCH);
    COutputSearch* search = fnFrame().fnGetDockOutput()->fnGetSearch();
    search->fnGetEdit()->setText(QStringLiteral("  Speed "));
    auto* button = search->findChild<QPushButton*>(QStringLiteral("findVariable"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    auto* globals = qobject_cast<CGVarFrame*>(fnArea()->activeSubWindow());
    ASSERT_NE(globals, nullptr) << "the global variables window is in front";
    EXPECT_EQ(globals->fnGetView()->fnGetRememberedName(), QStringLiteral("Speed"));
    fnEditorShot(&fnFrame(), QStringLiteral("find-variable-button"));

    // An empty name opens nothing.
    globals->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fnGetGlobalVarFrame(fnDevice()) == nullptr; }, 5000));
    search->fnGetEdit()->setText(QStringLiteral("   "));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(fnGetGlobalVarFrame(fnDevice()), nullptr);
}

// The toolbars and the status panes follow the editor the user works in; an MSM window brings the
// instruction help forward unless the help page's KEEP box holds the page the user reads.
TEST_F(EditorWindows, ToolbarsAndCursorTextFollowTheActiveEditorAndTheOutputKeepsItsPage) {
    fnStartProduct();
    fnNewProject();
    CMainFrame& main = fnFrame();
    QToolBar* ladderBars[] = {main.fnGetToolBar(CFrameWindow::TB_LADDER),
                              main.fnGetToolBar(CFrameWindow::TB_LADDER_DEVICE)};
    QToolBar* msmBar = main.fnGetToolBar(CFrameWindow::TB_MSM);
    QLabel* cursor = main.fnGetStatusPane(CFrameWindow::kStatusCursor);
    auto settle = [] {
        // Work queued by the activation (the toolbars' own updates) runs before the checks.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    };
    auto* ladder = qobject_cast<CLadderPouFrame*>(fnArea()->activeSubWindow());
    ASSERT_NE(ladder, nullptr);
    ladder->fnGetView()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ladderBars[0]->isVisible(); }, 5000));
    settle();
    EXPECT_TRUE(ladderBars[1]->isVisible());
    EXPECT_FALSE(msmBar->isVisible());
    const QString ladderCursor = cursor->text();
    EXPECT_FALSE(ladderCursor.isEmpty());

    QTabWidget* tabs = main.fnGetDockOutput()->fnGetTabs();
    tabs->setCurrentIndex(CDockOutput::TAB_BUILD);
    QCheckBox* keep = main.fnGetDockOutput()->fnGetHelpPage(CDockOutput::TAB_PARA_HELP)->fnGetKeepBox();
    keep->setChecked(true);
    CPOU_BASE* pPou =
        fnTaskMgr()->fnNewPou(CPOU_BASE::KIND_TASK0 + 4, QStringLiteral("Calc"), CPOU_BASE::LANG_MSM,
                              CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(pPou, nullptr);
    auto* msm = qobject_cast<CPouFrame*>(fnOpen(pPou));
    ASSERT_NE(msm, nullptr);
    msm->fnGetEditor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return msmBar->isVisible(); }, 5000));
    settle();
    for (QToolBar* bar : ladderBars)
        EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();
    EXPECT_TRUE(cursor->text().isEmpty()) << cursor->text().toStdString();
    EXPECT_EQ(tabs->currentIndex(), CDockOutput::TAB_BUILD);
    fnEditorShot(&main, QStringLiteral("msm-window-with-its-toolbar"));
    // Without KEEP the MSM window, activated again, shows its instruction help.
    keep->setChecked(false);
    fnArea()->setActiveSubWindow(ladder);
    fnArea()->setActiveSubWindow(msm);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == CDockOutput::TAB_HELP; }, 5000));

    // Back in the ladder: its bars and its cursor again.
    fnArea()->setActiveSubWindow(ladder);
    ladder->fnGetView()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ladderBars[0]->isVisible(); }, 5000));
    settle();
    EXPECT_FALSE(msmBar->isVisible());
    EXPECT_EQ(cursor->text(), ladderCursor);

    // No editor: no editor's toolbar.
    fnArea()->closeAllSubWindows();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fnArea()->subWindowList().isEmpty(); }, 5000));
    settle();
    for (QToolBar* bar : {ladderBars[0], ladderBars[1], msmBar})
        EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();
    EXPECT_TRUE(cursor->text().isEmpty()) << cursor->text().toStdString();
}
