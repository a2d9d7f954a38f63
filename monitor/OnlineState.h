#pragma once

// The drive side of the online state (CToolbarStatus holds the flags): what goes with going online
// and offline, the drive's debug mode, and the debugging marks of the open text views.
//
// The main frame is reached only through IOnlineStateUi, so all of it runs without a window.

#include <QString>

class CDeviceBase;

// What the online state asks of the main frame and its panes. Everything is optional.
class IOnlineStateUi {
public:
    virtual ~IOnlineStateUi() = default;
    // The frame's 200 ms timers: 372 while the monitor is on, 375 while the monitor reader runs,
    // 376 while online.
    virtual void fnSetFrameTimer(int /*id*/, bool /*bOn*/) {}
    // The debug-mode button shows the mode.
    virtual void fnShowDebugMode(bool /*bOn*/) {}
    // Going offline closes the task manager's two program listing views.
    virtual void fnCloseListingViews() {}
    // Online: the drive's firmware version ("V<version>_Sub<sub-version>") for the status bar;
    // going offline, an empty text.
    virtual void fnShowFirmware(const QString& /*version*/) {}
    // The monitor went off: the frame's scan times are cleared and redrawn.
    virtual void fnClearScanTimes() {}
    // The run flag went on (online with a running program, or Run): the motion network is
    // scanned again.
    virtual void fnRunFlagOn() {}
    // The text of a failure (the debug-mode switch); without a frame it goes to the UI services.
    virtual void fnShowError(const QString& text);
};

// The monitor pane as the online state sees it.
class IWatchPane {
public:
    virtual ~IWatchPane() = default;
    // Reads every row of the watch list once and shows the values; the window's thread does not
    // wait for the drive.
    virtual void fnRefreshValues() = 0;
    // The drive goes away: a read still running is told to end, and what it read is not shown.
    // Returns at once, without waiting for a drive request the read may be in.
    virtual void fnStopReading() = 0;
    // The device goes away: returns once no read runs.
    virtual void fnWaitForReading() {}
};

class COnlineState {
public:
    // Frame timer ids.
    static constexpr int TIMER_MONITOR = 372;
    static constexpr int TIMER_READER = 375;
    static constexpr int TIMER_ONLINE = 376;

    // Hooks the online state's flags to this subsystem: the polling flag starts and stops the
    // monitor reader, the online flag runs stFnOnlineChanged. The UI may be null.
    static void stFnInstall(IOnlineStateUi* pUi);
    static IOnlineStateUi* stFnGetUi();
    // The monitor pane while it has a window (null: none).
    static void stFnSetWatchPane(IWatchPane* pPane);
    static IWatchPane* stFnGetWatchPane();

    // After the online flag changed, with a project, a current device and its link: breakpoint,
    // debugging marks, task state, the drive's motion-network station, the program comparison;
    // online, the monitor pane then reads its values once; offline, it stops reading.
    static void stFnOnlineChanged(bool bOnline);

    // The monitor flag and what goes with it (timer 372, the watch refresh, the marks and scan
    // times when it goes off); then, with a current device, the text POUs take the text of their
    // open editors and their API references and line marks are checked again.
    static void stFnSetMonitor(bool bOn);

    // The drive's debug mode (P2-30 = 9 on, 0xFFF7 off). Only a change acts. Offline the device's
    // link is opened with the profile's settings for the write and closed again. A failure (the
    // port, or the write) closes what was opened, keeps the previous mode, is shown, and gives
    // false.
    static bool stFnSetDebugMode(CDeviceBase* pDevice, bool bOn);

    // The current device of the open project, null when none.
    static CDeviceBase* stFnCurrentDevice();
};

// Every open MSM or Structured Text view: empty selection, no execution mark.
void fnClearDebugMarks();
// Every open MSM view: empty selection.
void fnClearMsmEditorSelections();
