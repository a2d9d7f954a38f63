/*
 * Keeps the process-wide hooks of the frame and the output pane, each a function-local static so
 * it exists on first use whatever the order of static initialisation; setters move a new hook in,
 * and the frame and panes read it back.
 */
#include "ui/FrameWindow.h"

namespace {
std::function<bool(QString&)>& fnMsmCaretProbe() {
    static std::function<bool(QString&)> probe;
    return probe;
}
CFrameWindow::DebugCommands& fnDebugCommands() {
    static CFrameWindow::DebugCommands commands;
    return commands;
}
} // namespace

void IOutputPane::stFnSetMsmCaretProbe(std::function<bool(QString&)> probe) {
    fnMsmCaretProbe() = std::move(probe);
}

const std::function<bool(QString&)>& IOutputPane::stFnGetMsmCaretProbe() {
    return fnMsmCaretProbe();
}

CFrameWindow::CommissioningPanel& CFrameWindow::stFnCommissioningPanel() {
    static CommissioningPanel panel;
    return panel;
}

CFrameWindow::WatchCycle& CFrameWindow::stFnWatchCycle() {
    static WatchCycle cycle;
    return cycle;
}

void CFrameWindow::stFnSetCommissioningPanel(CommissioningPanel panel) {
    stFnCommissioningPanel() = std::move(panel);
}

void CFrameWindow::stFnSetDebugCommands(DebugCommands commands) {
    fnDebugCommands() = std::move(commands);
}

void CFrameWindow::stFnSetWatchCycle(WatchCycle cycle) {
    stFnWatchCycle() = std::move(cycle);
}

bool CFrameWindow::fnRunDebugCommand(int id, bool bRun) {
    const DebugCommands& commands = fnDebugCommands();
    // An empty hook answers false both to the enable query and to the run, so the commands stay
    // disabled until one is installed.
    return commands && commands(id, bRun);
}
