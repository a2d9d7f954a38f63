#pragma once

#include "editors/ladder/CallDialogModels.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>
#include <memory>

class CPouViewLD;
class CPouViewModel;
class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The parameter grid of the call dialogs (control 1316): one group per parameter class, one item
// per parameter with a value field (a combo box named "param<n>", n counting through the groups).
class CCallParamTree : public QTreeWidget {
    Q_OBJECT
public:
    CCallParamTree(int firstColumnWidth, QWidget* pParent);
    void fnBuild(const CCallParamGrid& grid);
    QComboBox* fnCombo(int flat) const;
    int fnCount() const { return static_cast<int>(m_combos.size()); }
    // The item whose value field or row is current; -1 for none.
    int fnSelectedParam() const;
    // Selects the item and gives its value field the focus, its list dropped down on request
    // (only when it has candidates).
    void fnSelectParam(int flat, bool dropDown);
    // The values as the fields hold them.
    void fnReadInto(CCallParamGrid& grid) const;
    // The candidates and values of the grid shown again (changing none of the fields' signals).
    void fnShowOptions(const CCallParamGrid& grid);

Q_SIGNALS:
    void valueChanged(int flat);

private:
    std::vector<QComboBox*> m_combos;
    std::vector<QTreeWidgetItem*> m_items;
};

// The API call dialog (dialog 438). Hands the call to one target: a ladder view (map entry and
// API box) or a text view (a CALL_API line).
class CDlgAPI : public QDialog {
    Q_OBJECT
public:
    CDlgAPI(const stApiCallSetup& setup, CPouViewLD* pLadderView, CPouViewModel* pTextView, QWidget* pParent);
    CApiCallModel& fnModel() { return m_model; }
    CCallParamTree* fnGrid() const { return m_pGrid; }

    // OK: the checks, then the hand-over; the dialog closes only once the call was handed over.
    void fnOnOk();

protected:
    bool eventFilter(QObject* pObj, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void fnFirstFocus();
    void fnUpdateOk();

    CApiCallModel m_model;
    CPouViewLD* m_pLadderView;
    CPouViewModel* m_pTextView;
    CCallParamTree* m_pGrid = nullptr;
    QButtonGroup* m_pCond = nullptr;
    QListWidget* m_pTasks = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    bool m_bFocused = false;
};

// The object-function call dialog (dialog 455): a CALL_OBJ_FUN line for an MSM view.
class CDlgObjFun : public QDialog {
    Q_OBJECT
public:
    using HandOver = std::function<void(const QString& object, const QString& function, const QStringList& in,
                                        const QStringList& out, const QStringList& inOut)>;
    CDlgObjFun(const stObjFunSetup& setup, HandOver handOver, QWidget* pParent);
    CObjFunCallModel& fnModel() { return m_model; }
    CCallParamTree* fnGrid() const { return m_pGrid; }
    // Runs the dialog; a function without parameters on the only object is handed over at once.
    int fnRun();
    void fnOnOk();

protected:
    bool eventFilter(QObject* pObj, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void fnFirstFocus();
    void fnHandOver();

    CObjFunCallModel m_model;
    stObjFunSetup m_setup;
    HandOver m_handOver;
    CCallParamTree* m_pGrid = nullptr;
    QComboBox* m_pObject = nullptr;
    bool m_bFocused = false;
    bool m_bRefreshing = false;
};

// The trigger launch dialog (dialog 459): a POU to be triggered, chosen or created, and its
// TRIGGER box at the ladder view's cursor.
class CDlgLdLaunch : public QDialog {
    Q_OBJECT
public:
    CDlgLdLaunch(const stTriggerSetup& setup, CPouViewLD* pView, QWidget* pParent);
    CTriggerLaunchModel& fnModel() { return m_model; }
    void fnOnSelect();
    void fnOnCreate();

protected:
    bool eventFilter(QObject* pObj, QEvent* e) override;

private:
    void fnUpdateButtons();
    void fnReadCondition();

    CTriggerLaunchModel m_model;
    CPouViewLD* m_pView;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pComment = nullptr;
    QComboBox* m_pType = nullptr;
    QPushButton* m_pCreate = nullptr;
    QPushButton* m_pOk = nullptr;
    QListWidget* m_pPous = nullptr;
    QListWidget* m_pTasks = nullptr;
    QButtonGroup* m_pCond = nullptr;
};

// --- entry points -----------------------------------------------------------------------------------

// A new API call (mapIndex -1) or the call of map entry mapIndex edited at the ladder view's
// cursor; true when the box was inserted.
bool fnRunLadderApiDialog(CPouViewLD& view, const QString& library, CPOU_BASE* pApi, int mapIndex = -1);
// The trigger launch for the ladder view's cursor; true when the box was inserted, with the POU
// the dialog created (null when an existing one was chosen) for the opener to open.
bool fnRunTriggerLaunchDialog(CPouViewLD& view, const QString& pou, int task, bool createLocked,
                              int condition, CPOU_BASE** ppCreated = nullptr);
// Installs the API and object-function dialogs as the text views' call dialogs, and the API and
// trigger dialogs as the ladder view's (the view's other dialogs stay those installed before:
// install this after them).
void fnInstallLadderCallDialogs();
