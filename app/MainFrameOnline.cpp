// The main frame's connection to the drive: the online switch, the poller, the private messages,
// download, run and stop, and the comparison of project and drive.
#include "app/MainFrame.h"

#include "app/OutputPane.h"
#include "app/core/OfflineMessage.h"
#include "foundation/UiText.h"
#include "link/ComPortPaths.h"

#include "app/DlgCommSet.h"
#include "app/DlgNotify.h"
#include "app/OutputPane.h"
#include "ui/core/LangMgr.h"
#include "taskmgr/CfgExchange.h"
#include "taskmgr/TaskMgr.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "foundation/DriveWait.h"
#include "foundation/MsgException.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/ThreadSlot.h"
#include "model/DevAddr.h"
#include "monitor/MonitorReader.h"
#include "monitor/TransData.h"
#include "ui/BaseDoc.h"
#include "ui/WorkRunner.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSet>
#include <QStatusBar>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr int IDS_RESULT_DONE = 193;
constexpr int IDS_RESULT_FAILED = 177;
constexpr int IDS_OFFLINE = 60463;
constexpr int IDS_PORT_TAKEN = 64320;
constexpr int IDS_FIRMWARE_VERSION = 457;
constexpr int IDS_GOING_ONLINE = 60485;

CMainFrame::CommSetDialog& fnCommSetDialog() {
    static CMainFrame::CommSetDialog dialog;
    return dialog;
}

CMainFrame::BuildProgram& fnBuildHook() {
    static CMainFrame::BuildProgram build;
    return build;
}
QString& fnNotifyFolder() {
    static QString folder;
    return folder;
}

void fnSleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The task manager's requests of the window during drive work: the application's side, and
// the poller's restart after a transfer, which is the frame's.
class CFrameTaskUi : public ITaskMgrUi {
public:
    CFrameTaskUi(CMainFrame* pFrame, ITaskMgrUi* pNext) : m_pFrame(pFrame), m_pNext(pNext) {}
    void fnPouCreated(CPOU_BASE* pPou) override { m_pNext->fnPouCreated(pPou); }
    void fnSetProgress(int percent, const QString& text) override { m_pNext->fnSetProgress(percent, text); }
    void fnShowProgress(bool bShow) override { m_pNext->fnShowProgress(bShow); }
    int fnSaveBeforeBuild() override { return m_pNext->fnSaveBeforeBuild(); }
    void fnBuildFinished(bool bSuccess, int programSize, int saveResult) override {
        m_pNext->fnBuildFinished(bSuccess, programSize, saveResult);
    }
    void fnRestartPoller() override { m_pFrame->fnRestartPoller(); }
    void fnResetStepPositions() override { m_pNext->fnResetStepPositions(); }

private:
    CMainFrame* m_pFrame;
    ITaskMgrUi* m_pNext;
};

// Holds off the user's input to the windows open when it began, as a modal dialog would, while
// they go on painting and the timers and queued calls run: what the user asks meanwhile is
// dropped, not done afterwards in a state it was not asked in. A window that opens meanwhile (a
// question of the work's) gets its input.
class CInputHold : public QObject {
public:
    CInputHold() {
        const QWidgetList windows = QApplication::topLevelWidgets();
        m_windows = QSet<QWidget*>(windows.begin(), windows.end());
        qApp->installEventFilter(this);
    }
    ~CInputHold() override { qApp->removeEventFilter(this); }
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return _fnHeld(watched);
        default:
            return false;
        }
    }

private:
    bool _fnHeld(QObject* o) const {
        // A shortcut reaches its action, which belongs to the window of its owner.
        for (; o; o = o->parent())
            if (o->isWidgetType())
                return m_windows.contains(static_cast<QWidget*>(o)->window());
        return false;
    }

    QSet<QWidget*> m_windows;
};

// The busy cursor for the whole of going online; it gives way to the user's own while a box or
// the link settings wait for an answer.
class CBusyCursor {
public:
    CBusyCursor() = default;
    ~CBusyCursor() { fnOff(); }
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;
    void fnOn() {
        if (!m_bOn)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        m_bOn = true;
    }
    void fnOff() {
        if (m_bOn)
            QApplication::restoreOverrideCursor();
        m_bOn = false;
    }

private:
    bool m_bOn = false;
};

} // namespace

void CMainFrame::stFnSetCommSetDialog(CommSetDialog dialog) {
    fnCommSetDialog() = std::move(dialog);
}
void CMainFrame::stFnSetBuildProgram(BuildProgram build) {
    fnBuildHook() = std::move(build);
}
void CMainFrame::stFnSetNotifyFolder(const QString& folder) {
    fnNotifyFolder() = folder;
}

QString CMainFrame::stFnGetNotifyFolder() {
    return fnNotifyFolder();
}

// --- the online switch -----------------------------------------------------------------------------

void CMainFrame::_fnRedrawPouViews() {
    // The editors show the online state (monitor values, the run mark): they repaint, nothing
    // of the project changes.
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
        if (w->widget())
            w->widget()->update();
}

void CMainFrame::_fnResetLadderMonitor() {
    // The monitor reads again the open ladder windows that were activated last, the two of them
    // at most, and they repaint with what it reads.
    std::vector<int> views;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (auto* f = qobject_cast<CBaseFrame*>(w); f && f->fnGetLadderMonitorSlot() != 0)
            views.push_back(f->fnGetLadderMonitorSlot());
    CTransData::stFnGetInstance()->fnSetActiveViews(views);
    _fnRedrawPouViews();
}

void CMainFrame::_fnShowStatusMessage(const QString& text, const QString& tip) {
    m_strStatusTipFor = tip.isEmpty() ? QString() : text;
    statusBar()->showMessage(text);
    statusBar()->setToolTip(tip);
}

void CMainFrame::_fnSayOffline(const stOfflineMessage& message) {
    // The sentence goes where it can be read at length, the frames of the failed exchange on
    // lines of their own after it; the status bar keeps a text that shows whole, the sentence as
    // its tip.
    const int row = m_outputList.fnGetCount();
    m_outputList.fnAddLine(message.strLine, false);
    for (const QString& frame : message.lstFrames)
        m_outputList.fnAddLine(frame, false);
    m_outputList.fnShowOutputPane();
    m_outputList.fnScrollToLine(row);
    _fnShowStatusMessage(message.strStatus, message.strLine);
}

void CMainFrame::_fnShowOffline() {
    _fnShowStatusMessage(fnUiString(IDS_OFFLINE, "Offline"));
    fnShowFirmware(QString());
}

void CMainFrame::_fnGoOffline(CDeviceBase& device) {
    // A new session: what the workers of the one that ends still report is passed by, and the
    // poller ends its cycle at its next read.
    ++m_nOnlineSession;
    // Nothing here waits for a drive request a worker is in: the monitor reader is told to end,
    // and the close (which stops it too) waits for that request on a thread of its own.
    stThreadSlot::fnTellToEnd(stThreadSlot::kMonitorSlot);
    device.fnSetOnline(false);
    if (IModbusMaster* pLink = device.fnGetLink())
        _fnCloseLinkSoon(pLink);
    CToolbarStatus::stFnGetInstance()->fnStopOfflineActivity();
    _fnRedrawPouViews();
    // Whatever took it offline, the status bar no longer says online.
    _fnShowOffline();
}

void CMainFrame::_fnCloseLinkSoon(IModbusMaster* pLink) {
    _fnFinishLinkClose();
    // The monitor reader has been told to end already; stopping it from here would race with
    // this thread's own starts and stops of the slot.
    m_linkClose = std::thread([pLink] { pLink->fnClose(false); });
}

void CMainFrame::_fnFinishLinkClose() {
    if (m_linkClose.joinable())
        m_linkClose.join();
}

bool CMainFrame::_fnRunCommSet(CDeviceBase& device, bool bSearch) {
    // The dialog's search opens the port, and its OK replaces the link.
    _fnFinishLinkClose();
    const CommSetDialog& dialog = fnCommSetDialog();
    QString station;
    if (dialog) {
        if (!dialog(this, device, bSearch, station))
            return false;
    } else {
        int value = -1;
        if (!fnRunCommSetDialog(device, bSearch, this, &value))
            return false;
        if (value >= 0)
            station = QString::number(value);
    }
    device.fnCreateCommLink();
    fnUpdatePortStatus();
    bool ok = false;
    const int value = station.trimmed().toInt(&ok, 10);
    if (ok)
        device.fnSetStationNo(static_cast<std::uint8_t>(value));
    fnUpdatePortStatus();
    return true;
}

void CMainFrame::_fnLinkSettings() {
    CDeviceBase* d = _fnDevice();
    if (!_fnProject() || !d)
        return;
    const int model = d->fnGetModelIndex();
    if (model < 0 || model > 2)
        return;
    if (d->fnIsOnline())
        fnSwitchOnline();
    _fnFinishLinkClose();
    if (model == 1)
        d->fnCreateCommLink();
    _fnRunCommSet(*d, false);
    fnUpdateCommands();
}

bool CMainFrame::_fnAwaitDrive(const std::function<bool()>& work) {
    CWorkRunner runner(this);
    runner.fnSetOutput(&m_outputList);
    const CInputHold hold;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QEventLoop loop;
    bool bOk = false;
    bool bDone = false;
    runner.fnStart(work, [&](bool b) {
        bOk = b;
        bDone = true;
        loop.quit();
    });
    if (!bDone)
        loop.exec();
    QApplication::restoreOverrideCursor();
    return bOk;
}

void CMainFrame::fnSwitchOnline() {
    CDeviceBase* d = _fnDevice();
    if (!_fnProject() || !d)
        return;
    // A command that reaches the frame while it goes online (the window keeps answering while
    // it waits for the drive) starts no second attempt.
    if (m_bGoingOnline)
        return;
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    const bool bGoingOnline = !d->fnIsOnline();
    QString why;
    bool bLostMeanwhile = false;
    CBusyCursor busy;
    // Once an attempt has failed the status bar says so, before a box or the link settings ask
    // the user anything: it never says "Going online" while nothing goes on. One line, as the
    // output pane's.
    auto notOnline = [&why] {
        return fnUiString(IDS_ONLINE_FAILED, "Not online: %1")
            .arg(why.isEmpty() ? fnUiString(62787, "the link settings were cancelled")
                               : QString(why).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    };
    auto sayFailed = [&] {
        _fnShowStatusMessage(notOnline());
        busy.fnOff();
    };
    // Meanwhile the commands that use the drive or its link wait, as during drive work.
    m_bGoingOnline = bGoingOnline;
    if (bGoingOnline)
        fnUpdateCommands();
    // Each pass is one toggle; the link settings dialog's OK starts another.
    for (;;) {
        if (d->fnIsOnline()) {
            _fnGoOffline(*d);
            m_bProbeFailure = true;
            break;
        }
        IModbusMaster* pLink = d->fnGetLink();
        CDriveCmdSet* pCmd = d->fnGetCmdSet();
        const CProfile profile;
        const int protocol = profile.value(QStringLiteral("CHCT_COMM/ProtocolSel"), 6).toInt();
        const int baud = profile.value(QStringLiteral("CHCT_COMM/BaudSel"), 7).toInt();
        const int port = profile.value(QStringLiteral("CHCT_COMM/ComPortSel"), 4).toInt();
        const QString portText = QStringLiteral("COM%1 (%2)").arg(port).arg(CComPortPaths::stFnGetPath(port));
        busy.fnOn();
        _fnShowStatusMessage(fnUiString(IDS_GOING_ONLINE, "Going online: %1, station %2...")
                                 .arg(portText)
                                 .arg(static_cast<int>(d->fnGetStationNo() & 0xFF)));
        // The drive is waited for off this thread: the close still waiting for a request of the
        // last session (its tries bound it), the open and the probe, which a drive that does not
        // answer holds for the link's whole late-answer time. A monitor reader left over is told
        // to end, as going offline tells it, rather than stopped from the worker.
        stThreadSlot::fnTellToEnd(stThreadSlot::kMonitorSlot);
        const auto pLastClose = std::make_shared<std::thread>(std::move(m_linkClose));
        bool bOpened = false;
        bool bAnswered = false;
        std::uint16_t station = 0;
        _fnAwaitDrive([&, pLastClose] {
            if (pLastClose->joinable())
                pLastClose->join();
            if (!pLink)
                return false;
            pLink->fnClose(false);
            bOpened = pLink->fnOpen(port, baud, protocol) == 1;
            if (!bOpened)
                return false;
            fnSleepMs(1);
            bAnswered = pCmd->fnReadP3_00(station);
            return bAnswered;
        });
        if (!bOpened) {
            why = fnUiString(62796, "COM%1 (%2) could not be opened")
                      .arg(port)
                      .arg(CComPortPaths::stFnGetPath(port));
            d->fnSetOnline(false);
            s->fnStopOfflineActivity();
            sayFailed();
            const int model = d->fnGetModelIndex();
            if (model == 1)
                d->fnCreateCommLink();
            else if (model != 0 && model != 2)
                break;
            if (_fnRunCommSet(*d, false))
                continue;
            break;
        }
        if (!bAnswered) {
            why = fnUiString(62786, "no drive answered on COM%1 (%2) as station %3")
                      .arg(port)
                      .arg(CComPortPaths::stFnGetPath(port))
                      .arg(static_cast<int>(d->fnGetStationNo() & 0xFF));
            if (m_bProbeFailure) {
                // The first failure after a success (or after start-up) searches for the drive.
                m_bProbeFailure = false;
                _fnGoOffline(*d);
                sayFailed();
                if (_fnRunCommSet(*d, true))
                    continue;
                break;
            }
            sayFailed();
            fnGetUiServices()->fnMessageBox(fnUiString(62778, "Communication:0x300 error!"));
            _fnGoOffline(*d);
            break;
        }
        d->fnSetStationNo(static_cast<std::uint8_t>(station & 0xFF));
        _fnAwaitDrive([pCmd] { return pCmd->fnClearP3_08Pair(); });
        ++m_nOnlineSession;
        // The online state's requests (the breakpoint, the motion-network station, the program
        // comparison, the firmware and the identity) are waited for off this thread too: they go
        // through the wait this frame installed (fnAwaitDrive).
        d->fnSetOnline(true);
        m_pPollDevice = d;
        stThreadSlot::fnStartSlot(stThreadSlot::kPollerSlot, this, &CMainFrame::stFnPollCallback);
        std::uint16_t run = 0;
        // The failure's text is the worker's to read: the command set keeps it per thread.
        QString runError;
        const bool bReadRun = _fnAwaitDrive([pCmd, &run, &runError] {
            if (pCmd->fnReadP5_01(run))
                return true;
            runError = pCmd->fnGetLastError();
            return false;
        });
        // The poller, which runs by now, may have lost the drive meanwhile: its word on why
        // stands.
        if (!d->fnIsOnline()) {
            bLostMeanwhile = true;
            break;
        }
        if (!bReadRun) {
            // The program comparison may have opened the hidden parameters and failed to lock
            // them again: the user is told so.
            why = fnWithHiddenParaNote(*pCmd, runError);
            sayFailed();
            fnGetUiServices()->fnMessageBox(why);
            _fnGoOffline(*d);
            break;
        }
        if (run == CDriveCmdSet::RUN_RUN) {
            COnlineState::stFnSetMonitor(true);
            if (!s->fnIsPolling() && s->m_bLadderMonitorAllowed) {
                s->fnSetPolling(true);
                _fnRedrawPouViews();
            }
        } else {
            COnlineState::stFnSetMonitor(false);
        }
        s->fnStopOfflineActivity();
        _fnRedrawPouViews();
        m_bProbeFailure = true;
        break;
    }
    m_bGoingOnline = false;
    busy.fnOff();
    // Going online, also after the link settings' OK, ends with a word on its outcome.
    if (bGoingOnline && !bLostMeanwhile) {
        const int port = CProfile().value(QStringLiteral("CHCT_COMM/ComPortSel"), 4).toInt();
        const QString text =
            d->fnIsOnline()
                ? fnUiString(IDS_ONLINE_OK, "Online: %1, station %2")
                      .arg(QStringLiteral("COM%1 (%2)").arg(port).arg(CComPortPaths::stFnGetPath(port)))
                      .arg(static_cast<int>(d->fnGetStationNo() & 0xFF))
                : notOnline();
        _fnShowStatusMessage(text);
        m_outputList.fnAddLine(text, false);
        m_outputList.fnScrollToLastLine();
    }
    fnUpdatePortStatus();
    fnUpdateCommands();
    // Another program that asked for the port while this waited for the drive gets it now.
    _fnAnswerReleaseRequests(bGoingOnline);
}

void CMainFrame::_fnAnswerReleaseRequests(bool bWentOnline) {
    CDeviceBase* d = _fnDevice();
    if (bWentOnline && d && d->fnIsOnline()) {
        m_nHeldPort = CProfile().value(QStringLiteral("CHCT_COMM/ComPortSel"), 4).toInt();
        m_strHeldPort = CComPortPaths::stFnGetPath(m_nHeldPort);
    }
    for (const QString& port : std::exchange(m_lstReleaseAsked, {}))
        if (CDlgNotify::stFnIsAskedFor(port, m_strHeldPort)) {
            _fnReleasePortFor(port);
            break;
        }
}

void CMainFrame::_fnReleasePortFor(const QString& askedPort) {
    // A program that wants another port leaves this one online.
    CDeviceBase* d = _fnDevice();
    if (d && d->fnIsOnline() && CDlgNotify::stFnIsAskedFor(askedPort, m_strHeldPort)) {
        fnSwitchOnline();
        stOfflineMessage message;
        message.strStatus = fnUiString(IDS_OFFLINE, "Offline");
        message.strLine = fnUiString(IDS_PORT_TAKEN, "Another program took COM%1 (%2). Movik is offline; the "
                                                     "values shown are the last ones read, not current.")
                              .arg(m_nHeldPort)
                              .arg(m_strHeldPort);
        _fnSayOffline(message);
    }
    // The asker opens the port once answered: the close is done by then.
    _fnFinishLinkClose();
}

void CMainFrame::fnTakeOverPortAndGoOnline() {
    if (!_fnDevice())
        return;
    // Another program of this user that holds the port lets it go first; one on another port
    // stays online.
    if (CDeviceBase* d = _fnDevice(); m_pNotify && !d->fnIsOnline())
        m_pNotify->fnAskOthersToReleasePort(
            CComPortPaths::stFnGetPath(CProfile().value(QStringLiteral("CHCT_COMM/ComPortSel"), 4).toInt()));
    fnSwitchOnline();
    // The API references of the text POUs are checked again against the libraries.
    if (CDeviceBase* d = _fnDevice(); d && _fnProject())
        if (auto* pTaskMgr = dynamic_cast<CTaskMgrBase*>(d->fnGetTaskMgr()))
            pTaskMgr->fnReplaceApiInTextPous(QString(), QString(), QString(), QString());
}

void CMainFrame::fnOnProjectClosing() {
    // Offline first, so that every worker ends its cycle at its next read; then the poller, the
    // monitor reader, the monitor pane's read and the link's close end before the device they
    // use goes away.
    if (CDeviceBase* d = _fnDevice(); d && d->fnIsOnline())
        _fnGoOffline(*d);
    stThreadSlot::fnStop(stThreadSlot::kPollerSlot);
    stThreadSlot::fnStop(stThreadSlot::kMonitorSlot);
    m_pPollDevice = nullptr;
    if (IWatchPane* pPane = COnlineState::stFnGetWatchPane())
        pPane->fnWaitForReading();
    _fnFinishLinkClose();
}

void CMainFrame::fnShowDebugMode(bool) {
    fnUpdateCommands();
}

void CMainFrame::fnShowError(const QString& text) {
    fnGetUiServices()->fnMessageBox(text);
}

void CMainFrame::fnShowFirmware(const QString& version) {
    m_strFirmware = version;
    _fnShowFirmwarePane();
}

void CMainFrame::_fnShowFirmwarePane() {
    QLabel* pane = fnGetStatusPane(kStatusFirmware);
    pane->setText(m_strFirmware.isEmpty()
                      ? QString()
                      : QStringLiteral(" %1:%2").arg(fnUiString(IDS_FIRMWARE_VERSION, "Firmware version"),
                                                     m_strFirmware));
}

void CMainFrame::fnClearScanTimes() {
    for (int i = 0; i < kTaskCount; ++i) {
        m_scanCur[static_cast<size_t>(i)] = 0;
        m_scanMax[static_cast<size_t>(i)] = 0;
    }
    emit scanTimesChanged(0);
}

void CMainFrame::fnCloseListingViews() {
    CDeviceBase* d = _fnDevice();
    auto* pTaskMgr = d ? dynamic_cast<CTaskMgrBase*>(d->fnGetTaskMgr()) : nullptr;
    if (!pTaskMgr)
        return;
    // The program as the drive runs it means nothing offline: its windows close as the user
    // closes them.
    for (CPOU_BASE* pPou : {pTaskMgr->fnGetDebugPou(), pTaskMgr->fnGetListingPou()})
        if (pPou)
            for (IPouFrame* pFrame : pPou->fnGetViews())
                if (auto* w = dynamic_cast<QWidget*>(pFrame))
                    w->close();
}

// --- the poller ------------------------------------------------------------------------------------

void CMainFrame::stFnPollCallback(void* owner) {
    static_cast<CMainFrame*>(owner)->fnPollCycle();
}

int CMainFrame::fnPollCycle() {
    // Read first: a failure is reported for the session this cycle began in.
    const unsigned session = m_nOnlineSession.load();
    CDeviceBase* d = m_pPollDevice;
    // While an image is ready the image transfer owns the drive.
    if (!d || !d->fnIsOnline() || m_bTransferring || CCfgExchange::stFnGetInstance()->m_bReady) {
        fnSleepMs(10);
        return 0;
    }
    fnSleepMs(50);
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    CDriveCmdSet* pCmd = d->fnGetCmdSet();
    // The link failed: the user-interface thread takes the device offline and says why.
    auto report = [&](const CDriveCmdSet::CFailure& failure) {
        {
            std::lock_guard lock(m_linkLostLock);
            m_strLinkLost = failure.text;
            m_eLinkLost = failure.portFailed   ? IModbusMaster::kPortFailed
                          : failure.unanswered ? IModbusMaster::kUnanswered
                                               : IModbusMaster::kAnswered;
        }
        fnPostMessage(WM_COMM_FATAL_ERROR, session, 0);
        fnSleepMs(10);
        return 1;
    };
    // A request of the monitor reader that got no answer is a lost drive as much as one of the
    // poller's own: while the reader waits out its tries, the poller waits for the link, and a
    // drive that answers again by then would pass its silence by unreported.
    if (CDriveCmdSet::CFailure failure; CMonitorReader::stFnTakeNoAnswer(failure))
        return report(failure);
    // Before every read: a cycle of a session that has ended (the device went offline, and maybe
    // online again) or of a worker told to end reads nothing more and reports nothing.
    struct stCycleEnded {};
    auto goOn = [&] {
        if (stThreadSlot::stFnEndRequested() || m_nOnlineSession.load() != session)
            throw stCycleEnded{};
    };
    auto check = [&](bool bOk) {
        if (!bOk)
            throw CMsgException(pCmd->fnGetLastError());
        goOn();
    };
    try {
        goOn();
        std::uint16_t p0 = 0;
        check(pCmd->fnReadParas(0, 0, 1, &p0, 0));
        int first[4] = {}, second[4] = {};
        bool bFlag = false;
        check(pCmd->fnReadRunState(first, second, bFlag));
        fnPostMessage(WM_DEBUG_MODE, bFlag ? 1 : 0, 0);
        if (s->fnIsMonitoring()) {
            std::atomic<int>& index = CDriveCmdSet::stFnPollTask();
            const int task = (index.load() + 1) % kTaskCount;
            index = task;
            std::uint16_t cur[kTaskCount] = {}, max[kTaskCount] = {};
            pCmd->fnReadTaskScanTimes(cur, max);
            goOn();
            // The monitor that went off while they were read has cleared the times: they stay so.
            for (int i = 0; i < kTaskCount && s->fnIsMonitoring(); ++i) {
                m_scanCur[static_cast<size_t>(i)] = cur[i];
                m_scanMax[static_cast<size_t>(i)] = max[i];
            }
            fnPostMessage(WM_SHOW_SCAN_TIMES, task, 0);
            if (s->fnIsPolling())
                fnSleepMs(10);
            goOn();
            s->m_taskStatus[static_cast<size_t>(task)] = pCmd->fnReadTaskStatus(task);
            goOn();
            std::uint16_t hold[2] = {};
            check(pCmd->fnReadTaskHoldState(0, hold));
            const bool bRuns = (hold[0] & 1) != 0;
            const bool bHeld = (hold[1] & 4) != 0;
            s->m_taskRunning[static_cast<size_t>(task)] = bRuns;
            if (bRuns && bHeld && !s->m_taskHeld[static_cast<size_t>(task)] && !s->m_bSuppressBreakReport)
                fnPostMessage(WM_SHOW_TASK_PC, task, 0);
            if (task == 3)
                s->m_bSuppressBreakReport = false;
            s->m_taskHeld[static_cast<size_t>(task)] = bRuns && bHeld;
            if (s->fnIsPolling())
                fnSleepMs(10);
            for (int i = CToolbarStatus::kRunStateCount - 1; i >= 0; --i) {
                s->m_runStateA[static_cast<size_t>(i)] = first[i];
                s->m_runStateB[static_cast<size_t>(i)] = second[i];
            }
            fnPostMessage(WM_REFRESH_TASK_TAGS, 0, 0);
            const int axes = d->fnGetConnectedDevInfo().m_nSeries == 6 ? 3 : 1;
            for (int a = 0; a < axes; ++a) {
                goOn();
                s->m_alarm[static_cast<size_t>(a)] = pCmd->fnReadAlarmNum(a);
                goOn();
                s->m_servoOn[static_cast<size_t>(a)] = pCmd->fnIsServoOn(a);
            }
            fnPostMessage(WM_REFRESH_AXIS_LAMPS, 0, 0);
            if (s->m_bRegisterRefresh) {
                goOn();
                std::uint16_t block[CToolbarStatus::kMonitorBlockWords] = {};
                check(pCmd->fnReadMonitorBlock(s->m_nRegSel, block));
                for (int i = 0; i < CToolbarStatus::kMonitorBlockWords; ++i)
                    s->m_monitorBlock[static_cast<size_t>(i)] = block[i];
                fnPostMessage(WM_REFRESH_REGISTERS, 0, 0);
            }
        } else {
            fnSleepMs(10);
        }
        goOn();
        // A row whose read gets no answer ends the watch cycle with a thrown text.
        if (s->m_bWatch && stFnWatchCycle())
            stFnWatchCycle()(*pCmd);
    } catch (const stCycleEnded&) {
        return 0;
    } catch (const CMsgException& e) {
        // What the failed request got is this thread's to read, beside its text. A failed port
        // is told in the port's own words: the request's would name whichever read happened to
        // be out when the port went.
        const bool bPortFailed = pCmd->fnLastFailurePortFailed();
        return report(CDriveCmdSet::CFailure{bPortFailed ? pCmd->fnGetLinkError() : e.fnText(),
                                             pCmd->fnLastFailureUnanswered(), bPortFailed});
    }
    return 0;
}

// --- messages --------------------------------------------------------------------------------------

void CMainFrame::fnPostMessage(int msg, std::intptr_t wParam, std::intptr_t lParam) {
    emit frameMessage(msg, wParam, lParam);
}

void CMainFrame::fnPostMainWindowMessage(int nMsg, std::intptr_t wParam, std::intptr_t lParam) {
    fnPostMessage(nMsg, wParam, lParam);
}

void CMainFrame::_fnOnMessage(int msg, qintptr wParam, qintptr lParam) {
    fnSendMessage(msg, wParam, lParam);
}

std::intptr_t CMainFrame::fnSendMessage(int msg, std::intptr_t wParam, std::intptr_t lParam) {
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    CDeviceBase* d = _fnDevice();
    switch (msg) {
    case WM_SHOW_TASK_PC:
        emit taskPcRequested(static_cast<int>(wParam));
        return 0;
    case WM_PARAM_MSG:
        return 1;
    case WM_COMM_FATAL_ERROR:
        // A cycle of a session that has ended (the user went offline, and maybe online again,
        // while it read) failed because its link was closed: nothing to report.
        if (static_cast<unsigned>(wParam) != m_nOnlineSession.load())
            return 0;
        if (d) {
            const bool bWasOnline = d->fnIsOnline();
            _fnGoOffline(*d);
            QString why;
            IModbusMaster::EFailure kind = IModbusMaster::kUnanswered;
            {
                std::lock_guard lock(m_linkLostLock);
                why = std::exchange(m_strLinkLost, QString());
                kind = std::exchange(m_eLinkLost, IModbusMaster::kUnanswered);
            }
            // The message follows what the failed request got, as the image write's and the
            // download's do.
            if (bWasOnline)
                _fnSayOffline(stOfflineMessage::stFnLost(kind, why));
            fnUpdatePortStatus();
            fnUpdateCommands();
        }
        return 0;
    case WM_REFRESH_TASK_TAGS:
        emit taskTagsChanged();
        return 0;
    case WM_REFRESH_REGISTERS:
        emit registersChanged();
        return 0;
    case WM_DEBUG_MODE:
        s->fnSetConnected(wParam != 0);
        return 0;
    case WM_SHOW_SCAN_TIMES:
        emit scanTimesChanged(static_cast<int>(wParam));
        return 0;
    case WM_REDRAW_WINDOW: {
        // Only a window that still exists is redrawn.
        auto* w = reinterpret_cast<QWidget*>(lParam);
        if (w && QApplication::allWidgets().contains(w))
            w->update();
        return 0;
    }
    case WM_TAKE_OVER_PORT:
        if (_fnProject())
            fnTakeOverPortAndGoOnline();
        return 0;
    case WM_COMPARE_WITH_DRIVE:
        return fnCompareWithDrive(false) ? 1 : 0;
    case WM_RUN_STOP:
        fnOnRunStop();
        return 0;
    case WM_BUILD_AND_MATCH: {
        auto* pTaskMgr = d ? dynamic_cast<CTaskMgrBase*>(d->fnGetTaskMgr()) : nullptr;
        if (!pTaskMgr || !_fnBuild(*d)) {
            fnUpdateCommands();
            return 0;
        }
        // The comparison's answers are waited for off this thread (fnAwaitDrive).
        _fnAwaitDrive([pTaskMgr] {
            pTaskMgr->fnIsDriveProgramMatched();
            return true;
        });
        fnUpdateCommands();
        return 1;
    }
    case WM_REFRESH_AXIS_LAMPS:
        emit axisLampsChanged();
        return 0;
    case WM_RESET_LADDER_MONITOR:
        if (d)
            _fnResetLadderMonitor();
        return 0;
    case WM_PARA_CFG_READ: {
        // Timer 100 presses Enter once to close the box if the user has not.
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Movik"),
                        fnUiString(62779, "Read Para configurate:") +
                            fnLoadString(wParam == 1 ? IDS_RESULT_DONE : IDS_RESULT_FAILED),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("paraCfgBox"));
        QTimer::singleShot(wParam == 1 ? 1000 : 2000, &box, [&box] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&box, &down);
            QApplication::sendEvent(&box, &up);
        });
        box.exec();
        return 0;
    }
    default:
        return 0;
    }
}

// --- build, download, run and stop, compare -------------------------------------------------------

bool CMainFrame::_fnRunDriveWork(const QString& title, const std::function<bool()>& work,
                                 std::atomic<bool>* pCancel) {
    m_bDriveWorkRunning = true;
    fnUpdateCommands();
    CFrameTaskUi taskUi(this, fnGetTaskMgrUi());
    CWorkRunner runner(this);
    runner.fnSetOutput(&m_outputList);
    runner.fnSetTaskUi(&taskUi);
    // The dialog is titled with the words of the command whose work it is (the label alone when
    // the work comes from elsewhere, a project tree's menu).
    stWorkDialog dialog(title);
    dialog.title = m_nCommand != 0 ? _fnCommandWords(m_nCommand) : title;
    const bool bOk = runner.fnRun(dialog, work, pCancel);
    m_bDriveWorkRunning = false;
    fnUpdateCommands();
    return bOk;
}

void CMainFrame::fnRestartPoller() {
    CDeviceBase* d = _fnDevice();
    if (d && d->fnIsOnline()) {
        m_pPollDevice = d;
        stThreadSlot::fnStartSlot(stThreadSlot::kPollerSlot, this, &CMainFrame::stFnPollCallback);
    }
}

bool CMainFrame::_fnBuild(CDeviceBase& device) {
    bool bBuilt = false;
    if (const BuildProgram& build = fnBuildHook())
        bBuilt = build(device);
    else if (auto* pTaskMgr = dynamic_cast<CTaskMgrBase*>(device.fnGetTaskMgr()))
        bBuilt = pTaskMgr->fnBuildProgram();
    // Every build decides what Download and the image write may use, whoever asked for it.
    CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed = !bBuilt;
    return bBuilt;
}

void CMainFrame::fnOnCompile() {
    CDeviceBase* d = _fnDevice();
    if (!_fnProject() || !d)
        return;
    const bool bBuilt = _fnBuild(*d);
    // A failed build shows its first error in the window of the POU it names.
    if (!bBuilt)
        m_outputList.fnGotoFirstError();
    fnUpdateCommands();
}

void CMainFrame::fnOnDownload() {
    CProject* p = _fnProject();
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    if ((p && p->fnNeedsCompile()) || s->m_bLastBuildFailed)
        return;
    CDeviceBase* d = _fnDevice();
    if (d && !d->fnIsOnline())
        fnTakeOverPortAndGoOnline();
    if (!d || !d->fnIsOnline())
        return;
    if (s->fnIsMonitoring()) {
        fnOnRunStop();
        fnSleepMs(2);
    }
    if (!p || s->fnIsMonitoring())
        return;
    auto* pTaskMgr = dynamic_cast<CTaskMgrBase*>(d->fnGetTaskMgr());
    if (!pTaskMgr)
        return;
    // The poller keeps off the link while the download has it (the download also stops it and
    // has it restarted at its end).
    m_bTransferring = true;
    const bool bDone =
        _fnRunDriveWork(_fnCommandWords(ID_DOWNLOAD), [pTaskMgr] { return pTaskMgr->fnDownload(); });
    m_bTransferring = false;
    if (!bDone && d->fnIsOnline()) {
        // A download that ended early may have lost the drive: one probe tells whether it still
        // answers; the status bar must not go on saying "Online". The probe waits for the drive
        // off this thread, as going online does; its failure's text is the worker's to read.
        CDriveCmdSet* pCmd = d->fnGetCmdSet();
        QString linkText;
        bool bPortFailed = false;
        const bool bAnswers = pCmd && _fnAwaitDrive([pCmd, &linkText, &bPortFailed] {
                                  std::uint16_t station = 0;
                                  if (pCmd->fnReadP3_00(station))
                                      return true;
                                  linkText = pCmd->fnGetLastError();
                                  bPortFailed = pCmd->fnLastFailurePortFailed();
                                  return false;
                              });
        if (!bAnswers) {
            _fnGoOffline(*d);
            // A port that failed says nothing of the drive: it is named as the port.
            _fnSayOffline(bPortFailed ? stOfflineMessage::stFnLost(IModbusMaster::kPortFailed, linkText)
                                      : stOfflineMessage::stFnLostInDownload(linkText));
        }
    }
    // Every way offline (above, or the poller's lost drive while the download ran) has said so in
    // the status bar.
    fnUpdatePortStatus();
    fnUpdateCommands();
}

void CMainFrame::fnOnCommissioning() {
    CDeviceBase* d = _fnDevice();
    if (!_fnProject() || !d)
        return;
    if (!d->fnIsOnline())
        fnTakeOverPortAndGoOnline();
    if (!d->fnIsOnline())
        return;
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    if (s->fnIsMonitoring()) {
        if (!fnGetUiServices()->fnAskYesNo(fnUiString(199, "This action stops the PLC program. Continue?"),
                                           false))
            return;
        fnOnRunStop();
        if (s->fnIsMonitoring())
            return;
    }
    if (stFnCommissioningPanel() && d->fnIsOnline())
        stFnCommissioningPanel()(*this, *d);
    fnUpdateCommands();
}

void CMainFrame::fnOnRunStop() {
    CDeviceBase* d = _fnDevice();
    if (!d || !d->fnIsOnline())
        return;
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    CDriveCmdSet* pCmd = d->fnGetCmdSet();
    // The drive's answer is waited for off this thread (fnAwaitDrive); a failure's text is the
    // worker's to read (the command set keeps it per thread) and reaches the box below.
    auto runProgram = [pCmd](bool bRun) {
        fnAwaitDrive([pCmd, bRun] {
            if (!pCmd->fnRunProgram(bRun))
                throw CMsgException(pCmd->fnGetLastError());
        });
    };
    bool bStarted = false;
    try {
        if (!s->fnIsMonitoring()) {
            runProgram(true);
            bStarted = true;
            m_bStartedProgram = true;
        } else {
            if (s->fnIsPolling()) {
                _fnRedrawPouViews();
                stThreadSlot::fnStop(stThreadSlot::kMonitorSlot);
                s->fnSetPolling(false);
            }
            runProgram(false);
        }
        // The poller may have lost the drive while the window waited: its word on why stands.
        if (!d->fnIsOnline()) {
            fnUpdateCommands();
            return;
        }
        COnlineState::stFnSetMonitor(!s->fnIsMonitoring());
        s->fnStopOfflineActivity();
        if (s->fnIsMonitoring()) {
            s->m_bSuppressBreakReport = false;
            if (!s->fnIsPolling() && s->m_bLadderMonitorAllowed) {
                s->fnSetPolling(true);
                _fnRedrawPouViews();
            }
        }
        if (bStarted)
            emit registersChanged();
    } catch (const CMsgException& e) {
        d->fnSetMonitoring(false);
        _fnRedrawPouViews();
        stThreadSlot::fnStop(stThreadSlot::kMonitorSlot);
        s->fnSetPolling(false);
        fnGetUiServices()->fnMessageBox(e.fnText());
    }
    fnUpdateCommands();
}

bool CMainFrame::fnCompareWithDrive(bool bShowResult) {
    CDeviceBase* d = _fnDevice();
    bool bMatch = false;
    auto* pTaskMgr = d ? dynamic_cast<CTaskMgrBase*>(d->fnGetTaskMgr()) : nullptr;
    // A drive that could not be read is said so, in the link's words: it was not found to differ.
    std::optional<QString> unread;
    if (pTaskMgr && d->fnIsOnline()) {
        m_bTransferring = true;
        bMatch = _fnRunDriveWork(_fnCommandWords(ID_COMPARE),
                                 [pTaskMgr, &unread] { return pTaskMgr->fnCompareWithDrive(&unread); });
        m_bTransferring = false;
    }
    if (bShowResult)
        fnGetUiServices()->fnMessageBox(
            unread
                ? fnUiString(64420, "Error! The drive could not be read to compare it with the project (%1).")
                      .arg(fnLinkReason(*unread))
                : CTaskMgrBase::stFnCompareText(bMatch));
    return bMatch;
}
