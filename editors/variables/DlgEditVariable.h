#pragma once

#include "editors/variables/core/VarEditModel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CMyBrowseEdit;
class CVarView;

// The variable definition dialog (dialog 327, "符號表"): declares a variable (add mode, stays
// open for the next one) or changes one (edit mode). Its rules are CVarEditModel's; this window
// only shows them. Control ids are the object names.
class CDlgEditVariable : public QDialog {
    Q_OBJECT
public:
    CDlgEditVariable(CVarView* pView, CPOU_BASE* pPou, CVariableTableBase* pTable, CDeviceBase* pDevice,
                     bool bGlobalView, QWidget* parent = nullptr);
    varedit::CVarEditModel& fnModel() { return m_model; }
    // Runs the start rules once (done when first shown; tests may call it before).
    void fnStart();
    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void _fnShow();
    void _fnPull();
    void _fnFocus(varedit::CVarEditModel::E_FIELD field);
    void _fnBrowseAddress();
    void _fnBrowseType();
    void _fnBrowseInit();

    varedit::CVarEditModel m_model;
    CVarView* m_pView;
    CDeviceBase* m_pDevice;
    bool m_bStarted = false;
    bool m_bShowing = false;
    QLineEdit* m_pName;
    CMyBrowseEdit* m_pAddress;
    CMyBrowseEdit* m_pType;
    CMyBrowseEdit* m_pInit;
    QCheckBox* m_pRetain;
    QComboBox* m_pClass;
    QLabel* m_pPtrLabel;
    QComboBox* m_pPtrType;
    QLineEdit* m_pComment;
    QPushButton* m_pDefTable;
    QLabel* m_pTimerHint;
    QLabel* m_pCounterHint;
    QCheckBox* m_pAutoClose;
    QPushButton* m_pOk;
    QLabel* m_pAddressLabel;
    QLabel* m_pInitLabel;
};
