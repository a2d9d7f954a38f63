#pragma once

// The one way to run work off the user-interface thread: the drive work of the frame and of the
// windows, the download tool's transfers, a large import.

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

class IUiServices;
class ITaskMgrUi;
class IZqMPOutput;
class QProgressDialog;
class QWidget;

// The progress dialog of CWorkRunner::fnRun.
struct stWorkDialog {
    // A title alone is enough: the frame's dialog.
    stWorkDialog(QString text = QString()) : label(std::move(text)) {}
    QString label;
    // The window's title (the words of the command whose work it is); empty: none of its own.
    QString title;
    // The dialog's and its Cancel button's object names (tests find them by these).
    QString objectName = QStringLiteral("driveWorkProgress");
    QString cancelName = QStringLiteral("driveWorkCancel");
    // The Cancel button's text; empty: Qt's own "Cancel".
    QString cancelText;
    int maximum = 100;
    // 0: the dialog shows at once; otherwise it shows when the work lasts longer.
    int minimumDurationMs = 0;
};

// Runs work on a worker thread of its own. The worker has its own user-interface services,
// task-manager window side and output list (the CThread* hooks): each queues what it is asked
// to the owner's thread, a question waiting there for its answer, while every other thread (the
// user-interface thread first) keeps the process-wide ones. A CMsgException the work throws ends
// it; its text goes to the output list (or where fnSetOnError says) on the owner's thread.
//
// fnRun waits behind a modal progress dialog while the owner's thread goes on handling events;
// fnStart returns at once and calls back on the owner's thread when the work has ended.
class CWorkRunner : public QObject {
public:
    explicit CWorkRunner(QWidget* pOwner);
    // A worker still running is waited for; what it asks meanwhile is still answered, its end is
    // no longer reported.
    ~CWorkRunner() override;
    CWorkRunner(const CWorkRunner&) = delete;
    CWorkRunner& operator=(const CWorkRunner&) = delete;

    // Where the worker's output lines and task-manager calls go on the owner's thread; by default
    // the process-wide ones in place when the work starts.
    void fnSetOutput(IZqMPOutput* pOutput) { m_pOutput = pOutput; }
    void fnSetTaskUi(ITaskMgrUi* pTaskUi) { m_pTaskUi = pTaskUi; }
    // What becomes of the text of a CMsgException the work throws (on the owner's thread).
    void fnSetOnError(std::function<void(const QString&)> onError) { m_onError = std::move(onError); }

    // Runs work behind a modal progress dialog and returns its result (false when it threw).
    // With a cancel flag the dialog has a Cancel button: it sets the flag (and wakes a wait on
    // it) and the dialog stays until the work has stopped.
    bool fnRun(const stWorkDialog& dialog, std::function<bool()> work, std::atomic<bool>* pCancel = nullptr);
    // Starts work and returns false when a work is still running; done(result) runs on the
    // owner's thread once the worker has ended.
    bool fnStart(std::function<bool()> work, std::function<void(bool)> done);
    bool fnIsRunning() const { return m_worker.joinable(); }
    // For a window that goes: waits for a worker still running (what it asks meanwhile is still
    // answered); its end is no longer reported.
    void fnWaitForEnd();

    // From any thread: the progress dialog of fnRun shows value (and text when one is given).
    // Calls that follow each other quickly show once, with the latest value and text.
    void fnSetProgress(int value, const QString& text = QString());
    // The progress dialog while fnRun shows it, else null.
    QProgressDialog* fnGetDialog() const { return m_pDialog; }

private:
    void _fnLaunch(std::function<bool()> work, std::function<void(bool)> end);
    void _fnShowProgress();

    QWidget* m_pOwner;
    IZqMPOutput* m_pOutput = nullptr;
    ITaskMgrUi* m_pTaskUi = nullptr;
    std::function<void(const QString&)> m_onError;
    std::thread m_worker;
    // The dialog of fnRun while it runs.
    QProgressDialog* m_pDialog = nullptr;
    // The worker has returned from its work (the destructor's wait).
    std::mutex m_endLock;
    std::condition_variable m_ended;
    bool m_bEnded = true;
    // Counts the launches; a worker's end is reported only while its launch is the last one and
    // no wait has forgotten it.
    unsigned m_nRun = 0;
    // The progress not shown yet.
    std::mutex m_progressLock;
    int m_nProgress = 0;
    QString m_strProgress;
    bool m_bProgressPosted = false;
};
