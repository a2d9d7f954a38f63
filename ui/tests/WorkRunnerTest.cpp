// The one way off the user-interface thread (CWorkRunner) and the one way back
// (fnRunOnUiThread): the worker's own queued services, its errors, its cancel flag, and the calls
// that come back.
#include "ui/WorkRunner.h"
#include "ui/core/UiThread.h"

#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/MsgException.h"
#include "foundation/UiServices.h"
#include "foundation/tests/WaitFor.h"
#include "taskmgr/TaskMgr.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

// Qt needs argc and argv to stay valid for the application's lifetime, hence the statics; when an
// application already exists, nullptr is returned and qApp is that one.
static QApplication* fnTestApp() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

// Answers every question with yes and notes the thread it was asked on and what that thread's
// services were at that moment.
class CAnsweringUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override {
        m_messages << text;
        m_askedOn = QThread::currentThread();
    }
    bool fnAskYesNo(const QString& text, bool) override {
        m_messages << text;
        m_askedOn = QThread::currentThread();
        // Records the services current on the asking thread, to show that the UI thread kept the
        // process-wide ones.
        m_servicesWhileAsked = fnGetUiServices();
        return true;
    }
    bool fnBrowseFolder(const QString&, const QString&, QString& path) override {
        // A fixed path that the worker must get back through its queued call.
        path = QStringLiteral("/chosen");
        return true;
    }
    QStringList m_messages;
    QThread* m_askedOn = nullptr;
    IUiServices* m_servicesWhileAsked = nullptr;
};

class CRecordingOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override {
        m_lines << text;
        // True only while every line has come on the application's thread; one line from elsewhere
        // makes it false for good.
        m_bAllOnUiThread = m_bAllOnUiThread && QThread::currentThread() == qApp->thread();
    }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    QStringList m_lines;
    bool m_bAllOnUiThread = true;
};

class CRecordingTaskUi : public ITaskMgrUi {
public:
    int fnSaveBeforeBuild() override {
        m_savedOn = QThread::currentThread();
        // Any value will do; the test checks that the worker receives this one.
        return 7;
    }
    QThread* m_savedOn = nullptr;
};

class WorkRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from a reset core context with these recorders as the process-wide
        // services, against which the worker's own are compared.
        fnResetCoreContext();
        fnSetUiServices(&m_ui);
        fnSetZqMPOutput(&m_output);
        fnSetTaskMgrUi(&m_taskUi);
    }
    void TearDown() override { fnResetCoreContext(); }

    // Made before the owner window.
    QApplication* m_pApp = fnTestApp();
    CAnsweringUi m_ui;
    CRecordingOutput m_output;
    CRecordingTaskUi m_taskUi;
    // The runners' dialogs are found among this widget's children by object name.
    QWidget m_owner;
};

TEST_F(WorkRunnerTest, WorkersQuestionsAreAnsweredOnTheUiThreadWhichKeepsItsOwnServices) {
    CWorkRunner runner(&m_owner);
    IUiServices* pWorkerUi = nullptr;
    IZqMPOutput* pWorkerOutput = nullptr;
    ITaskMgrUi* pWorkerTaskUi = nullptr;
    int saveResult = 0;
    QString folder;
    // fnRun returns the work's result only once the work has ended, yet the worker's calls run on
    // this thread meanwhile, so the waiting thread keeps serving them.
    const bool bOk = runner.fnRun(QStringLiteral("Work"), [&] {
        pWorkerUi = fnGetUiServices();
        pWorkerOutput = fnGetZqMPOutput();
        pWorkerTaskUi = fnGetTaskMgrUi();
        fnGetZqMPOutput()->fnAddLine(QStringLiteral("from the worker"), false);
        saveResult = fnGetTaskMgrUi()->fnSaveBeforeBuild();
        fnGetUiServices()->fnBrowseFolder(QString(), QString(), folder);
        // The yes answer becomes the run's result.
        return fnGetUiServices()->fnAskYesNo(QStringLiteral("Go on?"), false);
    });
    EXPECT_TRUE(bOk);
    // The question reached the user on the UI thread, whose services were the process-wide ones
    // all the while; the worker had queued ones of its own.
    EXPECT_EQ(m_ui.m_messages, QStringList{QStringLiteral("Go on?")});
    EXPECT_EQ(m_ui.m_askedOn, qApp->thread());
    EXPECT_EQ(m_ui.m_servicesWhileAsked, &m_ui);
    EXPECT_EQ(folder, QStringLiteral("/chosen"));
    EXPECT_NE(pWorkerUi, &m_ui);
    EXPECT_NE(pWorkerOutput, &m_output);
    EXPECT_NE(pWorkerTaskUi, &m_taskUi);
    EXPECT_EQ(saveResult, 7);
    // The save call ran on the UI thread, and its 7 came back to the worker.
    EXPECT_EQ(m_taskUi.m_savedOn, qApp->thread());
    // The worker's line landed on the UI thread before the run returned.
    EXPECT_EQ(m_output.m_lines, QStringList{QStringLiteral("from the worker")});
    EXPECT_TRUE(m_output.m_bAllOnUiThread);
    // After the run the process-wide services are still the recorders.
    EXPECT_EQ(fnGetUiServices(), &m_ui);
    EXPECT_EQ(fnGetZqMPOutput(), &m_output);
    EXPECT_EQ(fnGetTaskMgrUi(), &m_taskUi);
    // No dialog of that name is left under the owner once the run is over.
    EXPECT_EQ(m_owner.findChild<QProgressDialog*>(QStringLiteral("driveWorkProgress")), nullptr);
}

TEST_F(WorkRunnerTest, AWorkersExceptionEndsItAndLandsInTheOutputOrWhereTheWindowSays) {
    {
        CWorkRunner runner(&m_owner);
        const bool bOk = runner.fnRun(QStringLiteral("Work"), []() -> bool {
            fnGetZqMPOutput()->fnAddLine(QStringLiteral("before"), false);
            // Thrown after one line: the run gives false, and the exception's text follows that
            // line in the output.
            throw CMsgException(QStringLiteral("The drive refused."));
        });
        EXPECT_FALSE(bOk);
        EXPECT_EQ(m_output.m_lines,
                  (QStringList{QStringLiteral("before"), QStringLiteral("The drive refused.")}));
    }
    {
        CWorkRunner runner(&m_owner);
        QString shown;
        QThread* shownOn = nullptr;
        // With a handler set, the error text goes to it, called on the UI thread.
        runner.fnSetOnError([&](const QString& text) {
            shown = text;
            shownOn = QThread::currentThread();
        });
        std::optional<bool> result;
        // fnStart returns at once; the done call later gets false for work that threw.
        ASSERT_TRUE(runner.fnStart([]() -> bool { throw CMsgException(QStringLiteral("No port.")); },
                                   [&](bool b) { result = b; }));
        ASSERT_TRUE(fnWaitUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(*result);
        EXPECT_EQ(shown, QStringLiteral("No port."));
        EXPECT_EQ(shownOn, qApp->thread());
        // By the time done is called, the runner no longer reports running.
        EXPECT_FALSE(runner.fnIsRunning());
    }
}

TEST_F(WorkRunnerTest, CancelReachesTheWorkAndTheDialogStaysUntilItStops) {
    CWorkRunner runner(&m_owner);
    std::atomic<bool> cancel{false};
    std::atomic<bool> started{false};
    bool bStayedAfterClick = false;
    QTimer look;
    // Polls every 5 ms on the UI thread while fnRun waits, until the dialog shows and the work has
    // begun, then clicks its cancel button once.
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        auto* dialog = m_owner.findChild<QProgressDialog*>(QStringLiteral("importProgress"));
        if (!dialog || !dialog->isVisible() || !started)
            return;
        look.stop();
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("importCancel"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Stop"));
        QTest::mouseClick(button, Qt::LeftButton);
        // The click only asks the work to stop: the dialog stays shown with its button disabled.
        bStayedAfterClick = dialog->isVisible() && !button->isEnabled();
    });
    look.start(5);
    stWorkDialog d(QStringLiteral("Reading"));
    d.objectName = QStringLiteral("importProgress");
    d.cancelName = QStringLiteral("importCancel");
    d.cancelText = QStringLiteral("Stop");
    // The flag set by the button is the one passed here; the work polls it and returns false once
    // it is set.
    const bool bOk = runner.fnRun(
        d,
        [&] {
            started = true;
            fnWaitUntil([&] { return cancel.load(); });
            return false;
        },
        &cancel);
    EXPECT_FALSE(bOk);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(bStayedAfterClick);
}

TEST_F(WorkRunnerTest, ProgressOfTheWorkShowsInTheDialog) {
    CWorkRunner runner(&m_owner);
    std::atomic<bool> seen{false};
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        QProgressDialog* dialog = runner.fnGetDialog();
        // Both must hold together: the label comes from the task manager's progress and the value
        // from the runner's own fnSetProgress, 40 replacing the 20.
        if (dialog && dialog->value() == 40 && dialog->labelText() == QStringLiteral("Compiling")) {
            seen = true;
        }
    });
    look.start(5);
    runner.fnRun(QStringLiteral("Work"), [&] {
        // The task manager's progress goes to the runner's own dialog.
        fnGetTaskMgrUi()->fnSetProgress(20, QStringLiteral("Compiling"));
        runner.fnSetProgress(40);
        // Keeps the work open until the timer has seen that state.
        return fnWaitUntil([&] { return seen.load(); });
    });
    EXPECT_TRUE(seen);
}

TEST_F(WorkRunnerTest, StartCallsBackOnTheOwnersThreadOnceTheWorkerHasEnded) {
    CWorkRunner runner(&m_owner);
    std::atomic<bool> release{false};
    std::optional<bool> result;
    // Set only inside done; since it starts true, it reads false only if done ran after the runner
    // had already stopped.
    bool bRunningInDone = true;
    ASSERT_TRUE(runner.fnStart([&] { return fnWaitUntil([&] { return release.load(); }); },
                               [&](bool b) {
                                   result = b;
                                   bRunningInDone = runner.fnIsRunning();
                               }));
    // One work at a time.
    EXPECT_FALSE(runner.fnStart([] { return true; }, nullptr));
    EXPECT_TRUE(runner.fnIsRunning());
    release = true;
    ASSERT_TRUE(fnWaitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_FALSE(bRunningInDone);
}

TEST_F(WorkRunnerTest, ARunnerGoingAwayAnswersItsWorkerAndWaitsForIt) {
    std::atomic<bool> asking{false};
    std::atomic<bool> answered{false};
    bool bDone = false;
    {
        CWorkRunner runner(&m_owner);
        // asking is set just before the question, so the loop below leaves the scope only once the
        // worker has reached it.
        runner.fnStart(
            [&] {
                asking = true;
                answered = fnGetUiServices()->fnAskYesNo(QStringLiteral("Still there?"), false);
                return true;
            },
            [&](bool) { bDone = true; });
        // The worker is waiting for the answer when the window goes.
        while (!asking)
            std::this_thread::yield();
    }
    // True here means the question was answered and the worker went past it before the runner's
    // destructor returned.
    EXPECT_TRUE(answered);
    EXPECT_FALSE(bDone);
    QCoreApplication::processEvents();
    // Done never comes for work whose runner is gone, not even once queued events are handled.
    EXPECT_FALSE(bDone);

    // A window that waits for its worker and starts again hears of the new work's end only.
    CWorkRunner runner(&m_owner);
    int ends = 0;
    runner.fnStart([] { return true; }, [&](bool) { ++ends; });
    // Waits for the worker's end; its done call is never delivered, since ends stays 0 after the
    // next work's end.
    runner.fnWaitForEnd();
    EXPECT_FALSE(runner.fnIsRunning());
    std::optional<bool> second;
    ASSERT_TRUE(runner.fnStart([] { return false; }, [&](bool b) { second = b; }));
    ASSERT_TRUE(fnWaitUntil([&] { return second.has_value(); }));
    EXPECT_FALSE(*second);
    EXPECT_EQ(ends, 0);
}

TEST_F(WorkRunnerTest, CallsComeBackToTheContextsThread) {
    QObject context;
    // On the context's own thread: at once, unless posted for later.
    int order = 0;
    int ranDirect = 0, ranWaited = 0, ranPosted = 0;
    // On the context's own thread, kAsync and kWait run inside the call, as 1 and 2; kPost waits
    // for the posted event, which sendPostedEvents delivers as 3.
    fnRunOnUiThread(&context, [&] { ranDirect = ++order; });
    fnRunOnUiThread(
        &context, [&] { ranWaited = ++order; }, EUiCall::kWait);
    fnRunOnUiThread(
        &context, [&] { ranPosted = ++order; }, EUiCall::kPost);
    EXPECT_EQ(ranDirect, 1);
    EXPECT_EQ(ranWaited, 2);
    EXPECT_EQ(ranPosted, 0);
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_EQ(ranPosted, 3);

    // From a worker: queued to the context's thread; kWait returns once it has run there.
    QThread* ranOn = nullptr;
    bool bWaitedSawIt = false;
    std::atomic<bool> workerDone{false};
    // From a plain thread, kWait blocks until the UI thread has run the call, so ranOn is already
    // set when it returns.
    std::thread worker([&] {
        fnRunOnUiThread(
            &context, [&] { ranOn = QThread::currentThread(); }, EUiCall::kWait);
        bWaitedSawIt = ranOn != nullptr;
        workerDone = true;
    });
    ASSERT_TRUE(fnWaitUntil([&] { return workerDone.load(); }));
    worker.join();
    // The call ran on the application's thread, which is the thread of the context.
    EXPECT_EQ(ranOn, qApp->thread());
    EXPECT_TRUE(bWaitedSawIt);

    // A call queued to a context that is gone before it runs is dropped.
    bool bRan = false;
    auto pGone = std::make_unique<QObject>();
    // The call is queued and the poster joined before the context is deleted; deleting the context
    // drops the pending call, so nothing runs.
    std::thread poster([&] { fnRunOnUiThread(pGone.get(), [&] { bRan = true; }); });
    poster.join();
    pGone.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bRan);
}
