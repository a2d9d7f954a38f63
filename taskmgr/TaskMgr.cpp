/*
 * Keeps a device's POUs in lists and keeps those lists consistent as POUs are created, named,
 * moved, removed, saved and loaded. Each task holds run, timeout and task-error lists. Task-kind
 * POUs sit both in a task list and in the program list, and the program list is the one saved, so
 * loading rebuilds the task lists from each POU's kind. Name checks walk the lists
 * case-insensitively, including the error-catch lists of MSM task POUs. A factory in the core
 * context builds managers, and the UI accessor falls back to a headless UI when none is set.
 */
#include "taskmgr/TaskMgr.h"

#include "taskmgr/BuildAddrAllocator.h"
#include "taskmgr/CfgExchange.h"

#include "project/DeviceBase.h"
#include "foundation/CoreContext.h"
#include "foundation/OpenProject.h"
#include "foundation/Storage.h"
#include "pou/PouBase.h"

#include <QRegularExpression>

namespace {
// These are the storage and stream names inside the project file; changing one stops existing
// projects from opening that part.
const QString kInitPouList = QStringLiteral("InitPouList");
const QString kPrgPouList = QStringLiteral("PRG_PouList");
const QString kMacroPouList = QStringLiteral("MACRO_PouList");
const QString kTaskBaseStream = QStringLiteral("TaskBaseStream");
const QString kTaskPouList = QStringLiteral("TaskPouList");
const QString kTaskTimeoutPouList = QStringLiteral("TaskTimeoutPouList");
const QString kTaskErrorCatchPouList = QStringLiteral("TaskErrorCatchPouList");

// Task storages are numbered from 0, so task 2 is stored as "Task2".
QString fnTaskStorageName(int n) {
    return QStringLiteral("Task%1").arg(n);
}

// An inclusive range from KIND_INIT to KIND_TASK0 + 4, so initial-task POUs count as task kinds
// both for naming and for the rebuild in fnLoad.
bool fnIsTaskKind(int kind) {
    return kind >= CPOU_BASE::KIND_INIT && kind <= CPOU_BASE::KIND_TASK0 + 4;
}

// The labels of a POU's MSM text: the first token of each line that starts in column 0 and is
// no comment, then those of its error-catch POUs.
void fnCollectLabels(const CPOU_BASE* pPou, QStringList& out) {
    for (const QString& line : pPou->fnGetMsmLines()) {
        // Empty lines, indented lines and lines starting with ';' carry no label.
        if (line.isEmpty() || line.front().isSpace() || line.front() == QLatin1Char(';'))
            continue;
        // Takes the first whitespace-separated token: "Loop: MOV D0 1" gives "Loop:", and the
        // colon is then dropped.
        QString label = line.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        // A line that is only ":" leaves an empty label, which is skipped.
        if (!label.isEmpty())
            out.append(label);
    }
    // Labels of error-catch POUs follow the POU's own, recursively.
    if (CPouList* pErr = pPou->fnGetErrCatchList())
        for (CPOU_BASE* p : *pErr)
            fnCollectLabels(p, out);
}

// Moves pPou before pRef (to the front without a reference) in a list that holds it.
void fnMoveBefore(CPouList& list, CPOU_BASE* pPou, CPOU_BASE* pRef) {
    // Nothing changes when pPou is not in the list.
    auto pos = list.fnFind(pPou);
    if (!pos)
        return;
    list.fnRemoveAt(pos);
    // The reference is looked up after pPou is taken out; a null or missing reference puts pPou at
    // the head.
    auto ref = pRef ? list.fnFind(pRef) : nullptr;
    if (ref)
        list.fnInsertBeforePos(ref, pPou);
    else
        list.fnAddHead(pPou);
}

void fnMoveAfter(CPouList& list, CPOU_BASE* pPou, CPOU_BASE* pRef) {
    // Unlike fnMoveBefore, pPou is inserted even when the list did not hold it, and a missing
    // reference puts it at the tail.
    if (auto pos = list.fnFind(pPou))
        list.fnRemoveAt(pos);
    auto ref = pRef ? list.fnFind(pRef) : nullptr;
    if (ref)
        list.fnInsertAfterPos(ref, pPou);
    else
        list.fnAddTail(pPou);
}

// The result tells callers whether the POU was there, which decides their next step.
bool fnTakeOut(CPouList& list, CPOU_BASE* pPou) {
    auto pos = list.fnFind(pPou);
    if (!pos)
        return false;
    list.fnRemoveAt(pos);
    return true;
}
} // namespace

ITaskMgrUi* fnGetTaskMgrUi() {
    // The static headless UI stands in when the context yields none, so callers never receive
    // null.
    static ITaskMgrUi headless;
    ITaskMgrUi* p = CThreadTaskMgrUi::stFnPick(fnGetCoreContext().pTaskMgrUi);
    return p ? p : &headless;
}

void fnSetTaskMgrUi(ITaskMgrUi* pUi) {
    CThreadTaskMgrUi::stFnReplace(fnGetCoreContext().pTaskMgrUi, pUi);
}

void fnInstallTaskMgrFactory() {
    fnGetCoreContext().taskMgrFactory = [](CDeviceBase& device, int flag) -> ITaskMgr* {
        // Only CREATE_FOR_LOAD builds the manager in loading mode, which skips the default task
        // POUs.
        return new CTaskMgrBase(&device, flag == ITaskMgr::CREATE_FOR_LOAD);
    };
}

// --- CTaskBase -----------------------------------------------------------------------------------

CTaskBase::CTaskBase() = default;

CTaskBase::~CTaskBase() {
    m_pouList.fnRemoveAll();
    m_launchedList.fnRemoveAll();
    m_launcherList.fnRemoveAll();
}

HRESULT CTaskBase::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    {
        CStreamPtr s;
        RETURN_IF_FAILED(fnCreateStream(pStorage, kTaskBaseStream, s));
        // Four values in fixed order (kind, cycle time, timeout check, I/O refresh); fnLoad reads
        // them back in the same order.
        for (std::int32_t v : {m_nKind, m_nCycleTime, m_nTimeoutCheck, m_nIoRefresh})
            RETURN_IF_FAILED(fnWriteInt(s.get(), v));
    }
    CStoragePtr pou, timeout, err;
    // The task POU storage is created but left empty; the run list is rebuilt from POU kinds when
    // the manager loads.
    RETURN_IF_FAILED(fnCreateStorage(pStorage, kTaskPouList, pou));
    RETURN_IF_FAILED(fnCreateStorage(pStorage, kTaskTimeoutPouList, timeout));
    RETURN_IF_FAILED(fnCreateStorage(pStorage, kTaskErrorCatchPouList, err));
    RETURN_IF_FAILED(m_timeoutList.fnSave(timeout.get()));
    return m_errCatchList.fnSave(err.get());
}

HRESULT CTaskBase::fnLoad(CStorage* pStorage, CDeviceBase* pDevice) {
    m_pDevice = pDevice;
    if (!pStorage)
        return E_FAIL;
    // Values go into a local array and reach the members only after all three storages open, so a
    // failed open leaves the task's settings unchanged.
    std::int32_t v[4] = {};
    {
        CStreamPtr s;
        RETURN_IF_FAILED(fnOpenStream(pStorage, kTaskBaseStream, s));
        for (std::int32_t& x : v)
            RETURN_IF_FAILED(fnReadInt(s.get(), x));
    }
    CStoragePtr pou, timeout, err;
    RETURN_IF_FAILED(fnOpenStorage(pStorage, kTaskPouList, pou));
    RETURN_IF_FAILED(fnOpenStorage(pStorage, kTaskTimeoutPouList, timeout));
    RETURN_IF_FAILED(fnOpenStorage(pStorage, kTaskErrorCatchPouList, err));
    m_nKind = v[0];
    m_nCycleTime = v[1];
    m_nTimeoutCheck = v[2];
    m_nIoRefresh = v[3];
    IPouDevice* pPouDevice = pDevice;
    RETURN_IF_FAILED(m_timeoutList.fnLoad(timeout.get(), pPouDevice));
    return m_errCatchList.fnLoad(err.get(), pPouDevice);
}

// --- CTaskMgrBase: construction ------------------------------------------------------------------

CTaskMgrBase::CTaskMgrBase(CDeviceBase* pDevice, bool bLoading) : m_pDevice(pDevice) {
    fnSetCmdProvider(pDevice);
    // The download image works on the device set up last.
    if (pDevice)
        CCfgExchange::stFnGetInstance()->fnSetSources(pDevice, nullptr, this, &pDevice->fnGetParaMgr());
    m_programList.fnSetNames(QStringLiteral("PrgPouProp"), QStringLiteral("PrgPouStorage"));
    m_macroList.fnSetNames(QStringLiteral("MacroPouProp"), QStringLiteral("MacroPouStorage"));
    m_initList.fnSetNames(QStringLiteral("InitPouProp"), QStringLiteral("initPouStorage"));
    // A new project gives each task a timeout POU with an error-catch list, a task-error POU and a
    // cycle time of 10. Task 0 then gets 1. A load leaves these to the stored data.
    if (!bLoading) {
        for (int n = 0; n < kTaskCount; ++n) {
            CTaskBase& task = m_tasks[static_cast<size_t>(n)];
            task.m_pDevice = pDevice;
            task.m_nCycleTime = 10;
            fnNewPou(CPOU_BASE::KIND_TIMEOUT, CPOU_BASE::stFnTimeoutPouName(n), CPOU_BASE::LANG_MSM,
                     CPOU_BASE::LANG_MSM, true, &task, nullptr);
            fnNewPou(CPOU_BASE::KIND_TASK_ERR, CPOU_BASE::stFnTaskErrPouName(n), CPOU_BASE::LANG_MSM,
                     CPOU_BASE::LANG_MSM, false, &task, nullptr);
        }
        m_tasks[0].m_nCycleTime = 1;
    }
    // Kinds are set in both modes; for a load, each task's fnLoad then overwrites them with the
    // stored kind.
    m_tasks[0].m_nKind = CTaskBase::TASK_PLC;
    for (int n = 1; n <= 3; ++n)
        m_tasks[static_cast<size_t>(n)].m_nKind = CTaskBase::MOTION_SOFT_TRIGGER;
    m_tasks[4].m_nKind = CTaskBase::PLC_FREE_RUN;
    // The debug and listing POUs are in no list, so name checks and storage never see them.
    for (auto* pWork : {&m_pDebugPou, &m_pListingPou})
        pWork->reset(new CPOU_BASE(pDevice, CPOU_BASE::KIND_DEBUG, CPOU_BASE::stFnDebugPouName(), pDevice,
                                   CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr));
    // Clears any current debug POU left by an earlier manager.
    CPOU_BASE::fnSetCurrentDebugPou(nullptr, -1);
}

CTaskMgrBase::~CTaskMgrBase() {
    CCfgExchange::stFnGetInstance()->fnForgetSources(this);
    // The task and initial-task lists only refer to program POUs; those go with the program list.
    m_initList.fnRemoveAll();
    for (CTaskBase& task : m_tasks)
        task.m_pouList.fnRemoveAll();
    // Clears the global current debug POU only when it is one of the two this manager's pointers
    // own.
    if (CPOU_BASE::stFnGetCurrentDebugPou() == m_pDebugPou.get() ||
        CPOU_BASE::stFnGetCurrentDebugPou() == m_pListingPou.get())
        CPOU_BASE::fnSetCurrentDebugPou(nullptr, -1);
}

void CTaskMgrBase::_fnMarkProject() {
    fnMarkOpenProjectChanged();
}

// --- names ---------------------------------------------------------------------------------------

bool CTaskMgrBase::fnIsNameInPouList(const QString& name, const CPouList& list,
                                     const CPOU_BASE* pExcept) const {
    // Comparison is case-insensitive: "prog1" matches "PROG1".
    const QString upper = name.toUpper();
    for (CPOU_BASE* p : list) {
        if (!p || p == pExcept)
            continue;
        if (p->fnGetName().toUpper() == upper)
            return true;
        // Error-catch POUs of MSM task-kind POUs are searched as well, so their names count as
        // used.
        if (fnIsTaskKind(p->fnGetKind()) && p->fnGetLang() == CPOU_BASE::LANG_MSM && p->fnGetErrCatchList() &&
            fnIsNameInPouList(name, *p->fnGetErrCatchList(), pExcept))
            return true;
    }
    return false;
}

bool CTaskMgrBase::fnIsPouNameUsed(const QString& name, const CPOU_BASE* pExcept) {
    if (fnIsNameInPouList(name, m_initList, pExcept))
        return true;
    for (const CTaskBase& task : m_tasks)
        if (fnIsNameInPouList(name, task.m_pouList, pExcept) ||
            fnIsNameInPouList(name, task.m_timeoutList, pExcept))
            return true;
    return fnIsNameInPouList(name, m_programList, pExcept) || fnIsNameInPouList(name, m_macroList, pExcept);
}

QString CTaskMgrBase::fnMakePouName(int kind) {
    QString prefix;
    // A kind outside these gets no name.
    if (fnIsTaskKind(kind) || kind == CPOU_BASE::KIND_PROGRAM)
        prefix = QStringLiteral("Prog");
    else if (kind == CPOU_BASE::KIND_MACRO)
        prefix = QStringLiteral("Macro");
    else if (kind == CPOU_BASE::KIND_TIMEOUT)
        prefix = QStringLiteral("T_Prog");
    else if (kind == CPOU_BASE::KIND_TASK_ERR)
        prefix = QStringLiteral("ER_G_Prog");
    else if (kind == CPOU_BASE::KIND_ERR_CATCH)
        prefix = QStringLiteral("ER_Prog");
    else if (kind == CPOU_BASE::KIND_DEBUG)
        prefix = QStringLiteral("Dummy");
    else
        return QString();
    // The first free number is used: with Prog1 and Prog2 taken, a new program gets Prog3. When
    // all 999 are taken the result is empty, and fnNewPou then refuses.
    for (int n = 1; n <= 999; ++n) {
        const QString name = prefix + QString::number(n);
        if (!fnIsPouNameUsed(name, nullptr))
            return name;
    }
    return QString();
}

QString CTaskMgrBase::fnCopyPou(const QString& name, const CPOU_BASE* pExcept) {
    QString candidate = name;
    // The suffix is added to the original name each time: with "Main" and "Main_CopyOf_1" used,
    // the result is "Main_CopyOf_2". An unused name comes back unchanged.
    for (int n = 1; fnIsPouNameUsed(candidate, pExcept); ++n)
        candidate = QStringLiteral("%1_CopyOf_%2").arg(name).arg(n);
    return candidate;
}

CPOU_BASE* CTaskMgrBase::fnFindPouByName(const QString& name) {
    const QString upper = name.toUpper();
    // Only the program list is searched, which also holds the task-kind POUs.
    for (CPOU_BASE* p : m_programList)
        if (p->fnGetName().toUpper() == upper)
            return p;
    return nullptr;
}

// --- creating and placing POUs -----------------------------------------------------------------

CPouList* CTaskMgrBase::fnGetPouListOf(int kind, CTaskBase* pTask, CPOU_BASE* pOwner) {
    switch (kind) {
    case CPOU_BASE::KIND_INIT:
        return &m_initList;
    case CPOU_BASE::KIND_TIMEOUT:
        // Timeout and task-error lists need a task, and error-catch lists need an owner POU;
        // without one the kind has no list.
        return pTask ? &pTask->m_timeoutList : nullptr;
    case CPOU_BASE::KIND_TASK_ERR:
        return pTask ? &pTask->m_errCatchList : nullptr;
    case CPOU_BASE::KIND_ERR_CATCH:
        return pOwner ? pOwner->fnGetErrCatchList() : nullptr;
    case CPOU_BASE::KIND_PROGRAM:
        return &m_programList;
    case CPOU_BASE::KIND_MACRO:
        return &m_macroList;
    case CPOU_BASE::KIND_FUN_TABLE:
        return m_pDevice ? &m_pDevice->fnGetFunPouList() : nullptr;
    default:
        // Task kinds map to their task's run list by offset from KIND_TASK0.
        if (kind >= CPOU_BASE::KIND_TASK0 && kind < CPOU_BASE::KIND_TASK0 + kTaskCount)
            return &m_tasks[static_cast<size_t>(kind - CPOU_BASE::KIND_TASK0)].m_pouList;
        return nullptr;
    }
}

CPouList* CTaskMgrBase::fnGetPouList(int kind, int task, CPOU_BASE* pOwner) {
    // An out-of-range task index becomes null, which leaves the task-dependent kinds without a
    // list.
    CTaskBase* pTask = task >= 0 && task < kTaskCount ? &m_tasks[static_cast<size_t>(task)] : nullptr;
    return fnGetPouListOf(kind, pTask, pOwner);
}

CPOU_BASE* CTaskMgrBase::fnNewPou(int kind, const QString& name, int lang, int subLang, bool bWithErrCatch,
                                  CTaskBase* pTask, CPOU_BASE* pOwner) {
    QString pouName = name;
    // An empty name is generated, while a given name already in use refuses the creation.
    if (pouName.isEmpty())
        pouName = fnMakePouName(kind);
    else if (fnIsPouNameUsed(pouName, nullptr))
        return nullptr;
    CPouList* pList = fnGetPouListOf(kind, pTask, pOwner);
    if (pouName.isEmpty() || !pList)
        return nullptr;
    auto* pPou = new CPOU_BASE(m_pDevice, kind, pouName, m_pDevice, lang, subLang, bWithErrCatch, pOwner);
    _fnMarkProject();
    pList->fnAddTail(pPou);
    // Task-kind POUs also join the program list, which is the list that saves them.
    if (fnIsTaskKind(kind))
        m_programList.fnAddTail(pPou);
    return pPou;
}

CPOU_BASE* CTaskMgrBase::fnNewPrPou(const QString& name, int lang) {
    // ST is created as MSM with ST kept as the sub-language; other languages use the same value
    // for both.
    const int language = lang == CPOU_BASE::LANG_ST ? CPOU_BASE::LANG_MSM : lang;
    const int subLanguage = lang;
    CPOU_BASE* pPou = fnNewPou(CPOU_BASE::KIND_PROGRAM, name, language, subLanguage, false, nullptr, nullptr);
    if (!pPou)
        return nullptr;
    pPou->fnSetDescription(QStringLiteral("PrPou"));
    pPou->fnSetModified();
    fnGetTaskMgrUi()->fnPouCreated(pPou);
    return pPou;
}

bool CTaskMgrBase::fnMovePouBefore(CPOU_BASE* pPou, CPOU_BASE* pRef) {
    // Always reports true. Nothing moves unless both POUs share a kind whose list is found without
    // a task, which excludes timeout and task-error POUs.
    if (pPou && pRef && pPou->fnGetKind() == pRef->fnGetKind())
        if (CPouList* pList = fnGetPouListOf(pPou->fnGetKind(), nullptr, pPou->fnGetOwnerPou()))
            fnMoveBefore(*pList, pPou, pRef);
    return true;
}

bool CTaskMgrBase::fnChangePouKind(CPOU_BASE* pPou, int newKind) {
    if (!pPou)
        return true;
    // The same kind moves the POU to the front of its list. The only kind change handled is
    // program to initial task, which moves it from the program list to the tail of the
    // initial-task list; any other pair does nothing.
    if (newKind == pPou->fnGetKind()) {
        if (CPouList* pList = fnGetPouListOf(newKind, nullptr, pPou->fnGetOwnerPou()))
            fnMoveBefore(*pList, pPou, nullptr);
    } else if (pPou->fnGetKind() == CPOU_BASE::KIND_PROGRAM && newKind == CPOU_BASE::KIND_INIT) {
        m_initList.fnAddTail(pPou);
        fnTakeOut(m_programList, pPou);
    }
    return true;
}

bool CTaskMgrBase::fnIsPouInOtherTask(CPOU_BASE* pPou, CPouList* pList) {
    // pList itself does not count, so a POU only in the list it is leaving is not in another task.
    if (&m_initList != pList && m_initList.fnFind(pPou))
        return true;
    for (CTaskBase& task : m_tasks)
        if (&task.m_pouList != pList && task.m_pouList.fnFind(pPou))
            return true;
    return false;
}

bool CTaskMgrBase::fnMovePouToList(CPOU_BASE* pPou, CPOU_BASE* pRef, CPouList* pFrom, CPouList* pTo) {
    // Moving a POU onto itself succeeds without change.
    if (pPou && pPou == pRef)
        return true;
    if (!pPou || !pTo)
        return false;
    if (!pRef) {
        // Without a reference, a move within one list puts the POU first there and first in the
        // program list, if that list holds it.
        if (pFrom == pTo) {
            fnMoveBefore(*pTo, pPou, nullptr);
            fnMoveBefore(m_programList, pPou, nullptr);
        } else {
            // A POU already in the initial-task list or in a task list other than pFrom is
            // refused, so it runs in one place only.
            if (fnIsPouInOtherTask(pPou, pFrom))
                return false;
            if (pTo != &m_programList)
                pTo->fnAddTail(pPou);
            if (pFrom && pFrom != &m_programList)
                fnTakeOut(*pFrom, pPou);
            // A POU in the program list moves to its tail, matching its new place at the end of
            // pTo.
            if (fnTakeOut(m_programList, pPou))
                m_programList.fnAddTail(pPou);
        }
    } else if (pFrom == pTo) {
        fnMoveBefore(*pTo, pPou, pRef);
        fnMoveBefore(m_programList, pPou, pRef);
    } else {
        // Also refused when the target already holds the POU.
        if (fnIsPouInOtherTask(pPou, pFrom) || pTo->fnFind(pPou))
            return false;
        if (pTo != &m_programList)
            fnMoveAfter(*pTo, pPou, pRef);
        if (pFrom && pFrom != &m_programList)
            fnTakeOut(*pFrom, pPou);
        // In the program list the POU follows pRef as it does in pTo; when pRef is not there it
        // goes to the tail.
        if (m_programList.fnFind(pPou))
            fnMoveAfter(m_programList, pPou, pRef);
    }
    _fnMarkProject();
    return true;
}

bool CTaskMgrBase::fnReleasePouList(int kind) {
    CPouList* pList = fnGetPouListOf(kind, nullptr, nullptr);
    if (!pList)
        return false;
    // Every POU of the list becomes a program POU before the list is emptied, so none keeps a kind
    // naming a list it has left.
    for (CPOU_BASE* p : *pList)
        p->fnSetKind(CPOU_BASE::KIND_PROGRAM);
    pList->fnRemoveAll();
    return true;
}

bool CTaskMgrBase::fnRemovePou(CPOU_BASE* pPou, CPouList* pExceptList) {
    bool bDone = false;
    // Only the first list holding the POU loses it, skipping pExceptList. The program list is not
    // touched, so the POU stays there.
    if (&m_initList != pExceptList && m_initList.fnFind(pPou)) {
        bDone = fnTakeOut(m_initList, pPou);
    } else {
        for (CTaskBase& task : m_tasks)
            if (&task.m_pouList != pExceptList && fnTakeOut(task.m_pouList, pPou)) {
                bDone = true;
                break;
            }
    }
    if (!bDone)
        return false;
    _fnMarkProject();
    return true;
}

HRESULT CTaskMgrBase::fnLocatePou(CPOU_BASE* pPou) {
    if (!pPou)
        return E_FAIL;
    CPouList* pList = nullptr;
    // Function-table and error-catch POUs are found through their owning lists, and others must be
    // in the program or macro list. A POU in none of them is left alone and reported as success.
    if (pPou->fnGetKind() == CPOU_BASE::KIND_FUN_TABLE)
        pList = m_pDevice ? &m_pDevice->fnGetFunPouList() : nullptr;
    else if (pPou->fnGetKind() == CPOU_BASE::KIND_ERR_CATCH)
        pList = pPou->fnGetOwnerPou() ? pPou->fnGetOwnerPou()->fnGetErrCatchList() : nullptr;
    else if (m_programList.fnFind(pPou))
        pList = &m_programList;
    else if (m_macroList.fnFind(pPou))
        pList = &m_macroList;
    else
        return S_OK;
    if (!pList || !fnTakeOut(*pList, pPou))
        return E_FAIL;
    // The POU is deleted only after it has left its list.
    delete pPou;
    return S_OK;
}

void CTaskMgrBase::fnRegisterTaskTrigger(int task, CPOU_BASE* pLaunched, CPOU_BASE* pLauncher) {
    if (task < 0 || task >= kTaskCount)
        return;
    CTaskBase& t = m_tasks[static_cast<size_t>(task)];
    // The launched and launcher lists stay parallel: an already launched POU is not added again,
    // so entry k of one pairs with entry k of the other.
    if (t.m_launchedList.fnFind(pLaunched))
        return;
    t.m_launchedList.fnAddTail(pLaunched);
    t.m_launcherList.fnAddTail(pLauncher);
}

// --- labels and views ----------------------------------------------------------------------------

void CTaskMgrBase::fnListPousOfList(CPOU_BASE* pPou, CPouList* pList, QStringList& out) {
    if (!pList)
        return;
    for (CPOU_BASE* p : *pList) {
        QStringList labels;
        fnCollectLabels(p, labels);
        // Labels of pPou itself stay bare and others get their POU's name: label L1 of Prog2
        // becomes "Prog2:L1".
        for (const QString& label : labels)
            out.append(p == pPou ? label : p->fnGetName() + QLatin1Char(':') + label);
    }
}

void CTaskMgrBase::fnListPousForContext(CPOU_BASE* pPou, QStringList& list) {
    if (!pPou)
        return;
    const int kind = pPou->fnGetKind();
    // Task 0 lists its run and timeout POUs, and tasks 1 to 3 also their task-error POUs. Any
    // other kind, including KIND_TASK0 + 4, adds nothing.
    if (kind == CPOU_BASE::KIND_INIT) {
        fnListPousOfList(pPou, &m_initList, list);
    } else if (kind == CPOU_BASE::KIND_TASK0) {
        fnListPousOfList(pPou, &m_tasks[0].m_pouList, list);
        fnListPousOfList(pPou, &m_tasks[0].m_timeoutList, list);
    } else if (kind >= CPOU_BASE::KIND_TASK0 + 1 && kind <= CPOU_BASE::KIND_TASK0 + 3) {
        CTaskBase& t = m_tasks[static_cast<size_t>(kind - CPOU_BASE::KIND_TASK0)];
        fnListPousOfList(pPou, &t.m_pouList, list);
        fnListPousOfList(pPou, &t.m_timeoutList, list);
        fnListPousOfList(pPou, &t.m_errCatchList, list);
    } else if (kind == CPOU_BASE::KIND_PROGRAM) {
        fnListPousOfList(pPou, &m_programList, list);
    } else if (kind == CPOU_BASE::KIND_MACRO) {
        fnListPousOfList(pPou, &m_macroList, list);
    } else if (kind == CPOU_BASE::KIND_API) {
        fnCollectLabels(pPou, list);
    }
}

void CTaskMgrBase::fnRefreshPouViews() {
    for (CPouList* pList : {&m_programList, &m_initList, &m_macroList})
        for (CPOU_BASE* p : *pList) {
            // Every POU is flagged modified and the project marked changed, but only ladder POUs
            // are repainted; fnInvalidatePouViews repaints without marking.
            p->fnSetModifiedFlag(true);
            _fnMarkProject();
            if (p->fnIsLadder())
                p->fnRepaintView();
        }
}

void CTaskMgrBase::fnInvalidatePouViews() {
    for (CPouList* pList : {&m_programList, &m_initList, &m_macroList})
        for (CPOU_BASE* p : *pList)
            if (p->fnIsLadder())
                p->fnRepaintView();
}

// --- storage -------------------------------------------------------------------------------------

HRESULT CTaskMgrBase::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    CStoragePtr init, prg, macro;
    std::array<CStoragePtr, kTaskCount> tasks;
    // All storages are created before any content is written, and the first failure returns at
    // once.
    RETURN_IF_FAILED(fnCreateStorage(pStorage, kInitPouList, init));
    RETURN_IF_FAILED(fnCreateStorage(pStorage, kPrgPouList, prg));
    RETURN_IF_FAILED(fnCreateStorage(pStorage, kMacroPouList, macro));
    for (int n = 0; n < kTaskCount; ++n)
        RETURN_IF_FAILED(fnCreateStorage(pStorage, fnTaskStorageName(n), tasks[static_cast<size_t>(n)]));
    for (int n = 0; n < kTaskCount; ++n)
        RETURN_IF_FAILED(m_tasks[static_cast<size_t>(n)].fnSave(tasks[static_cast<size_t>(n)].get()));
    // Task-kind POUs are saved here as part of the program list, and nothing is written to the
    // initial-task storage.
    RETURN_IF_FAILED(m_programList.fnSave(prg.get()));
    RETURN_IF_FAILED(m_macroList.fnSave(macro.get()));
    return fnSaveApiSnapshot(pStorage);
}

HRESULT CTaskMgrBase::fnLoad(CStorage* pStorage, CDeviceBase* pDevice) {
    m_pDevice = pDevice;
    if (!pStorage)
        return E_FAIL;
    CStoragePtr init, prg, macro;
    std::array<CStoragePtr, kTaskCount> tasks;
    RETURN_IF_FAILED(fnOpenStorage(pStorage, kInitPouList, init));
    RETURN_IF_FAILED(fnOpenStorage(pStorage, kPrgPouList, prg));
    RETURN_IF_FAILED(fnOpenStorage(pStorage, kMacroPouList, macro));
    for (int n = 0; n < kTaskCount; ++n)
        RETURN_IF_FAILED(fnOpenStorage(pStorage, fnTaskStorageName(n), tasks[static_cast<size_t>(n)]));
    for (int n = 0; n < kTaskCount; ++n)
        RETURN_IF_FAILED(
            m_tasks[static_cast<size_t>(n)].fnLoad(tasks[static_cast<size_t>(n)].get(), pDevice));
    // The API snapshot is loaded into the project before the program and macro lists, and merged
    // into the libraries after them.
    RETURN_IF_FAILED(fnLoadApiSnapshotToProject(pStorage));
    IPouDevice* pPouDevice = pDevice;
    RETURN_IF_FAILED(m_programList.fnLoad(prg.get(), pPouDevice));
    RETURN_IF_FAILED(m_macroList.fnLoad(macro.get(), pPouDevice));
    RETURN_IF_FAILED(fnMergeApiSnapshotToLibraries(pStorage));
    // The refresh callback runs only when the core context has one.
    if (const auto& refresh = fnGetCoreContext().apiCheckGroupsRefresh)
        refresh();
    // The task lists are not stored: the kinds of the program POUs say where each one runs.
    for (CPOU_BASE* p : m_programList)
        if (fnIsTaskKind(p->fnGetKind()))
            fnGetPouListOf(p->fnGetKind(), nullptr, nullptr)->fnAddTail(p);
    return S_OK;
}
