#pragma once

#include "ui/core/ToolHandOver.h"
#include "ui/FrameCommands.h"
#include "ui/FrameWindow.h"
#include "app/core/OfflineMessage.h"
#include "app/core/OutputList.h"
#include "app/core/UserToolbars.h"
#include "foundation/CmdImpl.h"
#include "link/LinkNotify.h"
#include "link/ModbusMaster.h"
#include "monitor/OnlineState.h"

#include <QHash>
#include <QMap>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

#include <array>
#include <atomic>
#include <mutex>
#include <cstdint>
#include <functional>
#include <thread>

class CDeviceBase;
class CDlgNotify;
class CDockOutput;
class CDriveCmdSet;
class CProject;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

// The editor's main window: menus, toolbars, status bar, the eight panes, the tabbed editor area,
// the command switch with its enable rules, and the connection to the current device's drive
// (online switch, poller, download, run and stop, comparison).
class CMainFrame : public CFrameWindow, public ICmdImpl, public ILinkNotify, public IOnlineStateUi {
    Q_OBJECT
public:
    // The panes, toolbars and task count are the frame window's (ui/FrameWindow.h).
    static constexpr int kStatusPaneCount = 8;
    // Online, the drive's firmware version.
    static constexpr int kStatusFirmware = 0;
    static constexpr int kStatusPort = 3;
    static constexpr int kStatusRun = 4;
    // Blink timers of the communication toolbar and their period.
    static constexpr int kBlinkMs = 200;

    // The link settings dialog: for the device, optionally in its silent search mode; true on
    // OK, with the station text the dialog holds. Empty: the program's dialog (tests put their
    // own here).
    using CommSetDialog =
        std::function<bool(QWidget* parent, CDeviceBase& device, bool bSearch, QString& station)>;
    static void stFnSetCommSetDialog(CommSetDialog dialog);
    // The build of the device's program (the compile command); true when it succeeded. Empty:
    // the task manager's build.
    using BuildProgram = std::function<bool(CDeviceBase& device)>;
    static void stFnSetBuildProgram(BuildProgram build);
    // The commissioning panel, the debugging commands and the watch cycle are hooks of the
    // frame window (ui/FrameWindow.h), which the windows below the application install.
    // The folder where this user's programs listen for port-release requests (empty: the
    // listener's default); read when a frame is made.
    static void stFnSetNotifyFolder(const QString& folder);
    static QString stFnGetNotifyFolder();

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Caption: "Movik-" followed by "(untitled)" for a project not saved yet or
    // "(<folder>/<file name>)", then " [read-only]" while another program holds the file, or
    // nothing more without a project.
    void fnUpdateTitle();
    // Status pane 3: "COM<port>,Station:<station>" when the current device has a link.
    void fnUpdatePortStatus();
    // What the download tool is started with: the language shown, the path of the project's
    // port and its device's station (none without a project).
    stToolHandOver fnToolHandOver() const;

    COutputList* fnGetOutputList() { return &m_outputList; }
    CDockOutput* fnGetDockOutput() const { return m_pDockOutput; }
    QMdiArea* fnGetMdiArea() const override { return m_pMdiArea; }
    QDockWidget* fnGetPane(int pane) const override { return m_panes.at(static_cast<size_t>(pane)); }
    QToolBar* fnGetToolBar(int bar) const override { return m_toolBars.at(static_cast<size_t>(bar)); }
    QLabel* fnGetStatusPane(int pane) const override { return m_statusPanes.at(static_cast<size_t>(pane)); }
    IOutputPane* fnGetOutputPane() const override;
    void fnClearOutput() override { m_outputList.fnClear(); }
    // The action of a command id, null for none.
    QAction* fnGetAction(int id) const { return m_actions.value(id); }

    // The command switch: true when the frame handled the command.
    bool fnOnMenuCommand(int id) override;
    // Applies the enable, check and image rules to every command.
    void fnUpdateCommands() override;
    void fnRetranslate();
    void fnDefaultLayout();
    void fnToggleFullScreen();
    bool fnIsFullScreenMode() const { return m_bFullScreen; }
    // The selected word of the active editor window when it is an MSM POU window, else empty.
    QString fnGetActiveWord() const;
    void fnShowSearch() override;

    // --- the drive -------------------------------------------------------------------------------
    void fnSwitchOnline() override;
    void fnTakeOverPortAndGoOnline();
    void fnOnCompile() override;
    void fnOnDownload();
    void fnOnRunStop();
    bool fnCompareWithDrive(bool bShowResult);
    // The commissioning command: online and the program stopped first, then the panel.
    void fnOnCommissioning();
    // Runs drive work on a worker thread behind a progress dialog; its boxes and questions reach
    // the user through this window. Work that can stop early passes its cancel flag: the dialog
    // then has a Cancel button that sets it, and stays until the work has ended.
    bool fnRunDriveWork(const QString& title, const std::function<bool()>& work,
                        std::atomic<bool>* pCancel = nullptr) override {
        return _fnRunDriveWork(title, work, pCancel);
    }
    // Starts the poller again after a transfer stopped it, when the device is still online.
    void fnRestartPoller();
    // The project goes away: the poller stops before anything it reads is deleted.
    void fnOnProjectClosing();
    // One cycle of the online poller (`stThreadSlot::kPollerSlot`).
    static void stFnPollCallback(void* owner);
    int fnPollCycle();
    // Whether a failed probe opens the search (true) or is reported (false).
    bool fnGetProbeFailureFlag() const { return m_bProbeFailure; }
    // The online session: a new one each time the device goes online or offline. The poller
    // names the session its failure happened in, so a failure of a session that has ended takes
    // nothing offline.
    unsigned fnGetOnlineSession() const { return m_nOnlineSession.load(); }

    // A private message handled now (user-interface thread), with its result.
    std::intptr_t fnSendMessage(int msg, std::intptr_t wParam, std::intptr_t lParam);
    // A private message for the user-interface thread, from any thread.
    void fnPostMessage(int msg, std::intptr_t wParam, std::intptr_t lParam);
    // ILinkNotify: the link's events, from its reader thread.
    void fnPostMainWindowMessage(int nMsg, std::intptr_t wParam, std::intptr_t lParam) override;
    // ICmdImpl: the current device's command set.
    CDriveCmdSet* fnGetCmdSet() override;
    // IOnlineStateUi: the debug-mode button follows the mode; failures go to a message box.
    void fnShowDebugMode(bool bOn) override;
    void fnShowError(const QString& text) override;
    // The motion network is scanned once the switch or the command that set the flag is done.
    void fnRunFlagOn() override;
    // The firmware version in its status pane, in the current language (empty offline).
    void fnShowFirmware(const QString& version) override;
    // The monitor went off: the scan times are zero and the panes that show them redraw.
    void fnClearScanTimes() override;
    // Offline: the windows of the device program and of the listing close.
    void fnCloseListingViews() override;

    QLabel* fnGetAreaHint() const { return m_pAreaHint; }
    // The restore form while one is open.
    QMdiSubWindow* fnGetRestoreForm() const { return m_pRestoreForm; }
    void fnSetRestoreForm(QMdiSubWindow* pForm) { m_pRestoreForm = pForm; }

    // --- settings, machine key and download images (MainFrameImage.cpp) ----------------------------
    // The options sheet; the memory partition sheet of a device (the project tree opens it).
    void fnRunOptions();
    void fnRunMemoryPartition(CDeviceBase& device) override;
    // The machine key dialog of a device, behind its configuration password.
    void fnRunMachineKey(CDeviceBase& device) override;
    // The image transfer dialog: interactive with an empty path, else reading the drive into
    // the file. The result is the dialog's last operation's success.
    bool fnRunImageDialog(CDeviceBase& device, const QString& path);
    // The download image of the current device written into a file the user chooses.
    void fnWriteDownloadImage(CDeviceBase& device) override;
    // The editor windows: activate or close them.
    void fnRunWindowManager();

    // --- toolbars of the user's own (MainFrameToolbars.cpp) -------------------------------------
    // A command a user may put on a toolbar: its menu's title and its action.
    struct stCommandEntry {
        QString strCategory;
        QAction* pAction = nullptr;
        int nId = 0;
    };
    // Every command of the menus, in menu order (the recent files excepted).
    QList<stCommandEntry> fnCommandCatalogue() const;
    QAction* fnFindCommand(int id) const;
    CUserToolbars& fnUserToolbars() { return m_userToolbars; }
    QToolBar* fnGetUserToolBar(int id) const { return m_userBars.value(id); }
    // The user's toolbars read from the profile, once the menus are complete.
    void fnRestoreUserToolbars();
    // The toolbars made to follow the list, which the profile then keeps.
    void fnApplyUserToolbars();
    // The customising dialog (modal).
    void fnRunCustomize();
    // The toolbars' and panes' context menu, with the customise entry.
    QMenu* createPopupMenu() override;
    // The maker's model or software page in the desktop's browser.
    void fnOpenMakerPage(bool bSoftware);
    // An application look (210 to 218): the style and colours of the whole program, stored as
    // "ApplicationLook".
    void fnSetApplicationLook(int look);
    int fnGetApplicationLook() const { return m_nLook; }

    // The periodic autosave of the open project (every kAutoSaveMs while a project is open).
    static constexpr int kAutoSaveMs = 5 * 60 * 1000;
    void fnOnAutoSaveTimer();

signals:
    // A private message on its way to the user-interface thread (queued).
    void frameMessage(int msg, qintptr wParam, qintptr lParam);
    // The poller's events and the memory partition's change are the frame window's signals.

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_nLook = 214;
    void _fnCreateActions();
    void _fnCreateMenus();
    void _fnCreateToolBars();
    void _fnCreateStatusBar();
    void _fnCreateDockPanes();
    // The words of a command as its menu shows them, without the mnemonic (fnMenuWords).
    QString _fnCommandWords(int id) const;
    // The command whose handler runs now (0: none), by its id.
    int m_nCommand = 0;
    QAction* _fnAction(int id, const char* icon, const QKeySequence& keys = QKeySequence(),
                       bool bCheckable = false);
    void _fnTogglePane(int pane);
    void _fnSetLanguage(int lang);
    void _fnOnMessage(int msg, qintptr wParam, qintptr lParam);
    void _fnOnBlink(int timer);
    void _fnLinkSettings();
    // The drive's own station on the motion network: the dialog, then the drive's register.
    void _fnSetTwxNetStation(CDeviceBase& device);
    // Offline at once: a new session, the device offline, the monitor reader told to end, the
    // link's close started off this thread, the offline activity stopped, views redrawn.
    void _fnGoOffline(CDeviceBase& device);
    // The link's close runs on a thread of its own: it waits for a drive request in flight, which
    // against a drive that has stopped answering lasts until its tries are used up, and the
    // window must not wait with it. Whatever opens, closes, replaces or deletes the link, or
    // needs its port free, first waits for that close (_fnFinishLinkClose).
    void _fnCloseLinkSoon(IModbusMaster* pLink);
    void _fnFinishLinkClose();
    std::thread m_linkClose;
    void _fnResetLadderMonitor();
    void _fnRedrawPouViews();
    // The link settings dialog after a failed open or probe; true when a new toggle should run.
    bool _fnRunCommSet(CDeviceBase& device, bool bSearch);
    // Builds the device's program (the build hook when set) and keeps whether it failed.
    bool _fnBuild(CDeviceBase& device);
    CProject* _fnProject() const;
    CDeviceBase* _fnDevice() const;
    // Shows the toolbars that have buttons (none in full screen).
    void _fnShowToolBars();
    // The centred hint of an empty editor area.
    void _fnUpdateAreaHint();
    void _fnPlaceAreaHint();
    // Waits for drive work of the online switch on a worker thread while this thread goes on
    // handling events: the window keeps answering, the user's input to it is held off, and a
    // busy cursor shows that it waits. The work's result.
    bool _fnAwaitDrive(const std::function<bool()>& work);
    // Runs work on a worker thread while a progress dialog keeps the window alive.
    bool _fnRunDriveWork(const QString& title, const std::function<bool()>& work,
                         std::atomic<bool>* pCancel = nullptr);

    COutputList m_outputList;
    QMdiArea* m_pMdiArea;
    CDockOutput* m_pDockOutput = nullptr;
    std::array<QDockWidget*, PANE_COUNT> m_panes{};
    std::array<QToolBar*, TB_COUNT> m_toolBars{};
    std::array<QLabel*, kStatusPaneCount> m_statusPanes{};
    QHash<int, QAction*> m_actions;
    QList<QMenu*> m_menus;
    CUserToolbars m_userToolbars;
    QMap<int, QToolBar*> m_userBars;
    QMenu* m_pLangMenu = nullptr;
    QTimer* m_pAutoSave;
    QTimer* m_pUpdateTimer;
    QTimer* m_pBlinkRun;
    QTimer* m_pBlinkMonitor;
    QTimer* m_pBlinkOnline;
    bool m_bBlinkRun = false;
    bool m_bBlinkMonitor = false;
    bool m_bBlinkOnline = false;
    QPointer<QMdiSubWindow> m_pRestoreForm;
    QLabel* m_pAreaHint = nullptr;
    // Full screen: the panes' visibility before it, the window state to go back to.
    bool m_bFullScreen = false;
    std::array<bool, PANE_COUNT> m_paneWasVisible{};
    // The editors' toolbars as the active editor had them when full screen began.
    std::array<bool, TB_COUNT> m_barWasVisible{};
    bool m_bWasMaximized = true;
    // Online: the device the poller reads, the probe flag, the poller's task index.
    std::atomic<CDeviceBase*> m_pPollDevice{nullptr};
    bool m_bProbeFailure = true;
    bool m_bStartedProgram = false;
    bool m_bDriveWorkRunning = false;
    // The online switch waits for the drive: the commands that use it wait, and a second
    // switch starts nothing.
    bool m_bGoingOnline = false;
    // The ports other programs asked for meanwhile (empty: whichever port).
    QStringList m_lstReleaseAsked;
    // The port the device last went online on, its number and path: another program's request
    // names the port it wants.
    int m_nHeldPort = 0;
    QString m_strHeldPort;
    // Another program asks for a port (empty: whichever port): when it is the one this frame is
    // online on, the frame goes offline and says why; the port is closed before the answer goes
    // back.
    void _fnReleasePortFor(const QString& askedPort);
    // The end of the online switch: the port it went online on is kept, and the requests that
    // came while it waited for the drive are answered.
    void _fnAnswerReleaseRequests(bool bWentOnline);
    // A transfer has the link: the poller idles.
    std::atomic<bool> m_bTransferring{false};
    // Why the poller lost the drive (written by the poller before it posts the fatal event): the
    // failure's text, and what its request got (a refusal, no answer, a failed port).
    std::mutex m_linkLostLock;
    QString m_strLinkLost;
    IModbusMaster::EFailure m_eLinkLost = IModbusMaster::kUnanswered;
    std::atomic<unsigned> m_nOnlineSession{0};
    // Says in the output list (brought forward) that the device is offline, and why, in one line
    // (the failed exchange's frames on lines of their own after it); the status bar says it in
    // short (the drive stopped answering, refused, or the port failed) with the line as its tip.
    void _fnSayOffline(const stOfflineMessage& message);
    // The status bar says the device is offline and the firmware pane empties.
    void _fnShowOffline();
    // A status-bar message with a tip of its own; the tip goes with the message.
    void _fnShowStatusMessage(const QString& text, const QString& tip = QString());
    QString m_strStatusTipFor;
    // The drive's firmware version while online; its pane names it in the current language.
    QString m_strFirmware;
    void _fnShowFirmwarePane();
    ILinkNotify* m_pPrevLinkNotify = nullptr;
    // The hidden port-release window: other programs of this user ask here for the port.
    CDlgNotify* m_pNotify = nullptr;

public:
    CDlgNotify* fnGetNotify() const { return m_pNotify; }
};
