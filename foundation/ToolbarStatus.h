#pragma once

#include "foundation/CmdImpl.h"

#include <array>
#include <atomic>
#include <cstdint>

// The process-wide online state: whether the link is online, whether the drive program runs (the
// run flag), whether the monitor reader runs, the debug mode, and what the online poller last read
// of the drive. The online poller writes the arrays on its worker thread while the user interface
// reads them, so every field is atomic; a reader may see one cycle's value next to the previous
// cycle's, which the displays tolerate.
class CToolbarStatus : public ICmdImpl {
public:
    static constexpr int kTaskCount = 5;
    static constexpr int kAxisCount = 3;
    static constexpr int kRunStateCount = 4;
    static constexpr int kMonitorBlockWords = 30;

    // Offline, no monitor, no debug mode, no valid build, no run state read.
    CToolbarStatus();
    static CToolbarStatus* stFnGetInstance();
    // Drops the instance (tests start from a fresh state).
    static void stFnResetInstance();

    bool fnIsOnline() const { return m_bOnline; }
    // The run flag: the drive program runs.
    bool fnIsMonitoring() const { return m_bMonitoring; }
    // The monitor reader (`stThreadSlot::kMonitorSlot`) runs.
    bool fnIsPolling() const { return m_bPolling; }
    // The debug mode (the frame's command and the poller's mirror of the drive).
    bool fnIsConnected() const { return m_bDebugMode; }
    // Sets the flag, then runs the core context's online hook (what goes with going online or
    // offline: breakpoints, task state, panes).
    virtual void fnSetOnline(bool bOnline);
    virtual void fnSetMonitor(bool bMonitor) { m_bMonitoring = bMonitor; }
    // The debug mode, which the poller mirrors from the drive's run state.
    virtual void fnSetConnected(bool bConnected) { m_bDebugMode = bConnected; }
    // Starts or stops the monitor reader (`stThreadSlot::kMonitorSlot`) through the hook the monitoring
    // subsystem installs in the core context; stopping tells the reader to end without waiting for a
    // drive request it may be in.
    virtual void fnSetPolling(bool bPolling);
    // When offline, stops what only runs online: the monitor first of all. Online it only keeps
    // the run state.
    virtual void fnStopOfflineActivity() {
        if (!m_bOnline) {
            m_bMonitoring = false;
            fnSetPolling(false);
        }
    }
    // The same debug mode, as the download hands it to the drive.
    bool fnIsDebugMode() const { return m_bDebugMode; }
    void fnSetDebugMode(bool bOn) { m_bDebugMode = bOn; }
    // The drive holds the project's program: set by a download and by the comparison with the drive.
    bool fnIsProgramMatched() const { return m_bProgramMatched; }
    void fnSetProgramMatched(bool bMatched) { m_bProgramMatched = bMatched; }

    // Flags that the build and the online panes set. Until a build succeeds there is no program to
    // download.
    std::atomic<bool> m_bLastBuildFailed{true};
    std::atomic<bool> m_bLadderMonitorAllowed{true};
    std::atomic<bool> m_bRegisterRefresh{false};
    std::atomic<bool> m_bWatch{false};
    std::atomic<bool> m_bSuppressBreakReport{false};

    // What the poller reads: per task the status word, the running and held marks; the two
    // four-value arrays of the run state; per axis the alarm number and servo-on; the register
    // pane's selected task and its monitor block.
    std::array<std::atomic<int>, kTaskCount> m_taskStatus{};
    std::array<std::atomic<bool>, kTaskCount> m_taskRunning{};
    std::array<std::atomic<bool>, kTaskCount> m_taskHeld{};
    // Per task the PC and RPC of its last register record.
    std::array<std::atomic<int>, kTaskCount> m_taskPc{};
    std::array<std::atomic<int>, kTaskCount> m_taskRpc{};
    std::array<std::atomic<int>, kRunStateCount> m_runStateA{};
    std::array<std::atomic<int>, kRunStateCount> m_runStateB{};
    std::array<std::atomic<int>, kAxisCount> m_alarm{};
    std::array<std::atomic<bool>, kAxisCount> m_servoOn{};
    std::atomic<int> m_nRegSel{0};
    std::array<std::atomic<std::uint16_t>, kMonitorBlockWords> m_monitorBlock{};

private:
    std::atomic<bool> m_bOnline{false};
    std::atomic<bool> m_bMonitoring{false};
    std::atomic<bool> m_bPolling{false};
    std::atomic<bool> m_bDebugMode{false};
    std::atomic<bool> m_bProgramMatched{false};
};
