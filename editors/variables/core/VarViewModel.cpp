/*
 * Runs the variable grid's commands against the table, POU and device that fnBind stores, so
 * fnBind comes before any other call. Guards combine the toolbar's monitoring state, whether the
 * POU is a debug or API item and, for an API item, whether its owning library is in edit mode.
 * Each command that changes content ends in _fnTableChanged, which refreshes the task manager's
 * POU views for the global table or marks the POU modified; adds and, in the global view, address
 * conversions also mark the open project.
 */
#include "editors/variables/core/VarViewModel.h"

#include "editors/variables/core/VarEditModel.h"
#include "editors/variables/core/VarRows.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "taskmgr/TaskMgr.h"

namespace varedit {

void CVarViewModel::fnBind(CVariableTableBase* pTable, CPOU_BASE* pPou, CDeviceBase* pDevice, bool bGlobal) {
    m_pTable = pTable;
    m_pPou = pPou;
    m_pDevice = pDevice;
    m_bGlobal = bGlobal;
}

bool CVarViewModel::fnIsApiItem() const {
    return m_pPou && m_pPou->fnGetKind() == CPOU_BASE::KIND_API;
}
bool CVarViewModel::fnIsDebugPou() const {
    return m_pPou && m_pPou->fnGetKind() == CPOU_BASE::KIND_DEBUG;
}

bool CVarViewModel::fnAllows(E_GUARD guard) const {
    const bool bMonitoring = CToolbarStatus::stFnGetInstance()->fnIsMonitoring();
    // Evaluated only for the guards that need it. A non-API POU is never locked. An API item is
    // locked when no owning library is found or its library is not in edit mode, and the || keeps
    // pLib unread when the lookup fails.
    const auto libLocked = [this] {
        if (!fnIsApiItem())
            return false;
        CAPI_Lib* pLib = nullptr;
        CAPI_Folder* pFolder = nullptr;
        return !CAPI_Mgr::stFnGetInstance()->fnFindItemOwner(m_pPou, pLib, pFolder) || !pLib->fnIsEditMode();
    };
    switch (guard) {
    case GUARD_A:
        return !fnIsDebugPou() && !bMonitoring && !libLocked();
    case GUARD_B:
        return !bMonitoring && (!m_pPou || fnIsApiItem());
    case GUARD_C:
        return !fnIsDebugPou() && !bMonitoring;
    case GUARD_D:
        return !fnIsDebugPou();
    case GUARD_E:
        return !fnIsDebugPou() && !libLocked();
    }
    return false;
}

QList<Var*> CVarViewModel::fnVisibleRecords() const {
    QList<Var*> out;
    if (!m_pTable)
        return out;
    // Only the global view hides records: with bShowBuiltIns false, records flagged bNotSaved are
    // left out, while a POU's view shows every record.
    for (Var* r : m_pTable->fnGetList())
        if (!(m_bGlobal && r->bNotSaved && !bShowBuiltIns))
            out.append(r);
    return out;
}

bool CVarViewModel::fnSort(int nColumn, bool bDoubleClick) {
    if (!m_pTable || fnIsApiItem())
        return false;
    const int key = fnSortKeyOfColumn(nColumn, bDoubleClick);
    if (key < 0)
        return false;
    m_pTable->fnSortByColumn(key, true);
    // Stored only after the table sorted, so a column that does not sort leaves the last key.
    nSortKey = key;
    return true;
}

bool CVarViewModel::fnCanEdit(const Var* r) {
    // Each marker must match the whole comment; a comment that merely contains one of them stays
    // editable.
    return r && !r->bNotSaved && r->strComment != QLatin1String("(*FunTable*)") &&
           r->strComment != QLatin1String("(*PrObj*)");
}

void CVarViewModel::fnApplyEdit(Var& r, const CVarEditModel& dialog, bool bOk) {
    // Cancel leaves the record, the POU and the project as they were.
    if (!bOk)
        return;
    dialog.fnApplyTo(r);
    _fnTableChanged();
}

void CVarViewModel::_fnTableChanged() {
    if (m_bGlobal) {
        if (m_pDevice && m_pDevice->fnGetTaskMgr())
            m_pDevice->fnGetTaskMgr()->fnRefreshPouViews();
    } else if (m_pPou) {
        m_pPou->fnSetModified();
    }
}

// Each removal notifies on its own, so deleting three records refreshes or marks three times; the
// table must be bound.
void CVarViewModel::fnDelete(const QList<Var*>& records) {
    for (Var* r : records) {
        m_pTable->fnRemoveVar(r);
        _fnTableChanged();
    }
}

bool CVarViewModel::fnMove(Var* r, bool bUp) {
    // Moving changes no content the build reads: the project stays unmodified.
    return m_pTable && m_pTable->fnMoveVar(r, bUp ? -1 : 1);
}

// To fixed, only automatic records that already hold an address change, and they keep that
// address; an automatic record with an empty address stays automatic. To automatic, the address is
// dropped. The change is reported even when no record changed.
void CVarViewModel::fnConvertAddresses(const QList<Var*>& records, bool bToFixed) {
    for (Var* r : records) {
        if (bToFixed) {
            if (r->bAutoAddr && !r->strAddress.isEmpty())
                r->bAutoAddr = false;
        } else if (!r->bAutoAddr) {
            r->bAutoAddr = true;
            r->strAddress.clear();
        }
    }
    _fnTableChanged();
    if (m_bGlobal)
        fnMarkOpenProjectChanged();
}

void CVarViewModel::fnAfterAdd() {
    _fnTableChanged();
    fnMarkOpenProjectChanged();
}

} // namespace varedit

namespace varedit {

// Counts restart from zero in the device's global table, not in m_pTable; when the task manager is
// not a CTaskMgrBase, the scan is skipped and every count stays zero.
void CVarViewModel::fnCountReferences() {
    if (!m_pDevice || !m_pDevice->fnGetGlobalVarTable())
        return;
    for (Var* r : m_pDevice->fnGetGlobalVarTable()->fnGetList())
        r->nUseCount = 0;
    if (auto* tm = dynamic_cast<CTaskMgrBase*>(m_pDevice->fnGetTaskMgr()))
        tm->fnScanAllPouRefs();
}

} // namespace varedit
