/*
 * Drives task debugging on the drive without a window: hold, release, single step, step over and
 * continue go through the current device's command set. Each drive request runs through fnAwait,
 * so m_bWaiting turns away new debugging requests meanwhile. After a command, fnReadRegisters
 * copies the selected task's register record into the shared CToolbarStatus, and fnPcToLine maps
 * the PC to a line of the generated program, using the assembler's line records and a cursor kept
 * between searches. fnGotoLine then shows that line in the source POU or in the task manager's
 * listing, and failures go into a process-wide communication log that is saved to file and mostly
 * shown through the host.
 */
#include "monitor/TaskDebug.h"

#include "monitor/OnlineState.h"

#include "assembler/ZqMP.h"
#include "foundation/MsgException.h"
#include "foundation/OpenProject.h"
#include "foundation/SafeFile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"
#include "model/DevAddr.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"
#include "pou/StBridge.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

namespace {

const QString kCommLogName = QStringLiteral("Comm_Log.txt");

// Function-local static, empty until a folder is set; while it is empty, stFnSaveCommLog writes
// into the application folder.
QString& fnCommLogFolder() {
    static QString folder;
    return folder;
}

// The code address of an assembler line record; -1 for an index outside the records, so fnPcToLine
// treats it like a line without code.
int fnLineCode(int line) {
    if (line < 0 || line >= CZqMP::kMaxLines)
        return -1;
    return CZqMP::stFnGetInstance()->fnGetLineInfo(line).nCodeAddr;
}

// Null without a current device or when its task manager is not a CTaskMgrBase; callers then have
// no listing to show.
CTaskMgrBase* fnTaskMgr() {
    CDeviceBase* d = CTaskDebug::stFnDevice();
    return d ? dynamic_cast<CTaskMgrBase*>(d->fnGetTaskMgr()) : nullptr;
}

CToolbarStatus* fnStatus() {
    return CToolbarStatus::stFnGetInstance();
}

bool fnHasProject() {
    return fnGetOpenProject() != nullptr;
}

// A thrown text of a debug operation.
struct stDebugFailure {
    QString text;
};

} // namespace

void ITaskDebugHost::fnMessage(const QString& text) {
    fnGetUiServices()->fnMessageBox(text);
}

QString CTaskDebug::stFnTaskNotRun(int task) {
    return fnUiString(62061, "Task %1 Not Run!").arg(task);
}

QString CTaskDebug::stFnCompileFirst() {
    return fnUiString(62064, "Please compile the project!");
}

CDeviceBase* CTaskDebug::stFnDevice() {
    return COnlineState::stFnCurrentDevice();
}

CDriveCmdSet* CTaskDebug::stFnCmdSet() {
    CDeviceBase* d = stFnDevice();
    return d ? d->fnGetCmdSet() : nullptr;
}

// Without a host, a shared default is used: its fnMessage goes to the UI services' message box and
// its other notices do nothing.
ITaskDebugHost* CTaskDebug::fnHost() {
    static ITaskDebugHost none;
    return m_pHost ? m_pHost : &none;
}

// A selection outside the task range falls back to task 0, so callers index the per-task arrays
// with 0 to kTaskCount - 1 only.
int CTaskDebug::fnSelectedTask() const {
    const int t = fnStatus()->m_nRegSel;
    return t >= 0 && t < CToolbarStatus::kTaskCount ? t : 0;
}

int CTaskDebug::fnPcToLine(std::uint16_t pc, int base, const std::function<int(int)>& lineCode) {
    // The offset wraps in 16 bits: pc 0x1234 with base 0x1000 gives 0x0234.
    const auto offset = static_cast<std::uint16_t>(pc - base);
    int cursor = m_nCursor;
    for (;;) {
        // The records run 0 to kLineCount - 1.
        if (cursor >= kLineCount)
            return -1;
        if (cursor < 0)
            return -2;
        const int code = lineCode(cursor);
        // Lines without code give -1 and are walked past; only an exact match with the offset ends
        // the walk.
        if (code >= 0 && code == offset)
            break;
        // The direction comes from the last found offset: with cursor 100 and last offset 0x40,
        // offset 0x30 walks 99, 98, … and 0x50 walks 101, 102, …. A line on the other side of the
        // cursor is only found by the full scan once the walk runs off an end.
        cursor += offset < m_nLastOffset ? -1 : 1;
        if (cursor < 0 || cursor > kLineCount - 1) {
            // The walk starts where the last search ended; that place belongs to the program of
            // that search, and a program built and downloaded since (compared as matching) lays its
            // lines out anew. Before failing, every line is looked at once.
            const int failed = cursor < 0 ? -3 : -4;
            cursor = -1;
            // The full scan takes the lowest line whose code equals the offset.
            for (int line = 0; line < kLineCount && cursor < 0; ++line)
                if (const int c = lineCode(line); c >= 0 && c == offset)
                    cursor = line;
            if (cursor < 0)
                return failed;
            break;
        }
    }
    // Only a found line moves the cursor and the last offset; every failing return above leaves
    // both as they were.
    m_nLastOffset = offset;
    m_nCursor = cursor;
    return cursor;
}

// Written into the communication log only, never shown.
QString CTaskDebug::stFnNotMatched() {
    return QStringLiteral("Program is not match?");
}

bool CTaskDebug::_fnAwaitMonitorBlock(CDriveCmdSet* pCmd, int task, std::uint16_t* block, QString* pWhy) {
    return fnAwait([pCmd, task, block, pWhy] {
        if (pCmd->fnReadMonitorBlock(task, block))
            return true;
        if (pWhy)
            *pWhy = pCmd->fnGetLastError();
        return false;
    });
}

bool CTaskDebug::fnReadRegisters(QString* pError) {
    CDriveCmdSet* pCmd = stFnCmdSet();
    if (!pCmd) {
        if (pError)
            *pError = fnUiString(62776, "No link!");
        return false;
    }
    CToolbarStatus* s = fnStatus();
    const int task = fnSelectedTask();
    // The record is read into a local block first, so the online state changes only after a read
    // that succeeded.
    std::uint16_t block[CToolbarStatus::kMonitorBlockWords] = {};
    if (!_fnAwaitMonitorBlock(pCmd, task, block, pError))
        return false;
    for (int i = 0; i < CToolbarStatus::kMonitorBlockWords; ++i)
        s->m_monitorBlock[static_cast<std::size_t>(i)] = block[i];
    // Words 18 and 19 of the record become the task's PC and RPC. fnShowPcLine reads them from
    // there, while fnStepAndShow reads word 18 from the copied record.
    s->m_taskPc[static_cast<std::size_t>(task)] = block[18];
    s->m_taskRpc[static_cast<std::size_t>(task)] = block[19];
    fnHost()->fnRegistersRead();
    return true;
}

// Every failure is appended to the log, and the whole log is saved at once, even with bShow false,
// so the file also holds texts never shown.
void CTaskDebug::fnFail(const QString& text, bool bShow) {
    stFnCommLog().append(text + QStringLiteral("\r\n"));
    stFnSaveCommLog(kCommLogName);
    if (bShow)
        fnHost()->fnMessage(text);
}

bool CTaskDebug::fnGotoLine(int line, bool /*bFromPcLine*/) {
    // Reset first, so a line shown only in the listing, or a line that is not found, leaves no POU
    // whose variables are refreshed.
    m_pDebugView = nullptr;
    const stCodeLine e = fnGetCodeLineMap().fnGet(line);
    CPOU_BASE* pPou = e.pPou;
    int sourceLine = e.nLine;
    // An ST POU maps through msm2st from the map's MSM line to its ST line. No compile state, or
    // an index outside msm2st, gives -1; unless the listing is used, the method then returns
    // false.
    if (pPou && pPou->fnGetSubLang() == CPOU_BASE::LANG_ST) {
        const auto* pState = dynamic_cast<const CPouStState*>(pPou->fnGetCompileData());
        sourceLine = pState && sourceLine >= 0 && sourceLine < static_cast<int>(pState->msm2st.size())
                         ? pState->msm2st[static_cast<std::size_t>(sourceLine)]
                         : -1;
    }
    CTaskMgrBase* pTm = fnTaskMgr();
    CPOU_BASE* pListing = pTm ? pTm->fnGetDebugPou() : nullptr;
    // Opens the task manager's debug POU and marks the generated line in each of its views; does
    // nothing without a listing.
    auto showInListing = [pListing, line] {
        if (!pListing)
            return;
        pListing->fnOpen(false);
        for (IPouFrame* v : pListing->fnGetViews()) {
            v->fnGotoLine(line, false);
            v->fnSetExecMark(line);
        }
    };
    const CPOU_BASE* pBreak = CPOU_BASE::stFnGetCurrentDebugPou();
    // When the current break POU is the task manager's debug or listing POU, the line goes to the
    // listing even if it has a source POU.
    const bool bBreakInListing =
        pTm && pBreak && (pBreak == pTm->fnGetDebugPou() || pBreak == pTm->fnGetListingPou());
    if (bBreakInListing || !pPou) {
        // A line without a source POU also clears the marks left in the MSM and ST editors before
        // the listing shows it.
        if (!pPou)
            fnClearDebugMarks();
        showInListing();
        return true;
    }
    if (sourceLine < 0)
        return false;
    // Only an editable POU gets the mark in its own views. Otherwise the old marks are cleared and
    // the listing shows the line, yet the POU is still kept for the variable refresh.
    if (pPou->fnIsEditable()) {
        pPou->fnOpen(false);
        for (IPouFrame* v : pPou->fnGetViews()) {
            v->fnGotoLine(sourceLine, false);
            v->fnSetExecMark(sourceLine);
        }
    } else {
        fnClearDebugMarks();
        showInListing();
    }
    m_pDebugView = pPou;
    return true;
}

void CTaskDebug::fnShowPcLine(bool bRpc) {
    // While a debugging request waits for the drive (m_bWaiting), this one starts nothing.
    if (!fnHasProject() || m_bWaiting)
        return;
    CToolbarStatus* s = fnStatus();
    const int task = fnSelectedTask();
    try {
        QString error;
        if (!fnReadRegisters(&error))
            throw stDebugFailure{fnUiString(61089, "Read Regs Err: ") + error};
        const auto t = static_cast<std::size_t>(task);
        std::uint16_t value = 0;
        QString errText;
        // The RPC is used only when asked for and when the task's status word is above zero.
        // Otherwise a task that is not running only has its MSM selections cleared, and no line is
        // shown.
        if (bRpc && s->m_taskStatus[t] > 0) {
            value = static_cast<std::uint16_t>(s->m_taskRpc[t].load());
            errText = QString::asprintf("0x%04hX:RPC Reg error!", value);
        } else {
            if (!s->m_taskRunning[t]) {
                fnClearMsmEditorSelections();
                return;
            }
            value = static_cast<std::uint16_t>(s->m_taskPc[t].load());
            errText = QString::asprintf("0x%04hX:PC Reg error!", value);
        }
        CDeviceBase* d = stFnDevice();
        // Without a device the base is 0, so the PC itself is the offset.
        const int base = d ? d->fnGetAreaBase(DEV_AREA_NONE, false) : 0;
        const int line = fnPcToLine(value, base, fnLineCode);
        // The search's own code stays in the text for the log; the rest says what it means.
        auto noLine = [value, task](const QString& code) {
            return stDebugFailure{
                fnUiString(62502, "The PC %1 of task %2 is on no line of the program in the project "
                                  "(%3). The drive may hold another program: build and download it "
                                  "again.")
                    .arg(QString::asprintf("0x%04hX", value))
                    .arg(task)
                    .arg(code)};
        };
        // -4 throws stFnNotMatched, which the catch below recognises by its text and only logs; -1
        // to -3 are shown, with the search's own code kept for the log.
        switch (line) {
        case -4:
            throw stDebugFailure{stFnNotMatched()};
        case -3:
            throw noLine(QStringLiteral("Error : Line Idx < 0!"));
        case -2:
            throw noLine(QStringLiteral("Error : Line Idx < 0 !"));
        case -1:
            throw noLine(QStringLiteral("Error : Line Idx > Max Line !"));
        default:
            break;
        }
        // fnGotoLine returns false only when the line's POU has no source line; the register's
        // error text is then logged and shown.
        if (!fnGotoLine(line, true))
            throw stDebugFailure{errText};
        if (m_pDebugView)
            m_pDebugView->fnUpdateVarMonitor();
    } catch (const stDebugFailure& f) {
        // Showing is turned off only for the not-matched text; every other failure is logged and
        // shown.
        fnFail(f.text, f.text != stFnNotMatched());
    } catch (const CMsgException& e) {
        fnFail(e.fnText());
    }
}

void CTaskDebug::fnStepAndShow(bool bStepOver) {
    CToolbarStatus* s = fnStatus();
    const int task = fnSelectedTask();
    const auto t = static_cast<std::size_t>(task);
    try {
        CDriveCmdSet* pCmd = stFnCmdSet();
        if (!pCmd)
            return;
        // A step over is sent here. A single step was already sent by fnStepInto, when its bSend
        // asks for it, before it calls this with false.
        if (bStepOver && !fnSendStep(true))
            return;
        QString error;
        if (!fnReadRegisters(&error))
            throw stDebugFailure{fnUiString(61089, "Read Regs Err: ") + error};
        CDeviceBase* d = stFnDevice();
        // Word 18 of the record just read is the PC the step left; fnReadRegisters also stored it
        // as the task's PC.
        const auto pc = static_cast<std::uint16_t>(s->m_monitorBlock[18].load());
        const int line = fnPcToLine(pc, d ? d->fnGetAreaBase(DEV_AREA_NONE, false) : 0, fnLineCode);
        // The search's own code stays in the text for the log; the rest says what it means.
        auto noLine = [pc, task](const QString& code) {
            return stDebugFailure{
                fnUiString(60405, "Task %1 stepped to PC %2, which is on no line of the program in the "
                                  "project (%3). The drive may hold another program: build and "
                                  "download it again.")
                    .arg(task)
                    .arg(QString::asprintf("0x%04hX", pc), code)};
        };
        switch (line) {
        case -4:
            // The step kind shows in the code text, (1) and (2) for step over and (3) and (4) for
            // single step, so the log tells which path failed.
            throw noLine(bStepOver ? QStringLiteral("Error : Line Idx > Max Line(2) !")
                                   : QStringLiteral("Error : Line Idx > Max Line(4) !"));
        case -3:
            throw noLine(QStringLiteral("Error : Line Idx < 0!"));
        case -2:
            throw noLine(QStringLiteral("Error : Line Idx < 0 !"));
        case -1:
            throw noLine(bStepOver ? QStringLiteral("Error : Line Idx > Max Line(1) !")
                                   : QStringLiteral("Error : Line Idx > Max Line(3) !"));
        default:
            break;
        }
        if (!fnGotoLine(line, false))
            throw stDebugFailure{fnUiString(62777, "PC Reg error!")};
        if (m_pDebugView)
            m_pDebugView->fnUpdateVarMonitor();
        // When the online state no longer shows the task running, the marks just set are cleared
        // again.
        if (!s->m_taskRunning[t])
            fnClearDebugMarks();
    } catch (const stDebugFailure& f) {
        fnFail(f.text);
    } catch (const CMsgException& e) {
        fnFail(e.fnText());
    }
}

void CTaskDebug::fnStepInto(bool bSend) {
    CToolbarStatus* s = fnStatus();
    const int task = fnSelectedTask();
    const auto t = static_cast<std::size_t>(task);
    // Only a held task is stepped, and not while another request waits for the drive.
    if (!s->m_taskHeld[t] || m_bWaiting)
        return;
    if (!s->fnIsProgramMatched()) {
        fnHost()->fnMessage(stFnCompileFirst());
        return;
    }
    // Marks of a task that does not run are cleared even when the checks below end the call.
    if (!s->m_taskRunning[t])
        fnClearDebugMarks();
    if (!fnHasProject() || !s->fnIsMonitoring() || !s->m_taskRunning[t])
        return;
    if (bSend && !fnSendStep(false))
        return;
    fnStepAndShow(false);
}

bool CTaskDebug::fnSendStep(bool bStepOver) {
    CDriveCmdSet* pCmd = stFnCmdSet();
    if (!pCmd)
        return true;
    CToolbarStatus* s = fnStatus();
    const int task = fnSelectedTask();
    const auto t = static_cast<std::size_t>(task);
    // The PC from the last register read, before the step; a step that was not confirmed is judged
    // against it.
    const auto before = static_cast<std::uint16_t>(s->m_taskPc[t].load());
    QString why;
    try {
        // The step is sent exactly once; a CMsgException from the wait is caught below and does
        // not leave this method.
        fnAwait([pCmd, task, bStepOver] {
            if (bStepOver)
                pCmd->fnTaskStepOver(task);
            else
                pCmd->fnTaskSingleStep(task);
        });
        return true;
    } catch (const CMsgException& e) {
        why = e.fnText();
    }
    // The step is never sent again: it may have been done with only its reply lost. What the
    // drive did is read back from the task's PC and hold bit.
    QString readError;
    // Without a register read the outcome is unknown: the failure is logged and shown, and false
    // stops the line display.
    if (!fnReadRegisters(&readError)) {
        fnFail(fnUiString(60402,
                          "The drive did not confirm the step (%1) and does not answer now: whether task %2 "
                          "stepped is not known.")
                   .arg(why)
                   .arg(task));
        return false;
    }
    const auto after = static_cast<std::uint16_t>(s->m_monitorBlock[18].load());
    // The 4 bit of word 28 is the hold bit that fnToggleHold also reads; here it only goes into
    // the text, and m_taskHeld is left as it was.
    const bool bHeld = (s->m_monitorBlock[28].load() & 4) != 0;
    const QString state = bHeld ? fnUiString(60403, "held") : fnUiString(60404, "not held");
    const QString pc = QString::asprintf("0x%04hX", after);
    // An unchanged PC counts as a step not done, and false stops fnStepAndShow. A changed PC lets
    // the new line be shown, while the user is still told.
    if (after == before) {
        fnFail(fnUiString(60400,
                          "The drive did not confirm the step (%1) and did not do it: task %2 is still at "
                          "PC %3, %4.")
                   .arg(why)
                   .arg(task)
                   .arg(pc, state));
        return false;
    }
    fnFail(
        fnUiString(60401, "The drive did not confirm the step (%1), but did it: task %2 is now at PC %3, %4.")
            .arg(why)
            .arg(task)
            .arg(pc, state));
    return true;
}

void CTaskDebug::fnStepOver() {
    if (!fnHasProject() || m_bWaiting)
        return;
    // A project that needs compiling refuses the step; fnStepInto checks the online state's
    // program match instead.
    auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
    if (pProject && pProject->fnNeedsCompile()) {
        fnHost()->fnMessage(stFnCompileFirst());
        return;
    }
    CToolbarStatus* s = fnStatus();
    if (!s->fnIsMonitoring() || !s->m_taskRunning[static_cast<std::size_t>(fnSelectedTask())])
        return;
    fnStepAndShow(true);
}

void CTaskDebug::fnContinueTask() {
    CToolbarStatus* s = fnStatus();
    const int task = fnSelectedTask();
    const auto t = static_cast<std::size_t>(task);
    // Continue is one step of the held task followed by its release; the held flag and the marks
    // change only when the release succeeded.
    if (!s->m_taskRunning[t] || !s->m_taskHeld[t] || m_bWaiting)
        return;
    fnStepInto(true);
    CDriveCmdSet* pCmd = stFnCmdSet();
    if (pCmd && fnAwait([pCmd, task] { return pCmd->fnReleaseTask(task); })) {
        s->m_taskHeld[t] = false;
        fnClearDebugMarks();
    }
}

bool CTaskDebug::fnHoldTask(int task, bool bHold) {
    CDriveCmdSet* pCmd = stFnCmdSet();
    if (!pCmd || task < 0 || task >= CToolbarStatus::kTaskCount || m_bWaiting)
        return false;
    CToolbarStatus* s = fnStatus();
    const auto t = static_cast<std::size_t>(task);
    // Both ways act on the task given: it becomes the pane's task.
    s->m_nRegSel = task;
    fnHost()->fnSelectTask(task);
    if (bHold) {
        if (!fnAwait([pCmd, task] { return pCmd->fnHoldTask(task); }))
            return false;
        s->m_taskHeld[t] = true;
        // Runs after fnAwait has returned and m_bWaiting is restored, so the held task's line is
        // shown; the RPC is used when the task's status allows it.
        fnShowPcLine(true);
        return true;
    }
    // A release first steps the held task once, as fnContinueTask does; fnStepInto does nothing
    // unless the task is held and running.
    fnStepInto(true);
    if (!fnAwait([pCmd, task] { return pCmd->fnReleaseTask(task); }))
        return false;
    s->m_taskHeld[t] = false;
    fnClearDebugMarks();
    return true;
}

void CTaskDebug::fnToggleHold(int task) {
    CDriveCmdSet* pCmd = stFnCmdSet();
    if (!fnHasProject() || !stFnDevice() || !pCmd || task < 0 || task >= CToolbarStatus::kTaskCount ||
        m_bWaiting)
        return;
    CToolbarStatus* s = fnStatus();
    // This task's record is read into a local block, not into the online state, because the task
    // need not be the selected one.
    std::uint16_t block[CToolbarStatus::kMonitorBlockWords] = {};
    if (QString why; !_fnAwaitMonitorBlock(pCmd, task, block, &why)) {
        fnFail(fnUiString(61089, "Read Regs Err: ") + why);
        return;
    }
    // A clear 1 bit in word 27 means the task does not run; the 4 bit of word 28 decides below
    // whether it is released or held.
    if (!(block[27] & 1)) {
        fnHost()->fnMessage(stFnTaskNotRun(task));
        return;
    }
    bool bOk = false;
    if (block[28] & 4) {
        // A released task stands on no line: its PC mark goes with the selections.
        fnClearDebugMarks();
        bOk = fnAwait([pCmd, task] { return pCmd->fnReleaseTask(task); });
    } else {
        bOk = fnAwait([pCmd, task] { return pCmd->fnHoldTask(task); });
    }
    if (!bOk)
        return;
    // Read again after the command, so m_taskHeld follows what the drive reports; a failed reread
    // leaves the state untouched.
    if (!_fnAwaitMonitorBlock(pCmd, task, block, nullptr))
        return;
    s->m_taskHeld[static_cast<std::size_t>(task)] = (block[28] & 4) != 0;
    // Only the selected task's record goes into the shared register block and the host's notice.
    if (task == fnSelectedTask()) {
        for (int i = 0; i < CToolbarStatus::kMonitorBlockWords; ++i)
            s->m_monitorBlock[static_cast<std::size_t>(i)] = block[i];
        fnHost()->fnRegistersRead();
    }
}

QStringList& CTaskDebug::stFnCommLog() {
    static QStringList lines;
    return lines;
}

void CTaskDebug::stFnSetCommLogFolder(const QString& folder) {
    fnCommLogFolder() = folder;
}

bool CTaskDebug::stFnSaveCommLog(const QString& fileName) {
    const QStringList& lines = stFnCommLog();
    // Nothing to say: no file, not even an empty one.
    if (lines.isEmpty())
        return false;
    // Each save rewrites the file from every line the log holds, in the local 8-bit encoding; it
    // gives true only when the write reports S_OK.
    const QString folder = fnCommLogFolder().isEmpty() ? fnGetAppFolder() : fnCommLogFolder();
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLocal8Bit();
    return fnWriteFileSafely(folder + QLatin1Char('/') + fileName, bytes) == S_OK;
}
