// A program download of 32,768 code words through the command set, the CN4 or CN3 link and the
// drive simulator pacing its bytes and silent intervals at 115200 bit/s, against the ideal wire
// time of exactly the frames the protocol sends. A second run adds the 4 ms latency of a USB
// serial adapter before each reply and repeats the download ten times, counting the successes.

#include "PeerProcess.h"

#include "bench/link/WireTime.h"
#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"

#include "foundation/MsgException.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPort = 74;
constexpr int kWords = 32768;
constexpr int kBaudIndex = 5; // 115200 bit/s
constexpr int kProtocol = 6;  // RTU, 8 data bits, no parity, 2 stop bits: 11 bits a character
constexpr double kBitRate = 115200.0;

struct Transfer {
    CPeerProcess sim;
    std::unique_ptr<CHCT_COMM> link;
    CDriveCmdSet cmd;
    std::vector<std::uint16_t> code = std::vector<std::uint16_t>(kWords);

    // Starts the simulator and opens the link of the benchmark's connector (argument 4 or 3);
    // false with the benchmark marked skipped when either fails.
    bool fnStart(benchmark::State& state, int latencyMs) {
        const std::string e = fnOpen(state.range(0) == 3, latencyMs);
        if (!e.empty())
            state.SkipWithError(e.c_str());
        return e.empty();
    }
    // An empty text when the link is open.
    std::string fnOpen(bool cn3, int latencyMs) {
        QStringList args{"--pace",
                         "--connector",
                         cn3 ? "3" : "4",
                         "--baud",
                         QString::number(kBaudIndex),
                         "--protocol",
                         QString::number(kProtocol),
                         "--log",
                         "/dev/null"};
        if (latencyMs > 0)
            args << QStringLiteral("--latency") << QString::number(latencyMs);
        if (!sim.fnStartSim(args))
            return "drivesim did not start";
        CComPortPaths::stFnSetPath(kPort, sim.fnPath());
        link.reset(cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
        if (link->fnOpen(kPort, kBaudIndex, kProtocol) != 1)
            return "link did not open";
        cmd.fnSetLink(link.get());
        for (int i = 0; i < kWords; ++i)
            code[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * 7 + 1);
        return {};
    }
    ~Transfer() {
        if (link)
            link->fnClose(false);
    }
    // Seconds of one download, or the failure text.
    bool fnDownload(double& seconds, std::string& failure) {
        const auto t0 = std::chrono::steady_clock::now();
        try {
            cmd.fnDownloadProgram(kWords, code.data(), QString());
        } catch (const CMsgException& e) {
            failure = (e.fnText() + QStringLiteral(": ") + cmd.fnGetLastError()).toStdString();
            return false;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return true;
    }
};

double fnIdealSeconds(bool cn3, double bitsPerChar) {
    return wiretime::fnBlockWriteSeconds(kWords, !cn3, bitsPerChar, kBitRate);
}

// Argument: connector (4 or 3).
void BM_ProgramDownload115200(benchmark::State& state) {
    const bool cn3 = state.range(0) == 3;
    Transfer t;
    if (!t.fnStart(state, 0))
        return;
    double seconds = 0;
    for (auto _ : state) {
        std::string failure;
        if (!t.fnDownload(seconds, failure)) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    const double ideal = fnIdealSeconds(cn3, wiretime::fnBitsPerChar(8, false, 2));
    state.counters["measured_s"] = seconds;
    state.counters["ideal_s"] = ideal;
    if (seconds > 0)
        state.counters["ideal_over_measured"] = ideal / seconds;
    // The same frames on a 10-bit character format (8N1), for comparison with such a port.
    state.counters["ideal_8N1_s"] = fnIdealSeconds(cn3, wiretime::fnBitsPerChar(8, false, 1));
}
BENCHMARK(BM_ProgramDownload115200)->Arg(4)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Ten downloads with 4 ms of adapter latency before each reply. Argument: connector (4 or 3).
void BM_ProgramDownload115200Latency4ms(benchmark::State& state) {
    Transfer t;
    if (!t.fnStart(state, 4))
        return;
    int runs = 0;
    int succeeded = 0;
    double slowest = 0;
    for (auto _ : state) {
        double seconds = 0;
        std::string failure;
        ++runs;
        if (t.fnDownload(seconds, failure)) {
            ++succeeded;
            slowest = std::max(slowest, seconds);
        } else {
            state.counters["first_failure_run"] = runs;
            std::fprintf(stderr, "run %d failed: %s\n", runs, failure.c_str());
        }
        state.SetIterationTime(seconds);
    }
    state.counters["runs"] = runs;
    state.counters["succeeded"] = succeeded;
    state.counters["slowest_s"] = slowest;
}
BENCHMARK(BM_ProgramDownload115200Latency4ms)
    ->Arg(4)
    ->Arg(3)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
