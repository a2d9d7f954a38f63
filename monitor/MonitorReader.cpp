#include "monitor/MonitorReader.h"

#include "monitor/TransData.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "link/ThreadSlot.h"

#include <atomic>
#include <mutex>
#include <optional>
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

// The reader's unanswered request for the poller. The reader notes it only while it has not been
// told to end, under the same lock that a stop clears it with, so nothing of an ended reader
// survives the stop.
struct stNoAnswer {
    std::mutex mutex;
    std::optional<CDriveCmdSet::CFailure> failure;
};

stNoAnswer& fnNoAnswer() {
    static stNoAnswer n;
    return n;
}

void fnNoteNoAnswer(const CDriveCmdSet::CFailure& failure) {
    stNoAnswer& n = fnNoAnswer();
    std::lock_guard<std::mutex> g(n.mutex);
    if (!stThreadSlot::stFnEndRequested())
        n.failure = failure;
}

void fnForgetNoAnswer() {
    stNoAnswer& n = fnNoAnswer();
    std::lock_guard<std::mutex> g(n.mutex);
    n.failure.reset();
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
    CDriveCmdSet::CFailure noAnswer;
    if (registry.fnRunCycle(&noAnswer)) {
        fnRest(fnPauses().okMs);
        return 0;
    }
    if (noAnswer.unanswered || noAnswer.portFailed)
        fnNoteNoAnswer(noAnswer);
    fnRest(fnPauses().failedMs);
    return 1;
}

bool CMonitorReader::stFnTakeNoAnswer(CDriveCmdSet::CFailure& failure) {
    stNoAnswer& n = fnNoAnswer();
    std::lock_guard<std::mutex> g(n.mutex);
    if (!n.failure)
        return false;
    failure = *n.failure;
    n.failure.reset();
    return true;
}

void CMonitorReader::stFnStart() {
    // The registry is the thread's owner: it stops the thread before it goes. What an earlier
    // reader could not read belongs to its own time.
    stThreadSlot::fnStop(kSlot);
    fnForgetNoAnswer();
    stThreadSlot::fnStartSlot(kSlot, CTransData::stFnGetInstance(), &fnCallback);
}

namespace {

// Slot 1 may have been given to another callback; only the reader's own thread is ended here.
bool fnIsReaderSlot() {
    return stThreadSlot::stFnGetSlots()[kSlot].callback == &fnCallback;
}

} // namespace

void CMonitorReader::stFnStop() {
    if (fnIsReaderSlot())
        stThreadSlot::fnTellToEnd(kSlot);
    fnForgetNoAnswer();
    // What the reader read last is no longer current: the views stop showing it. Only a registry
    // that exists is told (none is made for it).
    if (const std::shared_ptr<void>& p = fnGetCoreContext().pMonitorTransfer)
        static_cast<CTransData*>(p.get())->fnDropValues();
}

void CMonitorReader::stFnStopFor(const CTransData* pRegistry) {
    // The registry goes away: its views go with it, nobody is told; the thread has ended when
    // this returns.
    if (stThreadSlot::stFnGetSlots()[kSlot].owner == pRegistry && fnIsReaderSlot())
        stThreadSlot::fnStop(kSlot);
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
