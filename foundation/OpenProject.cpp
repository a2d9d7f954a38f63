/*
 * Keeps the open project in the shared core context, and marks it modified and in need of a
 * compile except while the toolbar reports monitoring.
 */
#include "foundation/OpenProject.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"

IOpenProject* fnGetOpenProject() {
    return fnGetCoreContext().pOpenProject;
}

void fnSetOpenProject(IOpenProject* pProject) {
    fnGetCoreContext().pOpenProject = pProject;
}

void fnMarkOpenProjectChanged() {
    IOpenProject* p = fnGetOpenProject();
    if (!p || CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
        return;
    p->fnSetModified(true);
    p->fnSetNeedCompile(true);
}
