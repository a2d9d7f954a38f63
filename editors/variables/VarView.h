#pragma once

#include "editors/variables/MyGridCtrl.h"
#include "editors/variables/core/VarRows.h"
#include "editors/variables/core/VarViewModel.h"

#include <QWidget>

class QComboBox;
class QMenu;
class QPushButton;
class CVarView;

// The grid of a variable view: Ctrl+A selects everything, Delete deletes the selected variables.
class CMyVarGridCtrl2 : public CMyGridCtrl {
    Q_OBJECT
public:
    explicit CMyVarGridCtrl2(CVarView* pView);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    CVarView* m_pView;
};

// One variable table as a grid, one row per variable, with the add and remove buttons above it
// and the variable commands on its context menu: the own table of a POU (upper pane of its
// frame) or the global table of a device (the global variables window). The rules are in
// CVarViewModel and the row texts in fnVarRowText; this window shows them.
class CVarView : public QWidget {
    Q_OBJECT
public:
    // Command ids of the menu and buttons (the object names of their actions and buttons).
    enum E_COMMAND {
        ID_ADD = 32834,
        ID_DELETE = 32836,
        ID_EDIT = 32838,
        ID_MOVE_UP = 33951,
        ID_MOVE_DOWN = 33953,
        ID_COPY = 33439,
        ID_COPY_TEXT = 33712,
        ID_PASTE = 33440,
        ID_IMPORT = 33273,
        ID_EXPORT = 33272,
        ID_AUTO_TO_FIXED = 33626,
        ID_FIXED_TO_AUTO = 33628,
        ID_MONITOR = 33216,
        ID_REFERENCES = 33844,
    };

    explicit CVarView(QWidget* parent = nullptr);

    void fnBind(CVariableTableBase* pTable, CPOU_BASE* pPou, CDeviceBase* pDevice);
    void fnSetGlobalMode();
    bool fnIsGlobal() const { return m_model.fnIsGlobal(); }
    varedit::CVarViewModel& fnModel() { return m_model; }
    CMyVarGridCtrl2* fnGetGrid() const { return m_pGrid; }

    void fnInitGrid(bool bWithColumns);
    void fnRefresh();
    void fnRefreshRow(int row);
    void fnSetRememberedName(const QString& name) { m_strRemembered = name; }
    const QString& fnGetRememberedName() const { return m_strRemembered; }
    void fnSelectVariable(int nRowsAbove);
    void fnFillLineCmtCombo();
    void fnUpdateMonitorValues(varedit::IVarWordReader& reader);

    // The record of a grid row (from 0), or null.
    varedit::Var* fnRecordAt(int row) const;
    // The records of the rows whose first cell is selected, in row order.
    QList<varedit::Var*> fnSelectedRecords() const;
    QAction* fnAction(int id) const;

    // --- commands ----------------------------------------------------------------------------
    void OnAdd();
    void OnDelete();
    bool fnEditRow(int row);
    void OnMove(bool bUp);
    // The selected variables go to the monitor pane's watch list.
    void OnMonitor();
    void fnCopySelected(int mode);
    void OnEditPaste();
    void OnExportCsv();
    void OnImportCsv();
    void OnConvertAddresses(bool bToFixed);
    void OnToggleBuiltIns();
    void OnCountReferences();
    // The search page of the output pane in front, searching the name of the row's variable
    // (none for a row without one).
    void fnSearchReferences(int row);
    void fnSortColumn(int nColumn, bool bDoubleClick);
    // After the variable dialog stored a variable: redraw and show it.
    void fnShowAdded(varedit::Var* pRecord);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    void _fnLayout();
    void _fnAfterTableChange();
    void _fnWriteRow(int row, const varedit::stVarRowText& text, bool bAll);
    QString _fnStartFolder() const;

    varedit::CVarViewModel m_model;
    QString m_strRemembered;
    QPushButton* m_pTitle;
    QPushButton* m_pAdd;
    QPushButton* m_pRemove;
    QPushButton* m_pLadMacro;
    QPushButton* m_pLadTrigger;
    QPushButton* m_pCountRefs;
    QPushButton* m_pBuiltIns;
    QComboBox* m_pLineCmt;
    CMyVarGridCtrl2* m_pGrid;
    QMenu* m_pMenu;
};
