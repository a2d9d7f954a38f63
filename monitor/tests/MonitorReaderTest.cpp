// The monitor reader's thread: one at a time; stopping it never waits for a drive request it is
// in, and a cycle told to end keeps nothing; a request that gets no answer ends the cycle and is
// kept for the poller.

#include "monitor/MonitorReader.h"
#include "monitor/TransData.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "link/DriveCmdSet.h"
#include "link/ThreadSlot.h"
#include "link/tests/DriveCmdSetFake.h"

#include "foundation/tests/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The device end that hands the registry its command set.
struct CMonitorCmdProvider : ICmdImpl {
    explicit CMonitorCmdProvider(CDriveCmdSet& cmd) : pCmd(&cmd) {}
    CDriveCmdSet* pCmd;
    CDriveCmdSet* fnGetCmdSet() override { return pCmd; }
};

class MonitorReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        CMonitorReader::stFnSetPauses(5ms, 5ms, 5ms);
        CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
        s->fnSetOnline(true);
        s->fnSetMonitor(true);
    }
    void TearDown() override {
        CMonitorReader::stFnStop();
        CMonitorReader::stFnSetPauses(800ms, 50ms, 400ms);
        fnResetCoreContext();
    }
};

// Each cycle reads the view's operand; the link counts how many reads run at once and on which
// threads. The test holds one read at a gate, as a drive that has stopped answering holds the
// request, and stops the reader from another thread: the stop returns while that read is still
// held, the cycle it ends keeps nothing, no cycle follows it, and the slot's stop then waits for
// the thread.
TEST_F(MonitorReaderTest, StartingTwiceLeavesOneReaderAndStopDoesNotWaitForIt) {
    std::mutex m;
    std::condition_variable cv;
    int inside = 0, most = 0, reads = 0;
    bool bHold = false, bHeld = false;
    std::set<std::thread::id> ids;
    CNiceLink link;
    link.drive.area(1)[8] = 42;
    ON_CALL(link, fnUploadChunk(::testing::_, ::testing::_, ::testing::_, ::testing::_, ::testing::_))
        .WillByDefault([&](std::uint8_t st, std::uint8_t a, std::uint16_t i, int n, std::uint16_t* w) {
            std::unique_lock<std::mutex> g(m);
            most = std::max(most, ++inside);
            ids.insert(std::this_thread::get_id());
            if (bHold) {
                bHeld = true;
                cv.notify_all();
                // Bounded, so that a broken test fails instead of hanging.
                cv.wait_for(g, 60s, [&] { return !bHold; });
            }
            ++reads;
            --inside;
            cv.notify_all();
            return link.drive.uploadChunk(st, a, i, n, w);
        });
    CDriveCmdSet cmd;
    cmd.fnSetLink(&link);
    CMonitorCmdProvider provider(cmd);
    CTransData* reg = CTransData::stFnGetInstance();
    reg->fnSetCmdProvider(&provider);
    std::atomic<int> told{0};
    const CTransData::ViewId view = reg->fnOpenView([&] { ++told; });
    reg->fnSetViewOperands(view, {{QStringLiteral("DV8"), QStringLiteral("INT")}});
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    CMonitorReader::stFnInstall();
    s->fnSetPolling(true);
    s->fnSetPolling(true);
    EXPECT_TRUE(CMonitorReader::stFnIsRunning());
    {
        std::unique_lock<std::mutex> g(m);
        ASSERT_TRUE(cv.wait_for(g, 60s, [&] { return reads >= 3; }));
        bHold = true;
        ASSERT_TRUE(cv.wait_for(g, 60s, [&] { return bHeld; }));
    }
    // The stop runs while the read is held: it returns all the same, and drops the values.
    std::atomic<bool> bStopped{false};
    std::thread stopper([&] {
        s->fnSetPolling(false);
        bStopped = true;
        cv.notify_all();
    });
    bool bReturnedWhileHeld = false;
    {
        std::unique_lock<std::mutex> g(m);
        bReturnedWhileHeld = cv.wait_for(g, 60s, [&] { return bStopped.load(); }) && inside == 1;
        bHold = false;
    }
    cv.notify_all();
    stopper.join();
    EXPECT_TRUE(bReturnedWhileHeld);
    // The thread is the slot's until a stop joins it; the held cycle keeps nothing and tells no
    // view, and no cycle follows it.
    const int toldAtStop = told;
    stThreadSlot::fnStop(stThreadSlot::kMonitorSlot);
    EXPECT_FALSE(CMonitorReader::stFnIsRunning());
    EXPECT_FALSE(stThreadSlot::stFnGetSlots()[stThreadSlot::kMonitorSlot].fnHasThread());
    EXPECT_TRUE(reg->fnSnapshot(view).fnIsEmpty());
    EXPECT_EQ(told, toldAtStop);
    {
        std::lock_guard<std::mutex> g(m);
        EXPECT_EQ(inside, 0);
        EXPECT_EQ(most, 1);
        EXPECT_EQ(ids.size(), 1u);
    }
    reg->fnCloseView(view);
    reg->fnSetCmdProvider(nullptr);
}

// Offline or without the monitor the reader reads nothing: a pass only rests, and the views are
// not told. The same view is read once the drive is online and monitored.
TEST_F(MonitorReaderTest, NothingIsReadWithoutMonitor) {
    CNiceLink link;
    link.drive.area(1)[8] = 42;
    CDriveCmdSet cmd;
    cmd.fnSetLink(&link);
    CMonitorCmdProvider provider(cmd);
    CTransData* reg = CTransData::stFnGetInstance();
    reg->fnSetCmdProvider(&provider);
    std::atomic<int> told{0};
    const CTransData::ViewId view = reg->fnOpenView([&] { ++told; });
    reg->fnSetViewOperands(view, {{QStringLiteral("DV8"), QStringLiteral("INT")}});
    reg->fnSetActiveViews({view});
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();

    s->fnSetMonitor(false);
    EXPECT_EQ(CMonitorReader::stFnCallbackPass(*reg), 1);
    s->fnSetMonitor(true);
    s->fnSetOnline(false);
    EXPECT_EQ(CMonitorReader::stFnCallbackPass(*reg), 1);
    EXPECT_TRUE(link.drive.log.isEmpty()) << link.drive.log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(reg->fnSnapshot(view).fnIsEmpty());

    s->fnSetOnline(true);
    EXPECT_EQ(CMonitorReader::stFnCallbackPass(*reg), 0);
    EXPECT_EQ(link.drive.log, QStringList{QStringLiteral("F6 01@0008 x1")});
    reg->fnCloseView(view);
    reg->fnSetCmdProvider(nullptr);
}

// A request of the reader that gets no answer is the poller's to report: it is kept until the
// poller takes it (once), and a stop of the reader forgets it. A refusal is no such failure.
TEST_F(MonitorReaderTest, AReadWithoutAnswerIsKeptForThePollerUntilTakenOrStopped) {
    struct CSilentLink : CNiceLink {
        bool bSilent = true;
        EFailure fnLastFailure() const override { return bSilent ? kUnanswered : kAnswered; }
    } link;
    link.drive.failures[QStringLiteral("F6")] = -1;
    CDriveCmdSet cmd;
    cmd.fnSetLink(&link);
    CMonitorCmdProvider provider(cmd);
    CTransData* reg = CTransData::stFnGetInstance();
    reg->fnSetCmdProvider(&provider);
    const CTransData::ViewId view = reg->fnOpenView([] {});
    reg->fnSetViewOperands(view, {{QStringLiteral("DV8"), QStringLiteral("INT")}});
    reg->fnSetActiveViews({view});

    CDriveCmdSet::CFailure failure;
    EXPECT_FALSE(CMonitorReader::stFnTakeNoAnswer(failure));
    EXPECT_EQ(CMonitorReader::stFnCallbackPass(*reg), 1);
    ASSERT_TRUE(CMonitorReader::stFnTakeNoAnswer(failure));
    EXPECT_TRUE(failure.unanswered);
    EXPECT_EQ(failure.text, QStringLiteral("link failed: F6 01@0008 x1"));
    EXPECT_FALSE(CMonitorReader::stFnTakeNoAnswer(failure));

    EXPECT_EQ(CMonitorReader::stFnCallbackPass(*reg), 1);
    CMonitorReader::stFnStop();
    EXPECT_FALSE(CMonitorReader::stFnTakeNoAnswer(failure));

    link.bSilent = false;
    EXPECT_EQ(CMonitorReader::stFnCallbackPass(*reg), 0);
    EXPECT_FALSE(CMonitorReader::stFnTakeNoAnswer(failure));
    reg->fnCloseView(view);
    reg->fnSetCmdProvider(nullptr);
}

// What the reader read stops being live the moment it stops (the monitor off, the drive offline
// or lost): the views lose the values and are told, so none paints them as current; a view that
// had none is not bothered.
TEST_F(MonitorReaderTest, StoppingTheReaderDropsTheValuesItReadAndTellsTheViews) {
    CNiceLink link;
    link.drive.area(1)[8] = 42;
    CDriveCmdSet cmd;
    cmd.fnSetLink(&link);
    CMonitorCmdProvider provider(cmd);
    CTransData* reg = CTransData::stFnGetInstance();
    reg->fnSetCmdProvider(&provider);
    std::atomic<int> told{0}, toldEmpty{0};
    const CTransData::ViewId view = reg->fnOpenView([&] { ++told; });
    reg->fnSetViewOperands(view, {{QStringLiteral("DV8"), QStringLiteral("INT")}});
    const CTransData::ViewId empty = reg->fnOpenView([&] { ++toldEmpty; });
    reg->fnSetActiveViews({view});
    auto value = [&] {
        const CMonitorSnapshot snap = reg->fnSnapshot(view);
        const CMonitorInfo* p = snap.fnFind(QStringLiteral("DV8"), QStringLiteral("INT"));
        return p ? p->fnGetInt() : -1;
    };
    CMonitorReader::stFnInstall();
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    s->fnSetPolling(true);
    ASSERT_TRUE(fnWaitUntil([&] { return value() == 42; })) << value();

    s->fnSetPolling(false);
    // The stop does not wait for the reader; a cycle it ends keeps nothing, and tells nobody once
    // its thread has ended.
    stThreadSlot::fnStop(stThreadSlot::kMonitorSlot);
    const int toldBefore = told;
    EXPECT_EQ(value(), -1);
    EXPECT_TRUE(reg->fnSnapshot(view).fnIsEmpty());
    EXPECT_TRUE(reg->fnGetRequests().empty());
    // The stop told the view once more (after the reader's last cycle).
    EXPECT_GE(toldBefore, 2);
    EXPECT_EQ(toldEmpty, 0);
    // Stopping again finds nothing to drop and tells nobody.
    s->fnSetPolling(false);
    EXPECT_EQ(told, toldBefore);
    reg->fnCloseView(empty);
    reg->fnCloseView(view);
    reg->fnSetCmdProvider(nullptr);
}

} // namespace
