#include "foundation/OpenProject.h"

#include "foundation/ToolbarStatus.h"

namespace {
IOpenProject* g_pOpenProject = nullptr;
}

IOpenProject* fnGetOpenProject() {
    return g_pOpenProject;
}

void fnSetOpenProject(IOpenProject* pProject) {
    g_pOpenProject = pProject;
}

void fnMarkOpenProjectChanged() {
    if (!g_pOpenProject || CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
        return;
    g_pOpenProject->fnSetModified(true);
    g_pOpenProject->fnSetNeedCompile(true);
}
