#include "link/ThreadSlot.h"

#include <chrono>

namespace {

// A process that ends through exit() (the display connection lost, for one) destroys its static
// objects while the workers still run and read them. exit() destroys the calling thread's
// thread_local objects before any static object, so this one, made on the thread that starts
// the slots (the user-interface thread, the one that exits), ends the workers first.
struct stSlotsExitGuard {
    ~stSlotsExitGuard() { stThreadSlot::fnStopAll(); }
};

void fnStopSlotsAtExit() {
    // The slot table is made before the guard, so it outlives it.
    stThreadSlot::stFnGetSlots();
    static thread_local stSlotsExitGuard guard;
    (void)guard;
}

// The slot whose thread this is; null on every other thread.
thread_local const stThreadSlot* t_pOwnSlot = nullptr;

} // namespace

stThreadSlot::~stThreadSlot() {
    fnStopThread();
}

stThreadSlot* stThreadSlot::stFnGetSlots() {
    // Built on first use, destroyed at process exit (which stops any thread still running).
    static stThreadSlot table[kSlotCount];
    return table;
}

int stThreadSlot::stFnThreadProc(stThreadSlot* slot) {
    t_pOwnSlot = slot;
    slot->fnWaitResumed();
    slot->fnRun();
    {
        std::lock_guard<std::mutex> g(slot->m_gateMutex);
        slot->m_finished = true;
    }
    slot->m_gate.notify_all();
    return 0;
}

void stThreadSlot::fnRun() {
    for (;;) {
        const std::int32_t s = state.load();
        if (s == kRun) {
            running = 1;
            do {
                if (callback)
                    callback(owner);
            } while (state.load() == kRun);
        } else if (s == kEnd) {
            running = 0;
            return;
        }
    }
}

void stThreadSlot::fnResume() {
    {
        std::lock_guard<std::mutex> g(m_gateMutex);
        m_resumed = true;
    }
    m_gate.notify_all();
}

void stThreadSlot::fnWaitResumed() {
    std::unique_lock<std::mutex> g(m_gateMutex);
    m_gate.wait(g, [this] { return m_resumed; });
}

void stThreadSlot::fnStopThread() {
    if (!thread)
        return;
    state = kEnd;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fnResume();
    if (thread->joinable())
        thread->join();
    thread.reset();
}

void stThreadSlot::fnStart(E_SLOT index) {
    if (index < 0 || index >= kSlotCount)
        return;
    stThreadSlot& s = stFnGetSlots()[index];
    s.state = kRun;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (s.thread)
        s.fnResume();
}

void stThreadSlot::fnStop(E_SLOT index) {
    if (index < 0 || index >= kSlotCount)
        return;
    stFnGetSlots()[index].fnStopThread();
}

bool stThreadSlot::fnStopWithin(E_SLOT index, std::chrono::milliseconds limit) {
    if (index < 0 || index >= kSlotCount)
        return true;
    stThreadSlot& s = stFnGetSlots()[index];
    if (!s.thread)
        return true;
    s.state = kEnd;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    s.fnResume();
    {
        std::unique_lock<std::mutex> g(s.m_gateMutex);
        if (!s.m_gate.wait_for(g, limit, [&s] { return s.m_finished; }))
            return false;
    }
    s.thread->join();
    s.thread.reset();
    return true;
}

void stThreadSlot::fnTellToEnd(E_SLOT index) {
    if (index < 0 || index >= kSlotCount)
        return;
    stThreadSlot& s = stFnGetSlots()[index];
    if (!s.thread)
        return;
    s.state = kEnd;
    // A thread still waiting to be resumed must get to its loop to see the state.
    s.fnResume();
}

bool stThreadSlot::stFnEndRequested() {
    return t_pOwnSlot && t_pOwnSlot->state.load() != kRun;
}

void stThreadSlot::fnStopAll() {
    for (E_SLOT slot : {kPollerSlot, kMonitorSlot, kSpareSlot})
        fnStop(slot);
}

void stThreadSlot::fnStartSlot(E_SLOT index, void* owner, Callback callback) {
    if (index < 0 || index >= kSlotCount)
        return;
    stThreadSlot& s = stFnGetSlots()[index];
    // The old thread ends before the fields it reads change.
    s.fnStopThread();
    s.owner = owner;
    s.callback = callback;
    {
        std::lock_guard<std::mutex> g(s.m_gateMutex);
        s.m_resumed = false;
        s.m_finished = false;
    }
    s.thread = std::make_unique<std::thread>(&stThreadSlot::stFnThreadProc, &s);
    fnStopSlotsAtExit();
    fnStart(index);
}

std::uint32_t fnGetTickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void fnWait3ms(const std::function<std::uint32_t()>& tick) {
    std::uint32_t start = tick();
    for (;;) {
        const std::uint32_t now = tick();
        if (now < start)
            start = 0;
        if (now - start >= 3)
            return;
    }
}
