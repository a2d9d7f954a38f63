// A program download of 32,768 code words through the command set, the CN4 link and the drive
// simulator pacing its bytes at 115200 bit/s, against the ideal wire time of exactly the frames
// the protocol sends: request and reply bytes at the bits of a character, plus the Modbus gap of
// 3.5 characters before each frame.

#include "PeerProcess.h"

#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/HCT_COMM.h"

#include "foundation/MsgException.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kPort = 74;
constexpr int kWords = 32768;
constexpr int kBaudIndex = 5; // 115200 bit/s
constexpr int kProtocol = 6;  // RTU, 8 data bits, no parity, 2 stop bits: 11 bits a character
constexpr double kBitRate = 115200.0;

// Bytes on the wire for one 0xF5 frame of n words: the request (8 + 2n) and the CN4 envelope
// around the 8-byte reply (start, length, type, reply, two check bytes).
double fnFrameBytes(int n) {
    return (8.0 + 2.0 * n) + (2.0 + 1.0 + 8.0 + 2.0);
}

double fnIdealSeconds(int words, double bitsPerChar, bool bGaps = true) {
    double chars = 0;
    int frames = 0;
    for (int done = 0; done < words; done += 5) {
        chars += fnFrameBytes(std::min(5, words - done));
        ++frames;
    }
    if (bGaps)
        chars += frames * 2 * 3.5; // the inter-frame gap before the request and before the reply
    return chars * bitsPerChar / kBitRate;
}

void BM_ProgramDownload115200(benchmark::State& state) {
    CPeerProcess sim;
    if (!sim.fnStartSim({"--pace", "--baud", QString::number(kBaudIndex), "--protocol",
                         QString::number(kProtocol), "--log", "/dev/null"})) {
        state.SkipWithError("drivesim did not start");
        return;
    }
    CComPortPaths::stFnSetPath(kPort, sim.fnPath());
    CHCT_COMM link;
    if (link.fnOpen(kPort, kBaudIndex, kProtocol) != 1) {
        state.SkipWithError("link did not open");
        return;
    }
    CDriveCmdSet cmd;
    cmd.fnSetLink(&link);
    std::vector<std::uint16_t> code(kWords);
    for (int i = 0; i < kWords; ++i)
        code[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * 7 + 1);
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        try {
            cmd.fnDownloadProgram(kWords, code.data(), QString());
        } catch (const CMsgException& e) {
            const std::string text = (e.fnText() + QStringLiteral(": ") + cmd.fnGetLastError()).toStdString();
            state.SkipWithError(text.c_str());
            break;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
    }
    link.fnClose(false);
    const double ideal11 = fnIdealSeconds(kWords, 11.0);
    state.counters["measured_s"] = seconds;
    state.counters["ideal_s"] = ideal11;
    state.counters["ideal_over_measured"] = ideal11 / seconds;
    // The bytes alone (the simulator paces bytes but keeps no gap): what the link adds on top.
    state.counters["bytes_only_over_measured"] = fnIdealSeconds(kWords, 11.0, false) / seconds;
    // The same frames on a 10-bit character format (8N1), for comparison with such a port.
    state.counters["ideal_8N1_s"] = fnIdealSeconds(kWords, 10.0);
}
BENCHMARK(BM_ProgramDownload115200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
