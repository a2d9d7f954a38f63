#pragma once

#include "model/VariableTable.h"

#include <QList>

class CDeviceBase;
class CPOU_BASE;

// The commands of a variable grid without its window: their guards, and what each does to the
// table, the POU and the project. The grid view calls these and redraws.

namespace varedit {

class CVarEditModel;
using Var = CVariableTableBase::Var_UserDB;

class CVarViewModel {
public:
    // A: add, delete, edit, paste. B: move up and down. C: copy, address conversion.
    // D: export. E: import.
    enum E_GUARD { GUARD_A, GUARD_B, GUARD_C, GUARD_D, GUARD_E };

    CVarViewModel() = default;
    void fnBind(CVariableTableBase* pTable, CPOU_BASE* pPou, CDeviceBase* pDevice, bool bGlobal);

    CVariableTableBase* fnGetTable() const { return m_pTable; }
    CPOU_BASE* fnGetPou() const { return m_pPou; }
    CDeviceBase* fnGetDevice() const { return m_pDevice; }
    bool fnIsGlobal() const { return m_bGlobal; }
    bool fnIsApiItem() const;
    bool fnIsDebugPou() const;

    // True when the command may run now; a refused command does nothing and says nothing.
    bool fnAllows(E_GUARD guard) const;

    // The records the grid shows, in table order (system variables of the global table only
    // while the built-in symbols are shown).
    QList<Var*> fnVisibleRecords() const;
    bool bShowBuiltIns = true;
    int nSortKey = 2;

    // A header click (or double-click) on a column: false for a column that does not sort or in
    // an API item's view.
    bool fnSort(int nColumn, bool bDoubleClick);
    // Whether a record may be opened in the variable dialog.
    static bool fnCanEdit(const Var* r);
    // After the variable dialog of an edit: only OK changes the record and marks anything.
    void fnApplyEdit(Var& r, const CVarEditModel& dialog, bool bOk);
    void fnDelete(const QList<Var*>& records);
    bool fnMove(Var* r, bool bUp);
    // Automatic to fixed (the address the last build gave) or fixed to automatic.
    void fnConvertAddresses(const QList<Var*>& records, bool bToFixed);
    // After variables were pasted or imported.
    void fnAfterAdd();
    // Counts the uses of the device's global variables in all its POUs.
    void fnCountReferences();

private:
    // The global table tells the task manager; a POU's table marks its POU.
    void _fnTableChanged();
    CVariableTableBase* m_pTable = nullptr;
    CPOU_BASE* m_pPou = nullptr;
    CDeviceBase* m_pDevice = nullptr;
    bool m_bGlobal = false;
};

} // namespace varedit
