#pragma once

#include "foundation/CmdImpl.h"

#include <atomic>

// The process-wide online state: whether the link is online and whether the ladder monitor
// runs. The online and monitoring subsystem drives it; the project model only reads it.
class CToolbarStatus : public ICmdImpl {
public:
    static CToolbarStatus* stFnGetInstance();
    // Drops the instance (tests start from a fresh state).
    static void stFnResetInstance();

    bool fnIsOnline() const { return m_bOnline; }
    bool fnIsMonitoring() const { return m_bMonitoring; }
    virtual void fnSetOnline(bool bOnline) { m_bOnline = bOnline; }
    virtual void fnSetMonitor(bool bMonitor) { m_bMonitoring = bMonitor; }
    // Closing the drive link leaves the tool offline (a new project starts that way).
    virtual void fnSetConnected(bool bConnected) {
        if (!bConnected)
            m_bOnline = false;
    }
    // Starts or stops the online polling worker; the online subsystem overrides it.
    virtual void fnSetPolling(bool /*bPolling*/) {}
    // When offline, stops what only runs online: the monitor first of all.
    virtual void fnStopOfflineActivity() {
        if (!m_bOnline)
            m_bMonitoring = false;
    }
    // The debug mode the download hands to the drive.
    bool fnIsDebugMode() const { return m_bDebugMode; }
    void fnSetDebugMode(bool bOn) { m_bDebugMode = bOn; }
    // The drive holds the project's program: set by a download and by the comparison with the drive.
    bool fnIsProgramMatched() const { return m_bProgramMatched; }
    void fnSetProgramMatched(bool bMatched) { m_bProgramMatched = bMatched; }

private:
    std::atomic<bool> m_bOnline{false};
    std::atomic<bool> m_bMonitoring{false};
    std::atomic<bool> m_bDebugMode{false};
    std::atomic<bool> m_bProgramMatched{false};
};
