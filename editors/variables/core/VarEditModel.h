#pragma once

#include "editors/variables/core/VarChecks.h"
#include "model/VariableTable.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDeviceBase;
class CPOU_BASE;

// The rules of the variable definition dialog without its window: the fields, which controls
// are enabled or shown, the checks of its fields and the chain that OK runs. Messages go through
// the UI services; the dialog only mirrors this state into its controls.

namespace varedit {

// The definition table of a variable: up to 30 pairs of a name and a value.
class CVarDefTable {
public:
    static constexpr int kRows = 30;
    CVarDefTable();
    // Empty rows (the grid's reset).
    void fnReset();
    // The pairs of a record in rows 1, 2, ...
    void fnLoad(const CVariableTableBase::Var_UserDB& r);
    // Replaces the record's pairs by the rows with a name that is not blank (trimmed name, value
    // as typed).
    void fnStore(CVariableTableBase::Var_UserDB& r) const;
    QString& fnName(int row) { return m_rows[row].strFirst; }
    QString& fnValue(int row) { return m_rows[row].strSecond; }
    const VAR_DEF& fnRow(int row) const { return m_rows[row]; }

private:
    QList<VAR_DEF> m_rows;
};

class CVarEditModel {
public:
    enum E_FIELD { FIELD_NONE, FIELD_NAME, FIELD_ADDRESS, FIELD_TYPE, FIELD_INIT, FIELD_COMMENT };
    enum E_OK_RESULT {
        OK_REFUSED, // a message was shown; the dialog stays open with the focus on fnFocus()
        OK_ADDED,   // add mode: the variable is stored, the fields are empty for the next one
        OK_END,     // the dialog ends with OK
    };

    // pPou null: the global table (or a dialog outside any POU); bGlobalView: opened from the
    // global variables window.
    CVarEditModel(CDeviceBase* pDevice, CVariableTableBase* pTable, CPOU_BASE* pPou, bool bGlobalView);

    // Edit mode: the fields from the record (before fnInit).
    void fnSetEdited(CVariableTableBase::Var_UserDB* pRecord);
    // The dialog's start: lists, captions and enabling.
    void fnInit();

    // --- field events ----------------------------------------------------------------------------
    void fnOnAddressChanged(const QString& address);
    // False when the address was refused (message shown, address emptied).
    bool fnOnAddressLeave();
    void fnOnRetainClicked(bool bChecked);
    void fnOnClassChanged(const QString& className);
    // The data type dialog's result: an object type empties and disables the address field.
    void fnOnTypeChosen(const QString& type);
    // The address picker's result: area + word (+ "." + bit); an empty word gives no address.
    void fnOnAddressPicked(const QString& area, const QString& word, const QString& bit);

    E_OK_RESULT fnOk();

    // Edit mode after OK: copies the fields into the record (name, address, class, automatic
    // flag, API-BOOL flag, type, pointer type, comment, initial value, retain flag, area).
    void fnApplyTo(CVariableTableBase::Var_UserDB& r) const;

    // --- state the dialog shows ----------------------------------------------------------------
    QString strName, strAddress, strComment, strType, strPtrType, strClass, strInit;
    bool bRetain = false;
    bool bAutoClose = false;
    bool bAddressEnabled = true;
    bool bRetainEnabled = true;
    bool bInitEnabled = true;
    bool bTypeEnabled = true;
    bool bPtrTypeVisible = false;
    bool bDefTableVisible = false;
    QStringList classList;
    QString strOkCaption;
    QString strTimerHint, strCounterHint;
    CVarDefTable defTable;

    bool fnIsEditMode() const { return m_pEdited != nullptr; }
    CVariableTableBase::Var_UserDB* fnGetEdited() const { return m_pEdited; }
    bool fnIsApiItem() const { return m_bApiItem; }
    bool fnGetApiBoolResult() const { return m_bApiBoolResult; }
    E_FIELD fnFocus() const { return m_focus; }
    CVariableTableBase::Var_UserDB* fnGetLastAdded() const { return m_pLastAdded; }
    const CVarChecker& fnChecker() const { return m_checker; }
    static int fnClassByName(const QString& name);

private:
    void _fnUpdateInitEnable();
    E_OK_RESULT _fnRefuse(const msg::stText& text, E_FIELD focus);
    E_OK_RESULT _fnRefuse(const QString& text, E_FIELD focus);

    CDeviceBase* m_pDevice;
    CVariableTableBase* m_pTable;
    CPOU_BASE* m_pPou;
    bool m_bGlobalView;
    bool m_bApiItem = false;
    CVariableTableBase::Var_UserDB* m_pEdited = nullptr;
    CVarChecker m_checker;
    bool m_bApiBoolResult = false;
    E_FIELD m_focus = FIELD_NONE;
    CVariableTableBase::Var_UserDB* m_pLastAdded = nullptr;
};

} // namespace varedit
