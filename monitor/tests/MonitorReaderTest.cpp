// The monitor reader's thread: one at a time, and stopping waits for it.

#include "monitor/MonitorReader.h"
#include "monitor/TransData.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "link/ThreadSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
// threads, and takes a while, so that a stop arrives in the middle of one.
TEST_F(MonitorReaderTest, StartingTwiceLeavesOneReaderAndStopWaitsForIt) {
    std::atomic<int> inside{0}, most{0}, cycles{0};
    std::mutex idsMutex;
    std::set<std::thread::id> ids;
    CTransData* reg = CTransData::stFnGetInstance();
    reg->fnOpenView([&] {
        const int n = ++inside;
        most = std::max(most.load(), n);
        {
            std::lock_guard<std::mutex> g(idsMutex);
            ids.insert(std::this_thread::get_id());
        }
        std::this_thread::sleep_for(30ms);
        ++cycles;
        --inside;
    });
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    CMonitorReader::stFnInstall();
    s->fnSetPolling(true);
    s->fnSetPolling(true);
    EXPECT_TRUE(CMonitorReader::stFnIsRunning());
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (cycles < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    {
        std::lock_guard<std::mutex> g(idsMutex);
        ids.clear();
    }
    const int before = cycles;
    while (cycles < before + 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    // Stop while a cycle is (most likely) in its notice: it returns after that cycle ended.
    while (inside == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    s->fnSetPolling(false);
    EXPECT_EQ(inside, 0);
    EXPECT_FALSE(CMonitorReader::stFnIsRunning());
    EXPECT_FALSE(stThreadSlot::stFnGetSlots()[1].fnHasThread());
    EXPECT_EQ(most, 1);
    {
        std::lock_guard<std::mutex> g(idsMutex);
        EXPECT_EQ(ids.size(), 1u);
    }
    const int after = cycles;
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(cycles, after);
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
