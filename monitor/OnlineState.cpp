#include "monitor/OnlineState.h"

#include "monitor/MonitorReader.h"

#include "foundation/CoreContext.h"
#include "foundation/DriveWait.h"
#include "foundation/MsgException.h"
#include "foundation/OpenProject.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"
#include "link/ModbusMaster.h"
#include "pou/PouBase.h"
#include "pou/PouViews.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

namespace {

IOnlineStateUi*& fnUiSlot() {
    static IOnlineStateUi* p = nullptr;
    return p;
}

IWatchPane*& fnWatchPaneSlot() {
    static IWatchPane* p = nullptr;
    return p;
}

IOnlineStateUi& fnUi() {
    static IOnlineStateUi none;
    IOnlineStateUi* p = fnUiSlot();
    return p ? *p : none;
}

CTaskMgrBase* fnTaskMgr(CDeviceBase* pDevice) {
    return pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr;
}

bool fnIsTextView(const CPOU_BASE* pPou, bool bMsmOnly) {
    if (!pPou || pPou->fnIsLadder())
        return false;
    return !bMsmOnly || pPou->fnGetSubLang() == CPOU_BASE::LANG_MSM;
}

} // namespace

void IOnlineStateUi::fnShowError(const QString& text) {
    fnGetUiServices()->fnMessageBox(text);
}

void COnlineState::stFnInstall(IOnlineStateUi* pUi) {
    fnUiSlot() = pUi;
    CMonitorReader::stFnInstall();
    fnGetCoreContext().onlineChanged = &COnlineState::stFnOnlineChanged;
}

IOnlineStateUi* COnlineState::stFnGetUi() {
    return fnUiSlot();
}

void COnlineState::stFnSetWatchPane(IWatchPane* pPane) {
    fnWatchPaneSlot() = pPane;
}

IWatchPane* COnlineState::stFnGetWatchPane() {
    return fnWatchPaneSlot();
}

CDeviceBase* COnlineState::stFnCurrentDevice() {
    auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
    return pProject ? pProject->fnGetCurDevice() : nullptr;
}

void COnlineState::stFnOnlineChanged(bool bOnline) {
    CDeviceBase* pDevice = stFnCurrentDevice();
    if (!pDevice || !pDevice->fnGetLink())
        return;
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    CTaskMgrBase* pTaskMgr = fnTaskMgr(pDevice);
    IOnlineStateUi& ui = fnUi();
    if (!bOnline) {
        // Nothing reads through the link once it is gone.
        if (IWatchPane* pPane = fnWatchPaneSlot())
            pPane->fnStopReading();
        ui.fnCloseListingViews();
        ui.fnShowFirmware(QString());
        s->m_bSuppressBreakReport = false;
        ui.fnSetFrameTimer(TIMER_ONLINE, false);
        if (pTaskMgr)
            pTaskMgr->fnApplyBreakpoint(true);
        // Offline nothing runs that the editor could watch: the run marks and the scan times go
        // with the monitor, however the drive was left (by hand, or lost).
        stFnSetMonitor(false);
        // Nor are the CPU registers read any more: their continuous refresh ends with the period.
        s->m_bRegisterRefresh = false;
        return;
    }
    fnClearDebugMarks();
    if (pTaskMgr)
        pTaskMgr->fnApplyBreakpoint(true);
    CPOU_BASE::fnSetCurrentDebugPou(nullptr, -1);
    CDriveCmdSet* pCmd = pDevice->fnGetCmdSet();
    // Every drive request here is waited for off the window's thread (fnAwaitDrive); what the
    // answers change in the windows is done here.
    try {
        pDevice->fnSetExtPtr(fnAwaitDrive([pCmd] { return pCmd->fnReadTwxNetStation(); }));
    } catch (const CMsgException&) {
        // A drive without a motion network keeps the station the device had.
    }
    for (int t = 0; t < CToolbarStatus::kTaskCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        s->m_taskPc[i] = 0;
        s->m_taskRunning[i] = false;
        s->m_taskHeld[i] = false;
        s->m_taskStatus[i] = 0;
        s->m_taskRpc[i] = 0;
    }
    // The first pass of the poller does not report stops it finds standing.
    s->m_bSuppressBreakReport = true;
    ui.fnSetFrameTimer(TIMER_ONLINE, true);
    if (pTaskMgr) {
        if (fnAwaitDrive([pTaskMgr] { return pTaskMgr->fnIsDriveProgramMatched(); })) {
            pTaskMgr->fnApplyBreakpoint(false);
        } else {
            // The drive holds another program: the breakpoint line means nothing there.
            pTaskMgr->fnApplyBreakpoint(true);
            if (CPOU_BASE* pPou = CPOU_BASE::stFnGetCurrentDebugPou())
                pPou->fnRemoveLineMark(CPOU_BASE::stFnGetCurrentDebugLine());
            CPOU_BASE::fnSetCurrentDebugPou(nullptr, -1);
        }
    }
    try {
        ui.fnShowFirmware(fnAwaitDrive([pCmd] { return pCmd->fnGetFirmwareVersionText(); }));
    } catch (const CMsgException&) {
        // The status bar keeps its text; the poller reports a link that is gone.
    }
    // The watch rows show what the drive holds now, whether or not its program runs (the
    // poller's watch cycle reads them only while it does).
    if (IWatchPane* pPane = fnWatchPaneSlot(); pPane && s->fnIsOnline())
        pPane->fnRefreshValues();
}

void COnlineState::stFnSetMonitor(bool bOn) {
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    const bool bWasOn = s->fnIsMonitoring();
    s->fnSetMonitor(bOn);
    IOnlineStateUi& ui = fnUi();
    CDeviceBase* pDevice = stFnCurrentDevice();
    if (bOn) {
        ui.fnSetFrameTimer(TIMER_MONITOR, true);
        s->m_bWatch = true;
        if (!bWasOn)
            ui.fnRunFlagOn();
    } else {
        if (pDevice) {
            fnClearDebugMarks();
            ui.fnClearScanTimes();
        }
        ui.fnSetFrameTimer(TIMER_MONITOR, false);
    }
    // The text POUs take what their open editors hold (which the monitor makes read-only or
    // gives back), and their API references and line marks are checked again.
    if (CTaskMgrBase* pTaskMgr = fnTaskMgr(pDevice))
        pTaskMgr->fnReplaceApiInTextPous(QString(), QString(), QString(), QString());
}

bool COnlineState::stFnSetDebugMode(CDeviceBase* pDevice, bool bOn) {
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    if (s->fnIsDebugMode() == bOn)
        return true;
    IOnlineStateUi& ui = fnUi();
    IModbusMaster* pLink = pDevice ? pDevice->fnGetLink() : nullptr;
    if (!pLink) {
        ui.fnShowError(fnUiString(62090, "Set debug mode error!"));
        return false;
    }
    const bool bOpen = !s->fnIsOnline();
    const CProfile profile;
    const int port = profile.value(QStringLiteral("CHCT_COMM/ComPortSel"), 4).toInt();
    const int baud = profile.value(QStringLiteral("CHCT_COMM/BaudSel"), 7).toInt();
    const int protocol = profile.value(QStringLiteral("CHCT_COMM/ProtocolSel"), 6).toInt();
    CDriveCmdSet* pCmd = pDevice->fnGetCmdSet();
    // The port and the drive are waited for off the window's thread (fnAwaitDrive); the texts of
    // a failure are that thread's to read.
    QString error;
    const bool bDone = fnAwaitDrive([&] {
        if (bOpen && pLink->fnOpen(port, baud, protocol) != 1) {
            // A port that did not open may still hold what it allocated.
            pLink->fnClose(false);
            error = fnUiString(62090, "Set debug mode error!") + u' ' + pLink->fnGetLastError();
            return false;
        }
        bool bSet = true;
        try {
            pCmd->fnSetDebugMode(bOn);
        } catch (const CMsgException& e) {
            error = e.fnText();
            bSet = false;
        }
        if (bOpen)
            pLink->fnClose(false);
        return bSet;
    });
    if (!bDone) {
        ui.fnShowError(error);
        return false;
    }
    if (!bOn)
        fnClearMsmEditorSelections();
    s->fnSetDebugMode(bOn);
    ui.fnShowDebugMode(bOn);
    return true;
}

void fnClearDebugMarks() {
    for (const auto& [pPou, pView] : fnGetPouViews().fnAllViews())
        if (fnIsTextView(pPou, false)) {
            pView->fnClearSelection();
            pView->fnSetExecMark(-1);
        }
}

void fnClearMsmEditorSelections() {
    for (const auto& [pPou, pView] : fnGetPouViews().fnAllViews())
        if (fnIsTextView(pPou, true))
            pView->fnClearSelection();
}
