#include "foundation/ToolbarStatus.h"

#include <memory>

namespace {
std::unique_ptr<CToolbarStatus> g_pStatus;
}

CToolbarStatus* CToolbarStatus::stFnGetInstance() {
    if (!g_pStatus)
        g_pStatus = std::make_unique<CToolbarStatus>();
    return g_pStatus.get();
}

void CToolbarStatus::stFnResetInstance() {
    g_pStatus.reset();
}
