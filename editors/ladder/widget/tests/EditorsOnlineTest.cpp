// The editors inside the whole application against the drive simulator, going online and
// offline: the ladder's live colours and the text views' run marks show only while they are
// current (a lost drive, going offline, the monitor switched off, or a new online period with a
// stopped drive take them off the screen at once), and the windows of the program as the drive
// runs it close when the editor goes offline.

#include "app/tests/FrameTestSupport.h"

#include "foundation/tests/WaitFor.h"
#include "ladc/tests/LadText.h"
#include "ui/DocTemplate.h"
#include "ui/FrameCommands.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "pou/PouBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace {

class EditorsOnline : public FrameTest {
protected:
    void fnStartWithLadder() {
        m_app = std::make_unique<CMovikApp>();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        fnInstallLadderPouEditor(m_app->fnGetDocTemplate(DOC_POU_LD));
        ASSERT_TRUE(m_app->InitInstance({}, {false, true}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
        fnFrame().resize(1400, 900);
        fnNewProject();
        auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
        CPOU_BASE* ld = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Lad1"), CPOU_BASE::LANG_LD,
                                     CPOU_BASE::LANG_LD, false, nullptr, nullptr);
        ASSERT_NE(ld, nullptr);
        // X0.0 is off in the drive: its normally closed contact conducts, a green bar while live.
        fnFillLadder(*ld->fnGetLadder(), QStringLiteral("/X0.0 (Y0.0)"));
        QMdiSubWindow* w = m_app->fnGetDocTemplate(DOC_POU_LD)->fnOpenDocument(fnFrame().fnGetMdiArea(), ld);
        ASSERT_NE(w, nullptr);
        fnFrame().fnGetMdiArea()->setActiveSubWindow(w);
        w->showMaximized();
        m_pView = w->findChild<CPouViewLD*>();
        ASSERT_NE(m_pView, nullptr);
        m_pView->fnSetStyle(13);
    }
    // Pixels of a colour in a widget as the screen shows it now (what the window last painted,
    // not a fresh paint).
    int fnPixelsOnScreen(QWidget* w, const QColor& colour) {
        QApplication::processEvents();
        const QPoint at = w->mapTo(&fnFrame(), QPoint(0, 0));
        const QImage img = fnFrame()
                               .windowHandle()
                               ->screen()
                               ->grabWindow(fnFrame().winId(), at.x(), at.y(), w->width(), w->height())
                               .toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == colour;
        return n;
    }
    int fnGreenOnScreen() { return fnPixelsOnScreen(m_pView->viewport(), QColor(0, 255, 0)); }
    // Online, Run, the ladder monitor (each when not yet): the monitor reads the drive.
    void fnOnlineAndRunning() {
        if (!fnOnline())
            fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        if (!CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
            fnCommand(ID_RUN_STOP);
        ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
        if (!CToolbarStatus::stFnGetInstance()->fnIsPolling())
            fnCommand(ID_LADDER_MONITOR);
        ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsPolling());
    }

    CPouViewLD* m_pView = nullptr;
};

// Each way the values stop being current takes the green away from the screen at once (the
// window is not repainted by anything else), and the next online period with a stopped drive
// does not bring it back.
TEST_F(EditorsOnline, TheLiveColoursGoTheMomentTheValuesAreNotCurrent) {
    ASSERT_TRUE(fnStartSim());
    ASSERT_NO_FATAL_FAILURE(fnStartWithLadder());
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"the ladder monitor switched off", [&] { fnCommand(ID_LADDER_MONITOR); }},
        {"the program stopped", [&] { fnCommand(ID_RUN_STOP); }},
        {"offline by hand", [&] { fnCommand(ID_ONLINE); }},
        {"the drive lost", [&] { ASSERT_NO_FATAL_FAILURE(fnLoseTheDrive()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(fnOnlineAndRunning());
        ASSERT_TRUE(fnWaitUntil([&] { return fnGreenOnScreen() > 0; }));
        ASSERT_NO_FATAL_FAILURE(way.act());
        EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsPolling());
        EXPECT_TRUE(fnWaitUntil([&] { return fnGreenOnScreen() == 0; }));
    }

    // A fresh drive that stands still: online again, nothing is read and nothing is green.
    ASSERT_TRUE(fnStartSim());
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
    EXPECT_EQ(fnGreenOnScreen(), 0);
    fnSaveFrameShot(&fnFrame(), QStringLiteral("ladder_online_stopped_after_lost_drive"));
}

// The run arrow of a held task's line in a text view is red while the program runs; a lost
// drive ends the run, and the arrow leaves the screen with it.
TEST_F(EditorsOnline, ATextViewsRunArrowLeavesWithTheLostDrive) {
    ASSERT_TRUE(fnStartSim());
    ASSERT_NO_FATAL_FAILURE(fnStartWithLadder());
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    CPOU_BASE* msm = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Msm1"), CPOU_BASE::LANG_MSM,
                                  CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(msm, nullptr);
    msm->fnSetMsmText({QStringLiteral(" P_LD @X0.1"), QStringLiteral(" P_OUT @Y0.0")});
    msm->fnOpen(true);
    auto* frame = dynamic_cast<CPouFrame*>(msm->fnGetFrame());
    ASSERT_NE(frame, nullptr);
    QWidget* text = frame->fnGetEditor()->viewport();
    ASSERT_NO_FATAL_FAILURE(fnOnlineAndRunning());
    frame->fnSetExecMark(1);
    const QColor red(255, 0, 0);
    ASSERT_TRUE(fnWaitUntil([&] { return fnPixelsOnScreen(text, red) > 0; }));

    ASSERT_NO_FATAL_FAILURE(fnLoseTheDrive());
    EXPECT_TRUE(fnWaitUntil([&] { return fnPixelsOnScreen(text, red) == 0; }));
}

// The device program and its listing show the program as the drive runs it: going offline
// closes their windows; the user's own windows stay.
TEST_F(EditorsOnline, GoingOfflineClosesTheProgramListingWindows) {
    ASSERT_TRUE(fnStartSim());
    ASSERT_NO_FATAL_FAILURE(fnStartWithLadder());
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    const auto windows = [&] { return fnFrame().fnGetMdiArea()->subWindowList().size(); };
    const qsizetype own = windows();
    const struct {
        const char* name;
        std::function<void()> offline;
    } ways[] = {
        {"offline by hand", [&] { fnCommand(ID_ONLINE); }},
        {"the drive lost",
         [&] {
             ASSERT_NO_FATAL_FAILURE(fnLoseTheDrive());
             ASSERT_TRUE(fnStartSim());
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        for (CPOU_BASE* pou : {tm->fnGetDebugPou(), tm->fnGetListingPou()}) {
            pou->fnOpen(false);
            ASSERT_NE(pou->fnGetFrame(), nullptr);
        }
        ASSERT_EQ(windows(), own + 2);
        ASSERT_NO_FATAL_FAILURE(way.offline());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(tm->fnGetDebugPou()->fnGetFrame(), nullptr);
        EXPECT_EQ(tm->fnGetListingPou()->fnGetFrame(), nullptr);
        EXPECT_EQ(windows(), own);
    }
}

} // namespace
