// The CPU register pane when the drive goes away: its continuous refresh, which reads the drive
// on every pass of the poller, ends with the online period instead of going on blinking as if it
// still read.

#include "monitor/widget/DockCpuReg.h"

#include "app/tests/FrameTestSupport.h"
#include "foundation/tests/WaitFor.h"

#include <QDockWidget>
#include <QToolBar>

namespace {

class CpuRegOffline : public FrameTest {};

TEST_F(CpuRegOffline, TheContinuousRefreshEndsWhenTheEditorGoesOffline) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnInstallDebugPanes(*m_app);
    frame.fnGetPane(CMainFrame::PANE_CPU_REG)->show();
    auto* regs = qobject_cast<CDockCpuReg*>(frame.fnGetPane(CMainFrame::PANE_CPU_REG)->widget());
    ASSERT_NE(regs, nullptr);
    QAction* continuous =
        regs->fnGetToolBar()->findChild<QAction*>(QString::number(CDockCpuReg::ID_CONTINUOUS));
    ASSERT_NE(continuous, nullptr);
    fnNewProject();
    const struct {
        const char* name;
        std::function<void()> offline;
    } ways[] = {
        {"offline by hand", [&] { fnCommand(ID_ONLINE); }},
        {"the drive lost", [&] { ASSERT_NO_FATAL_FAILURE(fnLoseTheDrive()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        // (the drive left running goes on running online)
        if (!CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
            fnCommand(ID_RUN_STOP);
        regs->fnUpdateCommands();
        ASSERT_TRUE(continuous->isEnabled());
        continuous->trigger();
        regs->fnUpdateCommands();
        ASSERT_TRUE(continuous->isChecked());
        ASSERT_NO_FATAL_FAILURE(way.offline());
        EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->m_bRegisterRefresh);
        EXPECT_TRUE(fnWaitUntil([&] { return !continuous->isChecked(); }));
    }
}

} // namespace
