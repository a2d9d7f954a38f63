#pragma once

#include "foundation/CmdImpl.h"
#include "foundation/HResult.h"

#include <QString>

#include <functional>
#include <memory>

class CDeviceBase;
class CPOU_BASE;
class CPouList;
class CStorage;

// What a device needs of its task manager: the build and transfer subsystem implements it and
// installs its maker with fnSetTaskMgrFactory. The device owns the task manager, stores it in
// its storage "TaskMgr" and asks it for its POUs.
class ITaskMgr : public ICmdImpl {
public:
    // The flag a task manager is made with: a new device gets the default POUs of its tasks, a
    // device being loaded gets them from storage.
    enum E_CREATE { CREATE_NEW = 0, CREATE_FOR_LOAD = 1 };

    ~ITaskMgr() override = default;
    // Negative on failure.
    virtual HRESULT fnLoad(CStorage* pStorage, CDeviceBase* pDevice) = 0;
    virtual HRESULT fnSave(CStorage* pStorage) = 0;
    // The list that holds the POUs of a kind (0 initial, 1-5 tasks 0-4, 6 time-out, 7 task error,
    // 8 the owner's error catch, 9 programs, 10 macros, 15 function POUs); null for other kinds.
    virtual CPouList* fnGetPouList(int kind, int task, CPOU_BASE* pOwner) = 0;
    // The program POU of that name, without regard to case.
    virtual CPOU_BASE* fnFindPouByName(const QString& name) = 0;
    virtual bool fnIsPouNameUsed(const QString& name, const CPOU_BASE* pSkip) = 0;
    virtual void fnRefreshPouViews() {}
    virtual void fnRegisterTaskTrigger(int /*task*/, CPOU_BASE* /*pTriggered*/, CPOU_BASE* /*pTriggering*/) {}
    // A program POU (kind 9) for a PR table's procedure, made through the project tree; null when
    // the name is taken.
    virtual CPOU_BASE* fnNewPrPou(const QString& /*name*/, int /*lang*/) { return nullptr; }
    // Sends the current breakpoint to the drive; false when refused or offline.
    virtual bool fnApplyBreakpoint() { return false; }
};

// The maker of task managers lives in the core context (taskMgrFactory); empty: devices get none.
// A task manager for the device, or null when no maker is installed.
std::unique_ptr<ITaskMgr> fnCreateTaskMgr(CDeviceBase& device, int flag);
