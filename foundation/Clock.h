#pragma once

#include <cstdint>

// The time that waits and time limits are measured in. The core folders wait through the
// process-wide clock, so that a test can put a clock of its own in place and run a wait of
// seconds without waiting.
class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds on a monotonic scale (the origin is of no meaning).
    virtual std::int64_t fnNowMs() = 0;
    virtual void fnSleepMs(int ms) = 0;
};

// The clock in use: the one installed, else the machine's monotonic clock.
IClock* fnGetClock();
// Installs a clock (null restores the machine's); returns the previous one.
IClock* fnSetClock(IClock* pClock);

// A clock that only moves when it is told to or when someone sleeps on it: a sleep returns at
// once with the time advanced. For tests and simulations.
class CManualClock : public IClock {
public:
    std::int64_t fnNowMs() override { return m_nNow; }
    void fnSleepMs(int ms) override {
        if (ms > 0)
            m_nNow += ms;
        ++m_nSleeps;
    }
    void fnAdvance(std::int64_t ms) { m_nNow += ms; }
    int fnGetSleepCount() const { return m_nSleeps; }

private:
    std::int64_t m_nNow = 0;
    int m_nSleeps = 0;
};
