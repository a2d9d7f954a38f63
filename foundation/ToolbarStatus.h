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

private:
    std::atomic<bool> m_bOnline{false};
    std::atomic<bool> m_bMonitoring{false};
};
