#include "project/DeviceBase.h"

#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/DriveWait.h"
#include "foundation/FileIO.h"
#include "foundation/KeySettings.h"
#include "foundation/MsgException.h"
#include "foundation/Storage.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "link/CommLinkFactory.h"
#include "link/CommSettings.h"
#include "link/TwxNetMgr.h"
#include "link/ThreadSlot.h"
#include "pou/ApiExpand.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"

#include <QSettings>

namespace {

const QString kDeviceBaseProp = QStringLiteral("DeviceBaseProp");
const QString kTaskMgr = QStringLiteral("TaskMgr");
const QString kRelayOper = QStringLiteral("RelayOper");
const QString kFunctionTableFun = QStringLiteral("Function_Table_FUN");

QSettings fnProfile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
}

// The set-up of one area per model: the end of its range for K-T, Q7, K-T-W and any other
// model; the address forms; words per index; whether automatic allocation starts at 2048 on
// K-T and K-T-W.
struct stAreaSetup {
    int nKind;
    std::array<int, 4> ends;
    bool bBit;
    bool bWord;
    int nWordsPerIndex;
    bool bAutoAt2048;
};
constexpr stAreaSetup kAreaSetup[] = {
    {DEV_AREA_NONE, {13707, 4192, 13707, 0}, false, false, 1, false},
    {DEV_AREA_MV, {511, 15, 511, 0}, true, true, 1, false},
    {DEV_AREA_MH, {127, 0, 127, 0}, true, true, 1, false},
    {DEV_AREA_X, {255, 7, 255, 0}, true, true, 1, false},
    {DEV_AREA_Y, {255, 7, 255, 0}, true, true, 1, false},
    {DEV_AREA_DH, {4095, 1599, 4095, 0}, false, true, 1, true},
    {DEV_AREA_DV, {4095, 255, 4095, 0}, true, true, 1, true},
    {DEV_AREA_SM, {15, 15, 15, 0}, true, true, 1, false},
    {DEV_AREA_T, {255, 23, 255, 0}, false, true, 2, false},
    {DEV_AREA_CU, {127, 19, 127, 0}, false, true, 2, false},
    {DEV_AREA_CD, {127, 19, 127, 0}, false, true, 2, false},
};

} // namespace

std::unique_ptr<ITaskMgr> fnCreateTaskMgr(CDeviceBase& device, int flag) {
    const auto& factory = fnGetCoreContext().taskMgrFactory;
    return std::unique_ptr<ITaskMgr>(factory ? factory(device, flag) : nullptr);
}

// --- construction --------------------------------------------------------------------------

CDeviceBase::CDeviceBase(int nModelIndex) {
    _fnConstruct(nModelIndex);
    fnCreateCommLink();
    fnBindCmdSet();
    fnSyncParaIdentity();
}

CDeviceBase::CDeviceBase(int nModelIndex, const QString& name) {
    _fnConstruct(nModelIndex);
    fnSetName(name);
    m_pTaskMgr = fnCreateTaskMgr(*this, ITaskMgr::CREATE_NEW);
    m_pGlobalVars = std::make_unique<CVariableTableBase>();
    m_globals.fnSetTable(m_pGlobalVars.get());
    fnLoadDefaultRelayCmt();
    fnAddDefaultRelayVars();
    fnCreateCommLink();
    fnBindCmdSet();
    fnSyncParaIdentity();
}

void CDeviceBase::_fnConstruct(int nModelIndex) {
    fnSetModel(nModelIndex);
    m_strModelName = CDevInfo::fnGetModelName();
    fnInitData();
}

int CDeviceBase::fnInitData() {
    m_nDvLowEnd = 0;
    m_nDvHighEnd = 0;
    m_pTaskMgr.reset();
    m_pGlobalVars.reset();
    m_globals.fnSetTable(nullptr);
    m_byFlags = {};
    m_ladderSize = stLadderSize{10000, 10, 256, 900};
    for (auto& buffer : m_areaBuffers)
        buffer.clear();
    for (int k = 0; k < DEV_AREA_COUNT; ++k) {
        CRelayInfo* area = m_relay.fnGetRelayInfo(k);
        area->m_bounds.fnDeleteAll();
        area->fnAddBound(0, 0, -1);
        area->m_nWordsPerIndex = 1;
    }
    *fnGetCurDevInfo() = static_cast<const CDevInfo&>(*this);
    _fnSetupAreas();
    return 0;
}

void CDeviceBase::_fnSetupAreas() {
    const int model = fnGetCurDevInfo()->fnGetModelIndex();
    const size_t column = model >= 0 && model < MODEL_COUNT ? static_cast<size_t>(model) : 3;
    for (const stAreaSetup& s : kAreaSetup) {
        CRelayInfo* area = m_relay.fnGetRelayInfo(s.nKind);
        area->fnSetBound(0, 0, s.ends[column]);
        if (s.nKind != DEV_AREA_NONE) {
            area->m_bBitAddr = s.bBit;
            area->m_bWordAddr = s.bWord;
        }
        area->m_nWordsPerIndex = s.nWordsPerIndex;
        area->m_nAutoAllocStart = s.bAutoAt2048 && (model == 0 || model == 2) ? 2048 : 0;
    }
}

void CDeviceBase::fnCreateCommLink() {
    m_cmdSet.fnSetLink(nullptr);
    m_pLink.reset();
    const int model = fnGetModelIndex();
    if (model >= 0 && model < MODEL_COUNT) {
        const int connector = fnProfile().value(QStringLiteral("CHCT_COMM/CN"), 4).toInt();
        m_pLink = ::fnCreateCommLink(model, connector);
    }
    m_cmdSet.fnSetLink(m_pLink.get());
}

void CDeviceBase::fnBindCmdSet() {
    m_cmdSet.fnSetDevInfo(this);
    m_cmdSet.fnSetStationSource(this);
    m_cmdSet.fnSetPlcInfo(this);
    m_cmdSet.fnSetLink(m_pLink.get());
    m_paraMgr.fnSetCmdProvider(this);
    if (m_pTaskMgr)
        m_pTaskMgr->fnSetCmdProvider(this);
    CToolbarStatus::stFnGetInstance()->fnSetCmdProvider(this);
    CClassMgr::stFnGetInstance()->fnSetCmdProvider(this);
    CTWXNET_MGR::stFnGetInstance().fnSetCmdProvider(this);
}

void CDeviceBase::fnSyncParaIdentity() {
    m_paraMgr.m_devInfo = static_cast<const CDevInfo&>(*this);
}

void CDeviceBase::fnMakeCurrent() {
    fnSetCurDeviceIdentity(this);
    // The library items belong to no device: a device may go while its libraries stay.
    CAPI_Mgr::stFnSetCurrentDevice(this);
    *fnGetCurDevInfo() = static_cast<const CDevInfo&>(*this);
    // The library-call expansion writes into the current device's build.
    fnSetApiBuild(dynamic_cast<IApiBuild*>(m_pTaskMgr.get()));
}

void CDeviceBase::fnSetTaskMgr(std::unique_ptr<ITaskMgr> pTaskMgr) {
    // The current device's build is its task manager's, also when the task manager comes after
    // the device was made current (a device being loaded) or replaces another one.
    const bool bBuild = fnGetCurDeviceIdentitySource() == this ||
                        (m_pTaskMgr && fnGetApiBuild() == dynamic_cast<IApiBuild*>(m_pTaskMgr.get()));
    m_pTaskMgr = std::move(pTaskMgr);
    if (m_pTaskMgr)
        m_pTaskMgr->fnSetCmdProvider(this);
    if (bBuild)
        fnSetApiBuild(dynamic_cast<IApiBuild*>(m_pTaskMgr.get()));
}

bool CDeviceBase::fnSetName(const QString& name) {
    return _fnStoreName(name);
}

// --- destruction ---------------------------------------------------------------------------

namespace {
std::chrono::milliseconds g_workerStopLimit{2000};
}

std::chrono::milliseconds CDeviceBase::stFnGetWorkerStopLimit() {
    return g_workerStopLimit;
}

void CDeviceBase::stFnSetWorkerStopLimit(std::chrono::milliseconds limit) {
    g_workerStopLimit = limit;
}

void CDeviceBase::_fnStopWorkers() {
    // The monitor reader runs a device's monitor cycle: it must end before a device goes.
    // A reader that hangs in a drive request is reported, not waited for for ever.
    stThreadSlot& reader = stThreadSlot::stFnGetSlots()[stThreadSlot::kMonitorSlot];
    if (reader.fnHasThread() && !stThreadSlot::fnStopWithin(stThreadSlot::kMonitorSlot, g_workerStopLimit))
        fnGetUiServices()->fnMessageBox(
            QStringLiteral(
                "The monitor reader did not stop within %1 ms; the device %2 was closed without it.")
                .arg(g_workerStopLimit.count())
                .arg(fnGetName()));
}

CDeviceBase::~CDeviceBase() {
    _fnStopWorkers();
    // The tables refer to POUs of the function POU list and the task manager.
    m_pFunTableMgr->fnClearData();
    m_programList.fnClearData();
    if (m_pTaskMgr && fnGetApiBuild() == dynamic_cast<IApiBuild*>(m_pTaskMgr.get()))
        fnSetApiBuild(nullptr);
    m_pTaskMgr.reset();
    m_pGlobalVars.reset();
    m_globals.fnSetTable(nullptr);
    // The process-wide objects must not keep pointing at this device.
    if (fnGetCurDeviceIdentitySource() == this)
        fnSetCurDeviceIdentity(nullptr);
    if (CToolbarStatus::stFnGetInstance()->fnGetCmdProvider() == this)
        CToolbarStatus::stFnGetInstance()->fnSetCmdProvider(nullptr);
    if (fnGetCoreContext().pClassMgr && CClassMgr::stFnGetInstance()->fnGetCmdProvider() == this)
        CClassMgr::stFnGetInstance()->fnSetCmdProvider(nullptr);
    if (fnGetCoreContext().pTwxNetMgr && CTWXNET_MGR::stFnGetInstance().fnGetCmdProvider() == this)
        CTWXNET_MGR::stFnGetInstance().fnSetCmdProvider(nullptr);
    CAPI_Mgr::stFnForgetDevice(this);
    if (fnGetCoreContext().pAssembler) {
        CZqMP* pAsm = CZqMP::stFnGetInstance();
        if (pAsm->fnGetDevInfoHolder() && pAsm->fnGetDevInfoHolder()->pDevInfo == &m_dbInfo)
            pAsm->fnSetDevInfoHolder(nullptr);
    }
    m_cmdSet.fnSetLink(nullptr);
    m_pLink.reset();
}

// --- storage -------------------------------------------------------------------------------

HRESULT CDeviceBase::fnSave(CStorage* pStorage) {
    RETURN_IF_FAILED(CDevInfo::fnSave(pStorage));
    if (!pStorage)
        return E_FAIL;
    {
        CStreamPtr s;
        RETURN_IF_FAILED(fnCreateStream(pStorage, kDeviceBaseProp, s));
        for (const QString* text : {&m_strName, &m_strMachineKey, &m_strModelName, &m_strCfgPassword})
            if (const HRESULT hr = fnWriteString(s.get(), *text); hr != S_OK)
                return hr;
    }
    {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnCreateStorage(pStorage, kTaskMgr, sub));
        if (m_pTaskMgr)
            RETURN_IF_FAILED(m_pTaskMgr->fnSave(sub.get()));
    }
    if (m_pGlobalVars)
        RETURN_IF_FAILED(m_pGlobalVars->fnSave(pStorage));
    {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnCreateStorage(pStorage, kRelayOper, sub));
        RETURN_IF_FAILED(m_relay.fnSave(sub.get()));
    }
    {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnCreateStorage(pStorage, kFunctionTableFun, sub));
        RETURN_IF_FAILED(m_funPouList.fnSave(sub.get()));
    }
    // The function and PR tables sit directly in the device's storage.
    return m_pFunTableMgr->fnSave(pStorage);
}

HRESULT CDeviceBase::fnLoad(CStorage* pStorage, void*) {
    RETURN_IF_FAILED(CDevInfo::fnLoad(pStorage, nullptr));
    if (!pStorage)
        return E_FAIL;
    {
        CStreamPtr s;
        RETURN_IF_FAILED(fnOpenStream(pStorage, kDeviceBaseProp, s));
        // The name is read directly: loading does not change the project.
        RETURN_IF_FAILED(fnReadString(s.get(), m_strName));
        for (QString* text : {&m_strMachineKey, &m_strModelName, &m_strCfgPassword})
            if (const HRESULT hr = fnReadString(s.get(), *text); hr != S_OK)
                return hr;
    }
    {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnOpenStorage(pStorage, kTaskMgr, sub));
        if (m_pTaskMgr)
            RETURN_IF_FAILED(m_pTaskMgr->fnLoad(sub.get(), this));
    }
    auto pGlobals = std::make_unique<CVariableTableBase>();
    RETURN_IF_FAILED(pGlobals->fnLoad(pStorage));
    m_pGlobalVars = std::move(pGlobals);
    m_globals.fnSetTable(m_pGlobalVars.get());
    {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnOpenStorage(pStorage, kRelayOper, sub));
        RETURN_IF_FAILED(m_relay.fnLoad(sub.get(), this));
    }
    // The stored comments stay; the defaults fill only the bits without one. The system
    // variables are never stored and come back here.
    fnLoadDefaultRelayCmt();
    fnAddDefaultRelayVars();
    {
        // A device without function POUs may have no list at all; a list that is there but
        // damaged fails the load, as damaged tables do: opened without it, the project would
        // drop the intact function POUs at its next save.
        CStoragePtr sub;
        if (fnSucceeded(fnOpenStorage(pStorage, kFunctionTableFun, sub))) {
            if (const HRESULT hr = m_funPouList.fnLoad(sub.get(), static_cast<IPouDevice*>(this));
                hr != S_OK) {
                const QString why = m_funPouList.fnGetLoadError().isEmpty() ? fnGetStorageErrorText(hr)
                                                                            : m_funPouList.fnGetLoadError();
                if (IZqMPOutput* pOut = fnGetZqMPOutput())
                    pOut->fnAddLine(
                        QStringLiteral("The function POU list of the device \"%1\" is damaged: %2")
                            .arg(m_strName, why),
                        false);
                return fnFailed(hr) ? hr : STG_E_INVALIDHEADER;
            }
        }
    }
    // A device without tables has no "FunTableMgrInfo"; tables that are there but damaged fail
    // the load rather than vanish on the next save.
    if (const HRESULT hr = m_pFunTableMgr->fnLoad(pStorage); fnFailed(hr) && hr != STG_E_FILENOTFOUND)
        return hr;
    return S_OK;
}

// --- IPouDevice ----------------------------------------------------------------------------

bool CDeviceBase::fnIsPouNameUsed(const QString& name, const CPOU_BASE* pSkip) {
    return m_pTaskMgr && m_pTaskMgr->fnIsPouNameUsed(name, pSkip);
}

CPOU_BASE* CDeviceBase::fnFindPouByName(const QString& name) {
    return m_pTaskMgr ? m_pTaskMgr->fnFindPouByName(name) : nullptr;
}

void CDeviceBase::fnRegisterTaskTrigger(int task, CPOU_BASE* pTriggered, CPOU_BASE* pTriggering) {
    if (m_pTaskMgr)
        m_pTaskMgr->fnRegisterTaskTrigger(task, pTriggered, pTriggering);
}

int CDeviceBase::fnGetLineCodeAddress(const CPOU_BASE*, int line) {
    const int codeAddr = CZqMP::stFnGetInstance()->fnGetLineInfo(line).nCodeAddr;
    return codeAddr < 0 ? -1 : fnGetAreaBase(DEV_AREA_NONE, false) + codeAddr;
}

bool CDeviceBase::fnApplyBreakpoint() {
    return m_pTaskMgr && m_pTaskMgr->fnApplyBreakpoint();
}

CPOU_BASE* CDeviceBase::fnFindFunPouByName(const QString& name, const CPOU_BASE* pSkip) const {
    for (CPOU_BASE* p : m_funPouList)
        if (p != pSkip && p->fnGetName().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

// --- IDeviceInst and IPLC_Info -------------------------------------------------------------

std::uint8_t CDeviceBase::fnGetStationNo() {
    // A stored text in hexadecimal ("0x7F") is as good as a decimal one.
    const QVariant v = fnProfile().value(QStringLiteral("CHCT_COMM/Station"));
    const int parsed = v.isValid() ? fnParseStationText(v.toString()) : 127;
    const auto station = static_cast<std::uint8_t>(parsed >= 0 && parsed <= 255 ? parsed : 127);
    m_byStation = station;
    return station;
}

void CDeviceBase::fnSetStationNo(std::uint8_t station) {
    m_byStation = station;
    fnProfile().setValue(QStringLiteral("CHCT_COMM/Station"), QString::number(station));
}

bool CDeviceBase::fnIsOnline() const {
    return CToolbarStatus::stFnGetInstance()->fnIsOnline();
}

void CDeviceBase::fnSetOnline(bool bOnline) {
    CToolbarStatus::stFnGetInstance()->fnSetOnline(bOnline);
    if (!bOnline)
        return;
    // The window does not wait for the drive's answers (fnAwaitDrive).
    try {
        fnAwaitDrive([this] { m_cmdSet.fnReadDevIdentity(m_connectedInfo); });
    } catch (const CMsgException&) {
        // A drive that answered the probe and then not its versions: the identity keeps what was
        // read, and the poller finds a drive that has gone.
    }
}

bool CDeviceBase::fnIsMonitoring() const {
    return CToolbarStatus::stFnGetInstance()->fnIsMonitoring();
}

void CDeviceBase::fnSetMonitoring(bool bOn) {
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(bOn);
}

int CDeviceBase::fnGetTimerCount() {
    const stRelayBound* b = m_relay.fnGetRelayInfo(DEV_AREA_T)->fnFindBound(0);
    return b ? b->nEnd + 1 : 0;
}

int CDeviceBase::fnGetCounterCount() {
    const stRelayBound* b = m_relay.fnGetRelayInfo(DEV_AREA_CU)->fnFindBound(0);
    return b ? b->nEnd + 1 : 0;
}
