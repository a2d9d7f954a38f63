#pragma once

// Task debugging without a window: hold and release, single step, step over, continue, and the
// line a task's program counter stands on, found through the assembler's line records and the
// code-line map of the device program and shown in the source POU's editor. Failures are texts
// shown through the host; the communication log is written with them.

#include "foundation/DriveWait.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>

class CDeviceBase;
class CDriveCmdSet;
class CPOU_BASE;

// What task debugging asks of the register pane and the frame.
class ITaskDebugHost {
public:
    virtual ~ITaskDebugHost() = default;
    // The register record of the selected task was read into the online state.
    virtual void fnRegistersRead() {}
    // The task list shows this task.
    virtual void fnSelectTask(int /*task*/) {}
    virtual void fnMessage(const QString& text);
};

class CTaskDebug {
public:
    static constexpr int kLineCount = 20480;

    // The texts of the PC search.
    static QString stFnNotMatched();
    static QString stFnCompileFirst();
    // "Task %d Not Run!"
    static QString stFnTaskNotRun(int task);

    explicit CTaskDebug(ITaskDebugHost* pHost = nullptr) : m_pHost(pHost) {}
    void fnSetHost(ITaskDebugHost* pHost) { m_pHost = pHost; }

    // The line whose code address is the PC's offset from the program's base: the search starts
    // at the line cursor and walks towards lower lines when the offset is below the last one,
    // else towards higher lines. -1 cursor beyond the last record, -2 cursor below 0, -3 walked
    // below line 0, -4 walked beyond the last record. lineCode(line): the line's code address,
    // -1 for a line without code.
    int fnPcToLine(std::uint16_t pc, int base, const std::function<int(int)>& lineCode);
    int fnGetCursor() const { return m_nCursor; }
    int fnGetLastOffset() const { return m_nLastOffset; }
    void fnSetCursor(int cursor, int lastOffset) {
        m_nCursor = cursor;
        m_nLastOffset = lastOffset;
    }

    // Reads the selected task's record into the online state (its PC and RPC too); false with
    // the link's text when the read failed.
    bool fnReadRegisters(QString* pError = nullptr);
    // Shows the line of the selected task's PC (or RPC while the task is held and rpc is set).
    void fnShowPcLine(bool bRpc);
    void fnStepInto(bool bSend);
    void fnStepOver();
    // A held task: one step, then the release.
    void fnContinueTask();
    // Holds or releases a task; false when the command failed.
    bool fnHoldTask(int task, bool bHold);
    // The hold button of a task: reads its registers, then holds a running task or releases a
    // held one; a task that does not run is reported.
    void fnToggleHold(int task);
    // Shows a line of the generated program in its source POU (or in the program listing); false
    // when the line has no source line.
    bool fnGotoLine(int line, bool bFromPcLine);
    // The POU whose variable values are refreshed after a step, null for none.
    CPOU_BASE* fnGetDebugView() const { return m_pDebugView; }

    // work() as if called here, its drive requests waited for off the window's thread
    // (fnAwaitDrive). The window runs on meanwhile, its input held: what reaches the debugging
    // then (the poller's word of a task at its hold) starts nothing until the wait is over.
    template <class F> auto fnAwait(F&& work) {
        const bool bWaiting = std::exchange(m_bWaiting, true);
        struct stRestore {
            bool& flag;
            bool value;
            ~stRestore() { flag = value; }
        } restore{m_bWaiting, bWaiting};
        return fnAwaitDrive(std::forward<F>(work));
    }
    // A request of the debugging waits for the drive.
    bool fnIsWaiting() const { return m_bWaiting; }

    // The process-wide communication log: its lines and the file written from them.
    static QStringList& stFnCommLog();
    // Writes the log's lines into the file beside the program (or in the folder set for tests);
    // with no lines nothing is created.
    static bool stFnSaveCommLog(const QString& fileName);
    static void stFnSetCommLogFolder(const QString& folder);

    static CDeviceBase* stFnDevice();
    static CDriveCmdSet* stFnCmdSet();

private:
    void fnFail(const QString& text, bool bShow = true);
    // The task's monitor block read into block, the drive's answer waited for as fnAwait does; a
    // failure's link text in pWhy when one is given.
    bool _fnAwaitMonitorBlock(CDriveCmdSet* pCmd, int task, std::uint16_t* block, QString* pWhy);
    int fnSelectedTask() const;
    // After a step was sent (or with the step over command, which sends its own): the registers,
    // the line of the PC, the line shown; failures written to the log and shown.
    void fnStepAndShow(bool bStepOver);
    // Sends a single step or step over once. When the drive did not confirm it, the task's
    // registers are read back and the user is told whether it stepped; true when the PC line
    // is to be shown (the step was confirmed or found done).
    bool fnSendStep(bool bStepOver);
    ITaskDebugHost* fnHost();

    ITaskDebugHost* m_pHost = nullptr;
    int m_nCursor = 0;
    int m_nLastOffset = 0;
    CPOU_BASE* m_pDebugView = nullptr;
    bool m_bWaiting = false;
};
