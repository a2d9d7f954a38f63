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
