#pragma once

#include "foundation/ToolbarStatus.h"

#include <atomic>
#include <functional>
#include <memory>

class IClock;
class IUiServices;
class IOpenProject;
class IZqMPOutput;
class ILinkNotify;
class IUserDataTypes;
class IObjectClassInfo;
class ICurDeviceIdentity;
class IPouEditorHost;
class CPOU_BASE;
class ITaskMgr;
class ITaskMgrUi;
class IProjectUi;
class IBatchBuild;
class CDeviceBase;
class IApiBuild;
class IComPortSource;
class CDevInfo;

// Every process-wide object and hook of the core folders, in one place. The application fills it
// at start (through the accessors each folder already offers, which all read and write here); a
// test fixture calls fnResetCoreContext() once and every test starts from the same state,
// whatever ran before it. The folder that a member's type belongs to owns its accessor; this
// floor only holds the pointer.
struct CCoreContext {
    // --- hooks the application installs (null: the folder's headless default) --------------
    IUiServices* pUi = nullptr;
    IOpenProject* pOpenProject = nullptr;
    IZqMPOutput* pAssemblerOutput = nullptr;
    // Read on the links' worker threads.
    std::atomic<ILinkNotify*> pLinkNotify{nullptr};
    // The clock that waits use (null: the machine's monotonic clock); read on worker threads.
    std::atomic<IClock*> pClock{nullptr};
    IUserDataTypes* pUserDataTypes = nullptr;
    IObjectClassInfo* pObjectClasses = nullptr;
    ICurDeviceIdentity* pCurDeviceIdentity = nullptr;
    IPouEditorHost* pEditorHost = nullptr;
    // The project tree and progress dialog as the task manager sees them.
    ITaskMgrUi* pTaskMgrUi = nullptr;
    // The project's password prompt and tree rebuild.
    IProjectUi* pProjectUi = nullptr;
    // The batch build of a folder given on the command line.
    IBatchBuild* pBatchBuild = nullptr;
    // Runs when the SuperUser mode changes (the project pane's rebuild).
    std::function<void()> superUserChanged;
    // Makes the task manager of a device (flag 0 new device, 1 device being loaded); the build
    // subsystem installs it. Without it a device has no task manager.
    std::function<ITaskMgr*(CDeviceBase&, int)> taskMgrFactory;
    // What the library-call expansion writes into besides its caller's lines: the current
    // device's launch-section lines and the build's code-line map. The device that becomes
    // current installs its task manager's; without one no library call is expanded.
    IApiBuild* pApiBuild = nullptr;
    // A stand-in for the Structured Text translation of one POU (tests of what surrounds it);
    // empty: the Structured Text bridge translates through the compiler library.
    std::function<bool(CPOU_BASE&)> stCompiler;
    // The machine's serial ports (the application installs the serial port module's list; null:
    // no ports).
    IComPortSource* pComPortSource = nullptr;
    // The API library pane: rebuild for a device identity (the libraries are read again from the
    // model's folder), and refill of its two check groups after a project's APIs were merged.
    std::function<void(const CDevInfo*)> apiTreeBuild;
    std::function<void()> apiCheckGroupsRefresh;

    // --- process-wide state ----------------------------------------------------------------
    bool bSuperUser = false;
    // The user-interface language: 0 English, 1 Traditional Chinese, 2 Simplified Chinese.
    int nUiLanguage = 1;
    // The POU and line of the current breakpoint.
    CPOU_BASE* pDebugPou = nullptr;
    int nDebugLine = -1;
    // The "ST_Optimize" option handed to every Structured Text compile (0 or 1).
    int nStOptimize = 1;

    // --- single instances, made on first use -------------------------------------------------
    std::unique_ptr<CToolbarStatus> pToolbarStatus;
    // Instances of higher floors' classes, held without their types (each one's deleter travels
    // with it): the assembler, the data-type manager, the current device identity record, the
    // map of open POU views.
    std::shared_ptr<void> pAssembler;
    std::shared_ptr<void> pDataTypeMgr;
    std::shared_ptr<void> pCurDevInfo;
    std::shared_ptr<void> pPouViews;
    // The Structured Text bridge: the compiler object and the look-up records of the build.
    std::shared_ptr<void> pStBridge;
    // The library subsystem: the disk and the project library managers, the object class
    // manager and the API map of the ladder clipboard.
    std::shared_ptr<void> pApiMgr;
    std::shared_ptr<void> pApiProjectMgr;
    std::shared_ptr<void> pClassMgr;
    std::shared_ptr<void> pClipboardApiMap;
    // The build's line bookkeeping: the code-line map of the device program, the inserted-line
    // list of the block being emitted and the library-call expander.
    std::shared_ptr<void> pBuildLines;
    // The batch build of a command-line folder: its projects, their results and the batch flag.
    std::shared_ptr<void> pBatchBuildObj;
    // The motion network registry.
    std::shared_ptr<void> pTwxNetMgr;
    // The live-value registries: the monitor transfer (its end stops the monitor reader) and the
    // watch transfer.
    std::shared_ptr<void> pMonitorTransfer;
    std::shared_ptr<void> pMonitorWatch;
    // Starts or stops the monitor reader when the online state's polling flag changes; the
    // monitoring subsystem installs it (empty: only the flag changes).
    std::function<void(bool)> monitorReader;
    // Runs after the online state's online flag was set (breakpoints, task state, panes); the
    // monitoring subsystem installs it (empty: only the flag changes).
    std::function<void(bool)> onlineChanged;
    // Where a wait for the drive runs (foundation/DriveWait.h); the application installs it.
    std::function<void(const std::function<void()>&)> driveWait;
};

CCoreContext& fnGetCoreContext();
// Drops every single instance and puts every hook and state back to its start value.
void fnResetCoreContext();
