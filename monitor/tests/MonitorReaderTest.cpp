// The monitor reader's thread: one at a time, and stopping waits for it.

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

// Each cycle tells the view; the view's notice counts how many cycles run at once and on which
// threads. The test holds one notice at a gate and stops the reader from another thread: the stop
// may only return after that cycle ended.
TEST_F(MonitorReaderTest, StartingTwiceLeavesOneReaderAndStopWaitsForIt) {
    std::mutex m;
    std::condition_variable cv;
    int inside = 0, most = 0, cycles = 0;
    bool bHold = false, bHeld = false;
    std::set<std::thread::id> ids;
    CTransData* reg = CTransData::stFnGetInstance();
    reg->fnOpenView([&] {
        std::unique_lock<std::mutex> g(m);
        most = std::max(most, ++inside);
        ids.insert(std::this_thread::get_id());
        if (bHold) {
            bHeld = true;
            cv.notify_all();
            // Bounded, so that a broken stop fails the test instead of hanging it.
            cv.wait_for(g, 10s, [&] { return !bHold; });
        }
        ++cycles;
        --inside;
        cv.notify_all();
    });
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    CMonitorReader::stFnInstall();
    s->fnSetPolling(true);
    s->fnSetPolling(true);
    EXPECT_TRUE(CMonitorReader::stFnIsRunning());
    {
        std::unique_lock<std::mutex> g(m);
        ASSERT_TRUE(cv.wait_for(g, 10s, [&] { return cycles >= 3; }));
        bHold = true;
        ASSERT_TRUE(cv.wait_for(g, 10s, [&] { return bHeld; }));
    }
    // The stop runs while the notice is held; what it sees when it returns tells whether it waited.
    int insideWhenStopped = -1;
    bool bStopping = false;
    std::thread stopper([&] {
        {
            std::lock_guard<std::mutex> g(m);
            bStopping = true;
        }
        cv.notify_all();
        s->fnSetPolling(false);
        std::lock_guard<std::mutex> g(m);
        insideWhenStopped = inside;
    });
    {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return bStopping; });
        bHold = false;
    }
    cv.notify_all();
    stopper.join();
    EXPECT_EQ(insideWhenStopped, 0);
    EXPECT_FALSE(CMonitorReader::stFnIsRunning());
    EXPECT_FALSE(stThreadSlot::stFnGetSlots()[stThreadSlot::kMonitorSlot].fnHasThread());
    std::lock_guard<std::mutex> g(m);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(ids.size(), 1u);
}

// Offline or without the monitor the reader reads nothing.
TEST_F(MonitorReaderTest, NothingIsReadWithoutMonitor) {
    std::atomic<int> cycles{0};
    CTransData::stFnGetInstance()->fnOpenView([&] { ++cycles; });
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    EXPECT_EQ(CMonitorReader::stFnCallbackPass(*CTransData::stFnGetInstance()), 1);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    CToolbarStatus::stFnGetInstance()->fnSetOnline(false);
    EXPECT_EQ(CMonitorReader::stFnCallbackPass(*CTransData::stFnGetInstance()), 1);
    EXPECT_EQ(cycles, 0);
}

// What the reader read stops being live the moment it stops (the monitor off, the drive offline
// or lost): the views lose the values and are told, so none paints them as current; a view that
// had none is not bothered.
TEST_F(MonitorReaderTest, StoppingTheReaderDropsTheValuesItReadAndTellsTheViews) {
    CNiceLink link;
    link.drive.area(1)[8] = 42;
    CDriveCmdSet cmd;
    cmd.fnSetLink(&link);
    struct : ICmdImpl {
        CDriveCmdSet* pCmd = nullptr;
        CDriveCmdSet* fnGetCmdSet() override { return pCmd; }
    } provider;
    provider.pCmd = &cmd;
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
