#pragma once

#include "device/TaskMgr.h"
#include "foundation/FileIO.h"
#include "pou/PouList.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDeviceBase;
class CPOU_BASE;
class CStorage;

// What the task manager needs of the windows: the project tree takes a POU it created for a
// procedure table, the progress dialog shows a step. The application installs it in the core
// context (pTaskMgrUi); without one nothing is shown.
class ITaskMgrUi {
public:
    virtual ~ITaskMgrUi() = default;
    virtual void fnPouCreated(CPOU_BASE* /*pPou*/) {}
    virtual void fnSetProgress(int /*percent*/, const QString& /*text*/) {}
};
ITaskMgrUi* fnGetTaskMgrUi();
void fnSetTaskMgrUi(ITaskMgrUi* pUi);

// One of the five tasks of a device: its settings and its POU lists. The POU list refers to
// program POUs (kinds 1 to 5); the time-out and error-catch lists own their POUs.
class CTaskBase {
public:
    enum E_TASK_KIND { TASK_PLC = 0, MOTION_CYCLIC = 1, MOTION_SOFT_TRIGGER = 2, PLC_FREE_RUN = 3 };

    CTaskBase();
    ~CTaskBase();
    CTaskBase(const CTaskBase&) = delete;
    CTaskBase& operator=(const CTaskBase&) = delete;

    // "TaskBaseStream" (kind, cycle time, time-out check, I/O refresh), the empty storage
    // "TaskPouList" and the storages "TaskTimeoutPouList" and "TaskErrorCatchPouList".
    HRESULT fnLoad(CStorage* pStorage, CDeviceBase* pDevice);
    HRESULT fnSave(CStorage* pStorage);

    std::int32_t m_nIoRefresh = 0;
    std::int32_t m_nTimeoutCheck = 1;
    std::int32_t m_nKind = 0;
    std::int32_t m_nCycleTime = 0;
    CPouList m_pouList{false};
    CPouList m_timeoutList{true};
    CPouList m_errCatchList{true};
    // The POUs a trigger launches into this task and, in step, the POUs whose trigger does it;
    // the build fills them, they are never stored.
    CPouList m_launchedList{false};
    CPouList m_launcherList{false};
    CDeviceBase* m_pDevice = nullptr;
};

// The task model of one device: program, macro and initial-task POUs and five tasks, with the
// "TaskMgr" storage of the device. The only way the rest of the system creates, names, moves,
// re-kinds and deletes these POUs.
class CTaskMgrBase : public ITaskMgr {
public:
    static constexpr int kTaskCount = 5;

    CTaskMgrBase(CDeviceBase* pDevice, bool bLoading);
    ~CTaskMgrBase() override;
    CTaskMgrBase(const CTaskMgrBase&) = delete;
    CTaskMgrBase& operator=(const CTaskMgrBase&) = delete;

    // --- storage ("TaskMgr") ------------------------------------------------------------------
    HRESULT fnLoad(CStorage* pStorage, CDeviceBase* pDevice) override;
    HRESULT fnSave(CStorage* pStorage) override;

    // --- POUs ---------------------------------------------------------------------------------
    virtual CPOU_BASE* fnNewPou(int kind, const QString& name, int lang, int subLang, bool bWithErrCatch,
                                CTaskBase* pTask, CPOU_BASE* pOwner);
    virtual QString fnMakePouName(int kind);
    CPouList* fnGetPouList(int kind, int task, CPOU_BASE* pOwner) override;
    // The list of a kind, the task given by its object (kinds 6 and 7).
    CPouList* fnGetPouListOf(int kind, CTaskBase* pTask, CPOU_BASE* pOwner);
    virtual bool fnMovePouBefore(CPOU_BASE* pPou, CPOU_BASE* pRef);
    virtual bool fnChangePouKind(CPOU_BASE* pPou, int newKind);
    virtual bool fnMovePouToList(CPOU_BASE* pPou, CPOU_BASE* pRef, CPouList* pFrom, CPouList* pTo);
    virtual bool fnReleasePouList(int kind);
    bool fnIsPouNameUsed(const QString& name, const CPOU_BASE* pExcept) override;
    virtual void fnListPousForContext(CPOU_BASE* pPou, QStringList& list);
    virtual bool fnRemovePou(CPOU_BASE* pPou, CPouList* pExceptList);
    virtual HRESULT fnLocatePou(CPOU_BASE* pPou);
    void fnRefreshPouViews() override;
    virtual QString fnCopyPou(const QString& name, const CPOU_BASE* pExcept);
    virtual void fnListPousOfList(CPOU_BASE* pPou, CPouList* pList, QStringList& out);

    bool fnIsNameInPouList(const QString& name, const CPouList& list, const CPOU_BASE* pExcept) const;
    bool fnIsPouInOtherTask(CPOU_BASE* pPou, CPouList* pList);
    void fnRegisterTaskTrigger(int task, CPOU_BASE* pLaunched, CPOU_BASE* pLauncher) override;
    CPOU_BASE* fnFindPouByName(const QString& name) override;
    void fnInvalidatePouViews();
    CPOU_BASE* fnNewPrPou(const QString& name, int lang) override;

    // --- members ------------------------------------------------------------------------------
    CDeviceBase* fnGetDevice() const { return m_pDevice; }
    CTaskBase& fnGetTask(int n) { return m_tasks.at(static_cast<size_t>(n)); }
    CPouList& fnGetProgramList() { return m_programList; }
    CPouList& fnGetMacroList() { return m_macroList; }
    CPouList& fnGetInitList() { return m_initList; }
    CPOU_BASE* fnGetDebugPou() const { return m_pDebugPou.get(); }
    CPOU_BASE* fnGetListingPou() const { return m_pListingPou.get(); }

    // One API of the snapshot the project keeps of the library APIs its POUs use.
    struct stApiCopy {
        QString strLibrary;
        QString strApi;
        std::unique_ptr<CPOU_BASE> pItem;
    };
    std::vector<stApiCopy>& fnGetApiSnapshot() { return m_apiSnapshot; }

    static constexpr int kMaxApis = 4096;

private:
    void _fnMarkProject();
    HRESULT _fnSaveApiSnapshot(CStorage* pStorage);
    HRESULT _fnLoadApiSnapshot(CStorage* pStorage);

    CDeviceBase* m_pDevice = nullptr;
    std::unique_ptr<CPOU_BASE> m_pDebugPou;
    std::unique_ptr<CPOU_BASE> m_pListingPou;
    CPouList m_programList{true};
    CPouList m_macroList{true};
    CPouList m_initList{false};
    std::array<CTaskBase, kTaskCount> m_tasks;
    std::vector<stApiCopy> m_apiSnapshot;
};

// Installs the task manager's maker in the core context: from then on every device gets one.
void fnInstallTaskMgrFactory();
