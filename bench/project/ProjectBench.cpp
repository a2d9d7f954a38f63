// Save and open of a whole project file: 200 POUs (100-row ladders, 200-line MSM and Structured
// Text bodies) and 2,000 variables over two devices, through the container to a real file.
#include "build/TaskMgr.h"
#include "build/tests/ProjectSample.h"
#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 2 devices x 3 languages x 33 POUs = 198, plus the PR procedures: 200 POUs of the user's.
sample::Size fnSize() {
    sample::Size size;
    size.nPous = 33;
    size.nLadderRows = 100;
    size.nTextLines = 200;
    size.nVariables = 1000;
    return size;
}

struct Fixture {
    Fixture() {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        project = sample::fnMakeProject(fnSize());
        project->fnSetFolder(dir.path());
        project->fnSetFileName(QStringLiteral("Bench.qpf"));
    }
    ~Fixture() {
        project.reset();
        fnResetCoreContext();
    }
    QTemporaryDir dir;
    std::unique_ptr<CProject> project;
};

void BM_SaveProject(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        if (f.project->fnSaveToFile(false) != S_OK) {
            state.SkipWithError("the project does not save");
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(f.dir.filePath(QStringLiteral("Bench.qpf"))).size());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state) {
    Fixture f;
    if (f.project->fnSaveToFile(false) != S_OK) {
        state.SkipWithError("the project does not save");
        return;
    }
    const QString path = f.dir.filePath(QStringLiteral("Bench.qpf"));
    for (auto _ : state) {
        QString error;
        std::unique_ptr<CProject> back = CProject::stFnOpenFile(path, error);
        if (!back) {
            state.SkipWithError("the project does not open");
            return;
        }
        state.PauseTiming();
        back.reset();
        f.project->fnActivate();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0.0"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
