/*
 * Supplies the process-wide clock: the one installed in the core context if there is one, else a
 * fallback on the machine's steady clock.
 */
#include "foundation/Clock.h"

#include "foundation/CoreContext.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {
class CSteadyClock : public IClock {
public:
    std::int64_t fnNowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void fnSleepMs(int ms) override {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

CSteadyClock g_steady;
} // namespace

IClock* fnGetClock() {
    IClock* p = fnGetCoreContext().pClock.load();
    // A null pointer in the context means no clock is installed, so the steady fallback answers.
    return p ? p : &g_steady;
}

IClock* fnSetClock(IClock* pClock) {
    // The atomic exchange hands back exactly the clock it replaced, so a caller can put it back
    // later.
    return fnGetCoreContext().pClock.exchange(pClock);
}
