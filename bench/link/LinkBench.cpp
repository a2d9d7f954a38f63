// The serial link through the drive simulator on a pseudo-terminal: round-trip time of a
// register read, CPU time of an idle link, and a 32,768-word download at 115200 bit/s with the
// simulator pacing its bytes and silent intervals at the bit rate, against the ideal wire time.

#include "PeerProcess.h"

#include "bench/link/WireTime.h"

#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int kPort = 70;

double fnCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Session {
    CPeerProcess sim;
    std::unique_ptr<CHCT_COMM> link;

    bool fnStart(const QStringList& args, bool cn3, int baud, int protocol) {
        if (!sim.fnStartSim(QStringList(args) << QStringLiteral("--log") << QStringLiteral("/dev/null")))
            return false;
        CComPortPaths::stFnSetPath(kPort, sim.fnPath());
        link.reset(cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
        return link->fnOpen(kPort, baud, protocol) == 1;
    }
};

// Register read round trip. Arguments: connector (4 CN4 envelope link, 3 CN3 synchronous link),
// pacing (0/1) at 921600 bit/s.
void BM_RegisterReadRoundTrip(benchmark::State& state) {
    const bool cn3 = state.range(0) == 3;
    const bool pace = state.range(1) != 0;
    QStringList args{"--connector", cn3 ? "3" : "4"};
    if (pace)
        args << QStringLiteral("--pace");
    Session s;
    if (!s.fnStart(args, cn3, 7, 6)) {
        state.SkipWithError("drivesim did not start");
        return;
    }
    std::vector<double> us;
    std::uint16_t w[2];
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!s.link->fnReadRegs(1, 0x0300, 2, w)) {
            state.SkipWithError("read failed");
            break;
        }
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!us.empty()) {
        std::sort(us.begin(), us.end());
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    }
}
BENCHMARK(BM_RegisterReadRoundTrip)
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({3, 0})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// CPU time the process spends per second while an open link idles (only its reader runs).
void BM_IdleReaderCpu(benchmark::State& state) {
    const bool cn3 = state.range(0) == 3;
    Session s;
    if (!s.fnStart({"--connector", cn3 ? "3" : "4"}, cn3, 7, 6)) {
        state.SkipWithError("drivesim did not start");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = fnCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cpu = fnCpuSeconds() - c0;
    }
    state.counters["cpu_ms_per_s"] = cpu * 1000.0;
}
BENCHMARK(BM_IdleReaderCpu)->Arg(4)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// 32,768 words into area 1 in frames of 5 words at 115200 bit/s, paced by the simulator.
void BM_Download32kWords115200(benchmark::State& state) {
    const bool cn3 = state.range(0) == 3;
    Session s;
    if (!s.fnStart({"--connector", cn3 ? "3" : "4", "--baud", "5", "--pace"}, cn3, 5, 6)) {
        state.SkipWithError("drivesim did not start");
        return;
    }
    std::vector<std::uint16_t> words(32768);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint16_t>(i * 7);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!s.link->fnDownloadBlock(1, 1, static_cast<int>(words.size()), words.data())) {
            state.SkipWithError(("download failed: " + s.link->fnGetLastError().toStdString()).c_str());
            break;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["words_per_s"] =
        benchmark::Counter(static_cast<double>(words.size()), benchmark::Counter::kIsIterationInvariantRate);
    // RTU 8-N-2 (protocol index 6): 11 bits a character.
    const double ideal = wiretime::fnBlockWriteSeconds(static_cast<int>(words.size()), !cn3,
                                                       wiretime::fnBitsPerChar(8, false, 2), 115200.0);
    state.counters["ideal_s"] = ideal;
    if (seconds > 0)
        state.counters["ideal_over_measured"] = ideal / seconds;
}
BENCHMARK(BM_Download32kWords115200)->Arg(4)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
