// The ladder's live colours inside the whole application against the drive simulator: they show
// only while the values are current; a lost drive, going offline, the monitor switched off, or a
// new online period with a stopped drive take them away at once.

#include "app/tests/FrameTestSupport.h"

#include "foundation/tests/WaitFor.h"
#include "ladc/tests/LadText.h"
#include "ui/DocTemplate.h"
#include "ui/FrameCommands.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/text/frame/PouFrame.h"
#include "pou/PouBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace {

class LadderLiveOnline : public FrameTest {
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
    // Green pixels of the ladder as the screen shows it now (what the window last painted).
    int fnGreenOnScreen() {
        QApplication::processEvents();
        QWidget* vp = m_pView->viewport();
        const QPoint at = vp->mapTo(&fnFrame(), QPoint(0, 0));
        const QImage img = fnFrame()
                               .windowHandle()
                               ->screen()
                               ->grabWindow(fnFrame().winId(), at.x(), at.y(), vp->width(), vp->height())
                               .toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == QColor(0, 255, 0);
        return n;
    }
    // Online, Run, the ladder monitor (each when not yet): the monitor reads the drive and the contact shows
    // green.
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
        ASSERT_TRUE(fnWaitUntil([&] { return fnGreenOnScreen() > 0; }));
    }

    CPouViewLD* m_pView = nullptr;
};

// Each way the values stop being current takes the green away from the screen at once (the
// window is not repainted by anything else), and the next online period with a stopped drive
// does not bring it back.
TEST_F(LadderLiveOnline, TheLiveColoursGoTheMomentTheValuesAreNotCurrent) {
    ASSERT_TRUE(fnStartSim());
    ASSERT_NO_FATAL_FAILURE(fnStartWithLadder());
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"the ladder monitor switched off", [&] { fnCommand(ID_LADDER_MONITOR); }},
        {"the program stopped", [&] { fnCommand(ID_RUN_STOP); }},
        {"offline by hand", [&] { fnCommand(ID_ONLINE); }},
        {"the drive lost",
         [&] {
             m_sim.fnStop();
             ASSERT_TRUE(fnWaitUntil([&] { return !fnOnline(); }));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(fnOnlineAndRunning());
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

} // namespace
