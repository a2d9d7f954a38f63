// The frame's commissioning command with the whole application: online and the program stopped
// first, then the panel in the drive's commissioning mode, and the mode left when it closes.
#include "online/DlgIO_Test.h"

#include "app/tests/FrameTestSupport.h"
#include "foundation/tests/WaitFor.h"
#include "link/DriveCmdSet.h"

#include <QMessageBox>

#include <gtest/gtest.h>

TEST_F(FrameTest, CommissioningCommandStopsTheProgramAndOpensThePanel) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    CDlgIO_Test::stFnInstall();
    frame.fnUpdateCommands();
    EXPECT_FALSE(fnAction(ID_COMMISSIONING)->isEnabled());
    fnNewProject();
    fnCommand(::ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    fnCommand(ID_RUN_STOP);
    ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());

    // "No" to stopping the program: no panel.
    {
        CModalScript script;
        script.fnAnswer(QMessageBox::No);
        fnCommand(ID_COMMISSIONING);
        EXPECT_EQ(script.m_messages.size(), 1);
        EXPECT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
    }

    std::uint16_t modeSeen = 0;
    bool bTimer = false;
    CModalScript script;
    script.m_bPassProgress = true;
    script.fnAnswer(QMessageBox::Yes).fnThen([&](QWidget* w) {
        auto* panel = qobject_cast<CDlgIO_Test*>(w);
        ASSERT_NE(panel, nullptr);
        bTimer = fnWaitUntil([&] { return panel->fnIsTimerActive(); });
        fnDevice()->fnGetCmdSet()->fnReadParas(5, 1, 1, &modeSeen, 0);
        fnSaveFrameShot(panel, QStringLiteral("commissioning-from-frame"));
        panel->reject();
    });
    fnCommand(ID_COMMISSIONING);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join('|').toStdString();
    EXPECT_TRUE(bTimer);
    EXPECT_EQ(modeSeen, 12);
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
    // Closed: the drive left its commissioning mode, the frame is still online.
    std::uint16_t mode = 99;
    ASSERT_TRUE(fnDevice()->fnGetCmdSet()->fnReadParas(5, 1, 1, &mode, 0));
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(fnOnline());
    CMainFrame::stFnSetCommissioningPanel({});
}
