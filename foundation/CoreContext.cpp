#include "foundation/CoreContext.h"

#include <cstdlib>

namespace {
// Never destroyed, so that a destructor running late at exit still finds its hooks; the
// instances it holds are dropped at exit, in the order fnResetCoreContext gives.
CCoreContext& fnContext() {
    static CCoreContext* context = [] {
        auto* p = new CCoreContext;
        std::atexit(&fnResetCoreContext);
        return p;
    }();
    return *context;
}
} // namespace

CCoreContext& fnGetCoreContext() {
    return fnContext();
}

void fnResetCoreContext() {
    CCoreContext& c = fnContext();
    // Instances go first: a destructor may still look at a hook. The batch build goes before the
    // rest, since a project it opened still uses them as it closes.
    c.pBatchBuildObj.reset();
    c.pMonitorTransfer.reset();
    c.pMonitorWatch.reset();
    c.pAssembler.reset();
    c.pDataTypeMgr.reset();
    c.pCurDevInfo.reset();
    c.pPouViews.reset();
    c.pStBridge.reset();
    c.pClipboardApiMap.reset();
    c.pBuildLines.reset();
    c.pApiMgr.reset();
    c.pApiProjectMgr.reset();
    c.pClassMgr.reset();
    c.pTwxNetMgr.reset();
    c.pToolbarStatus.reset();
    c.pUi = nullptr;
    c.pOpenProject = nullptr;
    c.pAssemblerOutput = nullptr;
    c.pLinkNotify.store(nullptr);
    c.pClock.store(nullptr);
    c.pUserDataTypes = nullptr;
    c.pObjectClasses = nullptr;
    c.pCurDeviceIdentity = nullptr;
    c.pEditorHost = nullptr;
    c.pTaskMgrUi = nullptr;
    c.pProjectUi = nullptr;
    c.pBatchBuild = nullptr;
    c.superUserChanged = nullptr;
    c.taskMgrFactory = nullptr;
    c.pApiBuild = nullptr;
    c.stCompiler = nullptr;
    c.pComPortSource = nullptr;
    c.apiTreeBuild = nullptr;
    c.apiCheckGroupsRefresh = nullptr;
    c.monitorReader = nullptr;
    c.onlineChanged = nullptr;
    c.driveWait = nullptr;
    c.bSuperUser = false;
    c.nUiLanguage = 1;
    c.pDebugPou = nullptr;
    c.nDebugLine = -1;
    c.nStOptimize = 1;
}
