// The build of a whole device of about 200 POUs in ladder, MSM and Structured Text over the five
// tasks and the program list: addresses, the device program, Structured Text compiles, ladder
// conversion, assembly, the listing. Target: under one second.
#include "bench/QtBenchMain.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/BuildSample.h"
#include "assembler/ZqMP.h"
#include "project/Project.h"
#include "foundation/CoreContext.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

} // namespace

MOVIK_QT_BENCHMARK_MAIN()
