// Building the project tree of a device of about 200 POUs over the five tasks and the program
// list (ladder POUs with their Macro folders, textual POUs with their error-catch children,
// function tables): the model alone, and the model with a tree view that follows its expansion.
// Target: under 50 ms.
#include "explorer/core/ProjectTreeModel.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/BuildSample.h"
#include "foundation/CoreContext.h"

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 22 rounds of 9 POUs (3 per language), the initial-task POU, a macro and two functions.
constexpr int kRounds = 22;

struct stBenchProject {
    stBenchProject() {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        project = std::make_unique<CProject>(0, QStringLiteral("Bench"), QString());
        CDeviceBase& device = *project->fnGetCurDevice();
        buildsample::fnFillDevice(device, kRounds);
        CTaskMgrBase& tm = *buildsample::fnTaskMgr(device);
        // Every textual program shows its error-catch child.
        for (CPOU_BASE* p : tm.fnGetProgramList())
            if (!p->fnIsLadder())
                p->fnSetAttrC(1);
        pous = tm.fnGetProgramList().fnGetCount() + tm.fnGetMacroList().fnGetCount() +
               device.fnGetFunPouList().fnGetCount();
    }
    ~stBenchProject() {
        project.reset();
        fnResetCoreContext();
    }
    std::unique_ptr<CProject> project;
    int pous = 0;
};

int fnCountNodes(const CProjectTreeModel::stNode* n) {
    int count = 1;
    for (const auto& c : n->children)
        count += fnCountNodes(c.get());
    return count;
}

void BM_BuildTreeModel(benchmark::State& state) {
    stBenchProject b;
    CProjectTreeModel model;
    for (auto _ : state)
        model.fnRebuildTree(b.project.get());
    state.counters["pous"] = b.pous;
    state.counters["nodes"] = fnCountNodes(model.fnRoot()) - 1;
}
BENCHMARK(BM_BuildTreeModel)->Unit(benchmark::kMillisecond);

// The pane's rebuild: the model's reset, then the view expands what the model asks for.
void fnApplyExpansion(QTreeView& view, CProjectTreeModel& model, const QModelIndex& parent) {
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        view.setExpanded(i, model.fnNodeOf(i)->bExpanded);
        fnApplyExpansion(view, model, i);
    }
}

void BM_BuildTreeWithView(benchmark::State& state) {
    stBenchProject b;
    CProjectTreeModel model;
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(400, 900);
    for (auto _ : state) {
        model.fnRebuildTree(b.project.get());
        fnApplyExpansion(view, model, QModelIndex());
        // The first screen of rows laid out as the pane shows it.
        view.grab();
    }
    state.counters["pous"] = b.pous;
}
BENCHMARK(BM_BuildTreeWithView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
