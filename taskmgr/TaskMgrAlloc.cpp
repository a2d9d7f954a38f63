// The task manager's side of the build below the program skeleton: section lengths, the
// device-memory image with the initial values, and the variable address allocation.

#include "taskmgr/TaskMgr.h"

#include "taskmgr/BuildAddrAllocator.h"

#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "model/AddrAllocator.h"
#include "model/DataType.h"
#include "model/TextNumber.h"

#include <algorithm>

namespace {
// Type names are compared case-sensitively against this text, so a type written in lower case does
// not take the BOOL path.
const QString kBool = QStringLiteral("BOOL");
} // namespace

// --- section lengths ---------------------------------------------------------------------------

int CTaskMgrBase::_fnAreaSize(int nKind) const {
    // 0 when there is no device or the area has no range information, so every section length
    // below is 0 for a missing area.
    const CRelayInfo* area = m_pDevice ? m_pDevice->fnGetRelayOper().fnGetRelayInfo(nKind) : nullptr;
    return area ? area->fnGetSize() : 0;
}

std::int32_t CTaskMgrBase::fnGetActualDvLen() {
    return m_pDevice ? m_pDevice->fnGetDvLowEnd() : 0;
}

// 0 when no DV word was allocated from the top. Otherwise the high end minus the automatic start:
// a high end of 1200 with the start at 1000 gives 200.
std::int32_t CTaskMgrBase::fnGetActualAutoDvLen() {
    if (!m_pDevice || m_pDevice->fnGetDvHighEnd() == 0)
        return 0;
    return m_pDevice->fnGetDvHighEnd() - fnGetAutoDvStart();
}

std::int32_t CTaskMgrBase::fnGetDvSectionLen() {
    return _fnAreaSize(DEV_AREA_DV);
}

std::int32_t CTaskMgrBase::fnGetProgramLen() {
    return CZqMP::stFnGetInstance()->fnGetCodeLength();
}

std::int32_t CTaskMgrBase::fnGetDhSectionLen() {
    return _fnAreaSize(DEV_AREA_DH);
}

std::int32_t CTaskMgrBase::fnGetMvSectionLen() {
    return _fnAreaSize(DEV_AREA_MV);
}

std::int32_t CTaskMgrBase::fnGetXSectionLen() {
    return _fnAreaSize(DEV_AREA_X);
}

std::int32_t CTaskMgrBase::fnGetYSectionLen() {
    return _fnAreaSize(DEV_AREA_Y);
}

std::int32_t CTaskMgrBase::fnGetTcSectionLen() {
    // Two words per element for each of the T, CU and CD areas. For example, 100 T, 50 CU and 50
    // CD elements give 2 × 200 = 400.
    return 2 * (_fnAreaSize(DEV_AREA_T) + _fnAreaSize(DEV_AREA_CU) + _fnAreaSize(DEV_AREA_CD));
}

std::int32_t CTaskMgrBase::fnGetAutoDvStart() {
    const CRelayInfo* dv = m_pDevice ? m_pDevice->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_DV) : nullptr;
    return dv ? dv->m_nAutoAllocStart : 0;
}

std::int32_t CTaskMgrBase::fnGetTSectionLen() {
    return _fnAreaSize(DEV_AREA_T);
}

std::int32_t CTaskMgrBase::fnGetCuSectionLen() {
    return _fnAreaSize(DEV_AREA_CU);
}

std::int32_t CTaskMgrBase::fnGetMhSectionLen() {
    return _fnAreaSize(DEV_AREA_MH);
}

// Null until fnAllocAreaImages has given the DV area a buffer, and also when the DV area has no
// size.
const std::uint16_t* CTaskMgrBase::fnGetDvImage() {
    if (!m_pDevice)
        return nullptr;
    const std::vector<std::uint16_t>& dv = m_pDevice->fnGetAreaImage()[DEV_AREA_DV];
    return dv.empty() ? nullptr : dv.data();
}

// --- device-memory image -----------------------------------------------------------------------

void CTaskMgrBase::fnFreeAreaImages() {
    if (!m_pDevice)
        return;
    // Swapping with an empty vector releases the capacity as well, not only the contents.
    for (std::vector<std::uint16_t>& buffer : m_pDevice->fnGetAreaImage())
        std::vector<std::uint16_t>().swap(buffer);
}

bool CTaskMgrBase::fnAllocAreaImages() {
    if (!m_pDevice)
        return false;
    fnFreeAreaImages();
    auto& image = m_pDevice->fnGetAreaImage();
    for (int k = 0; k < DEV_AREA_COUNT; ++k) {
        const CRelayInfo* area = m_pDevice->fnGetRelayOper().fnGetRelayInfo(k);
        if (!area)
            continue;
        // Areas without range information or with a size of 0 or less keep the empty buffer left
        // by the free above. A word count per index below 1 still gives each element one word: 100
        // elements at 2 words each give 200 words.
        if (const int n = area->fnGetSize(); n > 0)
            image[static_cast<size_t>(k)].assign(
                static_cast<size_t>(n) * static_cast<size_t>(std::max(1, area->m_nWordsPerIndex)), 0);
    }
    return true;
}

bool CTaskMgrBase::fnStoreInitValue(const QString& address, const QString& type, const QString& value) {
    if (!m_pDevice)
        return false;
    // The address is upper-cased before parsing, so lower-case area letters are accepted.
    const stDevAddr a = fnParseDevAddr(address.toUpper());
    if (a.nKind < 0 || a.nKind >= DEV_AREA_COUNT || a.nIndex < 0)
        return false;
    std::vector<std::uint16_t>& buffer = m_pDevice->fnGetAreaImage()[static_cast<size_t>(a.nKind)];
    const CRelayInfo* area = m_pDevice->fnGetRelayOper().fnGetRelayInfo(a.nKind);
    if (buffer.empty() || !area)
        return false;
    // The element's first word. For example, index 10 in an area of 2 words per index starts at
    // word 20.
    const size_t at =
        static_cast<size_t>(a.nIndex) * static_cast<size_t>(std::max(1, area->m_nWordsPerIndex));
    if (at >= buffer.size())
        return false; // the element lies beyond the area's buffer
    // A BOOL is a single bit of the element's first word. A value above zero sets the bit and any
    // other value clears it. An address without a bit in 0 to 15 is refused.
    if (type == kBool) {
        if (a.nBit < 0 || a.nBit > 15)
            return false;
        const auto mask = static_cast<std::uint16_t>(1u << a.nBit);
        if (fnTextToDouble(value.trimmed()) > 0)
            buffer[at] |= mask;
        else
            buffer[at] = static_cast<std::uint16_t>(buffer[at] & ~mask);
        return true;
    }
    const QString elem = fnGetBaseType(type);
    // The initial-value grammar gives no words for BOOL arrays and user data types: their words
    // stay zero.
    if (elem == kBool || (fnGetUserDataTypes() && fnGetUserDataTypes()->fnIsUserType(elem)))
        return true;
    // The whole element must fit: a 2-word type at the buffer's last word is refused.
    const int n = fnGetVarSizeInWords(type);
    if (n <= 0 || at + static_cast<size_t>(n) > buffer.size())
        return false;
    // Converted into a copy, so that a value that fails leaves the image as it was.
    std::vector<std::uint16_t> words(buffer.begin() + static_cast<std::ptrdiff_t>(at),
                                     buffer.begin() + static_cast<std::ptrdiff_t>(at) + n);
    if (!fnInitValueToWords(type, value, words))
        return false;
    std::copy(words.begin(), words.end(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

// --- address allocation ------------------------------------------------------------------------

bool CTaskMgrBase::fnInitAddrMaps() {
    if (!m_pDevice || !fnAllocAreaImages())
        return false;
    // Replaces any allocator of an earlier build, so its usage maps are discarded together with
    // the old image.
    m_pAlloc = std::make_unique<CBuildAddrAllocator>(*this, *m_pDevice);
    m_pAlloc->fnInitMaps();
    return true;
}

bool CTaskMgrBase::fnMarkFixedAddresses(CVariableTableBase* pTable) {
    // False while no allocator exists, that is, before fnInitAddrMaps succeeded.
    return m_pAlloc && m_pAlloc->fnMarkFixed(pTable);
}

bool CTaskMgrBase::fnAssignAutoAddresses(CVariableTableBase* pTable) {
    return m_pAlloc && m_pAlloc->fnAssignAuto(pTable);
}

bool CTaskMgrBase::_fnMarkFixedInPouList(CPouList& list) {
    for (CPOU_BASE* p : list) {
        if (!p->fnGetAttrA())
            continue; // disabled POUs are not checked
        if (!fnMarkFixedAddresses(p->fnGetVarTable())) {
            if (IZqMPOutput* pOut = fnGetZqMPOutput()) {
                pOut->fnAddLine(fnUiString(62097, "Address error!"), false);
                pOut->fnSetLastLineLink(p, 0);
            }
            return false;
        }
    }
    return true;
}

void CTaskMgrBase::_fnMarkFixedInErrCatchPous(CPouList& list) {
    for (CPOU_BASE* p : list) {
        // Ladder POUs are passed over here; only the error-catch lists of the other POUs are
        // checked.
        if (p->fnIsLadder())
            continue;
        if (CPouList* pErr = p->fnGetErrCatchList())
            _fnMarkFixedInPouList(*pErr); // reported, but the pass goes on
    }
}

bool CTaskMgrBase::fnAllocVarAddresses() {
    // Every allocation starts afresh: new image and maps, and DV counters recomputed, so that
    // deleted variables no longer count as used.
    if (!fnInitAddrMaps())
        return false;
    CBuildAddrAllocator& alloc = *m_pAlloc;
    // The counters are reset and the MV area is blocked before any fixed address is marked. The
    // order of passes below is globals, programs, time-out POUs, function POUs.
    alloc.fnResetDvCounters();
    alloc.fnBlockArea(DEV_AREA_MV);
    if (!fnMarkFixedAddresses(m_pDevice->fnGetGlobalVarTable()))
        return false;
    if (!_fnMarkFixedInPouList(m_programList))
        return false;
    _fnMarkFixedInErrCatchPous(m_programList);
    // Only tasks 0 to 3, and only those with the time-out check on. Task 0 counts whatever its
    // kind, tasks 1 to 3 only when they are MOTION_CYCLIC, and task 4 is never checked here.
    for (int t = 0; t < 4; ++t) {
        CTaskBase& task = m_tasks[static_cast<size_t>(t)];
        if (!task.m_nTimeoutCheck || (t > 0 && task.m_nKind != CTaskBase::MOTION_CYCLIC))
            continue;
        if (!_fnMarkFixedInPouList(task.m_timeoutList))
            return false;
    }
    CPouList& funPous = m_pDevice->fnGetFunPouList();
    if (!_fnMarkFixedInPouList(funPous))
        return false;
    _fnMarkFixedInErrCatchPous(funPous);
    // Automatic addresses are assigned only after every fixed address of the device has been
    // marked. Globals come first, then each program and function POU in list order.
    if (!fnAssignAutoAddresses(m_pDevice->fnGetGlobalVarTable()))
        return false;
    for (CPouList* pList : {&m_programList, &funPous}) {
        for (CPOU_BASE* p : *pList) {
            if (!fnAssignAutoAddresses(p->fnGetVarTable()))
                return false;
            // Only POUs that have a frame get their variable views refreshed.
            if (p->fnGetFrame())
                p->fnRefreshVarViews();
        }
    }
    alloc.fnClampDvCounters();
    return true;
}

bool CTaskMgrBase::fnAssignUsedApiAddresses() {
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    // A used API that the manager cannot find is skipped rather than failing the pass.
    for (const CAPI_Mgr::tagUsedAPI* pUsed : pMgr->fnGetUsedApis()) {
        CPOU_BASE* pItem = pMgr->fnFindApi(pUsed->strLib, pUsed->strApi);
        if (pItem && !fnAssignAutoAddresses(pItem->fnGetVarTable()))
            return false;
    }
    return true;
}

void CTaskMgrBase::fnEmitObjInitCallsOfTable(CVariableTableBase* pTable) {
    // Nothing is emitted without a table or without the program work POU the lines go into.
    if (!pTable || !m_pDebugPou)
        return;
    for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList()) {
        if (!fnIsClassType(v->strType))
            continue;
        const CClass* pClass = CClassMgr::stFnGetInstance()->fnFindClass(fnGetBaseType(v->strType));
        if (!pClass)
            continue;
        // One call per element of a class-typed variable, each at the element's offset. For
        // example, 3 elements of a class with SIZE 4 give offsets 0, 4 and 8, and a class ID of 2
        // gives the second operand 2 × 65536 = 131072.
        const int count = fnGetElementCount(v->strType, false);
        for (int k = 0; k < count; ++k)
            m_pDebugPou->fnAddMsmLine(QStringLiteral(" OBJ_CALL  %1,%2")
                                          .arg(fnOffsetAddress(v->strAddress, k * pClass->SIZE))
                                          .arg(static_cast<qint64>(pClass->ID) * 65536));
    }
}

void CTaskMgrBase::fnEmitObjInitCalls() {
    // Only the programs' tables are covered here; the globals and the function POUs get no
    // object-initialisation calls from this method.
    for (CPOU_BASE* p : m_programList)
        fnEmitObjInitCallsOfTable(p->fnGetVarTable());
}
