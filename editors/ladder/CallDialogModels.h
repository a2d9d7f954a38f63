#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class CClass;
class CClassFun;
struct CClassFunAttr;
class CDeviceBase;
class CLadder;
class CLadderEditModel;
class CPOU_BASE;
class CTaskMgrBase;
class CVariableTableBase;

// The rules of the call dialogs without a window: the API call dialog, the object-function call
// dialog and the trigger launch dialog. The windows show what these models hold and hand every
// decision back to them.

// --- the parameter grid shared by the API and object-function dialogs ----------------------------

// One parameter item of the grid: its label, the value the user chose, the values offered.
struct stCallParam {
    QString strLabel;
    QString strName;
    // The type the offered variables must have.
    QString strType;
    QString strDesc;
    QString strValue;
    QStringList options;
    // False: only an offered value can be chosen.
    bool bFreeText = true;
    // The object function's parameter (object-function dialog only).
    const CClassFunAttr* pAttr = nullptr;
};

struct stCallParamGroup {
    QString strName;
    std::vector<stCallParam> items;
};

// The text followed by (width - 2 x length) blanks; none when that is not positive.
QString fnPadRight(const QString& text, int width);
// Sorted ascending without regard to case.
void fnSortCallOptions(QStringList& options);

// The grid's groups as one run of items: group g's item i is at the sum of the earlier groups'
// sizes plus i.
class CCallParamGrid {
public:
    std::vector<stCallParamGroup> m_groups;

    int fnCount() const;
    stCallParam* fnAt(int flat);
    const stCallParam* fnAt(int flat) const;
    // When the incoming list has as many texts as the group items, item i takes text i.
    static void stFnApplyIncoming(stCallParamGroup& group, const QStringList& texts);
    // The item after `flat`, or the first one when there is none after it; -1 when nothing is
    // selected or there is only one item.
    int fnNextParam(int flat) const;
    // The first item of the first non-empty group; -1 when there are no items.
    int fnFirstParam() const { return fnCount() > 0 ? 0 : -1; }
    // The first item with an empty value, -1 when every item has one.
    int fnFirstEmpty() const;
    // The values of group g in item order.
    QStringList fnValues(int g) const;
};

// The condition codes (0 ALWS, 1 ON, 2 OFF, 3 PLS, 4 PLF) and the ON/PLS/PLF radio index of the
// API dialog; a ladder's API map stores the radio index (fnGetApiCallMode gives its code).
int fnApiConditionIndex(int code);
int fnApiConditionCode(int index);

// The Motion-Soft-Trigger tasks among tasks 1 to 3: "Task_1" ... with their numbers.
struct stTriggerTask {
    QString strName;
    int nTask = 0;
};
std::vector<stTriggerTask> fnSoftTriggerTasks(CTaskMgrBase* pTm);

// The device of a POU; null when it has none.
CDeviceBase* fnCallDeviceOf(const CPOU_BASE* pPou);

// --- API call ------------------------------------------------------------------------------------

struct stApiCallSetup {
    QString strLib;
    CPOU_BASE* pApi = nullptr;
    // The POU the call is written into: the ladder's owner or the text view's POU.
    CPOU_BASE* pCaller = nullptr;
    // A ladder target (the condition is asked) or a text view.
    bool bLadder = false;
    QStringList inArgs;
    QStringList outArgs;
    QStringList inOutArgs;
    int nCondition = 1;
    int nMapIndex = -1;
    int nTrigger = -1;
};

class CApiCallModel {
public:
    enum E_RESULT { DONE = 0, STAY_OPEN = 1, REFUSED = 2 };

    explicit CApiCallModel(const stApiCallSetup& setup);

    // Without a device the dialog shows unfilled.
    bool fnIsFilled() const { return m_pDevice != nullptr; }
    QString fnTitle() const;
    const stApiCallSetup& fnSetup() const { return m_setup; }
    bool fnHasTriggerProperty() const;
    QString fnDescription() const;

    const std::vector<stTriggerTask>& fnTasks() const { return m_tasks; }
    // Index into fnTasks, -1 for none.
    int fnSelectedTask() const { return m_nTaskSel; }
    void fnSelectTask(int i) { m_nTaskSel = i >= 0 && i < static_cast<int>(m_tasks.size()) ? i : -1; }
    bool fnIsOkEnabled() const;
    int fnConditionIndex() const { return m_nCondIndex; }
    void fnSetConditionIndex(int i) { m_nCondIndex = i >= 0 && i <= 2 ? i : 0; }

    CCallParamGrid& fnGrid() { return m_grid; }
    const CCallParamGrid& fnGrid() const { return m_grid; }
    // Whether the call is a new one (all incoming lists empty).
    bool fnIsNewCall() const;

    // The task handed on: -1 without the trigger property; 0 when no task is chosen while one
    // must be.
    int fnTriggerTask() const;
    // OK's checks: STAY_OPEN with `empty` the first empty item (or -1 when the task is missing);
    // DONE when the call can be handed over.
    E_RESULT fnCheck(int& empty) const;
    // Stores the call in the ladder's API map and inserts the API box at the cursor of the
    // editing model. A refusal (map full, box refused) leaves the map as it was, with
    // `message` saying why.
    E_RESULT fnApplyToLadder(CLadderEditModel& edit, QString& message);

    static QString stFnMapFullText();
    static QString stFnRefusedText();

private:
    void fnAddGroup(int varClass);
    QStringList fnCandidates(int varClass, const QString& type) const;

    stApiCallSetup m_setup;
    CDeviceBase* m_pDevice = nullptr;
    std::vector<stTriggerTask> m_tasks;
    int m_nTaskSel = -1;
    int m_nCondIndex = 0;
    CCallParamGrid m_grid;
};

// --- object-function call --------------------------------------------------------------------------

struct stObjFunSetup {
    const CClass* pClass = nullptr;
    const CClassFun* pFun = nullptr;
    QString strObject;
    CPOU_BASE* pPou = nullptr;
    QStringList inArgs;
    QStringList outArgs;
    QStringList inOutArgs;
};

class CObjFunCallModel {
public:
    explicit CObjFunCallModel(const stObjFunSetup& setup);

    QString fnTitle() const;
    // The object variables of the class, sorted, and the one selected (-1 when there is none).
    const QStringList& fnObjects() const { return m_objects; }
    int fnSelectedObject() const { return m_nObject; }
    void fnSelectObject(int i) { m_nObject = i >= 0 && i < m_objects.size() ? i : -1; }
    QString fnObjectName() const { return m_nObject >= 0 ? m_objects[m_nObject] : QString(); }

    CCallParamGrid& fnGrid() { return m_grid; }
    const CCallParamGrid& fnGrid() const { return m_grid; }
    bool fnIsNewCall() const;
    // A function without parameters called on the only object of the class needs no question.
    bool fnConfirmsAtOnce() const;
    // The offered values of the other input items after the input item `flat` changed.
    void fnRefreshParamOptions(int flat);
    // OK's check: an empty text when the call can be handed over, else the message.
    QString fnCheck() const;

    static QString stFnNoObjectText(const QString& className);

private:
    void fnAddGroup(const QString& kind);
    QStringList fnVarsOfType(const QString& type) const;

    stObjFunSetup m_setup;
    QStringList m_objects;
    int m_nObject = -1;
    CCallParamGrid m_grid;
};

// --- trigger launch ------------------------------------------------------------------------------

struct stTriggerSetup {
    CLadder* pLadder = nullptr;
    QString strPou;
    int nTask = -1;
    bool bCreateLocked = false;
    int nCondition = 3;
};

class CTriggerLaunchModel {
public:
    enum E_RESULT { DONE = 0, STAY_OPEN = 1, REFUSED = 2 };
    enum E_POU_TYPE { TYPE_MSM = 0, TYPE_LADDER = 1 };

    explicit CTriggerLaunchModel(const stTriggerSetup& setup);

    CPOU_BASE* fnOwner() const { return m_pOwner; }
    const std::vector<stTriggerTask>& fnTasks() const { return m_tasks; }
    int fnSelectedTask() const { return m_nTaskSel; }
    void fnSelectTask(int i) { m_nTaskSel = i >= 0 && i < static_cast<int>(m_tasks.size()) ? i : -1; }
    const QStringList& fnPous() const { return m_pous; }
    int fnSelectedPou() const { return m_nPouSel; }
    void fnSelectPou(int i) { m_nPouSel = i >= 0 && i < m_pous.size() ? i : -1; }
    int fnCondition() const { return m_nCondition; }
    void fnSetCondition(int c) { m_nCondition = c >= 0 && c <= 4 ? c : 3; }
    bool fnIsCreateLocked() const { return m_setup.bCreateLocked; }
    bool fnIsSelectEnabled() const { return m_nTaskSel >= 0; }
    bool fnIsCreateEnabled() const { return m_nTaskSel >= 0 && !m_setup.bCreateLocked; }

    // Stores the chosen POU in the owner's trigger table and inserts the TRIGGER box.
    E_RESULT fnSelect(CLadderEditModel& edit, QString& message);
    // Creates a POU to be triggered and does as fnSelect with it. STAY_OPEN with `focusName`
    // when the name is the matter; a refusal after the creation removes the POU again.
    E_RESULT fnCreate(CLadderEditModel& edit, const QString& name, const QString& comment, int type,
                      QString& message, bool& focusName);
    CPOU_BASE* fnCreatedPou() const { return m_pCreated; }

    static QString stFnRefusedText();
    static QString stFnNameUsedText();

private:
    E_RESULT fnStore(CLadderEditModel& edit, const QString& pouName, QString& message);

    stTriggerSetup m_setup;
    CPOU_BASE* m_pOwner = nullptr;
    CTaskMgrBase* m_pTm = nullptr;
    std::vector<stTriggerTask> m_tasks;
    int m_nTaskSel = -1;
    QStringList m_pous;
    int m_nPouSel = -1;
    int m_nCondition = 3;
    CPOU_BASE* m_pCreated = nullptr;
};
