#pragma once

// The fixed table of the link's long-lived workers, by name: the online poller, the monitor
// reader, and a spare slot nothing uses. A slot owns one thread that calls the slot's callback
// over and over until it is told to end.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct stThreadSlot {
    // The slots; every caller names the one it means.
    enum E_SLOT : int {
        kPollerSlot = 0,
        kMonitorSlot = 1,
        kSpareSlot = 2,
        kSlotCount = 3,
    };
    static constexpr std::int32_t kRun = 0;
    static constexpr std::int32_t kEnd = 2;

    using Callback = void (*)(void* owner);

    stThreadSlot() = default;
    ~stThreadSlot();
    stThreadSlot(const stThreadSlot&) = delete;
    stThreadSlot& operator=(const stThreadSlot&) = delete;

    // The process-wide array of three slots.
    static stThreadSlot* stFnGetSlots();
    // The thread procedure: runs fnRun and returns 0.
    static int stFnThreadProc(stThreadSlot* slot);

    // The loop on the worker thread.
    void fnRun();

    // On the array: state 0, sleep 10 ms, resume the slot's thread when it has one.
    static void fnStart(E_SLOT index);
    // On the array: when the slot has a thread, state 2, sleep 10 ms, resume, wait for the thread
    // without a time limit and forget it.
    static void fnStop(E_SLOT index);
    // As fnStop, but waits at most the limit for the thread to end; false (the thread kept in the
    // slot, still told to end) when it did not.
    static bool fnStopWithin(E_SLOT index, std::chrono::milliseconds limit);
    // On the array: tells the slot's thread to end (state 2) and returns without waiting for it,
    // for a caller that must not wait on a drive request the callback may be in. The callback
    // ends its cycle there (stFnEndRequested); the thread stays the slot's until a stop or a new
    // start joins it, which then waits at most for the rest of that cycle.
    static void fnTellToEnd(E_SLOT index);
    // On a slot's thread: whether its slot has been told to end. A callback asks between its
    // requests, ends its cycle when told, and keeps nothing it read in a cycle told to end. False
    // on any other thread.
    static bool stFnEndRequested();
    // Stops the poller, the monitor reader and the spare slot in this order.
    static void fnStopAll();
    // The whole start sequence: store owner and callback, stop an old thread, create the thread
    // suspended, then fnStart.
    static void fnStartSlot(E_SLOT index, void* owner, Callback callback);

    bool fnHasThread() const { return thread != nullptr; }
    bool fnIsRunning() const { return running.load(); }

    // The thread object, null when the slot has none (created suspended, see fnResume).
    std::unique_ptr<std::thread> thread;
    void* owner = nullptr;
    Callback callback = nullptr;
    std::atomic<std::int32_t> state{kRun};
    std::atomic<std::uint8_t> running{0};

private:
    void fnStopThread();
    void fnResume();
    void fnWaitResumed();

    std::mutex m_gateMutex;
    std::condition_variable m_gate;
    bool m_resumed = false;
    bool m_finished = false; // the thread procedure has returned (under m_gateMutex)
};

// A 32-bit millisecond tick count, wrapping like the system's.
std::uint32_t fnGetTickCount();
// Busy-waits until the tick count has advanced by 3 or more since entry; a reading below the
// start value (the counter wrapped) makes the start value 0.
void fnWait3ms(const std::function<std::uint32_t()>& tick = fnGetTickCount);
