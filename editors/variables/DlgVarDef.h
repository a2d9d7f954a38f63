#pragma once

#include "editors/variables/core/VarEditModel.h"

#include <QDialog>

class CMyGridCtrl;

// The definition table of a variable (dialog 467, "變數定義表"): up to 30 name and value pairs,
// edited in place. With a record, OK stores the pairs into it; without one (a variable being
// added) the rows stay in the table for the variable dialog to store.
class CDlgVarDef : public QDialog {
    Q_OBJECT
public:
    CDlgVarDef(varedit::CVarDefTable& table, CVariableTableBase::Var_UserDB* pRecord,
               QWidget* parent = nullptr);
    CMyGridCtrl* fnGetGrid() const { return m_pGrid; }
    void accept() override;

private:
    varedit::CVarDefTable& m_table;
    CVariableTableBase::Var_UserDB* m_pRecord;
    CMyGridCtrl* m_pGrid;
};
