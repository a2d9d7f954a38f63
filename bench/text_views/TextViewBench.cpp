// One keystroke in the language views of a POU of a real device with 5,000 global variables: the
// view refills its completion list from the device's areas, the declarations and the instruction
// databases on every character, so a keystroke that opens the largest list (every address and
// every variable after "#") must stay within one frame (16 ms), and an identifier character of
// Structured Text (every name scanned) well below it.
#include "editors/text/ColorEditModel.h"
#include "editors/text/ColorEditModelST.h"
#include "editors/text/views/PouCompletionSource.h"
#include "editors/text/views/PouViewILModel.h"
#include "editors/text/views/PouViewSTModel.h"
#include "foundation/CoreContext.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kGlobals = 5000;

struct stSetup {
    stSetup() {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        project = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
        CDeviceBase* dev = project->fnGetCurDevice();
        CVariableTableBase& globals = *dev->fnGetGlobalVarTable();
        for (int i = 0; i < kGlobals; ++i)
            globals.fnAddVar(false, QStringLiteral("gVar%1").arg(i), CVarType::VT_VAR, true, QString(),
                             QStringLiteral("variable %1").arg(i), false, QStringLiteral("INT"), QString(),
                             QString(), nullptr, 0, false, 0.0);
        auto* tm = static_cast<CTaskMgrBase*>(dev->fnGetTaskMgr());
        msm = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), CPOU_BASE::LANG_MSM,
                           CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
        st = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Calc"), CPOU_BASE::LANG_MSM,
                          CPOU_BASE::LANG_ST, false, nullptr, nullptr);
    }
    ~stSetup() {
        project.reset();
        fnResetCoreContext();
    }
    std::unique_ptr<CProject> project;
    CPOU_BASE* msm = nullptr;
    CPOU_BASE* st = nullptr;
};

void fnTypeOne(CColorEditModel& m, QChar c) {
    m.fnNotifyParent(CEN_CHAR_BEFORE, c.unicode(), 0);
    m.fnTypeChar(c);
    m.fnNotifyParent(CEN_CHAR_AFTER, c.unicode(), 0);
}

// Types one character at the end of a line of a fresh view and takes it back, again and again;
// a keystroke must fit in a frame.
template <typename TEditor, typename TView>
void fnRunKeystroke(benchmark::State& state, CPOU_BASE* pPou, const QString& line, QChar c) {
    TEditor editor;
    CIntelliListModel list;
    CPouCompletionSource source(pPou);
    TView view(editor, list, pPou, &source, nullptr);
    editor.fnSetText(line);
    const int col = static_cast<int>(line.size());
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        editor.fnSetSel(col, 0, col, 0);
        const auto t0 = std::chrono::steady_clock::now();
        fnTypeOne(editor, c);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        total += ms;
        state.PauseTiming();
        editor.fnTypeBackspace();
        state.ResumeTiming();
    }
    state.counters["items"] = list.fnGetItemCount();
    state.counters["worst_ms"] = worst;
    // The mean keystroke against one frame; the worst one is shown (a shared machine's pauses
    // land in it).
    if (total / static_cast<double>(state.iterations()) > 16.0)
        state.SkipWithError("a keystroke takes longer than one frame");
}

void BM_MsmHashOpensEveryAddressAndVariable(benchmark::State& state) {
    stSetup s;
    fnRunKeystroke<CColorEditModel, CPouViewILModel>(state, s.msm, QStringLiteral(" LACCW "), u'#');
}
BENCHMARK(BM_MsmHashOpensEveryAddressAndVariable)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_StIdentifierCharacter(benchmark::State& state) {
    stSetup s;
    fnRunKeystroke<CColorEditModelST, CPouViewSTModel>(state, s.st, QStringLiteral("x := gVar"), u'1');
}
BENCHMARK(BM_StIdentifierCharacter)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

MOVIK_QT_BENCHMARK_MAIN()
