// The monitor reader's thread: one at a time, and stopping waits for it.

#include "monitor/MonitorReader.h"
#include "monitor/TransData.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "link/ThreadSlot.h"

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
    EXPECT_FALSE(stThreadSlot::stFnGetSlots()[1].fnHasThread());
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

} // namespace
