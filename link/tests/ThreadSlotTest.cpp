#include "foundation/tests/WaitFor.h"
#include "link/ThreadSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Counts its calls and rests a moment, as the slots' real callbacks wait on the drive: the slot's
// thread takes no processor of its own for the test's whole run.
void fnCountingCallback(void* owner) {
    static_cast<std::atomic<int>*>(owner)->fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waits until the slot's thread has called at least n times.
void fnWaitForCalls(const std::atomic<int>& calls, int n) {
    ASSERT_TRUE(fnWaitUntil([&] { return calls.load() >= n; }));
}

class ThreadSlotTest : public ::testing::Test {
protected:
    void TearDown() override { stThreadSlot::fnStopAll(); }
};

} // namespace

TEST_F(ThreadSlotTest, StopWithoutThreadReturnsAtOnce) {
    // Nothing to join: the call returns (a wait for a thread would hang here).
    stThreadSlot::fnStop(stThreadSlot::kSpareSlot);
    EXPECT_FALSE(stThreadSlot::stFnGetSlots()[stThreadSlot::kSpareSlot].fnHasThread());
}

TEST_F(ThreadSlotTest, RestartEndsTheOldThreadFirst) {
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    stThreadSlot::fnStartSlot(stThreadSlot::kPollerSlot, &first, fnCountingCallback);
    fnWaitForCalls(first, 1);
    EXPECT_TRUE(stThreadSlot::stFnGetSlots()[stThreadSlot::kPollerSlot].fnIsRunning());
    stThreadSlot::fnStartSlot(stThreadSlot::kPollerSlot, &second, fnCountingCallback);
    const int firstAfter = first.load();
    // While the new thread calls again and again, the old one calls no more.
    fnWaitForCalls(second, 20);
    EXPECT_EQ(first.load(), firstAfter);
}

TEST_F(ThreadSlotTest, StopAllStopsOnlyRunningSlots) {
    std::atomic<int> calls{0};
    stThreadSlot::fnStartSlot(stThreadSlot::kMonitorSlot, &calls, fnCountingCallback);
    fnWaitForCalls(calls, 1);
    stThreadSlot::fnStopAll();
    const stThreadSlot* all = stThreadSlot::stFnGetSlots();
    EXPECT_FALSE(all[0].fnHasThread());
    EXPECT_FALSE(all[1].fnHasThread());
    EXPECT_FALSE(all[1].fnIsRunning());
    // The thread was joined: nothing calls any more, however long one looks.
    const int after = calls.load();
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_EQ(calls.load(), after);
}

TEST_F(ThreadSlotTest, Wait3msSurvivesATickWrap) {
    // A tick source that wraps from 0xFFFFFFFE to 0 during the wait.
    std::uint32_t ticks[] = {0xFFFFFFFEu, 0xFFFFFFFFu, 0u, 1u, 2u, 3u, 4u};
    int i = 0;
    fnWait3ms([&] { return ticks[i < 6 ? i++ : 6]; });
    // Wrapped at 0: the start becomes 0, so the wait ends at tick 3.
    EXPECT_EQ(i, 6);
    // Without a wrap the wait ends at the fourth reading (start 100, then 101, 102, 103), not
    // at 102.
    std::uint32_t plain[] = {100u, 101u, 102u, 103u, 104u};
    int j = 0;
    fnWait3ms([&] { return plain[j < 4 ? j++ : 4]; });
    EXPECT_EQ(j, 4);
    const auto t0 = std::chrono::steady_clock::now();
    fnWait3ms();
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2));
}

namespace {

// A callback that stands in a drive request until the test lets it go, as a request to a drive
// that has stopped answering does until its tries are used up.
struct stGate {
    std::mutex mutex;
    std::condition_variable cv;
    bool bInside = false;
    bool bOpen = false;
    int calls = 0;
    bool bEndSeenInside = false;
};

void fnGatedCallback(void* owner) {
    auto* g = static_cast<stGate*>(owner);
    std::unique_lock<std::mutex> lock(g->mutex);
    ++g->calls;
    g->bInside = true;
    g->cv.notify_all();
    // Bounded, so that a broken test fails instead of hanging.
    g->cv.wait_for(lock, std::chrono::milliseconds(testwait::kBoundMs), [g] { return g->bOpen; });
    g->bEndSeenInside = stThreadSlot::stFnEndRequested();
    g->bInside = false;
}

} // namespace

// Telling a slot to end returns while its callback is still in its request; the callback learns
// it was told once the request is over, runs no further cycle, and the thread stays the slot's
// until a stop joins it.
TEST_F(ThreadSlotTest, TellingToEndDoesNotWaitForACallbackInItsRequest) {
    stGate gate;
    stThreadSlot::fnStartSlot(stThreadSlot::kMonitorSlot, &gate, fnGatedCallback);
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        ASSERT_TRUE(gate.cv.wait_for(lock, std::chrono::milliseconds(testwait::kBoundMs),
                                     [&] { return gate.bInside; }));
    }
    EXPECT_FALSE(stThreadSlot::stFnEndRequested()) << "only a slot's own thread is ever told";
    stThreadSlot::fnTellToEnd(stThreadSlot::kMonitorSlot);
    const stThreadSlot& slot = stThreadSlot::stFnGetSlots()[stThreadSlot::kMonitorSlot];
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        EXPECT_TRUE(gate.bInside);
        gate.bOpen = true;
    }
    gate.cv.notify_all();
    EXPECT_TRUE(slot.fnHasThread());
    stThreadSlot::fnStop(stThreadSlot::kMonitorSlot);
    EXPECT_FALSE(slot.fnHasThread());
    EXPECT_FALSE(slot.fnIsRunning());
    std::lock_guard<std::mutex> lock(gate.mutex);
    EXPECT_TRUE(gate.bEndSeenInside);
    EXPECT_EQ(gate.calls, 1);
}
