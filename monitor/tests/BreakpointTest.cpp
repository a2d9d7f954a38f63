// The breakpoint against the drive simulator: a built program, a line of an MSM POU marked in its
// view, the code address in the drive, the task held there; and going online with the online
// state's hook installed.

#include "monitor/OnlineState.h"
#include "monitor/TaskDebug.h"
#include "monitor/tests/MonitorSimSupport.h"

#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/tests/RecordingUi.h"
#include "link/DriveCmdSet.h"
#include "model/DevAddr.h"
#include "pou/PouBase.h"
#include "pou/MsmCallText.h"
#include "pou/PouViews.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/BuildSample.h"

#include <gtest/gtest.h>

namespace {

using namespace monitortest;
using Blocks = std::vector<std::pair<int, int>>;
constexpr int kObjBreakpoint = 0x66;

class COut : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override { m_lines << text; }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    void fnClear() override { m_lines.clear(); }
    QStringList m_lines;
};

// A text view as the POU sees it: the marks it was told to show and its execution mark.
class CMarkView : public IPouFrame {
public:
    void fnActivate() override {}
    void fnSetTitle(const QString&) override {}
    void fnSetText(const QString&) override {}
    QStringList fnGetLines() override { return m_lines; }
    void fnShowMarks(const std::vector<_MarkLineInfo>& marks) override {
        m_marks.clear();
        for (const _MarkLineInfo& m : marks)
            m_marks.push_back(m.nLine);
    }
    void fnSetExecMark(int line) override { m_nExec = line; }
    void fnClearSelection() override { ++m_nSelectionsCleared; }
    void fnDetachAndClose() override {}
    QStringList m_lines;
    std::vector<int> m_marks;
    int m_nExec = -2;
    int m_nSelectionsCleared = 0;
};

// The monitor pane as the online state sees it: what it was asked.
class CWatchPaneSpy : public IWatchPane {
public:
    void fnRefreshValues() override { ++m_nRefreshes; }
    void fnStopReading() override { ++m_nStops; }
    int m_nRefreshes = 0;
    int m_nStops = 0;
};

class BreakpointTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&m_ui);
        fnSetZqMPOutput(&m_out);
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
        m_pDev = m_pProject->fnGetCurDevice();
        m_pTm = buildsample::fnTaskMgr(*m_pDev);
        buildsample::fnEnsureSpeed(*m_pTm);
        m_pPou = m_pTm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Count"), CPOU_BASE::LANG_MSM,
                                 CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
        buildsample::fnVar(*m_pPou->fnGetVarTable(), QStringLiteral("cnt"), QStringLiteral("INT"));
        m_view.m_lines = {QStringLiteral("; counts up while the task runs"),
                          QStringLiteral("LOOP: LACCW cnt"), QStringLiteral(" ADDW 2"),
                          QStringLiteral(" SALW cnt"), QStringLiteral(" JMP_C $LOOP,Z")};
        m_pPou->fnSetMsmText(m_view.m_lines);
        ASSERT_TRUE(m_pTm->fnBuildProgram()) << m_out.m_lines.join(QLatin1Char('\n')).toStdString();
        fnGetPouViews().fnAttach(m_pPou, &m_view);
    }
    void TearDown() override {
        COnlineState::stFnSetWatchPane(nullptr);
        fnGetPouViews().fnDetach(m_pPou, &m_view);
        if (m_pDev && m_pDev->fnGetLink())
            m_pDev->fnGetLink()->fnClose(false);
        m_pProject.reset();
        fnGetCoreContext().onlineChanged = nullptr;
        fnGetCoreContext().monitorReader = nullptr;
        COnlineState::stFnInstall(nullptr);
        fnResetCoreContext();
        CProfile().remove(QStringLiteral("CHCT_COMM"));
    }
    // The simulator, the device's link to it, and the online flag.
    void fnGoOnline(const QStringList& simArgs = {}) {
        ASSERT_TRUE(fnStartSim(m_sim, simArgs));
        ASSERT_EQ(m_pDev->fnGetLink()->fnOpen(kPort, 7, 6), 1);
        CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
    }
    // The code address the drive gets for a line of the POU.
    int fnCodeAddress(int pouLine) {
        const CCodeLineMap& map = fnGetCodeLineMap();
        for (int i = 0; i < map.fnGetCount(); ++i) {
            const stCodeLine e = map.fnGet(i);
            if (e.pPou == m_pPou && e.nLine == pouLine) {
                const int code = CZqMP::stFnGetInstance()->fnGetLineInfo(i).nCodeAddr;
                if (code >= 0)
                    return (m_pDev->fnGetAreaBase(DEV_AREA_NONE, false) + code) & 0xFFFF;
            }
        }
        return -1;
    }
    bool fnTaskHeld(int task) {
        CDriveCmdSet::stFnPollTask() = task;
        std::uint16_t hold[2] = {0, 0};
        return m_pDev->fnGetCmdSet()->fnReadTaskHoldState(0, hold) && (hold[0] & 1) && (hold[1] & 4);
    }

    CRecordingUi m_ui;
    COut m_out;
    CPeerProcess m_sim;
    CMarkView m_view;
    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
    CTaskMgrBase* m_pTm = nullptr;
    CPOU_BASE* m_pPou = nullptr;
};

// A comment line produced no code: the drive gets the removal and the result is a failure, so
// the line keeps no mark.
TEST_F(BreakpointTest, LineWithoutCodeSendsTheRemovalAndFails) {
    fnGoOnline();
    CPOU_BASE::fnSetCurrentDebugPou(m_pPou, 0);
    EXPECT_FALSE(m_pTm->fnApplyBreakpoint(false));
    EXPECT_EQ(fnBlockWrites(m_sim, kObjBreakpoint), (Blocks{{0, 0}}));
    EXPECT_EQ(m_pPou->fnSetLineMark(0, QString()), nullptr);
    EXPECT_TRUE(m_pPou->fnGetLineMarks().empty());
}

// Offline only the listing marks go.
TEST_F(BreakpointTest, OfflineOnlyClearsTheListingMarks) {
    CMarkView listing;
    fnGetPouViews().fnAttach(m_pTm->fnGetDebugPou(), &listing);
    CPOU_BASE::fnSetCurrentDebugPou(m_pPou, 2);
    EXPECT_TRUE(m_pTm->fnApplyBreakpoint(false));
    EXPECT_EQ(listing.m_nExec, -1);
    fnGetPouViews().fnDetach(m_pTm->fnGetDebugPou(), &listing);
}

// The user marks a line with code while the program runs: the drive gets its code address, task
// 0 stops there, the view shows the mark and the listing shows the program line.
TEST_F(BreakpointTest, MarkedLineHoldsTheRunningTask) {
    fnGoOnline();
    CMarkView listing;
    fnGetPouViews().fnAttach(m_pTm->fnGetDebugPou(), &listing);
    ASSERT_TRUE(m_pDev->fnGetCmdSet()->fnRunProgram(true));
    EXPECT_FALSE(fnTaskHeld(0));
    const int address = fnCodeAddress(2);
    ASSERT_GE(address, 0);
    ASSERT_NE(m_pPou->fnSetLineMark(2, QString()), nullptr);
    m_pPou->fnShowLineMarks();
    EXPECT_EQ(fnBlockWrites(m_sim, kObjBreakpoint), (Blocks{{1, address}}));
    EXPECT_TRUE(fnTaskHeld(0));
    EXPECT_EQ(m_view.m_marks, std::vector<int>{2});
    EXPECT_GE(listing.m_nExec, 0);
    EXPECT_EQ(fnGetCodeLineMap().fnGet(listing.m_nExec).pPou, m_pPou);
    // The held task's PC stands at the breakpoint.
    std::uint16_t block[30] = {};
    ASSERT_TRUE(m_pDev->fnGetCmdSet()->fnReadMonitorBlock(0, block));
    EXPECT_EQ(block[18], address);

    // Removing the mark removes the breakpoint.
    EXPECT_TRUE(m_pPou->fnRemoveLineMark(2));
    EXPECT_EQ(fnBlockWrites(m_sim, kObjBreakpoint), (Blocks{{1, address}, {0, 0}}));
    fnGetPouViews().fnDetach(m_pTm->fnGetDebugPou(), &listing);
}

// Going online with a drive that holds another program forgets the breakpoint line; the open
// text views lose their marks.
TEST_F(BreakpointTest, GoingOnlineToAnotherProgramForgetsTheBreakpoint) {
    COnlineState::stFnInstall(nullptr);
    ASSERT_TRUE(fnStartSim(m_sim));
    ASSERT_EQ(m_pDev->fnGetLink()->fnOpen(kPort, 7, 6), 1);
    CPOU_BASE::fnSetCurrentDebugPou(m_pPou, 2);
    m_pDev->fnSetOnline(true);
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), nullptr);
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugLine(), -1);
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsProgramMatched());
    EXPECT_EQ(m_view.m_nExec, -1);
    EXPECT_GE(m_view.m_nSelectionsCleared, 1);
    EXPECT_TRUE(CToolbarStatus::stFnGetInstance()->m_bSuppressBreakReport);
    // Every breakpoint request was a removal.
    for (const auto& [index, word] : fnBlockWrites(m_sim, kObjBreakpoint))
        EXPECT_EQ(index, 0);
}

// A step finds its line also when the search stands where an earlier program left it (a program
// built and downloaded again, compared as matching); releasing the task from the register pane
// takes the PC mark away.
TEST_F(BreakpointTest, AStepFindsItsLineWhereverTheLastSearchEndedAndReleaseClearsThePcMark) {
    const int first = fnCodeAddress(1), second = fnCodeAddress(2);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    fnGoOnline({QStringLiteral("--step-path"), QStringLiteral("0=%1,%2").arg(first).arg(second)});
    CDriveCmdSet* cmd = m_pDev->fnGetCmdSet();
    ASSERT_TRUE(cmd->fnRunProgram(true));
    ASSERT_TRUE(cmd->fnHoldTask(0));
    cmd->fnWriteCpuReg(0, 18, 1, first);
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    s->m_nRegSel = 0;
    s->m_taskHeld[0] = true;
    s->m_taskRunning[0] = true;
    s->fnSetMonitor(true);
    s->fnSetProgramMatched(true);
    CTaskDebug d;
    // Where a search in a longer program ended.
    d.fnSetCursor(CTaskDebug::kLineCount - 1, 0);
    d.fnStepInto(true);
    EXPECT_TRUE(m_ui.m_messages.isEmpty()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_view.m_nExec, 2);
    // The register pane's hold button releases the held task: no line is marked any more.
    d.fnToggleHold(0);
    EXPECT_FALSE(s->m_taskHeld[0]);
    EXPECT_EQ(m_view.m_nExec, -1);
    s->fnSetMonitor(false);
    s->m_taskRunning[0] = false;
}

// Going online has the monitor pane read its rows once, and going offline leaves nothing of it
// reading; each switch of the monitor, on or off, takes the open view's text into its POU.
TEST_F(BreakpointTest, OnlineTheWatchPaneReadsOnceAndEachMonitorSwitchTakesTheViewsText) {
    COnlineState::stFnInstall(nullptr);
    CWatchPaneSpy pane;
    COnlineState::stFnSetWatchPane(&pane);
    ASSERT_TRUE(fnStartSim(m_sim));
    ASSERT_EQ(m_pDev->fnGetLink()->fnOpen(kPort, 7, 6), 1);
    m_pDev->fnSetOnline(true);
    EXPECT_EQ(pane.m_nRefreshes, 1);
    EXPECT_EQ(pane.m_nStops, 0);
    for (const bool bOn : {true, false, false}) {
        SCOPED_TRACE(bOn);
        m_view.m_lines << QStringLiteral("; typed before the switch %1").arg(m_view.m_lines.size());
        ASSERT_NE(m_pPou->fnGetMsmLines(), m_view.m_lines);
        COnlineState::stFnSetMonitor(bOn);
        EXPECT_EQ(m_pPou->fnGetMsmLines(), m_view.m_lines);
    }
    m_pDev->fnSetOnline(false);
    EXPECT_EQ(pane.m_nRefreshes, 1);
    EXPECT_EQ(pane.m_nStops, 1);
}

} // namespace
