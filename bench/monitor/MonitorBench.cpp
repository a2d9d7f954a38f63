// The monitor reader's cycle against the drive simulator at 115200 bit/s, the simulator pacing
// its bytes and silent intervals at the bit rate: a watch of 50 words, next to each other or
// scattered, against the ideal wire time of the fewest block reads that carry those words.

#include "PeerProcess.h"

#include "bench/link/WireTime.h"

#include "monitor/TransData.h"

#include "foundation/CoreContext.h"
#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/HCT_COMM.h"

#include "foundation/tests/BusyLoad.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// MOVIK_BENCH_LOAD: busy processes (a count, or "2x" for two per core) that load the machine
// while the figures are taken; started before anything else of the program, and printed.
const busyload::CBusyLoad g_load(busyload::fnFromEnvironment("MOVIK_BENCH_LOAD"));
const bool g_bLoadShown = (std::fprintf(stderr, "load: %d busy processes on %u cores\n", g_load.fnCount(),
                                        std::thread::hardware_concurrency()),
                           true);

constexpr int kPort = 74;
constexpr int kWords = 50;

struct CProvider : ICmdImpl, IDrivePlcInfo {
    CDriveCmdSet* pCmd = nullptr;
    CDriveCmdSet* fnGetCmdSet() override { return pCmd; }
    int fnGetTimerCount() override { return 256; }
    int fnGetCounterCount() override { return 128; }
};

// Argument: the distance between the watched words (1: next to each other; 20: one read each).
void BM_MonitorCycle50Words115200(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    fnResetCoreContext();
    CPeerProcess sim;
    if (!sim.fnStartSim({"--connector", "4", "--baud", "5", "--pace"})) {
        state.SkipWithError("drivesim did not start");
        return;
    }
    CComPortPaths::stFnSetPath(kPort, sim.fnPath());
    CHCT_COMM link;
    if (link.fnOpen(kPort, 5, 6) != 1) {
        state.SkipWithError("link did not open");
        return;
    }
    CDriveCmdSet cmd;
    CProvider provider;
    cmd.fnSetLink(&link);
    cmd.fnSetPlcInfo(&provider);
    provider.pCmd = &cmd;
    {
        CTransData reg;
        reg.fnSetCmdProvider(&provider);
        std::vector<stMonitorKey> watch;
        for (int i = 0; i < kWords; ++i)
            watch.push_back({QStringLiteral("DV%1").arg(i * step), QStringLiteral("INT")});
        const CTransData::ViewId view = reg.fnOpenView([] {});
        reg.fnSetViewOperands(view, watch);
        double seconds = 0;
        int cycles = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            if (!reg.fnRunCycle()) {
                state.SkipWithError("cycle failed");
                break;
            }
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++cycles;
        }
        // The fewest reads that carry the words: ten words a read when they lie together, one
        // read per word when they lie further apart than that.
        std::vector<int> reads;
        if (step == 1)
            reads.assign(kWords / 10, 10);
        else
            reads.assign(kWords, 1);
        // RTU 8-N-2 (protocol index 6): 11 bits a character.
        const double ideal =
            wiretime::fnBlockReadSeconds(reads, true, wiretime::fnBitsPerChar(8, false, 2), 115200.0);
        const double measured = cycles ? seconds / cycles : 0;
        state.counters["ideal_ms"] = ideal * 1000.0;
        state.counters["busy_processes"] = g_load.fnCount();
        state.counters["cycle_ms"] = measured * 1000.0;
        if (measured > 0) {
            state.counters["ideal_over_measured"] = ideal / measured;
            state.counters["words_per_s"] = kWords / measured;
        }
        reg.fnCloseView(view);
    }
    link.fnClose(false);
    fnResetCoreContext();
}
BENCHMARK(BM_MonitorCycle50Words115200)
    ->Arg(1)
    ->Arg(20)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same block reads straight through the link, without the monitor: what the link itself keeps
// of the wire, the bound for the monitor's figure.
void BM_LinkBlockReads50Words115200(benchmark::State& state) {
    CPeerProcess sim;
    if (!sim.fnStartSim({"--connector", "4", "--baud", "5", "--pace"})) {
        state.SkipWithError("drivesim did not start");
        return;
    }
    CComPortPaths::stFnSetPath(kPort, sim.fnPath());
    CHCT_COMM link;
    if (link.fnOpen(kPort, 5, 6) != 1) {
        state.SkipWithError("link did not open");
        return;
    }
    std::uint16_t words[10];
    double seconds = 0;
    int cycles = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kWords; i += 10)
            if (!link.fnUploadChunk(1, 1, static_cast<std::uint16_t>(i), 10, words))
                state.SkipWithError("read failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++cycles;
    }
    const double ideal = wiretime::fnBlockReadSeconds(std::vector<int>(kWords / 10, 10), true,
                                                      wiretime::fnBitsPerChar(8, false, 2), 115200.0);
    if (cycles)
        state.counters["ideal_over_measured"] = ideal / (seconds / cycles);
    state.counters["busy_processes"] = g_load.fnCount();
    link.fnClose(false);
}
BENCHMARK(BM_LinkBlockReads50Words115200)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
