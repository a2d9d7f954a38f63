#pragma once

// The main frame inside the whole application, with a profile and files of its own, and a drive
// simulator on a pseudo-terminal for the tests that go online.

#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "app/OutputPane.h"
#include "app/core/Option.h"
#include "ui/FrameCommands.h"
#include "project/DeviceBase.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "link/ComPortPaths.h"
#include "link/tests/PeerProcess.h"

#include "ModalScript.h"
#include "TestApp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class FrameTest : public ::testing::Test {
protected:
    // The COM port the tests map to the simulator's path.
    static constexpr int kPort = 4;

    void SetUp() override {
        fnTestApp();
        ASSERT_TRUE(m_profile.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
        fnResetCoreContext();
        COption::stFnReset();
        // A build from the menu saves a new project only when a test asks for it (Save As would
        // wait for a file name).
        COption::stFnGetInstance().m_bSaveBeforeCompile = false;
        CMainFrame::stFnSetCommSetDialog({});
        // Port-release requests stay among this test's programs.
        CMainFrame::stFnSetNotifyFolder(m_profile.filePath(QStringLiteral("notify")));
    }
    void TearDown() override {
        m_app.reset();
        CMainFrame::stFnSetCommSetDialog({});
        CComPortPaths::stFnClearOverrides();
        CMainFrame::stFnSetNotifyFolder(QString());
        fnResetCoreContext();
    }

    CMainFrame& fnStart() {
        m_app = std::make_unique<CMovikApp>();
        EXPECT_TRUE(m_app->InitInstance({}, {false, true}));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
        return fnFrame();
    }
    CMainFrame& fnFrame() { return *m_app->fnGetMainFrame(); }
    // A new project through the File menu's command (the model dialog answered with OK).
    void fnNewProject() {
        CModalScript script;
        script.fnClickOk();
        ASSERT_TRUE(m_app->OnFileNew());
        // The program stays clean for the drive commands: the tests decide when it needs a build.
        m_app->fnGetProject()->fnSetNeedCompile(false);
    }
    CDeviceBase* fnDevice() { return m_app->fnGetProject()->fnGetCurDevice(); }
    // A simulator on the link settings' port, at the link's default bit rate and format.
    bool fnStartSim(const QStringList& args = {}) {
        if (!m_sim.fnStartSim(args))
            return false;
        CComPortPaths::stFnSetPath(kPort, m_sim.fnPath());
        CProfile profile;
        profile.setValue(QStringLiteral("CHCT_COMM/ComPortSel"), kPort);
        profile.setValue(QStringLiteral("CHCT_COMM/BaudSel"), 7);
        profile.setValue(QStringLiteral("CHCT_COMM/ProtocolSel"), 6);
        profile.setValue(QStringLiteral("CHCT_COMM/Station"), QStringLiteral("1"));
        return true;
    }
    // The link settings that going online opens are refused, and each opening is recorded
    // (whether it opened in its search mode).
    QList<bool>& fnRefuseLinkSettings() {
        m_searches.clear();
        CMainFrame::stFnSetCommSetDialog([this](QWidget*, CDeviceBase&, bool bSearch, QString&) {
            m_searches << bSearch;
            return false;
        });
        return m_searches;
    }
    QAction* fnAction(int id) { return fnFrame().fnGetAction(id); }
    QString fnStatus(int pane) { return fnFrame().fnGetStatusPane(pane)->text(); }
    bool fnOnline() { return CToolbarStatus::stFnGetInstance()->fnIsOnline(); }
    // The drive is unplugged: the simulator goes, and the frame notices it is offline.
    void fnLoseTheDrive() {
        m_sim.fnStop();
        ASSERT_TRUE(fnWaitUntil([&] { return !fnOnline(); }));
    }
    // Runs a command as the menu does.
    void fnCommand(int id) {
        fnFrame().fnUpdateCommands();
        ASSERT_TRUE(fnAction(id)->isEnabled()) << id;
        fnAction(id)->trigger();
    }
    // A key as the user types it: to the widget with the focus in the active main window.
    void fnKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        CMainFrame& frame = fnFrame();
        frame.activateWindow();
        QApplication::setActiveWindow(&frame);
        frame.fnUpdateCommands();
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == &frame ? target : &frame, key, modifiers);
    }
    // A build from the menu that is expected to fail: its two message boxes are answered with OK.
    void fnBuildThatFails() {
        {
            CModalScript script;
            script.fnAnswer(QMessageBox::Ok).fnAnswer(QMessageBox::Ok);
            fnCommand(ID_COMPILE);
            QApplication::processEvents();
        }
        ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed);
    }
    // A double click on a row of the build list, as the user does it.
    void fnDoubleClickBuildLine(int row) {
        auto* view = fnFrame().findChild<COutputListView*>(QStringLiteral("buildList"));
        ASSERT_NE(view, nullptr);
        fnFrame().fnGetPane(CMainFrame::PANE_OUTPUT)->show();
        QApplication::processEvents();
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    QTemporaryDir m_profile;
    CPeerProcess m_sim;
    std::unique_ptr<CMovikApp> m_app;
    QList<bool> m_searches;
};

// Pictures of the results, for a person to look at, in the build folder.
inline void fnSaveFrameShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/app");
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
