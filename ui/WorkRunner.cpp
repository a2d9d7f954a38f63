/*
 * Runs work on a worker thread whose user-interface, task-manager and output calls pass through
 * proxies that forward them to the owner's thread. The worker installs the proxies as its thread's
 * hooks, runs the work, then queues its end call behind everything it queued before. A launch
 * counter lets an end whose launch was forgotten return without effect, and a locked ended flag
 * lets a waiter keep delivering the worker's questions. Progress calls are coalesced into one
 * pending show.
 */
#include "ui/WorkRunner.h"

#include "assembler/ZqMPServices.h"
#include "foundation/MsgException.h"
#include "foundation/UiServices.h"
#include "taskmgr/TaskMgr.h"
#include "ui/core/UiThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// The worker's message boxes and questions: asked on the owner's thread with the services
// installed there, the worker waiting for the answer.
class CQueuedUiServices : public IUiServices {
public:
    CQueuedUiServices(QObject* pContext, IUiServices* pUi) : m_pContext(pContext), m_pUi(pUi) {}
    void fnMessageBox(const QString& text) override {
        // Capturing by reference holds only because kWait blocks the worker until the owner's
        // thread has run the call.
        fnRunOnUiThread(
            m_pContext, [&] { m_pUi->fnMessageBox(text); }, EUiCall::kWait);
    }
    bool fnAskYesNo(const QString& text, bool bDefault) override {
        bool b = bDefault;
        fnRunOnUiThread(
            m_pContext, [&] { b = m_pUi->fnAskYesNo(text, bDefault); }, EUiCall::kWait);
        return b;
    }
    void fnShowNotice(const QString& text, int closeAfterMs) override {
        fnRunOnUiThread(
            m_pContext, [&] { m_pUi->fnShowNotice(text, closeAfterMs); }, EUiCall::kWait);
    }
    bool fnBrowseFolder(const QString& title, const QString& startFolder, QString& path) override {
        bool b = false;
        fnRunOnUiThread(
            m_pContext, [&] { b = m_pUi->fnBrowseFolder(title, startFolder, path); }, EUiCall::kWait);
        return b;
    }
    // Loading a string asks nothing of the user, so it runs straight on the worker's thread.
    QString fnLoadString(int id) override { return m_pUi->fnLoadString(id); }

private:
    QObject* m_pContext;
    IUiServices* m_pUi;
};

// The worker's task-manager calls: what a build asks of the application (its saves, its end)
// is done on the owner's thread, the worker waiting; the progress goes to the runner's dialog
// when it shows one.
class CQueuedTaskUi : public ITaskMgrUi {
public:
    CQueuedTaskUi(CWorkRunner* pRunner, ITaskMgrUi* pNext, bool bDialog)
        : m_pRunner(pRunner), m_pNext(pNext), m_bDialog(bDialog) {}
    void fnPouCreated(CPOU_BASE* pPou) override {
        fnRunOnUiThread(
            m_pRunner, [&] { m_pNext->fnPouCreated(pPou); }, EUiCall::kWait);
    }
    int fnSaveBeforeBuild() override {
        int result = 0;
        fnRunOnUiThread(
            m_pRunner, [&] { result = m_pNext->fnSaveBeforeBuild(); }, EUiCall::kWait);
        return result;
    }
    void fnBuildFinished(bool bSuccess, int programSize, int saveResult) override {
        fnRunOnUiThread(
            m_pRunner, [&] { m_pNext->fnBuildFinished(bSuccess, programSize, saveResult); }, EUiCall::kWait);
    }
    void fnResetStepPositions() override {
        fnRunOnUiThread(
            m_pRunner, [&] { m_pNext->fnResetStepPositions(); }, EUiCall::kWait);
    }
    void fnSetProgress(int percent, const QString& text) override {
        // With the runner's dialog the progress goes to fnSetProgress, which coalesces; otherwise
        // it is posted to the next task UI without waiting, its values captured by copy.
        if (m_bDialog)
            m_pRunner->fnSetProgress(percent, text);
        else
            fnRunOnUiThread(m_pRunner, [n = m_pNext, percent, text] { n->fnSetProgress(percent, text); });
    }
    void fnShowProgress(bool bShow) override {
        // With a dialog, showing and hiding belong to fnRun, so the call is dropped.
        if (!m_bDialog)
            fnRunOnUiThread(m_pRunner, [n = m_pNext, bShow] { n->fnShowProgress(bShow); });
    }
    void fnRestartPoller() override {
        fnRunOnUiThread(m_pRunner, [n = m_pNext] { n->fnRestartPoller(); });
    }

private:
    CWorkRunner* m_pRunner;
    ITaskMgrUi* m_pNext;
    bool m_bDialog;
};

// The worker's output lines reach the output list on the owner's thread, in order.
class CQueuedOutput : public IZqMPOutput {
public:
    CQueuedOutput(QObject* pContext, IZqMPOutput* pNext) : m_pContext(pContext), m_pNext(pNext) {}
    void fnAddLine(const QString& text, bool bSuperUserOnly) override {
        // Not waited for: the lambda copies text and pointer, so it does not depend on the
        // worker's frame.
        fnRunOnUiThread(m_pContext,
                        [n = m_pNext, text, bSuperUserOnly] { n->fnAddLine(text, bSuperUserOnly); });
    }
    void fnSetLastLineLink(IZqMPPou* pPou, int line) override {
        fnRunOnUiThread(m_pContext, [n = m_pNext, pPou, line] { n->fnSetLastLineLink(pPou, line); });
    }
    void fnShowOutputPane() override {
        fnRunOnUiThread(m_pContext, [n = m_pNext] { n->fnShowOutputPane(); });
    }
    void fnScrollToLastLine() override {
        fnRunOnUiThread(m_pContext, [n = m_pNext] { n->fnScrollToLastLine(); });
    }
    void fnClear() override {
        fnRunOnUiThread(m_pContext, [n = m_pNext] { n->fnClear(); });
    }

private:
    QObject* m_pContext;
    IZqMPOutput* m_pNext;
};

} // namespace

CWorkRunner::CWorkRunner(QWidget* pOwner) : m_pOwner(pOwner) {}

CWorkRunner::~CWorkRunner() {
    fnWaitForEnd();
}

void CWorkRunner::fnWaitForEnd() {
    // Bumping the counter makes the still-queued end call of this worker return without effect, so
    // its end is not reported.
    ++m_nRun;
    if (!m_worker.joinable())
        return;
    // The worker may be waiting for an answer queued to this object: those calls are delivered
    // while it ends.
    std::unique_lock<std::mutex> lock(m_endLock);
    // Polls every 10 ms: delivering this object's posted events answers a worker blocked in a
    // kWait call, which could otherwise never reach m_bEnded. The lock is dropped while delivering
    // so the worker can take it.
    while (!m_bEnded) {
        lock.unlock();
        QCoreApplication::sendPostedEvents(this);
        lock.lock();
        m_ended.wait_for(lock, std::chrono::milliseconds(10));
    }
    lock.unlock();
    m_worker.join();
}

void CWorkRunner::_fnLaunch(std::function<bool()> work, std::function<void(bool)> end) {
    IUiServices* pUi = fnGetUiServices();
    // The targets are fixed at launch: a later fnSetOutput or fnSetTaskUi does not reach a running
    // worker.
    ITaskMgrUi* pTaskUi = m_pTaskUi ? m_pTaskUi : fnGetTaskMgrUi();
    IZqMPOutput* pOutput = m_pOutput ? m_pOutput : fnGetZqMPOutput();
    const bool bDialog = m_pDialog != nullptr;
    // The launch's number travels with the worker and identifies its end call against later
    // launches and waits.
    const unsigned run = ++m_nRun;
    {
        std::lock_guard<std::mutex> lock(m_endLock);
        // Reset before the thread starts, so a wait begun right after launch does not see the
        // previous run's true.
        m_bEnded = false;
    }
    m_worker = std::thread(
        [this, work = std::move(work), end = std::move(end), pUi, pTaskUi, pOutput, bDialog, run] {
            bool bOk = false;
            bool bThrew = false;
            QString error;
            {
                CQueuedUiServices ui(this, pUi);
                CQueuedTaskUi taskUi(this, pTaskUi, bDialog);
                CQueuedOutput output(this, pOutput);
                // Scoped to this block: the proxies and hooks are gone before the end call is
                // queued.
                CThreadUiServices ownUi(&ui);
                CThreadTaskMgrUi ownTaskUi(&taskUi);
                CThreadZqMPOutput ownOutput(&output);
                try {
                    bOk = work();
                } catch (const CMsgException& e) {
                    bThrew = true;
                    error = e.fnText();
                }
            }
            // The last call of the worker: behind everything it queued before.
            fnRunOnUiThread(this, [this, end, bOk, bThrew, error, pOutput, run] {
                // A fnWaitForEnd or a newer launch has changed m_nRun since: this end is dropped.
                if (run != m_nRun)
                    return;
                // The worker has at most m_bEnded left to set, so joining here makes fnIsRunning
                // false before end runs and lets end start new work.
                if (m_worker.joinable())
                    m_worker.join();
                if (bThrew) {
                    if (m_onError)
                        m_onError(error);
                    else
                        pOutput->fnAddLine(error, false);
                }
                end(bOk);
            });
            {
                std::lock_guard<std::mutex> lock(m_endLock);
                // Set after the end is queued, so a waiter's sendPostedEvents may still deliver
                // that end; the run check then drops it.
                m_bEnded = true;
            }
            m_ended.notify_all();
        });
}

bool CWorkRunner::fnStart(std::function<bool()> work, std::function<void(bool)> done) {
    if (fnIsRunning())
        return false;
    _fnLaunch(std::move(work), [done = std::move(done)](bool bOk) {
        if (done)
            done(bOk);
    });
    return true;
}

bool CWorkRunner::fnRun(const stWorkDialog& d, std::function<bool()> work, std::atomic<bool>* pCancel) {
    if (fnIsRunning())
        return false;
    // An empty cancel text gives a dialog without a Cancel button unless one is set below.
    QProgressDialog dialog(d.label, QString(), 0, d.maximum, m_pOwner);
    dialog.setObjectName(d.objectName);
    if (!d.title.isEmpty())
        dialog.setWindowTitle(d.title);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(d.minimumDurationMs);
    // No auto close or reset: reaching the maximum must not hide or reset the dialog before the
    // work ends.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    if (pCancel) {
        // Cancel only asks: the work stops at its next safe point, and the dialog stays until it
        // has (the dialog's own cancel would hide it while the work still runs).
        auto* cancel = new QPushButton(d.cancelText.isEmpty() ? QProgressDialog::tr("Cancel") : d.cancelText);
        cancel->setObjectName(d.cancelName);
        dialog.setCancelButton(cancel);
        // The default connection of canceled to the dialog's own cancel is removed, so the button
        // only sets the flag.
        QObject::disconnect(&dialog, &QProgressDialog::canceled, &dialog, nullptr);
        QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [pCancel, cancel] {
            pCancel->store(true);
            pCancel->notify_all();
            cancel->setEnabled(false);
        });
    }
    {
        std::lock_guard<std::mutex> lock(m_progressLock);
        // Leftovers of an earlier run would otherwise show on this dialog.
        m_nProgress = 0;
        m_strProgress.clear();
    }
    m_pDialog = &dialog;
    QEventLoop loop;
    bool bOk = false;
    bool bDone = false;
    _fnLaunch(std::move(work), [&](bool b) {
        bOk = b;
        bDone = true;
        loop.quit();
    });
    if (d.minimumDurationMs <= 0)
        dialog.show();
    // Checked because a quit that came before exec would be lost and exec would never return.
    if (!bDone)
        loop.exec();
    // What the work queued lands before the dialog goes.
    QCoreApplication::sendPostedEvents(this);
    if (m_pOwner)
        QCoreApplication::sendPostedEvents(m_pOwner);
    // Cleared before close so a progress call still queued finds no dialog and does nothing.
    m_pDialog = nullptr;
    dialog.close();
    return bOk;
}

void CWorkRunner::fnSetProgress(int value, const QString& text) {
    {
        std::lock_guard<std::mutex> lock(m_progressLock);
        m_nProgress = value;
        if (!text.isEmpty())
            m_strProgress = text;
        // Only the first call of a burst posts; later ones update the values the posted call will
        // read. E.g. 10, 20, 30 in quick succession show 30 once.
        if (m_bProgressPosted)
            return;
        m_bProgressPosted = true;
    }
    fnRunOnUiThread(
        this, [this] { _fnShowProgress(); }, EUiCall::kPost);
}

void CWorkRunner::_fnShowProgress() {
    int value = 0;
    QString text;
    {
        std::lock_guard<std::mutex> lock(m_progressLock);
        value = m_nProgress;
        text = std::exchange(m_strProgress, QString());
        // Cleared under the lock, so the next call posts anew.
        m_bProgressPosted = false;
    }
    if (!m_pDialog)
        return;
    // Clamped to the dialog's range: 120 with maximum 100 shows 100.
    m_pDialog->setValue(std::clamp(value, m_pDialog->minimum(), m_pDialog->maximum()));
    if (!text.isEmpty())
        m_pDialog->setLabelText(text);
}
