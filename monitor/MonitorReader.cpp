#include "monitor/MonitorReader.h"

#include "monitor/TransData.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "link/ThreadSlot.h"

#include <atomic>
#include <thread>

namespace {

constexpr stThreadSlot::E_SLOT kSlot = stThreadSlot::kMonitorSlot;

struct stPauses {
    std::atomic<long long> okMs{800};
    std::atomic<long long> failedMs{50};
    std::atomic<long long> idleMs{400};
};

stPauses& fnPauses() {
    static stPauses p;
    return p;
}

// Rests in short steps, so that a stop never waits for a whole rest.
void fnRest(long long ms) {
    stThreadSlot& slot = stThreadSlot::stFnGetSlots()[kSlot];
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (slot.state.load() == stThreadSlot::kRun) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(5)));
    }
}

void fnCallback(void* owner) {
    CMonitorReader::stFnCallbackPass(*static_cast<CTransData*>(owner));
}

} // namespace

int CMonitorReader::stFnCallbackPass(CTransData& registry) {
    const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    if (!s->fnIsMonitoring() || !s->fnIsOnline()) {
        fnRest(fnPauses().idleMs);
        return 1;
    }
    if (registry.fnRunCycle()) {
        fnRest(fnPauses().okMs);
        return 0;
    }
    fnRest(fnPauses().failedMs);
    return 1;
}

void CMonitorReader::stFnStart() {
    // The registry is the thread's owner: it stops the thread before it goes.
    stThreadSlot::fnStartSlot(kSlot, CTransData::stFnGetInstance(), &fnCallback);
}

namespace {

void fnStopThread() {
    stThreadSlot& slot = stThreadSlot::stFnGetSlots()[kSlot];
    // Slot 1 may have been given to another callback; only the reader's own thread is ended here.
    if (slot.callback == &fnCallback)
        stThreadSlot::fnStop(kSlot);
}

} // namespace

void CMonitorReader::stFnStop() {
    fnStopThread();
    // What the reader read last is no longer current: the views stop showing it. Only a registry
    // that exists is told (none is made for it).
    if (const std::shared_ptr<void>& p = fnGetCoreContext().pMonitorTransfer)
        static_cast<CTransData*>(p.get())->fnDropValues();
}

void CMonitorReader::stFnStopFor(const CTransData* pRegistry) {
    // The registry goes away: its views go with it, nobody is told.
    if (stThreadSlot::stFnGetSlots()[kSlot].owner == pRegistry)
        fnStopThread();
}

bool CMonitorReader::stFnIsRunning() {
    const stThreadSlot& slot = stThreadSlot::stFnGetSlots()[kSlot];
    return slot.fnHasThread() && slot.callback == &fnCallback;
}

void CMonitorReader::stFnSetPauses(std::chrono::milliseconds ok, std::chrono::milliseconds failed,
                                   std::chrono::milliseconds idle) {
    fnPauses().okMs = ok.count();
    fnPauses().failedMs = failed.count();
    fnPauses().idleMs = idle.count();
}

void CMonitorReader::stFnInstall() {
    fnGetCoreContext().monitorReader = [](bool bRun) {
        if (bRun)
            stFnStart();
        else
            stFnStop();
    };
}
