// The project download at 115200 bit/s through the drive simulator's pacing, on connectors CN4
// and CN3.
//
// BM_ProjectDownload: the task manager's whole download of an assembled program that fills most
// of the code buffer, against the ideal wire time of exactly the frames on the line (every byte
// of every request and reply the simulator logged, plus the RTU silent interval of 3.5 characters
// after each frame). The specified pauses (10 ms before the words, 3000 ms before the burn check)
// and the burn itself are not wire time: they run on a manual clock and the simulator burns at
// once.
//
// BM_DownloadSteps32k_Latency4ms: the download's steps (section sizes, burn preparation, DV and
// automatic-DV words, 32,768 code words, debug mode, stop, burn wait, lock closed) with 4 ms of
// adapter latency before each reply, ten times, counting the successes. 32,768 words is more than
// the assembler's code buffer holds, so this one runs the shared steps on a word image directly.

#include "PeerProcess.h"

#include "bench/QtBenchMain.h"
#include "taskmgr/DownloadSteps.h"
#include "taskmgr/TaskMgr.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "foundation/Clock.h"
#include "foundation/CoreContext.h"
#include "foundation/MsgException.h"
#include "foundation/Profile.h"
#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "pou/PouBase.h"

#include "foundation/tests/BusyLoad.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// MOVIK_BENCH_LOAD: busy processes (a count, or "2x" for two per core) that load the machine
// while the figures are taken; started before anything else of the program, and printed.
const busyload::CBusyLoad g_load(busyload::fnFromEnvironment("MOVIK_BENCH_LOAD"));
const bool g_bLoadShown = (std::fprintf(stderr, "load: %d busy processes on %u cores\n", g_load.fnCount(),
                                        std::thread::hardware_concurrency()),
                           true);

constexpr int kPort = 75;
constexpr int kBaudIndex = 5; // 115200 bit/s
constexpr int kProtocol = 6;  // RTU, 8 data bits, no parity, 2 stop bits: 11 bits a character
constexpr double kBitRate = 115200.0;
constexpr double kBitsPerChar = 11.0;
constexpr int kProgramLines = 10000;

// Seconds the logged frames need on the wire: their bytes and a silent interval after each.
double fnIdealSeconds(const CPeerProcess& sim) {
    double chars = 0;
    for (const char* tag : {"REQ", "REP"})
        for (const QString& hex : sim.fnLog(QString::fromLatin1(tag)))
            chars += hex.section(QLatin1Char(' '), 0, 0).size() / 2.0 + 3.5;
    return chars * kBitsPerChar / kBitRate;
}

QStringList fnSimArgs(bool cn3, int latencyMs) {
    QStringList args{"--pace",
                     "--connector",
                     cn3 ? "3" : "4",
                     "--baud",
                     QString::number(kBaudIndex),
                     "--protocol",
                     QString::number(kProtocol),
                     "--burn-delay",
                     "0",
                     "--station",
                     "1"};
    if (latencyMs > 0)
        args << QStringLiteral("--latency") << QString::number(latencyMs);
    return args;
}

void BM_ProjectDownload(benchmark::State& state) {
    const bool cn3 = state.range(0) == 3;
    fnResetCoreContext();
    fnInstallTaskMgrFactory();
    CManualClock clock;
    fnSetClock(&clock);
    CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), cn3 ? 3 : 4);
    CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), 1);
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    if (!pAsm->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T"))) {
        state.SkipWithError("no instruction database");
        return;
    }
    auto pDev = std::make_unique<CDeviceBase>(0, QStringLiteral("Device"));
    auto* pTm = static_cast<CTaskMgrBase*>(pDev->fnGetTaskMgr());
    CVariableTableBase& g = *pDev->fnGetGlobalVarTable();
    g.fnDeleteAll();
    for (int i = 0; i < 200; ++i)
        g.fnAddVar(false, QStringLiteral("v%1").arg(i), CVarType::VT_VAR, i % 2 == 0,
                   i % 2 ? QStringLiteral("DV%1").arg(i) : QString(), QString(), false, QStringLiteral("INT"),
                   QString(), QString::number(i * 3), nullptr, 0, false, 0.0);
    if (!pTm->fnAllocVarAddresses()) {
        state.SkipWithError("allocation failed");
        return;
    }
    QStringList lines;
    for (int i = 0; i < kProgramLines / 2; ++i)
        lines << QStringLiteral("   P_LD MV%1.%2").arg(i % 500).arg(i % 16)
              << QStringLiteral("   P_OUT MV%1.%2").arg((i + 7) % 500).arg(i % 16);
    pTm->fnGetDebugPou()->fnSetMsmText(lines);
    std::memset(fnGetOpcodeUseMap().byUsed, 0, sizeof fnGetOpcodeUseMap().byUsed);
    if (!pAsm->fnCompile(pTm->fnGetDebugPou())) {
        state.SkipWithError("assembly failed");
        return;
    }
    CPeerProcess sim;
    if (!sim.fnStartSim(fnSimArgs(cn3, 0))) {
        state.SkipWithError("drivesim did not start");
        return;
    }
    CComPortPaths::stFnSetPath(kPort, sim.fnPath());
    if (pDev->fnGetLink()->fnOpen(kPort, kBaudIndex, kProtocol) != 1) {
        state.SkipWithError("link did not open");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = pTm->fnDownload();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!ok) {
            state.SkipWithError("download failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    const double ideal = fnIdealSeconds(sim);
    state.counters["code_words"] = pAsm->fnGetCodeLength();
    state.counters["busy_processes"] = g_load.fnCount();
    state.counters["measured_s"] = seconds;
    state.counters["ideal_s"] = ideal;
    if (seconds > 0)
        state.counters["ideal_over_measured"] = ideal / seconds;
    pDev->fnGetLink()->fnClose(false);
    pDev.reset();
    fnResetCoreContext();
    CProfile().remove(QStringLiteral("CHCT_COMM"));
}
BENCHMARK(BM_ProjectDownload)->Arg(4)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The download's steps for a 32,768-word program; false with the failure text.
bool fnRunSteps(CDriveCmdSet& cmd, const std::vector<std::uint16_t>& code,
                const std::vector<std::uint16_t>& dv, std::string& failure) {
    stSectionSizes s;
    s.nDvSection = 4096;
    s.nProgramLen = static_cast<int>(code.size());
    s.nDhSection = 4096;
    s.nMvSection = 512;
    s.nXSection = 256;
    s.nYSection = 256;
    s.nTcSection = 1024;
    s.nActualDv = 200;
    s.nActualAutoDv = 100;
    s.nAutoDvStart = 2048;
    s.nTSection = 256;
    s.nTuSection = 384;
    try {
        cmd.fnClearP3_08();
        std::optional<CHiddenParaUnlock> unlock;
        unlock.emplace(cmd);
        fnWriteSectionSizes(cmd, s, nullptr);
        fnPrepareDriveForBurn(cmd, true, nullptr);
        fnWriteDvWords(cmd, dv.data(), s.nActualDv, nullptr);
        fnWriteAutoDvWords(cmd, dv.data() + s.nAutoDvStart, s.nActualAutoDv, s.nAutoDvStart, nullptr);
        fnWriteCodeWords(cmd, code.data(), s.nProgramLen, QString(), nullptr);
        fnWriteDebugMode(cmd, false, nullptr);
        fnStopDriveProgram(cmd, nullptr);
        if (!fnVerifyBurn(cmd, CTaskMgrBase::kVerifyPauseMs)) {
            failure = "burn not confirmed";
            return false;
        }
        unlock->fnRestore();
    } catch (const CMsgException& e) {
        failure = (e.fnText() + QStringLiteral(": ") + cmd.fnGetLastError()).toStdString();
        return false;
    }
    return true;
}

void BM_DownloadSteps32k_Latency4ms(benchmark::State& state) {
    const bool cn3 = state.range(0) == 3;
    fnResetCoreContext();
    CManualClock clock;
    fnSetClock(&clock);
    CPeerProcess sim;
    if (!sim.fnStartSim(fnSimArgs(cn3, 4))) {
        state.SkipWithError("drivesim did not start");
        return;
    }
    CComPortPaths::stFnSetPath(kPort, sim.fnPath());
    std::unique_ptr<IModbusMaster> link(cn3 ? static_cast<IModbusMaster*>(new CHCT_COMM_NORMAL)
                                            : static_cast<IModbusMaster*>(new CHCT_COMM));
    if (link->fnOpen(kPort, kBaudIndex, kProtocol) != 1) {
        state.SkipWithError("link did not open");
        return;
    }
    CDriveCmdSet cmd;
    cmd.fnSetLink(link.get());
    std::vector<std::uint16_t> code(32768);
    for (std::size_t i = 0; i < code.size(); ++i)
        code[i] = static_cast<std::uint16_t>(i * 7 + 1);
    std::vector<std::uint16_t> dv(4096);
    for (std::size_t i = 0; i < dv.size(); ++i)
        dv[i] = static_cast<std::uint16_t>(i * 3);
    int runs = 0;
    int succeeded = 0;
    double slowest = 0;
    double total = 0;
    for (auto _ : state) {
        ++runs;
        std::string failure;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = fnRunSteps(cmd, code, dv, failure);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (ok) {
            ++succeeded;
            slowest = std::max(slowest, seconds);
            total += seconds;
        } else {
            std::fprintf(stderr, "run %d failed: %s\n", runs, failure.c_str());
        }
        state.SetIterationTime(seconds);
    }
    state.counters["runs"] = runs;
    state.counters["busy_processes"] = g_load.fnCount();
    state.counters["succeeded"] = succeeded;
    state.counters["slowest_s"] = slowest;
    if (succeeded > 0)
        state.counters["mean_s"] = total / succeeded;
    link->fnClose(false);
    fnResetCoreContext();
}
BENCHMARK(BM_DownloadSteps32k_Latency4ms)
    ->Arg(4)
    ->Arg(3)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

MOVIK_QT_BENCHMARK_MAIN()
