#pragma once

// The commissioning panel without a window: opening and closing with the drive's commissioning
// mode, the poller (its own worker thread) with the lamps, servo and alarm displays, the output,
// servo, jog, teach and positioning commands, the jog profile with its ramp check, and the axis
// gain tuning. Every drive access goes through the command set of the provider; message boxes
// and questions through the UI services.

#include "foundation/CmdImpl.h"
#include "online/core/AxisTune.h"
#include "online/core/IoTestIds.h"
#include "online/core/PanelControls.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class CDriveCmdSet;

// What the panel asks of the main frame.
class IIoTestHost {
public:
    virtual ~IIoTestHost() = default;
    virtual bool fnIsOnline() = 0;
    // Switches the online state (on or off), as the frame's online command does.
    virtual void fnSwitchOnline() = 0;
    // Runs a sequence of drive requests; the frame runs it on a worker behind a progress
    // dialog. By default it runs here.
    virtual bool fnRunDriveWork(const QString& /*title*/, const std::function<bool()>& work) {
        return work();
    }
};

// The poller's record of one axis.
struct stAxisMonitor {
    std::int32_t nPoint1 = 0;
    std::int32_t nPoint2 = 0;
    bool bTestRunning = false;
    double dInertia = 0; // P0-11 x 0.1, never below 0
    std::int32_t nPosition = 0;
    bool bServoOn = false;
    std::array<bool, 3> outputs{};
};

// One bit-bound button: its word and bit of the DV area (outputs: the axis and the output), its
// mode (2 momentary, else toggle) and the speed edit whose text goes to the drive on a press.
struct stIoButton {
    int nWord = 0;
    int nBit = 0;
    int nMode = 0;
    int nSpeedEdit = 0; // control id, 0 for none
    static constexpr int MOMENTARY = 2;
};

class CIoTestModel : public ICmdImpl {
public:
    // The drive's fixed codes of P2-08 that switch the forced-output mode on and off.
    static constexpr std::uint16_t kForceOutputsOn = 0x0D0F;
    static constexpr std::uint16_t kForceOutputsOff = 0x0D00;
    // How often a jog release is written before the drive is told to stop.
    static constexpr int kJogReleaseTries = 3;
    static constexpr int kTimerMs = 1000;
    // Worker state words.
    enum E_STATE { STATE_PARK = 0, STATE_POLL = 10, STATE_END = 20 };
    // The wParam of the park message when the poller's reads failed.
    static constexpr std::intptr_t kLinkLost = 1;
    // Whether the panel treats the drive as lost (no poll cycle read it since it failed or the
    // panel went offline).
    bool fnIsLinkLost() const { return m_bLinkLost; }

    CIoTestModel(ICmdImpl* pProvider, IIoTestHost* pHost);
    ~CIoTestModel() override;
    CIoTestModel(const CIoTestModel&) = delete;
    CIoTestModel& operator=(const CIoTestModel&) = delete;

    CPanelControls& fnControls() { return m_controls; }
    IIoTestHost* fnHost() const { return m_pHost; }

    // ---- opening and closing
    // Steps up to entering the commissioning mode (fields, parameters, jog edits, P5-01 = 12);
    // false when one failed (the panel stays without lamps, timer or polling).
    bool fnInitDrive();
    // The rest of the opening: the worker polls, P5-01 is checked and the first axis loaded;
    // true when the panel's timer should start.
    bool fnInitFinish();
    // Closing: the servo of every axis the panel switched on goes off, the drive leaves its
    // commissioning mode. False when the panel must stay open (a servo could not be switched off
    // or the mode could not be left, and the user keeps the panel to try again); with bMayStay
    // false (the window goes whatever happens) it always closes.
    bool fnClose(bool bMayStay = true);
    // Whether the panel switched the servo of an axis on (and has not switched it off since).
    bool fnServoOnByPanel(int axis) const {
        return axis >= 0 && axis < 3 && m_servoByPanel[static_cast<std::size_t>(axis)];
    }
    bool fnIsInCommissioning() const { return m_bInMode; }

    // ---- the poller
    // Messages of the poller reach the panel through this (from the worker thread); without one
    // they wait for fnDispatchPending.
    using PostMessage = std::function<void(int msg, std::intptr_t wParam, std::intptr_t lParam)>;
    void fnSetPoster(PostMessage post) { m_post = std::move(post); }
    void fnDispatchPending();
    void fnOnMessage(int msg, std::intptr_t wParam, std::intptr_t lParam);
    // One poll cycle (the worker runs them; tests may call it directly).
    void fnPollCycle();
    void fnSetWorkerState(int state);
    int fnWorkerState() const { return m_nState; }
    void fnStopWorker();
    stAxisMonitor fnAxisRecord(int axis) const;

    // ---- drive commands off the window's thread
    // The commands that act on the drive (the buttons' clicks, a jog's press and release) run one
    // after another, in the order they came, on the panel's own worker: the window never waits
    // for the drive. The boxes a command brings wait for the window (fnTakeResults).
    enum class ECommand {
        kDroppable, // dropped when it has not started yet and the panel closes or the drive is lost
        kMustSend,  // a jog release: it stops the axis, so it is always sent
    };
    void fnQueue(std::function<void()> command, ECommand kind = ECommand::kDroppable);
    // Called on the worker after each command (the window posts itself its fnTakeResults).
    void fnSetCommandDone(std::function<void()> done);
    // On the window's thread: shows the boxes of the commands that have ended, and the controls
    // the drive's state enables.
    void fnTakeResults();
    // A command is queued or under way.
    bool fnCommandsBusy() const;
    // The queued commands that have not started are dropped, all but the jog releases.
    void fnDropCommands();
    // Drops as fnDropCommands does, then waits until the worker has sent what is left and ended.
    void fnEndCommands();

    // ---- timer 1 and the buttons
    // The panel's timer: the online state; the controls wait while a command is under way (its
    // end shows them), and an offline drive drops the queued commands.
    void fnOnTick();
    void fnOnTimer();
    bool fnOutputClick(int axis, int output);
    // Jog buttons by control id.
    void fnJogPress(int id);
    void fnJogRelease(int id);
    const stIoButton* fnButton(int id) const;
    void fnServoClick(int axis);
    void fnReverseClick(int axis, bool bChecked);
    void fnAlarmReset(int axis);
    void fnForceOutputs(bool bChecked);
    void fnAxisChange(int axis);
    int fnCurrentAxis() const { return m_nAxis; }
    bool fnJogLoad();
    // An edit of the jog profile changed: recompute the ramps it affects.
    void fnRampEdited(int id);
    bool fnRampCheck();
    void fnJogDownload();
    void fnTeach(int point);
    void fnStartStopTest();
    void fnOnlineButton();

    // ---- gain tuning
    // The tuning fields, combos and check boxes as the panel opens.
    void fnTuneInitFields();
    bool fnTuneStoreSettings();
    void fnTuneCalculate();
    void fnTuneShowCalculated();
    void fnTuneStoreFields(int axis);
    void fnTuneReload();
    bool fnTuneReadDrive();
    void fnTuneWrite();
    void fnTuneCopyDrive();
    void fnTuneTakeInertia();
    void fnP2_47Changed();
    void fnCheckAllGains(bool bChecked);
    void fnCheckAllNotches(bool bChecked);

    // Texts and colours of the panel.
    static constexpr PanelRgb kOnBack = fnPanelRgb(255, 255, 0);
    static constexpr PanelRgb kOnText = fnPanelRgb(255, 0, 0);
    static constexpr PanelRgb kOffBack = fnPanelRgb(90, 104, 66);
    static constexpr PanelRgb kOffText = fnPanelRgb(0, 255, 255);
    static QString stFnAlarmText(int code);

private:
    CDriveCmdSet* _fnCmd();
    // A sequence of drive requests through the host (nested sequences run in the outer one).
    bool _fnWork(const QString& title, const std::function<bool()>& work);
    void _fnMessage(const QString& text);
    bool _fnAsk(const QString& text);
    void _fnPost(int msg, std::intptr_t w = 0, std::intptr_t l = 0);
    // Why a request failed: the link's words, or that the drive is offline when there is no link.
    static QString stFnWhyFailed(const CDriveCmdSet* pCmd);
    // Parks the poller through its message, why it stopped in the link's words.
    void _fnPostPark(std::intptr_t w, const QString& why);
    // The poller stopped reading the drive (kept is an earlier reason when it had stopped already).
    void _fnStopped(const QString& why);
    // The panel's line: why it stopped reading the drive and which button reads it again; empty
    // while the poller runs.
    void _fnShowStopped();
    void _fnWorkerLoop();
    void _fnCommandLoop();
    void _fnInitFields();
    void _fnSetButtonColors(int id, bool bOn);
    void _fnShowAlarm(int axis, int code);
    void _fnRefreshAxis();
    // The drive stopped answering (or the panel went offline): the lamps and the servo and output
    // buttons drop to the look they have before anything was read, until a poll cycle reads the
    // drive again.
    void _fnDropLiveState();
    // Enables the controls by the online state, the servo and the test of the axes (as last read):
    // a parked poller takes none away, so that a servo can always be switched off.
    void _fnEnableControls();
    void _fnBindSelectedJog();
    bool _fnWriteBool(const QString& operand, bool bValue);
    bool _fnWriteInt(const QString& operand, int value);
    bool _fnWriteDint(const QString& operand, std::int32_t value);
    // The drive is told to stop after a jog release that could not be written.
    void _fnJogReleaseFailed(const QString& operand);
    void _fnRecalcRamps(bool bAccel, bool bDecel);
    // Forced-output mode off on all axes (the first failure is reported).
    bool _fnForceOutputsOff();
    bool _fnWriteForceCode(int axis, bool bOn);
    // The output buttons of the axes in forced-output mode are enabled while online.
    void _fnEnableOutputs();
    // Reads an axis's points, test state and servo from the drive and shows them; false when
    // the drive did not answer.
    bool _fnReadBack(int axis);
    // Tuning: one parameter written, read back and returned.
    bool _fnWriteReadBack(int group, int index, std::int16_t value, std::int16_t& readBack);
    bool _fnReadPara(int group, int index, int count, std::uint16_t* words);
    void _fnShowDriveValues();

    IIoTestHost* m_pHost;
    CPanelControls m_controls;
    std::map<int, stIoButton> m_buttons;

    // The poller's results (written by the worker, read by the user-interface thread).
    mutable std::mutex m_dataLock;
    std::array<std::array<bool, 6>, 3> m_inputs{};
    std::array<stAxisMonitor, 3> m_records{};

    int m_nAxis = 0;
    std::array<std::uint32_t, 3> m_savedP1_36{};
    std::array<bool, 3> m_bSavedP1_36{};
    // The drive may be in its commissioning mode (from the request to enter it until it left).
    std::atomic<bool> m_bInMode{false};
    // The axes whose servo the panel switched on: switched off again on every way out.
    std::array<std::atomic<bool>, 3> m_servoByPanel{};
    // The axes in forced-output mode, as the drive last said.
    std::array<std::atomic<bool>, 3> m_forced{};
    bool m_bInWork = false;
    // The lamps were placed (the opening came that far).
    bool m_bLampsShown = false;
    // The poller lost the drive, or the panel saw it offline; cleared by a cycle that read it all.
    std::atomic<bool> m_bLinkLost{false};
    // The poller was stopped (by a failed access or offline) and has not been resumed; why, in the
    // link's words, for the panel's line. Under m_dataLock.
    bool m_bStopped = false;
    QString m_strStopWhy;
    // Why the last park message was posted (the poller or a command may post it).
    QString m_strParkWhy;
    bool m_bAxisShown = false;
    static std::array<std::int16_t, 3> s_lastAlarm;

    // The worker.
    std::thread m_worker;
    std::atomic<int> m_nState{STATE_PARK};
    std::mutex m_stateLock;
    std::condition_variable m_stateChanged;
    PostMessage m_post;
    std::mutex m_pendingLock;
    std::vector<std::array<std::intptr_t, 3>> m_pending;

    // The drive commands' worker and its queue.
    struct stCommand {
        std::function<void()> run;
        ECommand kind = ECommand::kDroppable;
    };
    std::thread m_commandThread;
    mutable std::mutex m_commandLock;
    std::condition_variable m_commandWake;
    std::deque<stCommand> m_commands;
    bool m_bCommandRunning = false;
    bool m_bCommandsEnd = false;
    std::function<void()> m_commandDone;
    // The boxes of the commands, for the window's thread.
    QStringList m_outbox;

    // Tuning: the drive's values of the selected axis.
    struct stDriveTune {
        std::int16_t P1_37 = 0, P2_00 = 0, P2_02 = 0, P2_04 = 0, P2_06 = 0, P2_23 = 0, P2_24 = 0, P2_25 = 0,
                     P2_26 = 0, P2_43 = 0, P2_44 = 0, P2_45 = 0, P2_46 = 0, P2_47 = 0, P2_49 = 0;
    } m_drive;
    bool m_bCalcColor = false;
    bool m_bDriveColor = false;
    bool m_bInertiaColor = false;
};
