#pragma once

#include "taskmgr/DownloadInfo.h"
#include "project/TaskMgr.h"
#include "foundation/GenericList.h"
#include "foundation/ThreadHook.h"
#include "pou/ApiExpand.h"
#include "pou/MsmCallText.h"
#include "foundation/FileIO.h"
#include "foundation/UiText.h"
#include "pou/PouList.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CAPI_Lib;
class CAPI_Folder;
class IZqMPOutput;
class CDeviceBase;
class CPOU_BASE;
class CStorage;
class CVariableTableBase;
struct MonitorItem;

// A library on disk and the name of its marked copy, both upper case: the map a snapshot merge
// builds so that every differing API of one library goes into the same marked library.
struct CLibNameItem {
    QString strLibName;
    QString strMarkedName;
};
class CLibNameList : public CGenericList<CLibNameItem> {
public:
    CLibNameList() : CGenericList<CLibNameItem>(true) {}
    CLibNameItem* fnFindByName(const QString& name) const;
    // Null when the library is in the list already.
    CLibNameItem* fnAddUnique(const QString& name, const QString& markedName);
};

// Where one textual POU's code lies in the device program.
struct CPouPosInfo {
    int nFirstLine = 0;
    int nEnd = 0;
    CPOU_BASE* pPou = nullptr;
};

// What the task manager needs of the windows: the project tree takes a POU it created for a
// procedure table, the progress dialog shows a step. The application installs it in the core
// context (pTaskMgrUi); without one nothing is shown.
class ITaskMgrUi {
public:
    virtual ~ITaskMgrUi() = default;
    virtual void fnPouCreated(CPOU_BASE* /*pPou*/) {}
    virtual void fnSetProgress(int /*percent*/, const QString& /*text*/) {}
    // The progress dialog of a build or a transfer shown or hidden.
    virtual void fnShowProgress(bool /*bShow*/) {}
    // Before a build (never in batch mode): the project saved when the options ask for it
    // before a build, and the libraries in edit mode; the project save's result (2: cancelled).
    virtual int fnSaveBeforeBuild() { return 0; }
    // After a build: the project tree rebuilt and the program size shown; then the modified
    // flag and the save after a successful build as the options ask. saveResult is the result of
    // fnSaveBeforeBuild; 2 (cancelled, and always in batch mode) means no save after the build.
    virtual void fnBuildFinished(bool /*bSuccess*/, int /*programSize*/, int /*saveResult*/) {}
    // Starts the online poller (`stThreadSlot::kPollerSlot`) again with the main window's poll callback,
    // after a transfer stopped it.
    virtual void fnRestartPoller() {}
    // A new program is in the drive: the single-step positions start again.
    virtual void fnResetStepPositions() {}
};
// The calling thread's task-manager window side: its own while a CThreadTaskMgrUi lives on it,
// else the process-wide one.
ITaskMgrUi* fnGetTaskMgrUi();
// Installs the process-wide one, or the calling thread's while it has its own.
void fnSetTaskMgrUi(ITaskMgrUi* pUi);
// Gives the calling thread its own task-manager window side for the object's life.
using CThreadTaskMgrUi = CThreadHook<ITaskMgrUi>;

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
class CTaskMgrBase : public ITaskMgr, public IZqDownloadInfo, public IApiBuild {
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

    static constexpr int kMaxApis = 4096;

    // --- section lengths (IZqDownloadInfo) ------------------------------------------------------
    std::int32_t fnGetActualDvLen() override;
    std::int32_t fnGetActualAutoDvLen() override;
    std::int32_t fnGetDvSectionLen() override;
    std::int32_t fnGetProgramLen() override;
    std::int32_t fnGetDhSectionLen() override;
    std::int32_t fnGetMvSectionLen() override;
    std::int32_t fnGetXSectionLen() override;
    std::int32_t fnGetYSectionLen() override;
    std::int32_t fnGetTcSectionLen() override;
    std::int32_t fnGetAutoDvStart() override;
    std::int32_t fnGetTSectionLen() override;
    std::int32_t fnGetCuSectionLen() override;
    std::int32_t fnGetMhSectionLen() override;
    const std::uint16_t* fnGetDvImage() override;

    // --- device-memory image ------------------------------------------------------------------
    // Every buffer of the device's image freed.
    void fnFreeAreaImages();
    // Fresh zeroed buffers, size x words per element for each area with a range; false without a
    // device.
    bool fnAllocAreaImages();
    // Writes one initial value given as texts at an address of the image. False when the address
    // does not parse, its area has no buffer, the element does not fit the buffer, a BOOL value
    // names a word address or the value does not convert; the buffer is then unchanged.
    bool fnStoreInitValue(const QString& address, const QString& type, const QString& value);

    // --- variable address allocation ---------------------------------------------------------
    // Resets the image and the usage maps; false when the image cannot be allocated.
    bool fnInitAddrMaps();
    // Fixed addresses first, then automatic ones, over the globals, the programs and the function
    // POUs; false at the first failure (after its message).
    virtual bool fnAllocVarAddresses();
    bool fnMarkFixedAddresses(CVariableTableBase* pTable);
    bool fnAssignAutoAddresses(CVariableTableBase* pTable);
    // Automatic addresses for the variables of the library APIs the program uses.
    bool fnAssignUsedApiAddresses();
    // " OBJ_CALL" lines, appended to the device program, that initialise the object variables
    // of a table, and of every program.
    void fnEmitObjInitCallsOfTable(CVariableTableBase* pTable);
    void fnEmitObjInitCalls();

    // --- POU emission into the device program ------------------------------------------------
    // 0 when every library call line is sound, -1 for an unknown library or API, -2 for wrong
    // parameters; nLine gets the index of the first faulty line.
    static int fnCheckCallApiLines(CPOU_BASE* pPou, const QStringList& lines, int& nLine);
    bool fnEmitTextPou(CPOU_BASE* pPou);
    bool fnEmitLadderPou(CPOU_BASE* pPou);
    // Expands the library and object calls of a block and gives it its stack frame.
    static void stFnAPI_Expand(QStringList& lines, CPOU_BASE* pPou, int keep);
    const std::vector<CPouPosInfo>& fnGetPouPositions() const { return m_pouPositions; }
    // IApiBuild: the launch-section lines, and the code-line map written at the program's next
    // line (the library bodies are appended after the POUs).
    void fnAppendLaunchLine(const QString& line) override;
    void fnSetLaunchSource(CPOU_BASE* pPou, int line) override { m_launchSource = {pPou, line}; }
    void fnAddCodeLine(CPOU_BASE* pPou, int line) override;
    const QStringList& fnGetLaunchLines() const { return m_launchLines; }
    // The code-line map and the running line start afresh (the start of a build).
    void fnResetCodeLines();

    // --- project API snapshot ----------------------------------------------------------------
    HRESULT fnSaveApiSnapshot(CStorage* pStorage);
    HRESULT fnLoadApiSnapshotToProject(CStorage* pStorage);
    HRESULT fnMergeApiSnapshotToLibraries(CStorage* pStorage);
    // Fills the disk library manager's used-API record from the marked library APIs and the
    // POUs of the device.
    void fnRefreshUsedApis();
    void fnCollectMarkedLibraryApis();
    void fnRenameInLadderPous(const QString& oldLibrary, const QString& newLibrary);
    void fnReplaceApiInLadderPous(const QString& oldLibrary, const QString& oldApi, const QString& newLibrary,
                                  const QString& newApi);
    static QString fnMakeMarkedLibName(const QString& name) { return name + QLatin1Char('*'); }
    // The folder "General" of the marked (type 3) library of that name, both made when missing;
    // null when the library cannot be made.
    static CAPI_Folder* fnGetLibGeneralFolder(const QString& name, bool bWithPassword,
                                              const QString& password);

    // --- device program skeleton and build driver ---------------------------------------------
    // Builds the whole program of the device: addresses, the device program, assembly, the size
    // check against area 0, the function-table addresses and the listing. True when the program
    // was built, assembled and fits; the project then no longer needs a compile.
    virtual bool fnBuildProgram();
    // The sections of the device program; each appends to the program work POU and gives false
    // at the first failing POU (nothing appended is taken back).
    bool fnEmitPouList(CPouList& list);
    bool fnEmitTaskFrame(int n);
    bool fnEmitLocalErrCatchFrames(int n);
    bool fnEmitProgramPous();
    void fnEmitNullPou();
    bool fnEmitFunTablePous();
    bool fnEmitApiLaunch();
    bool fnEmitApis(QString& error);
    bool fnEmitStExt();
    bool fnEmitPrObjConfig();
    // The Structured Text compiler's shared routines of this build, each routine once.
    void fnTakeStSharedText();
    // Renames an API reference in every text POU of the device (nothing for an empty first
    // text) and revalidates their line marks.
    void fnReplaceApiInTextPous(const QString& oldLib, const QString& oldApi, const QString& newLib,
                                const QString& newApi);
    void fnReplaceApiInPouList(CPouList& list, const QString& oldLib, const QString& oldApi,
                               const QString& newLib, const QString& newApi);
    // Empties the trigger lists of tasks 1 to 3 without deleting their POUs.
    void fnDetachTaskPouLists();
    // After assembly: the code address of every entry label into the function tables' initial
    // values, which are then written into the device-memory image again.
    bool fnFillFunTableAddresses();
    bool fnStoreFunTableInits();
    // The listing: each device-program line with its code address and the source line it came from.
    void fnBuildSourceListing();
    void fnCopyProgramVars();
    void fnEndBuild();
    // After a good build the watch entries follow their variables' new addresses: each entry's
    // comment names "[POU]variable[index].member" (POU, index and member optional).
    void fnReaddressWatchItem(const QString& name, MonitorItem& item);
    void fnReaddressWatchList();
    // Whole-device walks: the programs, the macros, the tasks' time-out and error-catch POUs, each
    // with its own handler and its ladder macros.
    void fnScanAllPouRefs();
    // The search listing: empties the list, then lists every place of the text into it.
    void fnSearchAll(const QString& text, IZqMPOutput* pList);
    // What the last build left: the line indexes of the function-table targets, the
    // shared-routine lines, and whether it failed (both work POUs then show the failure).
    const std::vector<int>& fnGetEntryLines() const { return m_entryLines; }
    const QStringList& fnGetStExtLines() const { return m_stExtLines; }
    bool fnHasBuildError() const { return m_bBuildError; }
    // The first line of the shared-routine block of the device program and the line after it;
    // -1 until a build set them.
    static int stFnGetStExtStart() { return s_nStExtStart; }
    static int stFnGetStExtEnd() { return s_nStExtEnd; }

    // --- download, upload and comparison with the drive ----------------------------------------
    // Writes the last build into the drive: section sizes, DV and automatic-DV words, code words,
    // debug mode, burn and verification. True only when the drive confirmed the burn.
    virtual bool fnDownload();
    // Reads the drive's section sizes, program and DV words into the device and the assembler.
    virtual bool fnUpload();
    // The drive holds this project's program: the final checksum words and the section sizes agree.
    // A drive that could not be read (no answer, a refusal, a failed port) holds no program that
    // was found to differ: the result is false all the same, and pUnread gets the link's words on
    // the failed request; it is left empty when the drive was read, or not asked at all.
    bool fnIsDriveProgramMatched(std::optional<QString>* pUnread = nullptr);
    // The breakpoint: both program listing views lose their execution mark; online, the current
    // breakpoint line's code address goes to the drive (or, with bClear or without a breakpoint
    // line, the removal). False when the command failed or the line produced no code (the drive
    // then gets the removal).
    bool fnApplyBreakpoint(bool bClear);
    bool fnApplyBreakpoint() override { return fnApplyBreakpoint(false); }
    // pUnread as for fnIsDriveProgramMatched.
    bool fnIsSectionSizesMatched(std::optional<QString>* pUnread = nullptr);
    // The drive's firmware supports every instruction the last build used.
    bool fnCheckFirmwareInstSupport();
    // The comparison command's sequence: the code words, the DV and automatic-DV words, then the
    // section sizes; true when all agree. stFnCompareText gives the text the command shows.
    // pUnread as for fnIsDriveProgramMatched.
    bool fnCompareWithDrive(std::optional<QString>* pUnread = nullptr);
    static QString stFnCompareText(bool bMatched) {
        return bMatched ? fnUiString(63952, "Match.") : fnUiString(63953, "It is unmatched!");
    }
    // The download listing in the program's folder (SuperUser mode only).
    static QString stFnListingPath();
    // The verification pause after the words, before the burn wait (3000 ms in the product).
    static constexpr int kVerifyPauseMs = 3000;

private:
    // The final checksum of the last build written into the last two code words and the
    // assembler's pair of "FCS" words; false (nothing written) without an assembled program or
    // when the DV counters run outside the DV image.
    bool _fnApplyFinalChecksum();
    // Message box, unless the batch build runs.
    static void _fnShowMessage(const QString& text);
    void _fnGenerateProgram();
    void _fnAddLine(const QString& line);
    bool _fnEmitTextPouChecked(CPOU_BASE* pPou);
    void _fnWalkAllPous(const std::function<void(CPOU_BASE*)>& fn);
    std::vector<int> m_entryLines;
    QStringList m_stExtLines;
    bool m_bBuildError = false;
    static inline int s_nStExtStart = -1;
    static inline int s_nStExtEnd = -1;

    void _fnMarkProject();
    int _fnAreaSize(int nKind) const;
    bool _fnMarkFixedInPouList(CPouList& list);
    void _fnMarkFixedInErrCatchPous(CPouList& list);
    void _fnPromoteVariables(CPOU_BASE* pPou, QStringList& block);
    void _fnForEachUsedApiPou(const std::function<void(CPOU_BASE*, bool)>& fn);

    CDeviceBase* m_pDevice = nullptr;
    std::unique_ptr<CPOU_BASE> m_pDebugPou;
    std::unique_ptr<CPOU_BASE> m_pListingPou;
    CPouList m_programList{true};
    CPouList m_macroList{true};
    CPouList m_initList{false};
    std::array<CTaskBase, kTaskCount> m_tasks;
    std::vector<CPouPosInfo> m_pouPositions;
    QStringList m_launchLines;
    // The call each launch line belongs to, and the one lines appended now belong to.
    std::vector<stCodeLine> m_launchSources;
    stCodeLine m_launchSource;
    int m_nRunningLine = 0;
    // The usage maps of the current build's allocation.
    std::unique_ptr<class CBuildAddrAllocator> m_pAlloc;
};

// Installs the task manager's maker in the core context: from then on every device gets one.
void fnInstallTaskMgrFactory();
