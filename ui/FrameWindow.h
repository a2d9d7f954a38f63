#pragma once

#include <QMainWindow>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class CDeviceBase;
class CDriveCmdSet;
class QDockWidget;
class QLabel;
class QMdiArea;
class QToolBar;

// The output pane as the windows reach it: its help, build and search pages.
class IOutputPane {
public:
    virtual ~IOutputPane() = default;
    // The instruction-help tab in front (unless a jump asked to skip it once or the parameter
    // help is kept).
    virtual void fnShowOutputHelpTab() = 0;
    // The pane shown with the build list in front.
    virtual void fnShowBuildTab() = 0;
    // The search page searches the text (the frame's search command puts it in front).
    virtual void fnSearchText(const QString& text) = 0;
    // The instruction-help page at a topic's anchor, or at a library entry's page.
    virtual void fnShowHelpPage(const QString& topic, const QString& anchor) = 0;
    virtual void fnShowLibraryHelp(const QString& libFolder, const QString& library,
                                   const QString& entry) = 0;

    // What the instruction-help page follows: the caret line of the active MSM editor, when the
    // user has stopped typing there (set by the text editors; none: the page does not follow).
    static void stFnSetMsmCaretProbe(std::function<bool(QString&)> probe);
    static const std::function<bool(QString&)>& stFnGetMsmCaretProbe();
};

// The main frame as the windows below the application see it: its editor area, panes,
// toolbars, status panes, output pane, commands and drive work, and the events of its poller.
// The application's main frame derives from it; the windows never name the frame itself.
class CFrameWindow : public QMainWindow {
    Q_OBJECT
public:
    // The panes in their creation order.
    enum E_PANE {
        PANE_PROJECT,
        PANE_API,
        PANE_API_COMPARE,
        PANE_LADDER,
        PANE_OUTPUT,
        PANE_MONITOR,
        PANE_POU_LIB,
        PANE_CPU_REG,
        PANE_COUNT
    };
    enum E_TOOLBAR { TB_STANDARD, TB_MSM, TB_LADDER, TB_LADDER_DEVICE, TB_PANES, TB_COMM, TB_COUNT };
    static constexpr int kTaskCount = 5;
    // The status pane of a ladder view's cursor text: a pane of its own, as the run pane is
    // rewritten every tick.
    static constexpr int kStatusCursor = 7;

    // The commissioning panel, opened modally for the current device (online, program stopped);
    // installed by the online folder. Empty: the command does nothing.
    using CommissioningPanel = std::function<void(CFrameWindow& frame, CDeviceBase& device)>;
    static void stFnSetCommissioningPanel(CommissioningPanel panel);
    // The debugging commands the monitor panes carry (single step, step over, go to breakpoint):
    // with bRun false whether the command is enabled, with bRun true the command itself. Empty:
    // the commands stay disabled.
    using DebugCommands = std::function<bool(int id, bool bRun)>;
    static void stFnSetDebugCommands(DebugCommands commands);
    // A debugging command through the panes' hook (false without one).
    static bool fnRunDebugCommand(int id, bool bRun);
    // The watch cycle of the monitor pane, run by the poller on its thread while online with the
    // watch refresh on.
    using WatchCycle = std::function<void(CDriveCmdSet& cmd)>;
    static void stFnSetWatchCycle(WatchCycle cycle);

    explicit CFrameWindow(QWidget* parent = nullptr) : QMainWindow(parent) {}

    virtual QMdiArea* fnGetMdiArea() const = 0;
    virtual QDockWidget* fnGetPane(int pane) const = 0;
    virtual QToolBar* fnGetToolBar(int bar) const = 0;
    virtual QLabel* fnGetStatusPane(int pane) const = 0;
    // The output pane; null before it is made.
    virtual IOutputPane* fnGetOutputPane() const = 0;
    // Empties the build list of the output pane.
    virtual void fnClearOutput() = 0;

    // The command switch: true when the frame handled the command.
    virtual bool fnOnMenuCommand(int id) = 0;
    // Applies the enable, check and image rules to every command.
    virtual void fnUpdateCommands() = 0;
    // The search page in front with its edit focused.
    virtual void fnShowSearch() = 0;

    // --- the drive -------------------------------------------------------------------------------
    virtual void fnSwitchOnline() = 0;
    virtual void fnOnCompile() = 0;
    // Runs drive work on a worker thread behind a progress dialog; its boxes and questions reach
    // the user through this window. Work that can stop early passes its cancel flag: the dialog
    // then has a Cancel button that sets it, and stays until the work has ended.
    virtual bool fnRunDriveWork(const QString& title, const std::function<bool()>& work,
                                std::atomic<bool>* pCancel = nullptr) = 0;
    // The memory partition sheet, the machine key dialog and the download image of a device.
    virtual void fnRunMemoryPartition(CDeviceBase& device) = 0;
    virtual void fnRunMachineKey(CDeviceBase& device) = 0;
    virtual void fnWriteDownloadImage(CDeviceBase& device) = 0;

    // Scan times of the five tasks (current, maximum) as the poller read them.
    std::array<std::atomic<std::uint16_t>, kTaskCount> m_scanCur{};
    std::array<std::atomic<std::uint16_t>, kTaskCount> m_scanMax{};

signals:
    // Events of the poller for the panes that show them.
    void taskPcRequested(int task);
    void taskTagsChanged();
    void registersChanged();
    // The scan times were read in the cycle of this task.
    void scanTimesChanged(int task);
    void axisLampsChanged();
    // The memory partition of a device was changed (its sheet closed with OK).
    void memoryPartitionChanged();

protected:
    // The hooks as the frame runs them.
    static CommissioningPanel& stFnCommissioningPanel();
    static WatchCycle& stFnWatchCycle();
};
