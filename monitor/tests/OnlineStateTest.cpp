// The online state: its start, and the drive's debug mode switched offline and online.

#include "monitor/OnlineState.h"
#include "monitor/tests/MonitorSimSupport.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/tests/RecordingUi.h"
#include "link/DriveCmdSet.h"
#include "taskmgr/TaskMgr.h"

#include <gtest/gtest.h>

namespace {

using namespace monitortest;
using Writes = std::vector<std::pair<int, int>>;
constexpr int kP2_30 = 0x023C;

class COnlineUi : public IOnlineStateUi {
public:
    void fnShowDebugMode(bool bOn) override { m_shown.push_back(bOn); }
    void fnShowError(const QString& text) override { m_errors << text; }
    std::vector<bool> m_shown;
    QStringList m_errors;
};

class OnlineStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&m_recording);
        COnlineState::stFnInstall(&m_ui);
    }
    void TearDown() override {
        if (m_pDev && m_pDev->fnGetLink())
            m_pDev->fnGetLink()->fnClose(false);
        m_pDev.reset();
        fnResetCoreContext();
        COnlineState::stFnInstall(nullptr);
        fnGetCoreContext().onlineChanged = nullptr;
        fnGetCoreContext().monitorReader = nullptr;
        CProfile().remove(QStringLiteral("CHCT_COMM"));
    }
    void fnMakeDevice() { m_pDev = std::make_unique<CDeviceBase>(0, QStringLiteral("Device")); }

    CRecordingUi m_recording;
    COnlineUi m_ui;
    CPeerProcess m_sim;
    std::unique_ptr<CDeviceBase> m_pDev;
};

TEST_F(OnlineStateTest, StartsOfflineWithoutBuildOrDebugMode) {
    CToolbarStatus::stFnResetInstance();
    const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    EXPECT_TRUE(s->m_bLastBuildFailed);
    EXPECT_FALSE(s->fnIsDebugMode());
    EXPECT_FALSE(s->fnIsOnline());
    EXPECT_FALSE(s->fnIsMonitoring());
    EXPECT_FALSE(s->fnIsPolling());
    EXPECT_FALSE(s->fnIsProgramMatched());
    for (int i = 0; i < CToolbarStatus::kRunStateCount; ++i) {
        EXPECT_EQ(s->m_runStateA[static_cast<size_t>(i)], -1);
        EXPECT_EQ(s->m_runStateB[static_cast<size_t>(i)], -1);
    }
}

// Offline the switch opens the link with the profile's settings, writes P2-30 and closes it
// again; the same value a second time sends nothing.
TEST_F(OnlineStateTest, DebugSwitchOfflineWritesP2_30AndClosesTheLink) {
    ASSERT_TRUE(fnStartSim(m_sim));
    fnMakeDevice();
    ASSERT_TRUE(COnlineState::stFnSetDebugMode(m_pDev.get(), true));
    EXPECT_FALSE(fnIsLinkOpen(*m_pDev));
    EXPECT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsDebugMode());
    ASSERT_TRUE(COnlineState::stFnSetDebugMode(m_pDev.get(), true));
    ASSERT_TRUE(COnlineState::stFnSetDebugMode(m_pDev.get(), false));
    EXPECT_FALSE(fnIsLinkOpen(*m_pDev));
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsDebugMode());
    EXPECT_EQ(fnRegisterWrites(m_sim), (Writes{{kP2_30, 9}, {kP2_30, 0xFFF7}}));
    EXPECT_EQ(m_ui.m_shown, (std::vector<bool>{true, false}));
    EXPECT_TRUE(m_ui.m_errors.isEmpty());
}

// Online the link stays as it is.
TEST_F(OnlineStateTest, DebugSwitchOnlineKeepsTheLinkOpen) {
    ASSERT_TRUE(fnStartSim(m_sim));
    fnMakeDevice();
    ASSERT_EQ(m_pDev->fnGetLink()->fnOpen(kPort, 7, 6), 1);
    CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
    ASSERT_TRUE(COnlineState::stFnSetDebugMode(m_pDev.get(), true));
    EXPECT_TRUE(fnIsLinkOpen(*m_pDev));
    EXPECT_EQ(fnRegisterWrites(m_sim), (Writes{{kP2_30, 9}}));
}

// A write the drive does not answer: the link that was opened for it is closed, the mode stays
// as it was, and the failure is shown.
TEST_F(OnlineStateTest, FailedDebugSwitchClosesTheLinkAndKeepsTheMode) {
    ASSERT_TRUE(fnStartSim(m_sim, {QStringLiteral("--fault"), QStringLiteral("exception:4"),
                                   QStringLiteral("--fault-function"), QStringLiteral("6")}));
    fnMakeDevice();
    EXPECT_FALSE(COnlineState::stFnSetDebugMode(m_pDev.get(), true));
    EXPECT_FALSE(fnIsLinkOpen(*m_pDev));
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsDebugMode());
    ASSERT_EQ(m_ui.m_errors.size(), 1);
    EXPECT_EQ(m_ui.m_errors[0], QStringLiteral("Set debug mode error!"));
    EXPECT_TRUE(m_ui.m_shown.empty());
}

// A port that does not open: nothing is written, the mode stays, the failure is shown.
TEST_F(OnlineStateTest, DebugSwitchOnAPortThatDoesNotOpen) {
    fnMakeDevice();
    CComPortPaths::stFnSetPath(kPort, QStringLiteral("/nonexistent/tty"));
    CProfile().setValue(QStringLiteral("CHCT_COMM/ComPortSel"), kPort);
    // The failure is told in the language tables' words, then the port's own reason.
    CNumberedUi numbered;
    fnSetUiServices(&numbered);
    const bool bSet = COnlineState::stFnSetDebugMode(m_pDev.get(), true);
    fnSetUiServices(&m_recording);
    EXPECT_FALSE(bSet);
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsDebugMode());
    EXPECT_FALSE(fnIsLinkOpen(*m_pDev));
    ASSERT_EQ(m_ui.m_errors.size(), 1);
    EXPECT_TRUE(m_ui.m_errors[0].startsWith(QStringLiteral("<62090> "))) << m_ui.m_errors[0].toStdString();
}

} // namespace
