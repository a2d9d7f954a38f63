/*
 * Tests for the main window and its output pane: opening and closing, the built program starting
 * on its own, the dock panes' sides, captions and view commands, full screen, the output list's
 * menu and scrolling, the help tab, Ctrl+F, language switching, the save prompt on close,
 * middle-click tab closing, the start logo and the download tool hand-over. Most tests get the
 * frame from the FrameTest fixture's fnStart, then run commands by id through fnCommand and read
 * their actions through fnAction. Modal dialogs are answered by CModalScript, whose timer polls
 * the active modal widget and runs one queued step per dialog. Popup menus are answered by
 * fnPickFromNextPopup, which must be armed before the event that opens the menu.
 */
#include "app/DlgLogo.h"
#include "app/MainFrame.h"
#include "app/OutputPane.h"
#include "foundation/Profile.h"
#include "link/ComPortPaths.h"
#include "ui/core/LangMgr.h"

#include "FrameTestSupport.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QStatusBar>

#include <gtest/gtest.h>

TEST(MainFrame, OpensWithTitleAndPaintsAndCloses) {
    fnTestApp();
    auto* frame = new CMainFrame;
    // WA_DeleteOnClose makes close() schedule a deleteLater, so the guard below can watch the
    // frame really go away.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Movik-"));
    // grab() renders the widget into a pixmap, so a non-null shot wider than 100 px shows the
    // frame painted at a real size.
    const QPixmap shot = frame->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 100);
    QPointer<CMainFrame> guard(frame);
    EXPECT_TRUE(frame->close());
    // Runs pending deleteLater calls now instead of at some later event loop pass; without it the
    // guard would still hold the frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(MainFrame, ProgramStartsAndStaysUp) {
    // A profile of its own: the program writes its settings at start, and other tests run beside it.
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform plugin lets the program create its windows with no display present.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // On Unix-like systems Qt's settings files go under XDG_CONFIG_HOME, so the program's settings
    // land in the temporary dir.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.path());
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(MOVIK_BINARY_DIR "/app/Movik"), {});
    ASSERT_TRUE(proc.waitForStarted(5000));
    // A program that fails to start its window ends at once.
    EXPECT_FALSE(proc.waitForFinished(1500)) << proc.readAllStandardError().constData();
    // The child is stopped and waited for, so the QProcess is not destroyed while the child is
    // still running.
    proc.terminate();
    proc.waitForFinished(5000);
}

namespace {

// Answers the next popup menu by the command its action carries.
void fnPickFromNextPopup(int command) {
    // A zero-delay timer fires at the next event loop pass, which comes after the event that opens
    // the menu has been sent, so the call must come before that event.
    QTimer::singleShot(0, [command] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup open nothing is done, and the test then fails on what it checks.
        if (!menu)
            return;
        // Actions are matched by the command id in their data, not their text, so the pick works
        // in any language.
        for (QAction* a : menu->actions())
            if (a->data().toInt() == command) {
                menu->setActiveAction(a);
                // Return on the active action triggers it the way a user's pick would.
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        // No action carries the command: the menu is closed so the test does not hang in it.
        menu->close();
    });
}

} // namespace

TEST_F(FrameTest, PanesDockOnTheirSidesWithCaptionsAndTheirCommandsFollowThem) {
    // The captions below are English, so the language is set before the frame is built.
    CLangMgr::stFnGetInstance().fnSetLang(CLangMgr::LANG_ENG);
    CMainFrame& frame = fnStart();
    // Each row gives a pane, the view command that toggles it, the side it docks on by default and
    // its English caption.
    struct {
        int pane;
        int command;
        Qt::DockWidgetArea side;
        const char* caption;
    } const cases[] = {
        {CMainFrame::PANE_PROJECT, ID_VIEW_PROJECT, Qt::LeftDockWidgetArea, "Project"},
        {CMainFrame::PANE_API, ID_VIEW_API, Qt::LeftDockWidgetArea, "Extension library"},
        {CMainFrame::PANE_API_COMPARE, ID_VIEW_API_COMPARE, Qt::LeftDockWidgetArea, "API library comparison"},
        {CMainFrame::PANE_POU_LIB, ID_VIEW_POU_LIB, Qt::LeftDockWidgetArea, "POU library"},
        {CMainFrame::PANE_LADDER, ID_VIEW_LADDER_ASSIST, Qt::RightDockWidgetArea, "Ladder input assistant"},
        {CMainFrame::PANE_CPU_REG, ID_VIEW_CPU_REG, Qt::RightDockWidgetArea, "CPU registers"},
        {CMainFrame::PANE_MONITOR, ID_VIEW_MONITOR, Qt::RightDockWidgetArea, "Monitor"},
        {CMainFrame::PANE_OUTPUT, ID_VIEW_OUTPUT, Qt::BottomDockWidgetArea, "Output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QDockWidget* dock = frame.fnGetPane(c.pane);
        EXPECT_EQ(dock->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(frame.dockWidgetArea(dock), c.side);
        EXPECT_TRUE(dock->isVisible());
        // Check marks are read only after fnUpdateCommands has refreshed them.
        frame.fnUpdateCommands();
        EXPECT_TRUE(fnAction(c.command)->isChecked());
        // On a shown pane the view command hides it and clears its check mark.
        fnCommand(c.command);
        EXPECT_FALSE(dock->isVisible());
        EXPECT_FALSE(fnAction(c.command)->isChecked());
        // Moved away and hidden, the default layout brings it back to its side.
        frame.addDockWidget(Qt::TopDockWidgetArea, dock);
        fnCommand(ID_DEFAULT_LAYOUT);
        EXPECT_TRUE(dock->isVisible());
        EXPECT_EQ(frame.dockWidgetArea(dock), c.side);
    }
    // The output pane's tab widget has five tabs; the first, third and fifth captions are checked.
    const QTabWidget* tabs = frame.fnGetDockOutput()->fnGetTabs();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Build"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Search(Ctrl+F)"));
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("Latest news"));
}

TEST_F(FrameTest, FullScreenHidesTheBarsAndPanesAndRestoresWhatWasShownBefore) {
    CMainFrame& frame = fnStart();
    // The Monitor is hidden before full screen, so leaving full screen can be seen to bring back
    // only the panes that were shown.
    frame.fnGetPane(CMainFrame::PANE_MONITOR)->hide();
    fnCommand(ID_FULL_SCREEN);
    EXPECT_TRUE(frame.fnIsFullScreenMode());
    EXPECT_FALSE(frame.menuBar()->isVisible());
    EXPECT_FALSE(frame.fnGetToolBar(CMainFrame::TB_COMM)->isVisible());
    // Counting up to PANE_COUNT checks every pane.
    for (int p = 0; p < CMainFrame::PANE_COUNT; ++p)
        EXPECT_FALSE(frame.fnGetPane(p)->isVisible()) << p;
    // A pane shown by its command during full screen goes back to how it was before.
    fnCommand(ID_VIEW_PROJECT);
    EXPECT_TRUE(frame.fnGetPane(CMainFrame::PANE_PROJECT)->isVisible());
    // The Monitor was hidden before full screen, so showing it now must not outlast full screen.
    fnCommand(ID_VIEW_MONITOR);
    // Full screen is left by a direct call rather than by the command.
    frame.fnToggleFullScreen();
    EXPECT_TRUE(frame.menuBar()->isVisible());
    EXPECT_TRUE(frame.statusBar()->isVisible());
    EXPECT_TRUE(frame.fnGetPane(CMainFrame::PANE_PROJECT)->isVisible());
    EXPECT_FALSE(frame.fnGetPane(CMainFrame::PANE_MONITOR)->isVisible());
    // The output pane was shown before full screen, so it comes back.
    EXPECT_TRUE(frame.fnGetPane(CMainFrame::PANE_OUTPUT)->isVisible());
}

TEST_F(FrameTest, OutputListContextMenuCopiesClearsAndHides) {
    CMainFrame& frame = fnStart();
    COutputList* list = frame.fnGetOutputList();
    list->fnAddLine(QStringLiteral("first"), false);
    // The copy expected below is "first\r\nthird\r\n": each line ends in CR LF, and this empty
    // line leaves nothing in the copy.
    list->fnAddLine(QString(), false);
    list->fnAddLine(QStringLiteral("third"), false);
    COutputListView* view = frame.fnGetDockOutput()->fnGetBuildView();
    // Arms the picker, then sends a mouse context-menu event to the viewport, where a scroll-area
    // view gets its mouse events.
    auto menuOn = [view](int command) {
        fnPickFromNextPopup(command);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view->viewport(), &event);
    };
    // Cleared first, so the check cannot pass on text left from before.
    QApplication::clipboard()->clear();
    menuOn(ID_EDIT_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("first\r\nthird\r\n"));
    menuOn(ID_EDIT_CLEAR);
    EXPECT_EQ(list->rowCount(), 0);
    // ID_HIDE is the view's own command, not a frame command.
    menuOn(COutputListView::ID_HIDE);
    EXPECT_FALSE(frame.fnGetPane(CMainFrame::PANE_OUTPUT)->isVisible());
    // A writer that asks for the pane gets it back.
    list->fnShowOutputPane();
    EXPECT_TRUE(frame.fnGetPane(CMainFrame::PANE_OUTPUT)->isVisible());
}

// A writer scrolls the list's views to its line: that line is the top one shown, or the list
// shows its end when the lines after it are fewer than the view holds; a row the list does not
// have moves nothing.
TEST(OutputListView, AScrolledToLineIsShownWithTheLinesAfterIt) {
    fnTestApp();
    COutputList list;
    COutputListView view(&list);
    // At 150 px high the view holds far fewer than 300 rows, so row 100 starts out of view.
    view.resize(400, 150);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (int i = 0; i < 300; ++i)
        list.fnAddLine(QStringLiteral("line %1").arg(i), false);
    // Lets the view lay out the new rows before any geometry is read.
    QApplication::processEvents();
    auto fnRect = [&](int row) { return view.visualRect(list.index(row)); };
    // The whole row rect must lie inside the viewport, so a row that is cut off counts as out of
    // view.
    auto fnInView = [&](int row) { return view.viewport()->rect().contains(fnRect(row)); };
    ASSERT_TRUE(fnInView(0));
    ASSERT_FALSE(fnInView(100));

    list.fnScrollToLine(100);
    // A top of 0 means row 100 is the first row shown.
    EXPECT_EQ(fnRect(100).top(), 0);
    EXPECT_TRUE(fnInView(101));
    EXPECT_FALSE(fnInView(0));

    list.fnScrollToLastLine();
    EXPECT_TRUE(fnInView(299));
    EXPECT_FALSE(fnInView(100));

    // Rows -1 and 300 fall outside 0..299, so the view stays at the end where the previous call
    // left it.
    for (int row : {-1, 300}) {
        list.fnScrollToLine(row);
        EXPECT_TRUE(fnInView(299)) << row;
    }
}

TEST_F(FrameTest, TheHelpTabFollowsTheEditorUnlessSkippedOnceOrTheParameterPageIsKept) {
    CMainFrame& frame = fnStart();
    CDockOutput* pane = frame.fnGetDockOutput();
    // Each row sets the parameter-help keep box, the help keep box and the one-time skip, then
    // names the tab fnShowOutputHelpTab should leave current.
    struct {
        bool bParaKept;
        bool bHelpKept;
        bool bSkipOnce;
        int expected;
    } const cases[] = {
        {false, false, false, CDockOutput::TAB_HELP},
        {false, true, false, CDockOutput::TAB_HELP},
        {true, false, false, CDockOutput::TAB_BUILD},
        {false, false, true, CDockOutput::TAB_BUILD},
    };
    for (const auto& c : cases) {
        // Reset to Build each time, so a request that changes nothing shows as Build.
        pane->fnGetTabs()->setCurrentIndex(CDockOutput::TAB_BUILD);
        pane->fnGetHelpPage(CDockOutput::TAB_PARA_HELP)->fnGetKeepBox()->setChecked(c.bParaKept);
        pane->fnGetHelpPage(CDockOutput::TAB_HELP)->fnGetKeepBox()->setChecked(c.bHelpKept);
        if (c.bSkipOnce)
            pane->fnSetSkipHelpOnce();
        pane->fnShowOutputHelpTab();
        EXPECT_EQ(pane->fnGetTabs()->currentIndex(), c.expected) << c.bParaKept << c.bHelpKept << c.bSkipOnce;
    }
    // The skip holds for one request only.
    pane->fnGetHelpPage(CDockOutput::TAB_PARA_HELP)->fnGetKeepBox()->setChecked(false);
    pane->fnShowOutputHelpTab();
    EXPECT_EQ(pane->fnGetTabs()->currentIndex(), CDockOutput::TAB_HELP);
}

TEST_F(FrameTest, CtrlFOpensTheSearchPageWithItsTextSelected) {
    CMainFrame& frame = fnStart();
    // Window shortcuts only fire in the active window.
    frame.activateWindow();
    COutputSearch* search = frame.fnGetDockOutput()->fnGetSearch();
    search->fnGetEdit()->setText(QStringLiteral("Motor1"));
    // The pane is hidden first, so Ctrl+F has to show it again.
    frame.fnGetPane(CMainFrame::PANE_OUTPUT)->hide();
    QTest::keyClick(frame.fnGetMdiArea(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(frame.fnGetPane(CMainFrame::PANE_OUTPUT)->isVisible());
    EXPECT_EQ(frame.fnGetDockOutput()->fnGetTabs()->currentIndex(), CDockOutput::TAB_SEARCH);
    // The whole earlier text is selected, so typing replaces it.
    EXPECT_EQ(search->fnGetEdit()->selectedText(), QStringLiteral("Motor1"));
    EXPECT_TRUE(search->fnGetEdit()->hasFocus());
    // Down moves to the result list.
    QTest::keyClick(search->fnGetEdit(), Qt::Key_Down);
    EXPECT_TRUE(search->fnGetView()->hasFocus());
}

TEST_F(FrameTest, LanguageCommandsRetitleMenusAndPanesAndTheActiveOneDoesNothing) {
    // The rows end on English, so the frame finishes in the language it started with.
    CLangMgr::stFnGetInstance().fnSetLang(CLangMgr::LANG_ENG);
    CMainFrame& frame = fnStart();
    struct {
        int command;
        const char* viewMenu;
        const char* project;
        const char* online;
    } const cases[] = {
        {ID_LANG_CHT, "檢視(&V)", "專案", "連線(&O)"},
        {ID_LANG_CHS, "视图(&V)", "项目", "联机(&O)"},
        {ID_LANG_ENG, "&View", "Project", "&Online"},
    };
    for (const auto& c : cases) {
        fnCommand(c.command);
        frame.fnUpdateCommands();
        EXPECT_TRUE(fnAction(c.command)->isChecked());
        // The View menu is found by its object name, "menu" followed by its string id.
        EXPECT_EQ(frame.menuBar()->findChild<QMenu*>(QStringLiteral("menu%1").arg(IDS_MENU_VIEW))->title(),
                  QString::fromUtf8(c.viewMenu));
        EXPECT_EQ(frame.fnGetPane(CMainFrame::PANE_PROJECT)->windowTitle(), QString::fromUtf8(c.project));
        EXPECT_EQ(fnAction(ID_ONLINE)->text(), QString::fromUtf8(c.online));
    }
    // The language already active: the profile is not even written.
    CProfile().remove(QStringLiteral("Language/CurrentLang"));
    fnCommand(ID_LANG_ENG);
    EXPECT_FALSE(CProfile().contains(QStringLiteral("Language/CurrentLang")));
}

TEST_F(FrameTest, ClosingAsksToSaveAndCancelKeepsEverythingOpen) {
    CMainFrame& frame = fnStart();
    // Without a project no "Recent" keys are written.
    {
        // Closing with no project must open no dialog, which the script's empty unexpected list
        // confirms.
        CProfile().remove(QStringLiteral("Recent"));
        CModalScript script;
        EXPECT_TRUE(frame.close());
        EXPECT_TRUE(script.m_unexpected.isEmpty());
        EXPECT_FALSE(CProfile().contains(QStringLiteral("Recent/ProjectName")));
        // Shows the frame again for the second half of the test.
        frame.show();
    }
    // A new project is left modified, so closing has to ask.
    fnNewProject();
    ASSERT_TRUE(m_app->fnGetProject()->fnIsModified());
    CModalScript script;
    // The answer is queued before close(); the script's timer clicks Cancel once the box shows.
    script.fnAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(script.m_messages, QStringList{QStringLiteral("Save Current Project?")});
    EXPECT_TRUE(frame.isVisible());
    EXPECT_NE(m_app->fnGetProject(), nullptr);
    EXPECT_EQ(CProfile().value(QStringLiteral("Recent/LastIsOK")).toString(), QStringLiteral("YES"));
}

TEST_F(FrameTest, MiddleClickOnAnEditorTabClosesIt) {
    CMainFrame& frame = fnStart();
    // Two documents are opened from one template, and QPointer tracks whether each subwindow is
    // deleted.
    CDocTemplate* t = m_app->fnGetDocTemplate(DOC_RESTORE);
    QPointer<QMdiSubWindow> first = t->fnOpenDocument(frame.fnGetMdiArea(), nullptr);
    QPointer<QMdiSubWindow> second = t->fnOpenDocument(frame.fnGetMdiArea(), nullptr);
    ASSERT_TRUE(first && second);
    // The MDI area's tab bar is a child widget, found by its type.
    auto* bar = frame.fnGetMdiArea()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 2);
    QTest::mouseClick(bar, Qt::MiddleButton, Qt::NoModifier, bar->tabRect(0).center());
    // A closed subwindow is deleted later; flushing deferred deletes lets isNull be checked now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(second.isNull());
}

TEST_F(FrameTest, TheWindowIsBuiltWhileTheLogoShowsAndAppearsWhenItGoes) {
    // Looks at the screen while the start runs: the logo shows while the frame already stands.
    bool bLogoSeen = false, bFrameBehindLogo = false, bFrameShownWithLogo = false;
    // Ticks only run where InitInstance lets events be processed, so each one samples the screen
    // at such a point during start.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!qobject_cast<CDlgLogo*>(w) || !w->isVisible())
                continue;
            bLogoSeen = true;
            if (CMovikApp* app = CMovikApp::stFnGetInstance(); app && app->fnGetMainFrame()) {
                bFrameBehindLogo = true;
                // Accumulated with |=, so a single sighting of the frame shown beside the logo
                // fails the test.
                bFrameShownWithLogo |= app->fnGetMainFrame()->isVisible();
            }
        }
    });
    look.start(20);
    m_app = std::make_unique<CMovikApp>();
    ASSERT_TRUE(m_app->InitInstance({}, {true, true}));
    look.stop();
    EXPECT_TRUE(bLogoSeen);
    EXPECT_TRUE(bFrameBehindLogo);
    EXPECT_FALSE(bFrameShownWithLogo);
    EXPECT_TRUE(fnFrame().isVisible());
    // Once start is done, no logo window may still be visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<CDlgLogo*>(w) && w->isVisible());
}

// The download tool started from the Online menu is handed the language shown, the path of the
// project's port and its device's station.
TEST_F(FrameTest, TheDownloadToolIsHandedTheLanguagePortAndStation) {
    CMainFrame& frame = fnStart();
    // With no project there is no port path to hand over.
    EXPECT_TRUE(frame.fnToolHandOver().strPortPath.isEmpty()) << "no project, no port";
    fnNewProject();
    fnDevice()->fnSetStationNo(127);
    // Port 4 is selected in the profile and given a path, so the hand-over finds the path through
    // the selected port number.
    CProfile().setValue(QStringLiteral("CHCT_COMM/ComPortSel"), 4);
    CComPortPaths::stFnSetPath(4, QStringLiteral("/dev/ttyUSB7"));
    // Traditional Chinese differs from the English start, so the hand-over is seen to carry the
    // language that is shown.
    fnCommand(ID_LANG_CHT);
    stToolHandOver handOver = frame.fnToolHandOver();
    EXPECT_EQ(handOver.nLang, CLangMgr::LANG_CHT);
    EXPECT_EQ(handOver.strPortPath, QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(handOver.nStation, 127);
    // Through the tool's environment as it is started.
    QProcessEnvironment env;
    fnWriteToolHandOver(handOver, env);
    handOver = fnReadToolHandOver(env);
    EXPECT_EQ(handOver.nLang, CLangMgr::LANG_CHT);
    EXPECT_EQ(handOver.strPortPath, QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(handOver.nStation, 127);
    // The language manager is a single instance, so English is put back before the next test.
    fnCommand(ID_LANG_ENG);
}
