// The build of a whole device of about 200 POUs in ladder, MSM and Structured Text over the five
// tasks and the program list: addresses, the device program, Structured Text compiles, ladder
// conversion, assembly, the listing. Target: under one second.
#include "bench/QtBenchMain.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/BuildSample.h"
#include "assembler/ZqMP.h"
#include "project/Project.h"
#include "foundation/CoreContext.h"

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

} // namespace

MOVIK_QT_BENCHMARK_MAIN()
