#include "link/TwxNetMgr.h"

#include "foundation/Clock.h"
#include "foundation/CoreContext.h"
#include "foundation/MsgException.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"

CTWXNET_MGR::CTWXNET_MGR() {
    for (int i = 0; i < kSlotCount; ++i)
        m_slots[static_cast<std::size_t>(i)].m_nIndex = i;
}

CTWXNET_MGR& CTWXNET_MGR::stFnGetInstance() {
    std::shared_ptr<void>& p = fnGetCoreContext().pTwxNetMgr;
    if (!p)
        p = std::make_shared<CTWXNET_MGR>();
    return *static_cast<CTWXNET_MGR*>(p.get());
}

ICmdImpl* CTWXNET_MGR::fnSetCmdProvider(ICmdImpl* pProvider) {
    ICmdImpl::fnSetCmdProvider(pProvider);
    for (CTWX_Device& slot : m_slots)
        slot.fnSetCmdProvider(pProvider);
    return pProvider;
}

bool CTWXNET_MGR::fnStopOnCancel(const std::atomic<bool>* pCancel) {
    if (!pCancel || !pCancel->load())
        return false;
    // A scan cut short is no picture of the network: nothing may take it for a whole one, and a
    // re-save asked for with it is dropped rather than done by some later scan.
    m_bScanCancelled = true;
    m_bScanComplete = false;
    m_bChangePending = false;
    return true;
}

bool CTWXNET_MGR::fnScan(const std::atomic<bool>* pCancel) {
    m_bScanCancelled = false;
    // A scan that did not get through leaves no valid picture behind, whatever an earlier one found.
    if (_fnScan(pCancel))
        return true;
    m_bScanComplete = false;
    return false;
}

bool CTWXNET_MGR::_fnScan(const std::atomic<bool>* pCancel) {
    // The link must be up: a project open and its device online.
    if (!fnGetOpenProject() || !CToolbarStatus::stFnGetInstance()->fnIsOnline())
        return false;
    CDriveCmdSet* pCmd = fnGetCmdSet();
    if (!pCmd || fnStopOnCancel(pCancel))
        return false;
    try {
        m_bNetRunning = pCmd->fnIsTwxNetRunning();
        if (m_bNetRunning) {
            fnGetClock()->fnSleepMs(100);
            if (fnStopOnCancel(pCancel))
                return false;
            if (!pCmd->fnTwxNetCommand(2, m_bScanComplete, m_bNetRunning))
                return false;
            fnGetClock()->fnSleepMs(100);
            fnReadAllSlots(pCancel);
            if (m_bScanCancelled)
                return false;
        }
    } catch (const CMsgException&) {
        return false;
    }
    return true;
}

bool CTWXNET_MGR::fnReadAllSlots(const std::atomic<bool>* pCancel) {
    CDriveCmdSet* pCmd = fnGetCmdSet();
    if (!pCmd)
        return false;
    for (CTWX_Device& slot : m_slots) {
        // Between two slots, never within one slot's exchange.
        if (fnStopOnCancel(pCancel))
            return false;
        // The low word is the type found on the network, the high word the one the drive holds.
        QString found, configured;
        if (!pCmd->fnReadTwxSlotTypes(slot.m_nIndex, found, configured))
            return false;
        slot.m_strFound = found;
        slot.m_strConfigured = configured;
        if (m_fnSlotRead)
            m_fnSlotRead(slot.m_nIndex);
    }
    return true;
}

namespace {

// A device type as the user reads it: the names of the drive's own models stay, the words are the
// language tables'.
QString fnShownTypeName(const QString& name) {
    if (name == CTWX_Device::kOffLine)
        return fnUiString(62860, "OffLine");
    if (name == fnTwxDeviceTypeName(-1))
        return fnUiString(62861, "Unknow Device");
    return name;
}

} // namespace

QString CTWXNET_MGR::fnGetSlotText(int n) const {
    if (n < 0 || n >= kSlotCount)
        return QString();
    const CTWX_Device& slot = m_slots[static_cast<std::size_t>(n)];
    const int number = n + 1;
    const bool bConfigured = slot.m_strConfigured != CTWX_Device::kOffLine;
    const bool bFound = slot.m_strFound != CTWX_Device::kOffLine;
    const QString configured = fnShownTypeName(slot.m_strConfigured);
    const QString found = fnShownTypeName(slot.m_strFound);
    if (!bConfigured && !bFound)
        return fnUiString(62862, "%1Offline").arg(number);
    if (!bConfigured)
        return fnUiString(62863, "[%1]%2(New Device)").arg(number).arg(found);
    if (!bFound)
        return fnUiString(62864, "[%1]%2(Offline)").arg(number).arg(configured);
    if (slot.m_strConfigured != slot.m_strFound)
        return fnUiString(62865, "[%1]%2(New Device:%3)").arg(number).arg(configured, found);
    return QStringLiteral("[%1]%2").arg(number).arg(configured);
}

bool CTWXNET_MGR::fnIsAllMatched() const {
    for (const CTWX_Device& slot : m_slots)
        if (slot.m_strConfigured != slot.m_strFound)
            return false;
    return true;
}

bool CTWXNET_MGR::fnIsSlotOnline(int n) const {
    if (!m_bNetRunning || n < 0 || n >= kSlotCount)
        return false;
    const CTWX_Device& slot = m_slots[static_cast<std::size_t>(n)];
    return !(slot.m_strConfigured == CTWX_Device::kOffLine && slot.m_strFound == CTWX_Device::kOffLine);
}
