/*
 * Keeps one CToolbarStatus in the core context, created on first request. The setters forward
 * changes to optional hooks in that context.
 */
#include "foundation/ToolbarStatus.h"

#include "foundation/CoreContext.h"

CToolbarStatus* CToolbarStatus::stFnGetInstance() {
    std::unique_ptr<CToolbarStatus>& p = fnGetCoreContext().pToolbarStatus;
    if (!p)
        p = std::make_unique<CToolbarStatus>();
    return p.get();
}

void CToolbarStatus::stFnResetInstance() {
    fnGetCoreContext().pToolbarStatus.reset();
}

CToolbarStatus::CToolbarStatus() {
    // No task state has been read yet.
    for (auto& v : m_runStateA)
        v = -1;
    for (auto& v : m_runStateB)
        v = -1;
}

void CToolbarStatus::fnSetPolling(bool bPolling) {
    m_bPolling = bPolling;
    // The flag changes even when no hook is installed. The hook receives the new value.
    if (const std::function<void(bool)>& hook = fnGetCoreContext().monitorReader)
        hook(bPolling);
}

void CToolbarStatus::fnSetOnline(bool bOnline) {
    m_bOnline = bOnline;
    if (const std::function<void(bool)>& hook = fnGetCoreContext().onlineChanged)
        hook(bOnline);
}
