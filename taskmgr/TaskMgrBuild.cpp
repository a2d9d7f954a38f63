// The build driver: the whole program of one device from the variable addresses through the
// device program and its assembly to the size check, the function-table addresses and the
// listing, with its progress, its errors and the needs-compile flag.

#include "taskmgr/TaskMgr.h"

#include "taskmgr/BatchBuild.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "project/FunTable.h"
#include "foundation/MsgException.h"
#include "foundation/OpenProject.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "ladc/LadToIL.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"
#include "pou/PouViews.h"
#include "pou/StBridge.h"
#include "model/DataType.h"
#include "model/VariableTable.h"
#include "model/WatchList.h"
#include "foundation/UtilFunc.h"
#include "project/Project.h"

#include <cstring>

namespace {

// Global variables whose comment equals exactly this text hold a function table;
// fnFillFunTableAddresses and fnStoreFunTableInits pick out their variables by this exact match.
const QString kFunTableMark = QStringLiteral("(*FunTable*)");

// String 167 of the active language; the built-in table's text without a language module.
QString fnCompileFailedText() {
    return fnUiString(167, "程式編譯失敗");
}

// "<part> Compile Error": the part that did not compile, named as in the program.
[[noreturn]] void fnFail(const char* part) {
    // The CMsgException leaves _fnGenerateProgram at once, so nothing after the failing part is
    // generated; fnBuildProgram catches it and writes its text to the output pane.
    throw CMsgException(fnUiString(62614, "%1 Compile Error").arg(QLatin1String(part)));
}

// Besides the UI progress, batch mode echoes the text to the batch report, indented by two spaces.
void fnProgress(int percent, const QString& text) {
    fnGetTaskMgrUi()->fnSetProgress(percent, text);
    if (fnIsBatchMode())
        fnBatchSay(QStringLiteral("  ") + text);
}

// In batch mode the message is dropped, so a batch run never waits on a dialog box.
void fnMessage(const QString& text) {
    if (!fnIsBatchMode())
        fnGetUiServices()->fnMessageBox(text);
}

// The sum is cast to unsigned short before formatting, so it wraps modulo 65536 and always prints
// four hex digits: base 0x8000 with code address 0x0123 gives "0x8123", and 0xFFFF plus 2 gives
// "0x0001".
QString fnAddressText(int base, int codeAddr) {
    return QString::asprintf("0x%04hX", static_cast<unsigned short>(base + codeAddr));
}

} // namespace

// --- the device program --------------------------------------------------------------------------

void CTaskMgrBase::_fnGenerateProgram() {
    // Task set-up, done by task 0.
    for (const char* line : {
             " ;##########利用TASK_0作Task的初始化設定##########",
             "    SET_BTASK 0x04,TASK_0   ;設定Task_0轉讓的Task為TASK_4",
             "    SET_BTASK 0x00,TASK_1   ;設定Task_1轉讓的Task為TASK_0",
             "    SET_BTASK 0x00,TASK_2   ;設定Task_2轉讓的Task為TASK_0",
             "    SET_BTASK 0x00,TASK_3   ;設定Task_3轉讓的Task為TASK_0",
             "    SET_BTASK 0x04,TASK_4   ;設定Task_4轉讓的Task為TASK_4本身, 表示沒有設定轉讓",
             "",
             "    LAUNCH    $T4_BEGIN_,S0_T4 ;Launch Task_4的程式進入點以及先借佔Slot0時槽，目的: "
             "將背景Task_4的cpuFLAG.Bits.Run設起來",
             "    SET_SLOT 0x01,TASK_0 ; 預設Task_0佔Slot0, Slot1, Slot2, Slot3 (再將Slot0時槽還給Task_0)",
         })
        _fnAddLine(QString::fromUtf8(line));
    // Only tasks 1 to 3 of kind MOTION_CYCLIC get a launch line, with the label and slot built
    // from the task number: n = 2 gives "LAUNCH $T2_BEGIN_,S2_T2". Task 4 is launched in the fixed
    // block above.
    for (int n = 1; n <= 3; ++n)
        if (fnGetTask(n).m_nKind == CTaskBase::MOTION_CYCLIC)
            _fnAddLine(QStringLiteral("    LAUNCH    $T%1_BEGIN_,S%1_T%1").arg(n));

    // Object initialisation.
    fnEmitObjInitCallsOfTable(m_pDevice->fnGetGlobalVarTable());
    // Objects of the device's global table get their init calls before the others, and the emitted
    // lines keep that order.
    fnEmitObjInitCalls();

    // The initial task and the PR objects.
    _fnAddLine(QString::fromUtf8(" ;##########TASK_0執行使用者上電只跑一次的程式##########"));
    // The init POUs and the PR-object configuration are emitted between this PLC_BEGIN 1 and the
    // PLC_END 0 below.
    _fnAddLine(QStringLiteral("    PLC_BEGIN 1"));
    fnProgress(15, fnUiString(62655, "Compile %1 POU...").arg(QLatin1String("Init")));
    // A false result from fnEmitPouList ends generation through fnFail, naming the part that did
    // not compile.
    if (!fnEmitPouList(m_initList))
        fnFail("Init_Pou");
    _fnAddLine(QString::fromUtf8(" ;##########Pr物件配置##########"));
    fnEmitPrObjConfig(); // without it the program runs without PR-object configuration
    _fnAddLine(QStringLiteral("    PLC_END 0"));

    // Task 0, the PLC task.
    CTaskBase& task0 = fnGetTask(0);
    _fnAddLine(QString::fromUtf8(" ;##########TASK_0執行使用者的PLC程式##########"));
    // T0_BEGIN_ is also the target of the unconditional jump that closes the timeout handler
    // below.
    _fnAddLine(QStringLiteral("T0_BEGIN_:    SAMP 0"));
    _fnAddLine(task0.m_nIoRefresh ? QString::fromUtf8("    PLC_BEGIN 1 ;I/O刷新")
                                  : QString::fromUtf8("    PLC_BEGIN 0 ;I/O不刷新"));
    _fnAddLine(QStringLiteral("    SAMP %1").arg(task0.m_nCycleTime));
    // The jump to T0_TOUT_ and the T0_TOUT_ block further down hang on the same flag, so the label
    // exists whenever it is jumped to.
    if (task0.m_nTimeoutCheck)
        _fnAddLine(QStringLiteral("    JMP_C $T0_TOUT_,CA  ;Sampling period is too short if CARRY"));
    _fnAddLine(QStringLiteral("T0_START_:"));
    if (!fnEmitPouList(task0.m_pouList))
        fnFail("Task0");
    _fnAddLine(QString::fromUtf8("T0_END_:    PLC_END 1; 跳回PLC_BEGIN"));
    if (task0.m_nTimeoutCheck) {
        _fnAddLine(QStringLiteral("T0_TOUT_:   ERR_CATCH $NULL"));
        if (!fnEmitPouList(task0.m_timeoutList))
            fnFail("Task0 Timeout");
        _fnAddLine(QString::fromUtf8("    JMP_C $T0_BEGIN_,UNC ;跳回T0_BEGIN"));
    }

    // The other four tasks.
    static const char* const kTasks[] = {"Task1", "Task2", "Task3", "Task4"};
    // Progress for tasks 1 to 4 runs 20, 30, 40, 50 (10 + 10·n), between the Init step at 15 and
    // the program step at 60. On failure the task's name from kTasks is reported.
    for (int n = 1; n <= 4; ++n) {
        fnProgress(10 + 10 * n, fnUiString(62655, "Compile %1 POU...").arg(QLatin1String(kTasks[n - 1])));
        if (!fnEmitTaskFrame(n))
            fnFail(kTasks[n - 1]);
    }

    // The marked library APIs join the used ones.
    fnCollectMarkedLibraryApis();
    fnProgress(60, fnUiString(62656, "Compile Program POU..."));

    // Programs, NULL_POU, function tables, macros, the launch block.
    if (!fnEmitProgramPous())
        fnFail("Programs");
    fnEmitNullPou();
    if (!fnEmitFunTablePous())
        fnFail("Function table function");
    // Macro failures are reported under the same "Programs" name as the program POUs.
    if (!fnEmitPouList(m_macroList))
        fnFail("Programs");
    if (!fnEmitApiLaunch())
        fnFail("API_Trigger");

    // The used library APIs' variables and bodies.
    if (!fnAssignUsedApiAddresses())
        throw CMsgException(fnUiString(62848, "Assign Used API Addr Error"));
    // API bodies are emitted only after their addresses have been assigned; a failed assignment
    // has already thrown with its own text.
    fnProgress(70, fnUiString(62657, "Compile API..."));
    QString error;
    if (!fnEmitApis(error))
        fnFail("API");

    // The shared routines, taken only now: programs, function tables and library bodies
    // compile Structured Text too, and their routines must not be missing.
    fnTakeStSharedText();
    // A failure here throws its own message instead of going through fnFail.
    if (!fnEmitStExt())
        throw CMsgException(fnUiString(62849, "Add ST_Ext  Error"));
}

// --- the build -----------------------------------------------------------------------------------

bool CTaskMgrBase::fnBuildProgram() {
    // bSuccess is cleared by either catch below. bAssemblyFailed is set only by the assembler or
    // the size check and decides the closing message box. bSizeExceeded keeps the code length in
    // the final report.
    bool bSuccess = true;
    bool bAssemblyFailed = false;
    bool bSizeExceeded = false;
    // Holds the answer of the save-before-build prompt for fnBuildFinished; batch runs pass 2
    // instead.
    int saveResult = 0;
    const bool bBatch = fnIsBatchMode();
    ITaskMgrUi* pUi = fnGetTaskMgrUi();
    IZqMPOutput* pOut = fnGetZqMPOutput();
    // Without a device the build ends before any state or UI is touched.
    if (!m_pDevice)
        return false;

    // Build state afresh.
    CLadCounters::fnReset();
    fnResetCodeLines();
    // Every opcode-used flag is zeroed, so the map records only what this build uses.
    std::memset(fnGetOpcodeUseMap().byUsed, 0, sizeof(fnGetOpcodeUseMap().byUsed));
    // -1 marks the ST_Ext range as not placed yet.
    s_nStExtStart = -1;
    s_nStExtEnd = -1;
    m_entryLines.clear();
    m_stExtLines.clear();
    // Routines a compile outside the build left behind are not this program's.
    fnStResetShared();
    // The function-table manager syncs its global variables before any address is allocated below.
    m_pDevice->fnGetFunTableMgr().fnSyncGlobalVars();

    // The output pane, the save before the build, and the lists, object and API uses of the
    // last build cleared.
    if (pOut)
        pOut->fnShowOutputPane();
    // A batch run is never asked to save.
    if (!bBatch)
        saveResult = pUi->fnSaveBeforeBuild();
    fnDetachTaskPouLists();
    CClassMgr::stFnGetInstance()->fnClearUsedObjs();
    // With an empty old library, fnReplaceApiInPouList renames nothing, so this call only
    // revalidates the line marks of the text POUs.
    fnReplaceApiInTextPous(QString(), QString(), QString(), QString());
    m_pouPositions.clear();
    // The used-API set starts empty, so fnCollectMarkedLibraryApis and the emitters fill it only
    // with this build's APIs.
    CAPI_Mgr::stFnGetInstance()->fnClearUsedApis();

    // Addresses; a failure here ends the build at once.
    if (!fnInitAddrMaps()) {
        // These returns come before the try block, so fnBuildFinished and fnEndBuild are not
        // reached on them.
        fnMessage(fnUiString(62095, "Allocate Var Address init  fail!"));
        return false;
    }
    if (!fnAllocVarAddresses()) {
        fnMessage(fnUiString(62096, "Allocate Var Addr fail!"));
        return false;
    }

    // The device program's work POU emptied, with its editor and variables, and the progress
    // shown.
    if (!m_pDebugPou)
        return false;
    if (m_pDebugPou->fnGetFrame())
        m_pDebugPou->fnRefreshVarViews();
    if (!bBatch)
        pUi->fnShowProgress(true);
    fnProgress(5, fnUiString(62654, "Start..."));
    // The work POU's program text is emptied and the running line reset before the new program is
    // generated into it.
    m_pDebugPou->fnSetMsmText(QStringList());
    m_nRunningLine = 0;
    if (m_pDebugPou->fnGetFrame())
        m_pDebugPou->fnLoadEditor();
    // The work POU's variables are emptied here; fnCopyProgramVars later copies whatever the new
    // build put there into the listing POU.
    if (CVariableTableBase* pVars = m_pDebugPou->fnGetVarTable())
        pVars->fnDeleteAll();
    // The device program itself is shown only in SuperUser mode: in its own read-only editor
    // without a caret, emptied for the new program. Otherwise its editor goes.
    const bool bSuperUser = fnIsSuperUserMode();
    if (bSuperUser) {
        if (!m_pDebugPou->fnGetFrame())
            m_pDebugPou->fnOpenFrame();
        for (IPouFrame* pFrame : m_pDebugPou->fnGetViews()) {
            pFrame->fnSetMsmEditorState(m_pDebugPou->fnGetEditorState());
            pFrame->fnSetText(QString());
        }
    } else {
        // fnTakeViewsOf takes the work POU's views out of the view registry, and each one is
        // detached and closed.
        for (IPouFrame* pFrame : fnGetPouViews().fnTakeViewsOf(m_pDebugPou.get()))
            pFrame->fnDetachAndClose();
    }
    fnProgress(10, QStringLiteral("......"));
    if (pOut)
        pOut->fnClear();

    // The assembler instance is also read after the try block, for the code length shown in the
    // final report.
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    try {
        // The device program.
        _fnGenerateProgram();
        if (bSuperUser) {
            // The editor is reloaded to show the generated text, then each view is compacted with
            // fnFormatMinSpace.
            m_pDebugPou->fnLoadEditor();
            for (IPouFrame* pFrame : m_pDebugPou->fnGetViews())
                pFrame->fnFormatMinSpace();
        }

        // Assembly and the size check.
        if (pOut)
            pOut->fnClear();
        fnProgress(80, fnUiString(62658, "Compile DevicePOU..."));
        // A false result from fnCompile sets both failure flags before throwing, so the closing
        // code shows the compile-failed message box.
        if (!m_pDebugPou->fnCompile()) {
            bAssemblyFailed = true;
            m_bBuildError = true;
            throw CMsgException(fnCompileFailedText());
        }
        // Without relay info for DEV_AREA_NONE there is no size check. Otherwise, for example,
        // 4200 words against an area of 4096 throws "(4200 words; the program area holds 4096
        // words)" after the failed-compile text.
        const CRelayInfo* pArea0 = m_pDevice->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_NONE);
        if (pArea0 && pAsm->fnGetCodeLength() > pArea0->fnGetSize()) {
            bAssemblyFailed = true;
            bSizeExceeded = true;
            m_bBuildError = true;
            // The assembler has just said the program compiled: the size decides, so the list
            // holds one result, the failure, with what did not fit.
            if (pOut)
                pOut->fnClear();
            throw CMsgException(fnCompileFailedText() + fnUiString(62659, "Program size is exceeded!") +
                                fnUiString(60002, " (%1 words; the program area holds %2 words)")
                                    .arg(pAsm->fnGetCodeLength())
                                    .arg(pArea0->fnGetSize()));
        }

        // The program's variables, the source listing and the function tables' addresses.
        fnProgress(1000, fnUiString(62660, "Finished."));
        // The variables are copied before the listing is built, so the listing POU's variable
        // views match the new program.
        fnCopyProgramVars();
        if (bSuperUser) {
            if (m_pDebugPou->fnGetFrame())
                m_pDebugPou->fnLoadEditor(true);
        } else {
            fnBuildSourceListing();
            if (m_pListingPou->fnGetFrame())
                m_pListingPou->fnLoadEditor();
        }
        // Needs the assembler's per-line code addresses from fnCompile, so it runs only after
        // assembly and the size check have passed.
        fnFillFunTableAddresses();
    } catch (const CMsgException& e) {
        // Messages thrown by fnFail, the size check or the other checks end up here as one output
        // line.
        if (pOut)
            pOut->fnAddLine(e.fnText(), false);
        bSuccess = false;
    } catch (const std::exception& e) {
        // Anything else thrown below the build fails it the same way rather than leaving the
        // shared compile state behind (and a batch run without its report).
        if (pOut)
            pOut->fnAddLine(fnUiString(62661, "Build stopped: %1").arg(QString::fromLocal8Bit(e.what())),
                            false);
        // Exceptions of other types still reach the closing work below, so fnEndBuild runs after
        // them too.
        bSuccess = false;
    }

    // Closing work, after a success or a caught failure alike.
    m_bBuildError = !bSuccess;
    // The work POUs' editors show the outcome by their background.
    const int editorState = bSuccess ? 0 : 1;
    for (CPOU_BASE* pWork : {m_pDebugPou.get(), m_pListingPou.get()}) {
        pWork->fnSetEditorState(editorState);
        for (IPouFrame* pFrame : pWork->fnGetViews())
            pFrame->fnSetMsmEditorState(editorState);
    }
    // SuperUser mode reopens the device program itself; otherwise only an open listing editor has
    // its variable views refreshed.
    if (bSuperUser) {
        m_pDebugPou->fnOpen(false);
        m_pDebugPou->fnRefreshVarViews();
    } else if (m_pListingPou->fnGetFrame()) {
        m_pListingPou->fnRefreshVarViews();
    }
    if (pOut)
        pOut->fnScrollToLastLine();
    // The needs-compile flag is cleared only on success, so a failed build leaves the project
    // marked for compiling.
    if (bSuccess)
        if (IOpenProject* pProject = fnGetOpenProject())
            pProject->fnSetNeedCompile(false);
    // Only assembly and size failures get a message box; failures while generating the program
    // appear only in the output pane.
    if (!bSuccess && bAssemblyFailed) {
        pUi->fnShowProgress(false);
        fnMessage(fnCompileFailedText());
    }
    pUi->fnShowProgress(false);
    // The code length is shown after a success or a size overflow, for example 4200 for the
    // overflow above; any other failure shows 0.
    const int shownSize = !bSuccess && !bSizeExceeded ? 0 : pAsm->fnGetCodeLength();
    pUi->fnBuildFinished(bSuccess, shownSize, bBatch ? 2 : saveResult);
    // Open ladder editors among the programs and macros are repainted to pick up the new build.
    for (CPouList* pList : {&m_programList, &m_macroList})
        for (CPOU_BASE* p : *pList)
            if (p && p->fnIsLadder() && p->fnGetFrame())
                p->fnRepaintView();
    // The watch rows are re-addressed only after a success, when the variable addresses come from
    // this build.
    if (bSuccess)
        fnReaddressWatchList();
    if (pOut)
        pOut->fnShowOutputPane();
    // Runs on every path past the try block: it resets the shared Structured Text state and clears
    // the compiled flag of each library item.
    fnEndBuild();
    return bSuccess;
}

// --- API references ------------------------------------------------------------------------------

void CTaskMgrBase::fnReplaceApiInPouList(CPouList& list, const QString& oldLib, const QString& oldApi,
                                         const QString& newLib, const QString& newApi) {
    // Null entries are skipped; renaming needs a non-empty old library, but line marks are
    // revalidated for each non-null POU either way.
    for (CPOU_BASE* p : list) {
        if (!p)
            continue;
        if (!oldLib.isEmpty())
            p->fnRenameApiRefs(oldLib, oldApi, newLib, newApi);
        p->fnRevalidateLineMarks();
    }
}

// The walk covers the init and program lists and each task's timeout and error-catch lists. It
// also covers each program's own sub-list: a ladder POU's macro list, or another POU's error-catch
// list.
void CTaskMgrBase::fnReplaceApiInTextPous(const QString& oldLib, const QString& oldApi, const QString& newLib,
                                          const QString& newApi) {
    fnReplaceApiInPouList(m_initList, oldLib, oldApi, newLib, newApi);
    fnReplaceApiInPouList(m_programList, oldLib, oldApi, newLib, newApi);
    for (CTaskBase& task : m_tasks) {
        fnReplaceApiInPouList(task.m_timeoutList, oldLib, oldApi, newLib, newApi);
        fnReplaceApiInPouList(task.m_errCatchList, oldLib, oldApi, newLib, newApi);
    }
    for (CPOU_BASE* p : m_programList) {
        if (!p)
            continue;
        CPouList* pList = p->fnIsLadder() ? p->fnGetLadMacroList() : p->fnGetErrCatchList();
        if (pList)
            fnReplaceApiInPouList(*pList, oldLib, oldApi, newLib, newApi);
    }
    // The open library items keep their marks on lines that still hold code.
    fnRenameApiRefsInEditedLibs(CAPI_Mgr::stFnGetInstance()->fnGetLibList(CAPI_Mgr::LIB_TYPE_DEVICE),
                                QString(), QString(), QString(), QString());
}

// Only tasks 1 to 3 have launched and launcher lists emptied; fnBuildProgram calls this before
// each build, so the lists hold only what the new build adds.
void CTaskMgrBase::fnDetachTaskPouLists() {
    for (int n = 1; n <= 3; ++n) {
        fnGetTask(n).m_launchedList.fnRemoveAll();
        fnGetTask(n).m_launcherList.fnRemoveAll();
    }
}

// --- after assembly ------------------------------------------------------------------------------

bool CTaskMgrBase::fnFillFunTableAddresses() {
    if (!m_pDevice || !m_pDebugPou)
        return false;
    // m_entryLines are indexes into this generated text, each pointing at a label line of a
    // function-table entry.
    const QStringList& program = m_pDebugPou->fnGetMsmLines();
    const CZqMP* pAsm = CZqMP::stFnGetInstance();
    const int base = m_pDevice->fnGetAreaBase(DEV_AREA_NONE, false);
    CVariableTableBase* pGlobals = m_pDevice->fnGetGlobalVarTable();
    CFunTableMgr& mgr = m_pDevice->fnGetFunTableMgr();
    for (const int entry : m_entryLines) {
        if (entry < 0 || entry >= program.size())
            continue;
        const QString& labelLine = program[entry];
        // The label is the text before the first colon; a line without a colon gives an empty
        // label.
        const qsizetype colon = labelLine.indexOf(QLatin1Char(':'));
        const QString label = colon < 0 ? QString() : labelLine.left(colon);
        // The search starts after the label line and stops at the first line with a non-negative
        // code address: a label at 40, a blank line at 41 and code at 42 with address 0x0010 give
        // 0x0010.
        int codeAddr = -1;
        for (int i = entry + 1; i < program.size() && codeAddr < 0; ++i)
            codeAddr = pAsm->fnGetLineInfo(i).nCodeAddr;
        // A label with no code after it leaves the tables unchanged.
        if (codeAddr < 0)
            continue;
        const QString address = fnAddressText(base, codeAddr);
        // Each marked global variable named after a table gets the address as init item i for each
        // slot i whose POU name equals the label; a null slot matches the label NULL_POU. A POU in
        // several slots or tables fills them all.
        for (const CFunTable* pTable : mgr.fnGetFunTables()) {
            if (!pGlobals)
                break;
            for (CVariableTableBase::Var_UserDB* v : pGlobals->fnGetList()) {
                if (v->strComment != kFunTableMark || v->fnGetName() != pTable->fnGetName())
                    continue;
                int i = 0;
                for (const CPOU_BASE* p : pTable->fnGetEntries()) {
                    if ((p ? p->fnGetName() : QStringLiteral("NULL_POU")) == label)
                        v->fnSetInitItem(i, address);
                    ++i;
                }
            }
        }
    }
    // The addresses filled above reach the stored init values only through this call.
    return fnStoreFunTableInits();
}

// Each marked variable's init value is stored at its address; the first failed store stops the
// loop and returns false.
bool CTaskMgrBase::fnStoreFunTableInits() {
    CVariableTableBase* pGlobals = m_pDevice ? m_pDevice->fnGetGlobalVarTable() : nullptr;
    if (!pGlobals)
        return false;
    for (const CVariableTableBase::Var_UserDB* v : pGlobals->fnGetList())
        if (v->strComment == kFunTableMark && !fnStoreInitValue(v->strAddress, v->strType, v->strInitValue))
            return false;
    return true;
}

void CTaskMgrBase::fnBuildSourceListing() {
    if (!m_pDebugPou || !m_pListingPou)
        return;
    const QStringList& program = m_pDebugPou->fnGetMsmLines();
    const CCodeLineMap& map = fnGetCodeLineMap();
    const CZqMP* pAsm = CZqMP::stFnGetInstance();
    const int base = m_pDevice ? m_pDevice->fnGetAreaBase(DEV_AREA_NONE, false) : 0;
    CAPI_Mgr* pLibs = CAPI_Mgr::stFnGetInstance();
    QStringList listing;
    listing.reserve(program.size());
    for (int i = 0; i < program.size(); ++i) {
        QString source = QStringLiteral("???");
        const stCodeLine entry = map.fnGet(i);
        CPOU_BASE* pPou = entry.pPou;
        if (pPou && !pPou->fnIsLadder() && entry.nLine >= 0 && entry.nLine < pPou->fnGetMsmLines().size()) {
            const QString& line = pPou->fnGetMsmLines()[entry.nLine];
            CAPI_Lib* pLib = nullptr;
            CAPI_Folder* pFolder = nullptr;
            if (pPou->fnGetKind() == CPOU_BASE::KIND_API && pLibs->fnFindItemOwner(pPou, pLib, pFolder) &&
                pLib) {
                if (pLib->fnIsEditMode())
                    source = QStringLiteral("[API_%1_%2]%3").arg(pLib->fnGetName(), pPou->fnGetName(), line);
            } else if (pPou->fnGetKind() == CPOU_BASE::KIND_API || !pPou->fnHasPassword()) {
                source = QStringLiteral("[%1]%2").arg(pPou->fnGetName(), line);
            }
        }
        const int codeAddr = pAsm->fnGetLineInfo(i).nCodeAddr;
        listing.append(codeAddr < 0
                           ? QStringLiteral("[------]") + source
                           : QLatin1Char('[') + fnAddressText(base, codeAddr) + QLatin1Char(']') + source);
    }
    m_pListingPou->fnSetMsmText(listing);
}

// The target table is emptied first, then each variable is added field by field in the source
// order.
void CTaskMgrBase::fnCopyProgramVars() {
    CVariableTableBase* pFrom = m_pDebugPou ? m_pDebugPou->fnGetVarTable() : nullptr;
    CVariableTableBase* pTo = m_pListingPou ? m_pListingPou->fnGetVarTable() : nullptr;
    if (!pFrom || !pTo)
        return;
    pTo->fnDeleteAll();
    for (const CVariableTableBase::Var_UserDB* v : pFrom->fnGetList())
        pTo->fnAddVar(v->bApiBool, v->fnGetName(), v->nClass, v->bAutoAddr, v->strAddress, v->strComment,
                      v->bRetain, v->strType, v->strPtrType, v->strInitValue, v->pSource, v->nSavedInt,
                      v->bNotSaved, v->dCarriedValue);
}

// The compiled flag of each item in each folder of each library type is cleared after the build.
void CTaskMgrBase::fnEndBuild() {
    fnStResetShared();
    for (int type = 0; type < CAPI_Mgr::LIB_TYPE_COUNT; ++type)
        for (CAPI_Lib* pLib : CAPI_Mgr::stFnGetInstance()->fnGetLibList(type))
            for (CAPI_Folder* pFolder : pLib->fnGetFolders())
                for (CPOU_BASE* pItem : pFolder->fnGetItems())
                    if (pItem)
                        pItem->fnSetCompiled(false);
}

// --- watch entries ------------------------------------------------------------------------------

void CTaskMgrBase::fnReaddressWatchItem(const QString& watchName, MonitorItem& item) {
    // A watch name is an optional "[POU]" prefix, a variable, an optional ".member" and an
    // optional "[index]": "[Main]arr[3]" gives POU Main, variable arr and index 3.
    QString name = watchName;
    CPOU_BASE* pPou = nullptr;
    if (name.startsWith(QLatin1Char('['))) {
        const qsizetype close = name.indexOf(QLatin1Char(']'));
        if (close < 0)
            return;
        pPou = fnFindPouByName(name.mid(1, close - 1));
        if (!pPou)
            return;
        // Once the prefix's POU is found the old address is cleared, so a variable that then fails
        // to resolve leaves the row with no address.
        item.strAddress.clear();
        name = name.mid(close + 1);
    }
    int index = 0;
    if (name.endsWith(QLatin1Char(']'))) {
        const qsizetype open = name.lastIndexOf(QLatin1Char('['));
        if (open < 0)
            return;
        bool bOk = false;
        // The text between the brackets: "arr[12]" has open = 3 and size 7, so mid(4, 2) gives
        // "12".
        index = name.mid(open + 1, name.size() - open - 2).toInt(&bOk);
        // A watch list is the user's file: an index that is no number or far past any area is
        // left alone rather than stepped through.
        if (!bOk || index < 0 || index > 65535)
            return;
        name.truncate(open);
    }
    QString member;
    // The index suffix has already been cut, so "obj.x[2]" splits into obj and member x.
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0) {
        member = name.mid(dot + 1);
        name.truncate(dot);
    }
    name = name.trimmed();
    // A prefixed name looks only in that POU's table; otherwise the device's global table is used.
    const CVariableTableBase* pTable = pPou        ? pPou->fnGetVarTable()
                                       : m_pDevice ? m_pDevice->fnGetGlobalVarTable()
                                                   : nullptr;
    const CVariableTableBase::Var_UserDB* pVar = nullptr;
    if (pTable)
        for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList())
            if (v->fnGetName() == name) {
                pVar = v;
                break;
            }
    if (!pVar)
        return;
    // For a class type only the member's offset counts, and the index is ignored. A member the
    // class lacks leaves the address as it was.
    if (fnIsClassType(pVar->strType)) {
        const CClass* pClass = CClassMgr::stFnGetInstance()->fnFindClass(fnGetBaseType(pVar->strType));
        const CClassAttr* pAttr = pClass ? pClass->fnFindAttr(member) : nullptr;
        if (pAttr)
            item.strAddress = fnOffsetAddress(pVar->strAddress, pAttr->OFFSET);
        return;
    }
    // A member on a non-class variable leaves the row as it was.
    if (!member.isEmpty())
        return;
    item.strAddress = pVar->strAddress;
    item.strType = fnGetBaseType(pVar->strType);
    // The index steps from the base address one element at a time: index 3 calls fnGetNextAddress
    // three times with the element type.
    for (int i = 0; i < index; ++i)
        item.strAddress = fnGetNextAddress(item.strType, item.strAddress);
}

// The watch list is read from the open project, and only when that project's current device is
// this one.
void CTaskMgrBase::fnReaddressWatchList() {
    // The monitor pane shows the open project's watch list; its rows are re-addressed there.
    auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
    if (!pProject || pProject->fnGetCurDevice() != m_pDevice)
        return;
    for (MonitorItem& item : pProject->fnGetWatchList().fnItems())
        fnReaddressWatchItem(item.strComment, item);
}

// --- whole-device walks -----------------------------------------------------------------------------

namespace {
// Visits the POU, then only the head of its error-catch list, then each ladder macro recursively
// one level deeper; the depth limit stops after 16 levels.
void fnWalkPou(CPOU_BASE* pPou, const std::function<void(CPOU_BASE*)>& fn, int depth) {
    // Ladder macros do not nest in a sound project; the depth keeps a damaged one from recursing
    // without end.
    if (!pPou || depth > 16)
        return;
    fn(pPou);
    if (const CPouList* pErr = pPou->fnGetErrCatchList(); pErr && pErr->fnGetHead())
        fn(pErr->fnGetHead());
    if (CPouList* pMacros = pPou->fnGetLadMacroList())
        for (CPOU_BASE* p : *pMacros)
            fnWalkPou(p, fn, depth + 1);
}
} // namespace

// Programs and macros, then each task's timeout and error-catch lists; each walk starts again at
// depth 0.
void CTaskMgrBase::_fnWalkAllPous(const std::function<void(CPOU_BASE*)>& fn) {
    for (CPouList* pList : {&m_programList, &m_macroList})
        for (CPOU_BASE* p : *pList)
            fnWalkPou(p, fn, 0);
    for (CTaskBase& task : m_tasks)
        for (CPouList* pList : {&task.m_timeoutList, &task.m_errCatchList})
            for (CPOU_BASE* p : *pList)
                fnWalkPou(p, fn, 0);
}

void CTaskMgrBase::fnScanAllPouRefs() {
    _fnWalkAllPous([](CPOU_BASE* p) { p->fnCountVarRefs(); });
}

void CTaskMgrBase::fnSearchAll(const QString& text, IZqMPOutput* pList) {
    if (!pList)
        return;
    // The output list is cleared first, so it holds only the matches from this search.
    pList->fnClear();
    _fnWalkAllPous([&](CPOU_BASE* p) { p->fnSearchText(text, pList); });
}
