// The build of a whole device of about 200 POUs in ladder, MSM and Structured Text over the five
// tasks and the program list: addresses, the device program, Structured Text compiles, ladder
// conversion, assembly, the listing. Target: under one second.
#include "bench/QtBenchMain.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/BuildSample.h"
#include "assembler/ZqMP.h"
#include "project/Project.h"
#include "foundation/CoreContext.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// 22 rounds of 9 POUs (3 per language) and the initial-task POU, a macro and two functions.
constexpr int kRounds = 22;

void BM_BuildDevice(benchmark::State& state) {
    fnResetCoreContext();
    fnInstallTaskMgrFactory();
    int pous = 0;
    {
        auto project = std::make_unique<CProject>(0, QStringLiteral("Bench"), QString());
        CDeviceBase& device = *project->fnGetCurDevice();
        buildsample::fnFillDevice(device, kRounds);
        CTaskMgrBase& tm = *buildsample::fnTaskMgr(device);
        pous = tm.fnGetProgramList().fnGetCount() + tm.fnGetMacroList().fnGetCount() +
               device.fnGetFunPouList().fnGetCount();
        for (auto _ : state) {
            if (!tm.fnBuildProgram()) {
                state.SkipWithError("the device does not build");
                break;
            }
        }
        state.counters["pous"] = pous;
        state.counters["program_lines"] = static_cast<double>(tm.fnGetDebugPou()->fnGetMsmLines().size());
        state.counters["code_words"] = CZqMP::stFnGetInstance()->fnGetCodeLength();
    }
    fnResetCoreContext();
}
BENCHMARK(BM_BuildDevice)->Unit(benchmark::kMillisecond);

// The same device saved to a project file and opened again: the first build after the open
// (0) against the warm rebuild of the opened project (1). The first build should cost little
// more than a warm one: an opened project's POUs carry nothing a build must first undo.
void BM_BuildAfterOpen(benchmark::State& state) {
    const bool bWarm = state.range(0) == 1;
    fnResetCoreContext();
    fnInstallTaskMgrFactory();
    QTemporaryDir dir;
    {
        auto project = std::make_unique<CProject>(0, QStringLiteral("Bench"), QString());
        buildsample::fnFillDevice(*project->fnGetCurDevice(), kRounds);
        project->fnSetFolder(dir.path());
        project->fnSetFileName(QStringLiteral("Bench.qpf"));
        if (project->fnSaveToFile(false) != S_OK) {
            state.SkipWithError("the project does not save");
            return;
        }
    }
    const QString path = dir.filePath(QStringLiteral("Bench.qpf"));
    auto fnOpen = [&]() -> std::unique_ptr<CProject> {
        QString error;
        std::unique_ptr<CProject> p = CProject::stFnOpenFile(path, error);
        if (!p)
            state.SkipWithError("the project does not open");
        return p;
    };
    std::unique_ptr<CProject> project;
    if (bWarm) {
        project = fnOpen();
        if (!project || !buildsample::fnTaskMgr(*project->fnGetCurDevice())->fnBuildProgram()) {
            state.SkipWithError("the device does not build");
            return;
        }
    }
    for (auto _ : state) {
        if (!bWarm) {
            state.PauseTiming();
            project.reset();
            project = fnOpen();
            state.ResumeTiming();
            if (!project)
                break;
        }
        if (!buildsample::fnTaskMgr(*project->fnGetCurDevice())->fnBuildProgram()) {
            state.SkipWithError("the device does not build");
            break;
        }
    }
    project.reset();
    fnResetCoreContext();
}
BENCHMARK(BM_BuildAfterOpen)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double fnLoadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

// The batch build as a user runs it: the program (Movik <folder>) as a child process on a folder
// that holds the good project of BM_BuildDevice, to its exit, against its floor in the same run:
// the open of the same file and the build of its device in this process (open_build_ms).
// process_over_open_build divides by that floor. The target is a formula of it: the process at
// most twice the floor plus the logo's 750 ms; process_over_2_open_build_plus_750ms divides by
// that formula (at most 1 meets the target) and is not a ratio to the floor. The child runs
// offscreen with a profile of its own; its exit code 0 says that the project built and the
// report was written.
void BM_BatchBuildProcess(benchmark::State& state) {
    fnResetCoreContext();
    fnInstallTaskMgrFactory();
    QTemporaryDir dir, profile;
    {
        auto project = std::make_unique<CProject>(0, QStringLiteral("Bench"), QString());
        buildsample::fnFillDevice(*project->fnGetCurDevice(), kRounds);
        project->fnSetFolder(dir.path());
        project->fnSetFileName(QStringLiteral("Bench.qpf"));
        if (project->fnSaveToFile(false) != S_OK) {
            state.SkipWithError("the project does not save");
            return;
        }
    }
    const QString path = dir.filePath(QStringLiteral("Bench.qpf"));
    const QString program = QStringLiteral(MOVIK_BINARY_DIR "/app/Movik");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), profile.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), profile.filePath(QStringLiteral("data")));
    double tProcess = 0, tFloor = 0;
    const double load0 = fnLoadAverage();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            QString error;
            std::unique_ptr<CProject> p = CProject::stFnOpenFile(path, error);
            if (!p || !buildsample::fnTaskMgr(*p->fnGetCurDevice())->fnBuildProgram()) {
                state.SkipWithError("the project does not open and build in process");
                break;
            }
            tFloor += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.PauseTiming();
        }
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        QFile::remove(dir.filePath(QStringLiteral("report.txt")));
        state.ResumeTiming();
        t0 = std::chrono::steady_clock::now();
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(program, {dir.path()});
        if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0 || !QFile::exists(dir.filePath(QStringLiteral("report.txt")))) {
            child.kill();
            child.waitForFinished(5000);
            state.SkipWithError("the batch build did not build the project (Movik built?)");
            break;
        }
        tProcess += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double n = static_cast<double>(state.iterations());
    const double floorMs = tFloor * 1000.0 / n, processMs = tProcess * 1000.0 / n;
    state.counters["open_build_ms"] = floorMs;
    state.counters["process_ms"] = processMs;
    state.counters["process_over_open_build"] = floorMs > 0 ? processMs / floorMs : 0.0;
    state.counters["process_over_2_open_build_plus_750ms"] = processMs / (2 * floorMs + 750.0);
    state.counters["load"] = (load0 + fnLoadAverage()) / 2;
    fnResetCoreContext();
}
BENCHMARK(BM_BatchBuildProcess)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

MOVIK_QT_BENCHMARK_MAIN()
