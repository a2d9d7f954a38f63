/*
 * Answers the text editor's questions from the POU and the open project. Only an API POU found in
 * a library can be locked, monitoring needs an open project, and an edit marks the POU modified.
 */
#include "editors/text/PouEditOwner.h"

#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"

bool CPouEditOwner::fnIsLocked() const {
    if (!m_pPou || m_pPou->fnGetKind() != CPOU_BASE::KIND_API)
        return false;
    CAPI_Lib* pLib = nullptr;
    CAPI_Folder* pFolder = nullptr;
    if (!CAPI_Mgr::stFnGetInstance()->fnFindItemOwner(m_pPou, pLib, pFolder))
        return false;
    // An API POU is locked only when its library is neither in edit mode nor readable in user
    // mode. Without an owning library it stays unlocked.
    return !pLib->fnIsEditMode() && !pLib->fnIsReadableInUserMode();
}

bool CPouEditOwner::fnIsProjectOpen() const {
    return fnGetOpenProject() != nullptr;
}

bool CPouEditOwner::fnIsMonitoring() const {
    return fnIsProjectOpen() && CToolbarStatus::stFnGetInstance()->fnIsMonitoring();
}

void CPouEditOwner::fnMarkModified() {
    if (m_pPou)
        m_pPou->fnSetModified();
}
