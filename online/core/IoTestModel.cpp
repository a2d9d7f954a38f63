// The commissioning panel's rules: opening and closing, the poller, the buttons and the jog
// profile. The gain tuning is in IoTestTuning.cpp.
#include "online/core/IoTestModel.h"

#include "foundation/MsgException.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"
#include "model/SetValue.h"

#include <exception>
#include <tuple>

using namespace IoTest;

// Last alarm code shown for each axis, shared by every panel instance for the whole process;
// _fnShowAlarm skips a code equal to the one stored here.
std::array<std::int16_t, 3> CIoTestModel::s_lastAlarm{};

namespace {
// Set on the thread of the panel's drive commands.
thread_local bool t_bOnCommandWorker = false;
} // namespace

namespace {
// Type names passed to the device reads and writes below.
const QString kBool = QStringLiteral("BOOL");
const QString kInt = QStringLiteral("INT");
const QString kDint = QStringLiteral("DINT");

// Bit operand of a device word: fnDvBit(10, 5) gives "DV10.5".
QString fnDvBit(int word, int bit) {
    return QStringLiteral("DV%1.%2").arg(word).arg(bit);
}
QString fnDv(int word) {
    return QStringLiteral("DV%1").arg(word);
}
// Alarm text colours (blue no alarm, red alarm) and the ramp sign colours (black within, red
// beyond).
constexpr PanelRgb kBlue = fnPanelRgb(0, 0, 255);
constexpr PanelRgb kRed = fnPanelRgb(255, 0, 0);
constexpr PanelRgb kBlack = fnPanelRgb(0, 0, 0);
} // namespace

// The provider is set and the fields filled before the poller thread starts, because that thread
// runs _fnWorkerLoop at once and works on the same members until fnStopWorker sets STATE_END.
CIoTestModel::CIoTestModel(ICmdImpl* pProvider, IIoTestHost* pHost) : m_pHost(pHost) {
    fnSetCmdProvider(pProvider);
    _fnInitFields();
    m_worker = std::thread([this] { _fnWorkerLoop(); });
}

// The command thread ends first and still runs the commands that are not droppable; the poller is
// joined last. Both threads must be joined before the members they use go away.
CIoTestModel::~CIoTestModel() {
    fnEndCommands();
    fnStopWorker();
}

CDriveCmdSet* CIoTestModel::_fnCmd() {
    return fnGetCmdSet();
}

// Boxes asked for on the command thread are queued in m_outbox for fnTakeResults; on any other
// thread the box is shown at once.
void CIoTestModel::_fnMessage(const QString& text) {
    // A command's box waits for the window's thread.
    if (t_bOnCommandWorker) {
        std::lock_guard<std::mutex> lock(m_commandLock);
        m_outbox << text;
        return;
    }
    fnGetUiServices()->fnMessageBox(text);
}

bool CIoTestModel::_fnAsk(const QString& text) {
    return fnGetUiServices()->fnAskYesNo(text, false);
}

// Only the outermost call goes through the host's fnRunDriveWork. A call made while one is
// running, or with no host, runs work directly, so nested calls such as fnInitFinish into
// fnAxisChange share one host run. The flag is reset when the host throws, and the exception then
// goes on.
bool CIoTestModel::_fnWork(const QString& title, const std::function<bool()>& work) {
    if (m_bInWork || !m_pHost)
        return work();
    m_bInWork = true;
    bool bOk = false;
    try {
        bOk = m_pHost->fnRunDriveWork(title, work);
    } catch (...) {
        m_bInWork = false;
        throw;
    }
    m_bInWork = false;
    return bOk;
}

// ---- fields ----------------------------------------------------------------------------------

void CIoTestModel::_fnInitFields() {
    // Puts the panel into its state before any drive read: alarm texts at no alarm, every lamp and
    // the lamp background hidden, each output button registered by its control id, and fixed start
    // texts for points, ramps and captions.
    CPanelControls& c = m_controls;
    for (int a = 0; a < 3; ++a) {
        c.fnSetText(kAlarmText[a], stFnAlarmText(0));
        for (int n = 0; n < 6; ++n) {
            c.fnShow(fnOnLamp(a, n), false);
            c.fnShow(fnOffLamp(a, n), false);
        }
        m_buttons[fnOutputButton(a, 0)] = {a, 0, 0, 0};
        m_buttons[fnOutputButton(a, 1)] = {a, 1, 0, 0};
        m_buttons[fnOutputButton(a, 2)] = {a, 2, 0, 0};
    }
    c.fnShow(ID_LAMP_BG, false);
    c.fnSetText(ID_POINT_1, QStringLiteral("---"));
    c.fnSetText(ID_POINT_2, QStringLiteral("---"));
    // Ramp figures shown until _fnRecalcRamps replaces them with values calculated from the
    // profile that fnJogLoad reads.
    c.fnSetText(ID_ACTUAL_ACCEL, QStringLiteral("34"));
    c.fnSetText(ID_ACTUAL_DECEL, QStringLiteral("34"));
    c.fnSetText(ID_LIMIT_ACCEL, QStringLiteral("40"));
    c.fnSetText(ID_LIMIT_DECEL, QStringLiteral("40"));
    c.fnSetText(ID_SIGN_ACCEL, QStringLiteral("<"));
    c.fnSetText(ID_SIGN_DECEL, QStringLiteral("<"));
    c.fnSetText(ID_INERTIA_EST, fnUiString(62723, "Static"));
    c.fnSetText(ID_POSITION, QStringLiteral("0"));
    c.fnSetText(ID_START, fnUiString(62720, "Start"));
    c.fnSetText(ID_ONLINE, fnUiString(62721, "Online"));
}

void CIoTestModel::_fnSetButtonColors(int id, bool bOn) {
    const PanelRgb back = bOn ? kOnBack : kOffBack;
    const PanelRgb text = bOn ? kOnText : kOffText;
    m_controls.fnEdit(id, [&](stPanelControl& b) {
        // A colour is applied only when it changes.
        if (b.backColor != back)
            b.backColor = back;
        if (b.textColor != text)
            b.textColor = text;
    });
}

// Code 0 gives the no-alarm text. Any other code is shown by its low 16 bits in at least three hex
// digits: 0x21 gives "AL021" and -1 gives "ALFFFF".
QString CIoTestModel::stFnAlarmText(int code) {
    return code == 0 ? fnUiString(62717, "No Alarm")
                     : QStringLiteral("AL") + QString::asprintf("%03X", code & 0xFFFF);
}

// Axes outside 0..2 are ignored. The code is narrowed to 16 bits before the comparison, so a
// repeat of the stored code changes neither the text nor the colour.
void CIoTestModel::_fnShowAlarm(int axis, int code) {
    if (axis < 0 || axis > 2)
        return;
    const auto c = static_cast<std::int16_t>(code);
    if (c == s_lastAlarm[static_cast<std::size_t>(axis)])
        return;
    s_lastAlarm[static_cast<std::size_t>(axis)] = c;
    m_controls.fnSetText(kAlarmText[axis], stFnAlarmText(code));
    m_controls.fnSetTextColor(kAlarmText[axis], code == 0 ? kBlue : kRed);
}

// ---- opening ---------------------------------------------------------------------------------

bool CIoTestModel::fnInitDrive() {
    // The tuning fields, ramp check, force box and axis list are set before any drive access, so
    // they are in place even when there is no command set and false is returned.
    fnTuneInitFields();
    m_controls.fnSetCheck(ID_RAMP_CHECK, true);
    m_controls.fnSetCheck(ID_FORCE_DO, false);
    const QString axisName = fnUiString(62722, "%1 Axis");
    m_controls.fnSetItems(ID_AXIS_COMBO,
                          {axisName.arg(QChar(u'X')), axisName.arg(QChar(u'Y')), axisName.arg(QChar(u'Z'))});
    m_controls.fnSetSel(ID_AXIS_COMBO, 0);
    m_nAxis = 0;
    CDriveCmdSet* pCmd = _fnCmd();
    if (!pCmd)
        return false;
    // In one work run each axis first has its two words of P1-36 saved, then P0-18, P0-19 and
    // P0-20 written. The first failing request ends the run with false; axes after it keep no
    // saved P1-36, so fnClose restores only the axes that were read.
    return _fnWork(fnUiString(61242, "Commissioning"), [&] {
        for (int a = 0; a < 3; ++a) {
            std::uint16_t w[2] = {0, 0};
            if (!pCmd->fnReadParas(1, 36, 2, w, a))
                return false;
            // Low word first: w[0] 0x0005 and w[1] 0x0001 give 0x00010005.
            m_savedP1_36[static_cast<std::size_t>(a)] = w[0] | (static_cast<std::uint32_t>(w[1]) << 16);
            m_bSavedP1_36[static_cast<std::size_t>(a)] = true;
            if (!pCmd->fnWritePara(0, 18, 0, a) || !pCmd->fnWritePara(0, 19, 15, a) ||
                !pCmd->fnWritePara(0, 20, 41, a))
                return false;
            _fnSetButtonColors(kServoButton[a], false);
            for (int n = 0; n < 3; ++n)
                _fnSetButtonColors(fnOutputButton(a, n), false);
            _fnShowAlarm(a, 0);
        }
        for (int a = 0; a < 3; ++a) {
            m_controls.fnSetText(kSpeedEdit[a], QStringLiteral("200"));
            // Per-axis jog buttons pulse DV0 bits 4a+2 and 4a+3 (axis 1: bits 6 and 7) and carry
            // their speed edit, whose value fnJogPress writes before the bit.
            m_buttons[kJogBack[a]] = {0, 4 * a + 2, stIoButton::MOMENTARY, kSpeedEdit[a]};
            m_buttons[kJogFore[a]] = {0, 4 * a + 3, stIoButton::MOMENTARY, kSpeedEdit[a]};
        }
        // From here the drive may be in its commissioning mode, whatever the reply says.
        m_bInMode = true;
        return pCmd->fnSendP5_01Cmd12();
    });
}

// The off-lamps are shown because every input counts as off until the first cycle is read;
// m_bLampsShown lets _fnDropLiveState show them again later. Polling starts before P5-01 is read.
bool CIoTestModel::fnInitFinish() {
    CDriveCmdSet* pCmd = _fnCmd();
    if (!pCmd)
        return false;
    for (int a = 0; a < 3; ++a)
        for (int n = 0; n < 6; ++n)
            m_controls.fnShow(fnOffLamp(a, n), true);
    m_controls.fnShow(ID_LAMP_BG, true);
    m_bLampsShown = true;
    fnSetWorkerState(STATE_POLL);
    return _fnWork(fnUiString(61242, "Commissioning"), [&] {
        std::uint16_t w = 0;
        // A failed read of P5-01 on axis 0 shows the message and ends the opening with false.
        // Otherwise fnAxisChange(0) runs nested in the same work run and loads the jog profile and
        // tuning of axis X.
        if (!pCmd->fnReadParas(5, 1, 1, &w, 0)) {
            _fnMessage(fnUiString(62700, "P5-01!=1)"));
            return false;
        }
        fnAxisChange(0);
        return true;
    });
}

// ---- closing ---------------------------------------------------------------------------------

bool CIoTestModel::fnClose(bool bMayStay) {
    // What the user asked for before is sent first (a jog release at least), then the panel's
    // own closing requests.
    fnEndCommands();
    // Boxes that the finished commands queued are shown now, on this thread.
    fnTakeResults();
    // The poller is joined so it sends nothing while the closing requests run; it is started again
    // only when the panel stays open.
    fnStopWorker();
    // An offline link is brought online for the closing requests, and the state from before is put
    // back after them.
    const bool bWasOnline = m_pHost && m_pHost->fnIsOnline();
    if (m_pHost && !bWasOnline)
        m_pHost->fnSwitchOnline();
    QString why;
    QString servoWhy;
    CDriveCmdSet* pCmd = _fnCmd();
    if (pCmd && m_pHost && m_pHost->fnIsOnline()) {
        _fnWork(fnUiString(61242, "Commissioning"), [&] {
            // The servo the panel switched on goes off before anything else: the panel is
            // the user's only way to see and switch it.
            for (int a = 0; a < 3; ++a) {
                auto& on = m_servoByPanel[static_cast<std::size_t>(a)];
                if (!on)
                    continue;
                // m_servoByPanel is cleared only on an acknowledged write, so an axis whose write
                // failed is listed in servoLeft below.
                if (_fnWriteBool(fnDvBit(0, 4 * a), false))
                    on = false;
                else
                    servoWhy = pCmd->fnGetLastError();
            }
            // Stops at the first axis that does not take the code, and that axis shows its own
            // message; the result does not change the rest of the close.
            _fnForceOutputsOff();
            QStringList failed;
            for (int a = 0; a < 3; ++a) {
                if (!m_bSavedP1_36[static_cast<std::size_t>(a)])
                    continue;
                // The saved value is split back into the low and high words it was read as.
                const std::uint32_t v = m_savedP1_36[static_cast<std::size_t>(a)];
                const std::uint16_t w[2] = {static_cast<std::uint16_t>(v & 0xFFFF),
                                            static_cast<std::uint16_t>(v >> 16)};
                if (!pCmd->fnWriteParas(1, 36, 2, w, a))
                    failed << fnUiString(62707, "P1-36 of axis %1 could not be restored (%2)!")
                                  .arg(QChar(u'X' + a))
                                  .arg(pCmd->fnGetLastError());
            }
            if (!failed.isEmpty())
                _fnMessage(failed.join(QLatin1Char('\n')));
            // The drive leaves its commissioning mode even when a smoothing constant could not
            // be put back: an axis left in the mode keeps obeying the panel's registers.
            if (pCmd->fnSendP5_01Cmd14())
                m_bInMode = false;
            else
                why = pCmd->fnGetLastError();
            // The work always reports success; what went wrong is kept in why, servoWhy and
            // m_servoByPanel.
            return true;
        });
    } else {
        // Offline nothing is sent, so both reasons read as offline and the flags keep their
        // values.
        why = servoWhy = fnUiString(62709, "the drive is offline");
    }
    // Switches back only when the online state differs from the one before closing.
    if (m_pHost && m_pHost->fnIsOnline() != bWasOnline)
        m_pHost->fnSwitchOnline();
    QStringList servoLeft;
    for (int a = 0; a < 3; ++a)
        if (m_servoByPanel[static_cast<std::size_t>(a)])
            servoLeft << QString(QChar(u'X' + a));
    // Closing succeeds without a question when the mode was left and no servo that the panel
    // switched on is still on.
    if (!m_bInMode && servoLeft.isEmpty())
        return true;
    QStringList problems;
    if (!servoLeft.isEmpty())
        problems << fnUiString(60440, "The servo of axis %1 could not be switched off (%2)!")
                        .arg(servoLeft.join(QStringLiteral(", ")), servoWhy);
    if (m_bInMode)
        problems << fnUiString(62708, "Could not leave commissioning mode (%1)!\nThe axes may still follow "
                                      "the panel's commands.")
                        .arg(why);
    const QString question = problems.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                             fnUiString(60441, "Keep the panel open and try again?");
    // A caller that cannot keep the panel open gets the problems shown and closes anyway.
    if (!bMayStay) {
        _fnMessage(problems.join(QLatin1Char('\n')));
        return true;
    }
    if (!fnGetUiServices()->fnAskYesNo(question, true))
        return true;
    // Stays open: the poller runs again.
    m_worker = std::thread([this] { _fnWorkerLoop(); });
    if (m_pHost && m_pHost->fnIsOnline())
        fnSetWorkerState(STATE_POLL);
    return false;
}

// ---- the poller ------------------------------------------------------------------------------

void CIoTestModel::fnSetWorkerState(int state) {
    {
        // The state is changed under m_stateLock, and the waiting worker is woken after the lock
        // is released. Resuming polling also clears the stop flag and its reason and empties the
        // notice, so a later failure can record a new reason.
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_nState = state;
    }
    m_stateChanged.notify_all();
    if (state == STATE_POLL) {
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            m_bStopped = false;
            m_strStopWhy.clear();
        }
        _fnShowStopped();
    }
}

// Without a command set the reason given is that the drive is offline.
QString CIoTestModel::stFnWhyFailed(const CDriveCmdSet* pCmd) {
    return pCmd ? pCmd->fnGetLastError() : fnUiString(62709, "the drive is offline");
}

// Only the first reason after polling resumed is kept; later calls change nothing until
// fnSetWorkerState(STATE_POLL) clears the flag.
void CIoTestModel::_fnStopped(const QString& why) {
    std::lock_guard<std::mutex> lock(m_dataLock);
    if (m_bStopped)
        return;
    m_bStopped = true;
    m_strStopWhy = why;
}

void CIoTestModel::_fnShowStopped() {
    bool bStopped = false;
    QString why;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        bStopped = m_bStopped;
        why = m_strStopWhy;
    }
    // One line: the link's reason without the request and reply it may list below it. The button
    // is named as it reads now (Online or Offline): it is the one that reads again.
    m_controls.fnSetText(
        ID_POLL_NOTICE,
        bStopped ? fnUiString(64440, "The panel has stopped reading the drive (%1): its \"%2\" "
                                     "button resumes reading.")
                       .arg(why.section(QLatin1Char('\n'), 0, 0).trimmed(), m_controls.fnText(ID_ONLINE))
                 : QString());
    // The colour is set every time; when the panel has not stopped, the text is empty.
    m_controls.fnSetTextColor(ID_POLL_NOTICE, kRed);
}

// The reason is stored before the message is posted so the WM_IO_PARK handler finds it. A second
// park before the first is handled overwrites it, and both messages then show the later reason.
void CIoTestModel::_fnPostPark(std::intptr_t w, const QString& why) {
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        m_strParkWhy = why;
    }
    _fnPost(WM_IO_PARK, w);
}

// Does nothing when the poller is not running, so the destructor may call it after fnClose.
// STATE_END wakes the worker out of its wait and ends its loop.
void CIoTestModel::fnStopWorker() {
    if (!m_worker.joinable())
        return;
    fnSetWorkerState(STATE_END);
    m_worker.join();
}

// Each pass waits 10 ms, then sleeps for as long as the state is STATE_PARK. STATE_END ends the
// thread; STATE_POLL runs cycles back to back until a failed cycle or another call changes the
// state.
void CIoTestModel::_fnWorkerLoop() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        {
            std::unique_lock<std::mutex> lock(m_stateLock);
            m_stateChanged.wait(lock, [this] { return m_nState != STATE_PARK; });
        }
        if (m_nState == STATE_END)
            return;
        while (m_nState == STATE_POLL)
            fnPollCycle();
    }
}

// With a post function set, the message goes to it at once from the calling thread; otherwise it
// is queued for fnDispatchPending.
void CIoTestModel::_fnPost(int msg, std::intptr_t w, std::intptr_t l) {
    if (m_post) {
        m_post(msg, w, l);
        return;
    }
    std::lock_guard<std::mutex> lock(m_pendingLock);
    m_pending.push_back({msg, w, l});
}

void CIoTestModel::fnDispatchPending() {
    std::vector<std::array<std::intptr_t, 3>> pending;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        // The queue is swapped out under the lock so fnOnMessage runs unlocked; order is kept, and
        // messages posted meanwhile wait for the next call.
        pending.swap(m_pending);
    }
    for (const auto& m : pending)
        fnOnMessage(static_cast<int>(m[0]), m[1], m[2]);
}

// Returns a copy taken under m_dataLock; an axis outside 0..2 makes at() throw std::out_of_range.
stAxisMonitor CIoTestModel::fnAxisRecord(int axis) const {
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_records.at(static_cast<std::size_t>(axis));
}

// One cycle reads the inputs, outputs and servo state, alarms, position and inertia, taught points
// and running tests of all three axes, in that order. Each step publishes its part under
// m_dataLock and posts a message, so the panel's thread can show parts read at different steps of
// one cycle. Any failed read throws and parks the poller through failed.
void CIoTestModel::fnPollCycle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    CDriveCmdSet* pCmd = _fnCmd();
    if (!pCmd) {
        // Without a command set the cycle only posts a link-lost park and returns.
        _fnPostPark(kLinkLost, fnUiString(62709, "the drive is offline"));
        return;
    }
    // A failed cycle parks the worker; the message does the parking on the panel's thread, but the
    // worker must not poll a failing drive meanwhile.
    auto failed = [&](const QString& why) {
        _fnPostPark(kLinkLost, why);
        // Only STATE_POLL becomes STATE_PARK: overwriting a STATE_END set by fnStopWorker would
        // leave the worker waiting and block the join.
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_nState == STATE_POLL)
            m_nState = STATE_PARK;
    };
    try {
        std::array<std::array<bool, 6>, 3> inputs{};
        for (int a = 0; a < 3; ++a) {
            for (int n = 0; n < 6; ++n) {
                std::uint8_t b = 0;
                // Six inputs per axis at "Xa.n"; axis 2, input 5 is "X2.5".
                if (!pCmd->fnReadDevValue(QStringLiteral("X%1.%2").arg(a).arg(n), nullptr, kBool, &b, 1))
                    throw CMsgException(pCmd->fnGetLastError());
                inputs[static_cast<std::size_t>(a)][static_cast<std::size_t>(n)] = b != 0;
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            m_inputs = inputs;
        }
        _fnPost(WM_IO_INPUTS);
        // Outputs and servo state are read into a copy, and only those fields are written back.
        // The lock is therefore not held during the drive requests, and fields set by other steps
        // are kept.
        std::array<stAxisMonitor, 3> rec;
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            rec = m_records;
        }
        for (int a = 0; a < 3; ++a) {
            auto& r = rec[static_cast<std::size_t>(a)];
            pCmd->fnGetIoOnOffY(a, r.outputs[0], r.outputs[1], r.outputs[2]);
        }
        for (int a = 0; a < 3; ++a)
            rec[static_cast<std::size_t>(a)].bServoOn = pCmd->fnIsServoOn(a);
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            for (int a = 0; a < 3; ++a) {
                m_records[static_cast<std::size_t>(a)].outputs = rec[static_cast<std::size_t>(a)].outputs;
                m_records[static_cast<std::size_t>(a)].bServoOn = rec[static_cast<std::size_t>(a)].bServoOn;
            }
        }
        // Each axis's alarm number goes to the panel's thread in lParam, where _fnShowAlarm
        // ignores repeats.
        for (int a = 0; a < 3; ++a)
            _fnPost(WM_IO_ALARM, a, pCmd->fnReadAlarmNum(a));
        for (int a = 0; a < 3; ++a) {
            std::uint16_t w[6] = {};
            // Six words from P0-10: words 0-1 are the position and words 2-3 the inertia, each low
            // word first; w[0] 0xFFFF with w[1] 0xFFFF gives -1.
            if (!pCmd->fnReadParas(0, 10, 6, w, a))
                throw CMsgException(pCmd->fnGetLastError());
            const auto pos = static_cast<std::int32_t>(w[0] | (static_cast<std::uint32_t>(w[1]) << 16));
            const auto inertia = static_cast<std::int32_t>(w[2] | (static_cast<std::uint32_t>(w[3]) << 16));
            std::lock_guard<std::mutex> lock(m_dataLock);
            m_records[static_cast<std::size_t>(a)].nPosition = pos;
            // The inertia arrives in tenths: 45 shows as 4.5, and a negative value shows as 0.
            m_records[static_cast<std::size_t>(a)].dInertia = inertia < 0 ? 0.0 : inertia * 0.1;
        }
        // Points in the order X1, X2, Y1, Y2, Z1, Z2.
        std::array<std::int32_t, 6> points{};
        // Point 1 of axis a is read from DV12+2a and point 2 from DV18+2a, the same operands
        // _fnReadBack uses.
        const int words[6] = {12, 18, 14, 20, 16, 22};
        for (int k = 0; k < 6; ++k) {
            std::uint16_t two[2] = {};
            if (!pCmd->fnReadDevValue(fnDv(words[k]), nullptr, kDint, two, 1))
                throw CMsgException(pCmd->fnGetLastError());
            points[static_cast<std::size_t>(k)] =
                static_cast<std::int32_t>(two[0] | (static_cast<std::uint32_t>(two[1]) << 16));
        }
        std::array<bool, 3> running{};
        for (int a = 0; a < 3; ++a) {
            std::uint8_t b = 0;
            // The running flag of axis a is DV10 bit 3a+2, the bit fnStartStopTest writes; axis 2
            // reads DV10.8.
            if (!pCmd->fnReadDevValue(fnDvBit(10, 3 * a + 2), nullptr, kBool, &b, 1))
                throw CMsgException(pCmd->fnGetLastError());
            running[static_cast<std::size_t>(a)] = b != 0;
        }
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            for (int a = 0; a < 3; ++a) {
                m_records[static_cast<std::size_t>(a)].nPoint1 = points[static_cast<std::size_t>(2 * a)];
                m_records[static_cast<std::size_t>(a)].nPoint2 = points[static_cast<std::size_t>(2 * a + 1)];
                m_records[static_cast<std::size_t>(a)].bTestRunning = running[static_cast<std::size_t>(a)];
            }
        }
        _fnPost(WM_IO_CYCLE);
    } catch (const CMsgException& e) {
        failed(e.fnText());
    } catch (const std::exception& e) {
        failed(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Exceptions from fnGetIoOnOffY or fnIsServoOn also land in these handlers; an unknown one
        // takes the link's last error as its reason.
        failed(pCmd->fnGetLastError());
    }
}

void CIoTestModel::fnOnMessage(int msg, std::intptr_t wParam, std::intptr_t lParam) {
    // While a command is under way only the parking is done: the refreshes come again with the
    // next cycle, and the command's end shows what it changed.
    if (msg != WM_IO_PARK && fnCommandsBusy())
        return;
    switch (msg) {
    case WM_IO_INPUTS: {
        std::array<std::array<bool, 6>, 3> inputs;
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            inputs = m_inputs;
        }
        for (int a = 0; a < 3; ++a)
            for (int n = 0; n < 6; ++n) {
                const bool b = inputs[static_cast<std::size_t>(a)][static_cast<std::size_t>(n)];
                m_controls.fnShow(fnOnLamp(a, n), b);
                m_controls.fnShow(fnOffLamp(a, n), !b);
            }
        break;
    }
    case WM_IO_PARK:
        // During closing the state stays STATE_END, so the poller being joined is not parked back
        // into its wait.
        if (m_nState != STATE_END) {
            fnSetWorkerState(STATE_PARK);
            // The user sees that the panel no longer reads the drive, why, and what reads it again.
            QString why;
            {
                std::lock_guard<std::mutex> lock(m_dataLock);
                why = m_strParkWhy;
            }
            _fnStopped(why);
            _fnShowStopped();
        }
        // The poller lost the drive: nothing the panel shows of it is current any more, and what
        // the user asked of it and has not started yet is not sent.
        if (wParam == kLinkLost) {
            // Only a link-lost park drops queued droppable commands and the live state;
            // fnAlarmReset and fnJogLoad post with wParam 0 and keep both.
            fnDropCommands();
            _fnDropLiveState();
        }
        break;
    case WM_IO_ALARM:
        _fnShowAlarm(static_cast<int>(wParam), static_cast<int>(lParam));
        break;
    case WM_IO_CYCLE:
        // A whole cycle read: the drive answers again.
        m_bLinkLost = false;
        // With m_bLinkLost cleared, a later loss drops the live state again.
        _fnRefreshAxis();
        break;
    default:
        break;
    }
}

void CIoTestModel::_fnDropLiveState() {
    // m_bLinkLost keeps fnOnTimer from repeating this on every offline tick.
    m_bLinkLost = true;
    // The lamps go back to what they show before anything was read: every input off, the servo
    // and output buttons in their off-colours, the servo caption to be set by the next cycle read.
    for (int a = 0; a < 3; ++a) {
        for (int n = 0; n < 6; ++n) {
            m_controls.fnShow(fnOnLamp(a, n), false);
            // Off-lamps reappear only after fnInitFinish has shown them.
            m_controls.fnShow(fnOffLamp(a, n), m_bLampsShown);
        }
        // An empty caption makes _fnRefreshAxis write the caption and colours again at the next
        // cycle.
        m_controls.fnSetText(kServoButton[a], QString());
        _fnSetButtonColors(kServoButton[a], false);
        for (int n = 0; n < 3; ++n)
            _fnSetButtonColors(fnOutputButton(a, n), false);
    }
}

// Works on a copy of the records. The fields show the selected axis (m_nAxis must be 0..2), while
// servo captions and output colours are updated for all three axes.
void CIoTestModel::_fnRefreshAxis() {
    std::array<stAxisMonitor, 3> rec;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        rec = m_records;
    }
    const stAxisMonitor& r = rec[static_cast<std::size_t>(m_nAxis)];
    // put skips texts that have not changed; the Start caption is set every time.
    auto put = [this](int id, const QString& text) {
        if (m_controls.fnText(id) != text)
            m_controls.fnSetText(id, text);
    };
    put(ID_POSITION, QString::number(r.nPosition));
    put(ID_POINT_1, QString::number(r.nPoint1));
    put(ID_POINT_2, QString::number(r.nPoint2));
    put(ID_INERTIA_EST, QString::asprintf("%0.1f", r.dInertia));
    m_controls.fnSetText(ID_START, r.bTestRunning ? fnUiString(34058, "Stop") : fnUiString(62720, "Start"));
    for (int a = 0; a < 3; ++a) {
        const stAxisMonitor& x = rec[static_cast<std::size_t>(a)];
        const QString caption = m_controls.fnText(kServoButton[a]);
        const QString want = x.bServoOn ? fnUiString(62718, "Servo On") : fnUiString(62719, "Servo Off");
        // An empty caption, as _fnDropLiveState leaves it, counts as a change, so the colours come
        // back together with the caption.
        if (caption.isEmpty() || caption != want) {
            m_controls.fnSetText(kServoButton[a], want);
            _fnSetButtonColors(kServoButton[a], x.bServoOn);
        }
        for (int n = 0; n < 3; ++n)
            _fnSetButtonColors(fnOutputButton(a, n), x.outputs[static_cast<std::size_t>(n)]);
    }
}

// ---- drive commands --------------------------------------------------------------------------

void CIoTestModel::fnQueue(std::function<void()> command, ECommand kind) {
    // The command thread starts on first use, and again after fnEndCommands has joined it;
    // m_bCommandsEnd is cleared first so the new loop does not return at once.
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_commands.push_back({std::move(command), kind});
    if (!m_commandThread.joinable()) {
        m_bCommandsEnd = false;
        m_commandThread = std::thread([this] { _fnCommandLoop(); });
    }
    m_commandWake.notify_all();
}

// The callback runs on the command thread after each command, outside m_commandLock, so it may
// queue further commands.
void CIoTestModel::fnSetCommandDone(std::function<void()> done) {
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_commandDone = std::move(done);
}

// True from the moment a command is queued until the last one has finished. This includes the gap
// between popping and running, since m_bCommandRunning is set under the same lock.
bool CIoTestModel::fnCommandsBusy() const {
    std::lock_guard<std::mutex> lock(m_commandLock);
    return m_bCommandRunning || !m_commands.empty();
}

// Only droppable commands are removed; a running command continues and kept ones still run.
void CIoTestModel::fnDropCommands() {
    std::lock_guard<std::mutex> lock(m_commandLock);
    std::erase_if(m_commands, [](const stCommand& c) { return c.kind == ECommand::kDroppable; });
}

void CIoTestModel::fnEndCommands() {
    {
        // Blocks until the kept commands have run and the thread has returned, because the loop
        // ends only once the queue is empty.
        std::lock_guard<std::mutex> lock(m_commandLock);
        std::erase_if(m_commands, [](const stCommand& c) { return c.kind == ECommand::kDroppable; });
        m_bCommandsEnd = true;
        m_commandWake.notify_all();
    }
    if (m_commandThread.joinable())
        m_commandThread.join();
}

// Waits for a command or the end and runs each command with the lock released, so fnQueue and
// fnCommandsBusy do not block. After each command the done callback is called through a copy taken
// under the lock.
void CIoTestModel::_fnCommandLoop() {
    t_bOnCommandWorker = true;
    std::unique_lock<std::mutex> lock(m_commandLock);
    for (;;) {
        m_commandWake.wait(lock, [this] { return m_bCommandsEnd || !m_commands.empty(); });
        // The queue can be empty here only with m_bCommandsEnd set, so every kept command runs
        // before the thread returns.
        if (m_commands.empty())
            return;
        stCommand command = std::move(m_commands.front());
        m_commands.pop_front();
        m_bCommandRunning = true;
        lock.unlock();
        // A failing link reaches the user as its reason.
        try {
            command.run();
        } catch (const CMsgException& e) {
            _fnMessage(e.fnText());
        } catch (const std::exception& e) {
            _fnMessage(QString::fromStdString(e.what()));
        }
        lock.lock();
        m_bCommandRunning = false;
        const std::function<void()> done = m_commandDone;
        lock.unlock();
        if (done)
            done();
        lock.lock();
    }
}

// Shows, on the caller's thread, the boxes the command thread queued. Controls are enabled again
// only when no command is queued or running.
void CIoTestModel::fnTakeResults() {
    QStringList boxes;
    {
        std::lock_guard<std::mutex> lock(m_commandLock);
        boxes.swap(m_outbox);
    }
    for (const QString& text : boxes)
        fnGetUiServices()->fnMessageBox(text);
    if (!fnCommandsBusy())
        _fnEnableControls();
}

// ---- timer and buttons -----------------------------------------------------------------------

void CIoTestModel::fnOnTick() {
    // Offline, queued droppable commands are dropped; while any command is busy the timer's
    // refresh is skipped.
    if (!m_pHost || !m_pHost->fnIsOnline())
        fnDropCommands();
    if (fnCommandsBusy())
        return;
    fnOnTimer();
}

// Offline, the poller is parked with the offline reason unless the model is ending. The Online
// button's caption and colour follow the link on each tick, the notice is redrawn, and the live
// state is dropped once per loss, guarded by m_bLinkLost.
void CIoTestModel::fnOnTimer() {
    const bool bOnline = m_pHost && m_pHost->fnIsOnline();
    if (!bOnline && m_nState != STATE_END) {
        fnSetWorkerState(STATE_PARK);
        _fnStopped(fnUiString(62709, "the drive is offline"));
    }
    m_controls.fnSetText(ID_ONLINE, bOnline ? fnUiString(62721, "Online") : fnUiString(60463, "Offline"));
    _fnSetButtonColors(ID_ONLINE, bOnline);
    _fnShowStopped();
    // Offline the lamps show nothing of the drive, as after a lost drive.
    if (!bOnline && !m_bLinkLost)
        _fnDropLiveState();
    _fnEnableControls();
}

void CIoTestModel::_fnEnableControls() {
    // A parked poller (a drive that stopped answering a while) takes no control away while the
    // device is online: the servo switched on from here must stay switchable off from here.
    const bool bOnline = m_pHost && m_pHost->fnIsOnline();
    // Start needs the selected axis's servo on. The selected-axis jog, teach and take-inertia
    // buttons also need no test running, and download needs only no test running. The per-axis jog
    // buttons below use their own axis's record.
    const stAxisMonitor sel = fnAxisRecord(m_nAxis);
    for (int a = 0; a < 3; ++a) {
        m_controls.fnEnable(kServoButton[a], bOnline);
        m_controls.fnEnable(kReverseBox[a], bOnline);
        m_controls.fnEnable(kAlarmReset[a], bOnline);
    }
    m_controls.fnEnable(ID_READ_PARAS, bOnline);
    m_controls.fnEnable(ID_AXIS_COMBO, bOnline);
    m_controls.fnEnable(ID_WRITE_PARAS, bOnline);
    m_controls.fnEnable(ID_START, bOnline && sel.bServoOn);
    const bool bJog = bOnline && sel.bServoOn && !sel.bTestRunning;
    for (int id :
         {int(ID_JOG_BACK_SEL), int(ID_JOG_FORE_SEL), int(ID_TEACH_1), int(ID_TEACH_2), int(ID_TAKE_INERTIA)})
        m_controls.fnEnable(id, bJog);
    m_controls.fnEnable(ID_JOG_DOWNLOAD, bOnline && !sel.bTestRunning);
    for (int a = 0; a < 3; ++a) {
        const stAxisMonitor r = fnAxisRecord(a);
        const bool b = bOnline && r.bServoOn && !r.bTestRunning;
        m_controls.fnEnable(kJogBack[a], b);
        m_controls.fnEnable(kJogFore[a], b);
    }
    _fnEnableOutputs();
}

// Toggles one output bit in P4-06 of the axis: output 2 is bit 0x4, so 0x0003 becomes 0x0007.
bool CIoTestModel::fnOutputClick(int axis, int output) {
    CDriveCmdSet* pCmd = _fnCmd();
    // What the drive answered, in the link's words, under the panel's own text.
    auto fail = [&](const QString& text, const QString& why) {
        _fnMessage(text + QLatin1Char('\n') +
                   fnUiString(60586, "Axis %1: %2")
                       .arg(QChar(u'X' + axis))
                       .arg(why.isEmpty() ? fnUiString(62709, "the drive is offline") : why));
        return false;
    };
    // Without a command set the write text is shown, and its empty reason is replaced with the
    // offline text.
    if (!pCmd)
        return fail(fnUiString(62092, "Write 0x406 Fail!"), QString());
    std::uint16_t w = 0;
    if (!pCmd->fnReadParas(4, 6, 1, &w, axis))
        return fail(fnUiString(62091, "Read 0x406 Fail!"), pCmd->fnGetLastError());
    const auto bit = static_cast<std::uint16_t>(1u << output);
    w = static_cast<std::uint16_t>(w ^ bit);
    if (pCmd->fnWriteParas(4, 6, 1, &w, axis))
        return true;
    const QString why = pCmd->fnGetLastError();
    // The force is sent once; a write whose reply was lost is done when the drive holds it.
    std::uint16_t held = 0;
    if (!pCmd->fnReadParas(4, 6, 1, &held, axis))
        return fail(fnUiString(62092, "Write 0x406 Fail!"),
                    why + QLatin1Char('\n') +
                        fnUiString(60589, "The drive's state could not be read back (%1).")
                            .arg(pCmd->fnGetLastError()));
    // Only the clicked bit is compared: with bit 0x4, a held value of 0x0004 counts as done
    // whatever the other bits are.
    if ((held & bit) == (w & bit))
        return true;
    return fail(fnUiString(62092, "Write 0x406 Fail!"), why);
}

// Null for ids without an entry; otherwise the pointer points into m_buttons.
const stIoButton* CIoTestModel::fnButton(int id) const {
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : &it->second;
}

bool CIoTestModel::_fnWriteBool(const QString& operand, bool bValue) {
    CDriveCmdSet* pCmd = _fnCmd();
    // False without a command set; true and false are sent as 1 and 0.
    return pCmd && pCmd->fnWriteDevValue(operand, nullptr, kBool, bValue ? 1 : 0, 0, 1);
}

bool CIoTestModel::_fnWriteInt(const QString& operand, int value) {
    CDriveCmdSet* pCmd = _fnCmd();
    // The 16-bit pattern is passed by pointer and the int by value; -1 goes as the pattern 0xFFFF.
    const auto w = static_cast<std::uint16_t>(value);
    return pCmd && pCmd->fnWriteDevValue(operand, &w, kInt, value, 0, 1);
}

bool CIoTestModel::_fnWriteDint(const QString& operand, std::int32_t value) {
    CDriveCmdSet* pCmd = _fnCmd();
    return pCmd && pCmd->fnWriteDevValue(operand, nullptr, kDint, value, 0, 2);
}

// Only momentary (jog) buttons act. The axis comes from the bit: jog bits are 4a+2 and 4a+3, so
// bit 7 is axis 1.
void CIoTestModel::fnJogPress(int id) {
    const stIoButton* b = fnButton(id);
    if (!b || b->nMode != stIoButton::MOMENTARY)
        return;
    CDriveCmdSet* pCmd = _fnCmd();
    const int axis = b->nBit / 4;
    // Only per-axis jog buttons carry a speed edit; the selected-axis buttons bound by
    // _fnBindSelectedJog have 0 and write no speed.
    if (b->nSpeedEdit) {
        // The speed typed beside the button goes to the drive only as the INT it was typed as.
        const QString text = m_controls.fnText(b->nSpeedEdit);
        stSetValue speed;
        if (QString why; !fnParseSetValue(kInt, text, speed, &why)) {
            _fnMessage(why);
            m_controls.fnFocus(b->nSpeedEdit);
            return;
        }
        // A speed that fails to parse or to write ends the press without the jog bit being set.
        if (!_fnWriteInt(fnDv(1 + axis), static_cast<std::int16_t>(speed.w[0]))) {
            _fnMessage(fnUiString(60592, "The jog of axis %1 could not be started (%2)!")
                           .arg(QChar(u'X' + axis))
                           .arg(pCmd ? pCmd->fnGetLastError() : QString()));
            return;
        }
        // When the pressed axis is the selected one, the profile's speed field and both ramps
        // follow the typed speed.
        if (m_controls.fnSel(ID_AXIS_COMBO) == axis) {
            m_controls.fnSetText(ID_JOG_SPEED, text.trimmed());
            fnRampEdited(ID_JOG_SPEED);
        }
    }
    if (!_fnWriteBool(fnDvBit(b->nWord, b->nBit), true))
        _fnMessage(fnUiString(60592, "The jog of axis %1 could not be started (%2)!")
                       .arg(QChar(u'X' + axis))
                       .arg(pCmd ? pCmd->fnGetLastError() : QString()));
}

void CIoTestModel::fnJogRelease(int id) {
    const stIoButton* b = fnButton(id);
    if (!b || b->nMode != stIoButton::MOMENTARY)
        return;
    // The release is what stops the axis: it is written again when it fails.
    const QString operand = fnDvBit(b->nWord, b->nBit);
    // Up to kJogReleaseTries writes are made; the first acknowledged one ends the release.
    for (int k = 0; k < kJogReleaseTries; ++k)
        if (_fnWriteBool(operand, false))
            return;
    _fnJogReleaseFailed(operand);
}

// Clearing m_bInMode tells fnClose that the mode was already left. Either way the user is told
// which operand stayed set.
void CIoTestModel::_fnJogReleaseFailed(const QString& operand) {
    CDriveCmdSet* pCmd = _fnCmd();
    const QString error = pCmd ? pCmd->fnGetLastError() : QString();
    // Leaving the commissioning mode drops every command of the panel's registers.
    if (pCmd && pCmd->fnSendP5_01Cmd14()) {
        m_bInMode = false;
        _fnMessage(fnUiString(62705,
                              "The jog release (%1) could not be written (%2)!\nThe drive was told to stop "
                              "and has left commissioning mode; close the panel and open it again to go on.")
                       .arg(operand, error));
        return;
    }
    _fnMessage(fnUiString(62706,
                          "The jog release (%1) could not be written (%2), and the drive did not take the "
                          "stop command (%3)!\nStop the axis at the machine.")
                   .arg(operand, error, pCmd ? pCmd->fnGetLastError() : QString()));
}

void CIoTestModel::fnServoClick(int axis) {
    // A caption of Servo Off means this click switches the servo on. Any other caption, including
    // the empty one _fnDropLiveState leaves, switches it off.
    const bool bOn = m_controls.fnText(kServoButton[axis]) == fnUiString(62719, "Servo Off");
    // A request that may have reached the drive counts as on: closing switches it off again.
    const bool bWritten = _fnWriteBool(fnDvBit(0, 4 * axis), bOn);
    // A failed off request leaves the flag set, so fnClose still tries to switch that axis off.
    if (bOn || bWritten)
        m_servoByPanel[static_cast<std::size_t>(axis)] = bOn;
    if (!bWritten) {
        CDriveCmdSet* pCmd = _fnCmd();
        const QString why = stFnWhyFailed(pCmd);
        _fnMessage((bOn ? fnUiString(60585, "The servo of axis %1 could not be switched on (%2)!")
                        : fnUiString(60440, "The servo of axis %1 could not be switched off (%2)!"))
                       .arg(QChar(u'X' + axis))
                       .arg(why));
        // The read-back refreshes the caption from the servo state the drive reports.
        _fnReadBack(axis);
    }
}

void CIoTestModel::fnReverseClick(int axis, bool bChecked) {
    // The box takes the clicked state first. The reverse bit of axis a is DV0 bit 4a+1, so axis 2
    // uses DV0.9.
    m_controls.fnSetCheck(kReverseBox[axis], bChecked);
    const QString operand = fnDvBit(0, 4 * axis + 1);
    if (_fnWriteBool(operand, bChecked))
        return;
    CDriveCmdSet* pCmd = _fnCmd();
    _fnMessage(fnUiString(60593, "The direction of axis %1 could not be set (%2)!")
                   .arg(QChar(u'X' + axis))
                   .arg(stFnWhyFailed(pCmd)));
    // The box shows the direction the drive holds, when it can be read.
    std::uint8_t held = 0;
    if (pCmd && pCmd->fnReadDevValue(operand, nullptr, kBool, &held, 1))
        m_controls.fnSetCheck(kReverseBox[axis], held != 0);
}

// A failed reset parks the poller with wParam 0, so the notice shows the reason while queued
// commands and lamps stay.
void CIoTestModel::fnAlarmReset(int axis) {
    CDriveCmdSet* pCmd = _fnCmd();
    if (!pCmd || !pCmd->fnWritePara(0, 1, 0, axis))
        _fnPostPark(0, stFnWhyFailed(pCmd));
}

bool CIoTestModel::_fnWriteForceCode(int axis, bool bOn) {
    CDriveCmdSet* pCmd = _fnCmd();
    // The code goes to P2-08 of the axis. A failure shows the code in upper-case hex with the axis
    // and reason, and returns false.
    const std::uint16_t code = bOn ? kForceOutputsOn : kForceOutputsOff;
    if (pCmd && pCmd->fnWritePara(2, 8, code, axis))
        return true;
    _fnMessage(fnUiString(62601, "Write 0x208 %1 Fail!").arg(QString::number(code, 16).toUpper()) +
               QLatin1Char('\n') +
               fnUiString(60586, "Axis %1: %2").arg(QChar(u'X' + axis)).arg(stFnWhyFailed(pCmd)));
    return false;
}

// Stops at the first axis that fails, leaving the later axes as they were.
bool CIoTestModel::_fnForceOutputsOff() {
    for (int a = 0; a < 3; ++a)
        if (!_fnWriteForceCode(a, false))
            return false;
    return true;
}

void CIoTestModel::fnForceOutputs(bool bChecked) {
    m_controls.fnSetCheck(ID_FORCE_DO, bChecked);
    // Axes are written X, Y, Z, and the first failure stops the rest; m_forced follows the box
    // only when all three took the code.
    bool bAll = true;
    for (int a = 0; a < 3; ++a)
        if (!_fnWriteForceCode(a, bChecked)) {
            bAll = false;
            break;
        }
    if (bAll) {
        for (auto& f : m_forced)
            f = bChecked;
    } else {
        // Some axes may have taken the mode: the box and the output buttons show what the drive
        // holds (an axis that cannot be read keeps what the panel knew of it).
        CDriveCmdSet* pCmd = _fnCmd();
        for (int a = 0; a < 3; ++a) {
            std::uint16_t w = 0;
            if (pCmd && pCmd->fnReadParas(2, 8, 1, &w, a))
                m_forced[static_cast<std::size_t>(a)] = w == kForceOutputsOn;
        }
        // The box is checked when any axis reads as forced.
        m_controls.fnSetCheck(ID_FORCE_DO, m_forced[0] || m_forced[1] || m_forced[2]);
    }
    _fnEnableOutputs();
}

void CIoTestModel::_fnEnableOutputs() {
    const bool bOnline = m_pHost && m_pHost->fnIsOnline();
    // Output buttons need the link online and their axis forced.
    for (int a = 0; a < 3; ++a)
        for (int n = 0; n < 3; ++n)
            m_controls.fnEnable(fnOutputButton(a, n), bOnline && m_forced[static_cast<std::size_t>(a)]);
}

// Reads the taught points, running flag and servo state of one axis. Any failed read, or a thrown
// CMsgException, returns false and leaves the records unchanged; otherwise they are stored and the
// fields refreshed.
bool CIoTestModel::_fnReadBack(int axis) {
    CDriveCmdSet* pCmd = _fnCmd();
    if (!pCmd || axis < 0 || axis > 2)
        return false;
    std::uint16_t p1[2] = {}, p2[2] = {};
    std::uint8_t running = 0;
    if (!pCmd->fnReadDevValue(fnDv(12 + 2 * axis), nullptr, kDint, p1, 1) ||
        !pCmd->fnReadDevValue(fnDv(18 + 2 * axis), nullptr, kDint, p2, 1) ||
        !pCmd->fnReadDevValue(fnDvBit(10, 3 * axis + 2), nullptr, kBool, &running, 1))
        return false;
    bool bServo = false;
    try {
        bServo = pCmd->fnIsServoOn(axis);
    } catch (const CMsgException&) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        stAxisMonitor& r = m_records[static_cast<std::size_t>(axis)];
        r.nPoint1 = static_cast<std::int32_t>(p1[0] | (static_cast<std::uint32_t>(p1[1]) << 16));
        r.nPoint2 = static_cast<std::int32_t>(p2[0] | (static_cast<std::uint32_t>(p2[1]) << 16));
        r.bTestRunning = running != 0;
        r.bServoOn = bServo;
    }
    _fnRefreshAxis();
    return true;
}

// ---- axis change and jog profile -------------------------------------------------------------

void CIoTestModel::fnAxisChange(int axis) {
    // Runs as one work run, nested when called from fnInitFinish.
    if (axis < 0 || axis > 2)
        return;
    _fnWork(fnUiString(61242, "Commissioning"), [&] {
        // The fields belong to the axis shown until now; at the opening no axis was shown yet.
        if (m_bAxisShown)
            fnTuneStoreFields(m_nAxis);
        m_nAxis = axis;
        m_controls.fnSetSel(ID_AXIS_COMBO, axis);
        // The jog buttons, profile and tuning are reloaded after m_nAxis is set, because they read
        // it.
        fnJogLoad();
        fnTuneReload();
        m_bAxisShown = true;
        return true;
    });
}

// The selected-axis jog buttons pulse the same bits as the chosen axis's own jog buttons, but
// without a speed edit.
void CIoTestModel::_fnBindSelectedJog() {
    const int a = m_nAxis;
    m_buttons[ID_JOG_BACK_SEL] = {0, 4 * a + 2, stIoButton::MOMENTARY, 0};
    m_buttons[ID_JOG_FORE_SEL] = {0, 4 * a + 3, stIoButton::MOMENTARY, 0};
}

bool CIoTestModel::fnJogLoad() {
    // Reads the dwell DV(4+a), acceleration DV(24+2a), deceleration DV(30+2a), the S-curve from
    // one word of P1-36, and the speed DV(1+a). The chain stops at the first failure: fields
    // before it show the new values, later ones keep the old, and the poller is parked with wParam
    // 0.
    _fnBindSelectedJog();
    CDriveCmdSet* pCmd = _fnCmd();
    const int a = m_nAxis;
    bool bOk = pCmd != nullptr;
    std::int16_t dwell = 0, speed = 0;
    std::uint16_t accel[2] = {}, decel[2] = {}, s = 0;
    bOk = bOk && pCmd->fnReadDevValue(fnDv(4 + a), nullptr, kInt, &dwell, 1);
    if (bOk)
        m_controls.fnSetText(ID_DWELL, QString::number(dwell));
    bOk = bOk && pCmd->fnReadDevValue(fnDv(24 + 2 * a), nullptr, kDint, accel, 1);
    if (bOk)
        m_controls.fnSetText(ID_ACCEL,
                             QString::number(static_cast<std::int32_t>(accel[0] | (accel[1] << 16))));
    bOk = bOk && pCmd->fnReadDevValue(fnDv(30 + 2 * a), nullptr, kDint, decel, 1);
    if (bOk)
        m_controls.fnSetText(ID_DECEL,
                             QString::number(static_cast<std::int32_t>(decel[0] | (decel[1] << 16))));
    bOk = bOk && pCmd->fnReadParas(1, 36, 1, &s, a);
    if (bOk)
        m_controls.fnSetText(ID_SCURVE, QString::number(s));
    bOk = bOk && pCmd->fnReadDevValue(fnDv(1 + a), nullptr, kInt, &speed, 1);
    if (!bOk) {
        _fnPostPark(0, stFnWhyFailed(pCmd));
        return false;
    }
    // Both the profile speed and the axis's jog speed edit take the drive's speed, and then the
    // ramps are recalculated.
    m_controls.fnSetText(ID_JOG_SPEED, QString::number(speed));
    m_controls.fnSetText(kSpeedEdit[a], QString::number(speed));
    _fnRecalcRamps(true, true);
    return true;
}

// Both ramps use the S-curve and speed texts as shown: time 200, S-curve 20 and speed 300 give
// actual 40.00 and limit 60.00. fnRampCheck then colours the signs.
void CIoTestModel::_fnRecalcRamps(bool bAccel, bool bDecel) {
    const QString s = m_controls.fnText(ID_SCURVE);
    const QString v = m_controls.fnText(ID_JOG_SPEED);
    if (bAccel) {
        const stRampTexts r = fnCalcRamp(m_controls.fnText(ID_ACCEL), s, v);
        m_controls.fnSetText(ID_ACTUAL_ACCEL, r.strActual);
        m_controls.fnSetText(ID_LIMIT_ACCEL, r.strLimit);
    }
    if (bDecel) {
        const stRampTexts r = fnCalcRamp(m_controls.fnText(ID_DECEL), s, v);
        m_controls.fnSetText(ID_ACTUAL_DECEL, r.strActual);
        m_controls.fnSetText(ID_LIMIT_DECEL, r.strLimit);
    }
    fnRampCheck();
}

// Only the ramps that the changed field affects are recalculated.
void CIoTestModel::fnRampEdited(int id) {
    switch (id) {
    case ID_ACCEL:
        _fnRecalcRamps(true, false);
        break;
    case ID_DECEL:
        _fnRecalcRamps(false, true);
        break;
    case ID_SCURVE:
    case ID_JOG_SPEED:
        _fnRecalcRamps(true, true);
        break;
    default:
        break;
    }
}

// A ramp is within when its actual figure is not above its limit, and its sign turns red
// otherwise; true needs both ramps within.
bool CIoTestModel::fnRampCheck() {
    const bool bAccel = fnRampWithin(m_controls.fnText(ID_ACTUAL_ACCEL), m_controls.fnText(ID_LIMIT_ACCEL));
    const bool bDecel = fnRampWithin(m_controls.fnText(ID_ACTUAL_DECEL), m_controls.fnText(ID_LIMIT_DECEL));
    m_controls.fnSetTextColor(ID_SIGN_ACCEL, bAccel ? kBlack : kRed);
    m_controls.fnSetTextColor(ID_SIGN_DECEL, bDecel ? kBlack : kRed);
    return bAccel && bDecel;
}

void CIoTestModel::fnJogDownload() {
    // The ramp check is skipped when its box is unchecked.
    if (m_controls.fnChecked(ID_RAMP_CHECK) && !fnRampCheck()) {
        _fnMessage(fnUiString(200, "實際加速/減速超出範圍,下載失敗"));
        return;
    }
    // The speed is read as every INT of the panel is (decimal, or 0x and its 16-bit pattern).
    stSetValue speedValue;
    const bool bNumber = fnParseSetValue(kInt, m_controls.fnText(ID_JOG_SPEED), speedValue);
    // The 16-bit pattern is read as signed, so a pattern above 0x7FFF gives a negative speed and
    // fails the 6..3000 range.
    const int speed = static_cast<std::int16_t>(speedValue.w[0]);
    if (!bNumber || speed < 6 || speed > 3000) {
        _fnMessage(fnUiString(62702, "Speed:6~3000"));
        m_controls.fnFocus(ID_JOG_SPEED);
        return;
    }
    // The times and the S-curve go to the drive only as the whole numbers they were typed as.
    stSetValue accel, decel, scurve;
    for (const auto& [id, type, value] :
         {std::tuple{ID_ACCEL, kDint, &accel}, std::tuple{ID_DECEL, kDint, &decel},
          std::tuple{ID_SCURVE, kInt, &scurve}})
        if (QString why; !fnParseSetValue(type, m_controls.fnText(id), *value, &why)) {
            _fnMessage(why);
            m_controls.fnFocus(id);
            return;
        }
    const int a = m_nAxis;
    CDriveCmdSet* pCmd = _fnCmd();
    const bool bOk = _fnWork(fnUiString(61242, "Commissioning"), [&] {
        // The S-curve goes to P1-36 as two words with the high word 0. The writes go speed,
        // acceleration, deceleration, S-curve, and stop at the first failure.
        const std::uint16_t sw[2] = {scurve.w[0], 0};
        return pCmd && _fnWriteInt(fnDv(1 + a), speed) && _fnWriteDint(fnDv(24 + 2 * a), accel.fnDint()) &&
               _fnWriteDint(fnDv(30 + 2 * a), decel.fnDint()) && pCmd->fnWriteParas(1, 36, 2, sw, a);
    });
    if (!bOk) {
        _fnMessage(fnUiString(62701, "Fail!"));
        return;
    }
    // After success the axis's jog speed edit shows the downloaded speed.
    m_controls.fnSetText(kSpeedEdit[a], m_controls.fnText(ID_JOG_SPEED));
    _fnMessage(fnUiString(61307, "Finished!"));
}

void CIoTestModel::fnTeach(int point) {
    const int a = m_nAxis;
    // Point 1 is DV10 bit 3a and point 2 is bit 3a+1; axis 1, point 2 is DV10.4.
    const QString operand = fnDvBit(10, 3 * a + (point == 2 ? 1 : 0));
    CDriveCmdSet* pCmd = _fnCmd();
    if (!pCmd)
        return;
    QString why;
    const bool bSet = _fnWriteBool(operand, true);
    if (!bSet)
        why = pCmd->fnGetLastError();
    // The teach bit is a pulse: it is cleared whatever became of setting it.
    const bool bCleared = _fnWriteBool(operand, false);
    if (!bCleared && why.isEmpty())
        why = pCmd->fnGetLastError();
    std::uint8_t bitLeft = 0;
    const bool bBitRead = pCmd->fnReadDevValue(operand, nullptr, kBool, &bitLeft, 1);
    // The read-back refreshes the shown points whatever the writes achieved.
    const bool bShown = _fnReadBack(a);
    // Both writes acknowledged: taught. A clear whose reply was lost counts by the bit the drive
    // holds; a set whose reply was lost cannot be told from the bit any more, the clear followed.
    if (bSet && (bCleared || (bBitRead && !bitLeft))) {
        if (bBitRead && bitLeft)
            _fnMessage(fnUiString(63776, "%1 was written into %2; the drive now holds %3.")
                           .arg(QStringLiteral("FALSE"), operand, QStringLiteral("TRUE")));
        return;
    }
    QString text = fnUiString(60587, "Teaching point %1 of axis %2 failed (%3)!")
                       .arg(point == 2 ? 2 : 1)
                       .arg(QChar(u'X' + a))
                       .arg(why);
    if (bBitRead && bitLeft)
        text += QLatin1Char('\n') +
                fnUiString(60588, "The teach command %1 is still on in the drive.").arg(operand);
    if (!bBitRead || !bShown)
        text +=
            QLatin1Char('\n') +
            fnUiString(60589, "The drive's state could not be read back (%1).").arg(pCmd->fnGetLastError());
    _fnMessage(text);
}

void CIoTestModel::fnStartStopTest() {
    const int a = m_nAxis;
    CDriveCmdSet* pCmd = _fnCmd();
    if (!pCmd)
        return;
    // The dwell goes to the drive only as the INT it was typed as.
    stSetValue dwell;
    if (QString why; !fnParseSetValue(kInt, m_controls.fnText(ID_DWELL), dwell, &why)) {
        _fnMessage(why);
        m_controls.fnFocus(ID_DWELL);
        return;
    }
    // Starts when the last record shows no test running, and stops otherwise.
    const bool bStart = !fnAxisRecord(a).bTestRunning;
    const QString operand = fnDvBit(10, 3 * a + 2);
    QString why;
    // A dwell whose reply was lost is written when the drive holds it.
    const auto dwellValue = static_cast<std::int16_t>(dwell.w[0]);
    bool bDwell = _fnWriteInt(fnDv(4 + a), dwellValue);
    if (!bDwell) {
        why = pCmd->fnGetLastError();
        std::int16_t held = 0;
        bDwell = pCmd->fnReadDevValue(fnDv(4 + a), nullptr, kInt, &held, 1) && held == dwellValue;
    }
    // The start/stop bit is written only once the dwell is in the drive.
    const bool bWritten = bDwell && _fnWriteBool(operand, bStart);
    if (bDwell && !bWritten)
        why = pCmd->fnGetLastError();
    // The Start/Stop button shows what the drive does now.
    const bool bShown = _fnReadBack(a);
    const bool bHeld = bShown && fnAxisRecord(a).bTestRunning == bStart;
    if (bWritten) {
        // Acknowledged: started or stopped. The drive may already have ended the test itself.
        if (bShown && !bHeld)
            _fnMessage(fnUiString(63776, "%1 was written into %2; the drive now holds %3.")
                           .arg(bStart ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), operand,
                                bStart ? QStringLiteral("FALSE") : QStringLiteral("TRUE")));
        return;
    }
    // A reply that was lost: done when the drive runs the test as asked.
    if (bHeld)
        return;
    QString text = (bStart ? fnUiString(60590, "Starting the positioning test of axis %1 failed (%2)!")
                           : fnUiString(60591, "Stopping the positioning test of axis %1 failed (%2)!"))
                       .arg(QChar(u'X' + a))
                       .arg(why);
    if (!bShown)
        text +=
            QLatin1Char('\n') +
            fnUiString(60589, "The drive's state could not be read back (%1).").arg(pCmd->fnGetLastError());
    _fnMessage(text);
}

// Toggles the link, then polls when online. Offline it parks the poller with the offline reason
// and clears the live state. Going online clears m_bLinkLost so a later loss drops the live state
// again.
void CIoTestModel::fnOnlineButton() {
    if (!m_pHost)
        return;
    m_pHost->fnSwitchOnline();
    const bool bOnline = m_pHost->fnIsOnline();
    fnSetWorkerState(bOnline ? STATE_POLL : STATE_PARK);
    if (bOnline) {
        m_bLinkLost = false;
    } else {
        _fnStopped(fnUiString(62709, "the drive is offline"));
        _fnDropLiveState();
    }
    _fnShowStopped();
    _fnEnableControls();
}
