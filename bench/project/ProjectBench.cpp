// Save and open of a whole project file: 200 POUs (100-row ladders, 200-line MSM and Structured
// Text bodies) and 2,000 variables over two devices, through the container to a real file.
#include "bench/QtBenchMain.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/ProjectSample.h"
#include "foundation/CoreContext.h"
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"
#include "foundation/SafeFile.h"
#include "foundation/UiServices.h"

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
        // The files carry the program's version, as the programs' own saves do.
        fnSetBuildProgramVersion();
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
    // Saves the project once, for the benchmarks of opening; false (the benchmark skipped) when
    // it does not save.
    bool fnSaveOnce(benchmark::State& state) {
        if (project->fnSaveToFile(false) == S_OK)
            return true;
        state.SkipWithError("the project does not save");
        return false;
    }
    QString fnPath() const { return dir.filePath(QStringLiteral("Bench.qpf")); }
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
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(f.fnPath()).size());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

// The stages of a save, to see where its time goes: the model into the storage tree, the tree
// into a compound file, the container layers (scramble, gzip, block), the checked write of the
// file (write, flush to the disk, rename).
void BM_SaveStages(benchmark::State& state) {
    Fixture f;
    const int stage = static_cast<int>(state.range(0));
    CStoragePtr root = CStorage::fnCreateRoot();
    QByteArray compound, file;
    f.project->fnSave(root.get());
    root->fnSaveToMemory(compound);
    fnEncodeContainer(FK_PROJECT, compound, file);
    const QString path = f.dir.filePath(QStringLiteral("Stage.qpf"));
    for (auto _ : state) {
        if (stage == 0) {
            CStoragePtr r = CStorage::fnCreateRoot();
            benchmark::DoNotOptimize(f.project->fnSave(r.get()));
        } else if (stage == 1) {
            benchmark::DoNotOptimize(root->fnSaveToMemory(compound));
        } else if (stage == 2) {
            benchmark::DoNotOptimize(fnEncodeContainer(FK_PROJECT, compound, file));
        } else {
            benchmark::DoNotOptimize(fnWriteFileSafely(path, file));
        }
    }
    state.counters["compound_bytes"] = static_cast<double>(compound.size());
}
BENCHMARK(BM_SaveStages)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state) {
    Fixture f;
    if (!f.fnSaveOnce(state))
        return;
    const QString path = f.fnPath();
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

// The stages of an open: the file read and its container layers removed (block, gunzip,
// unscramble), the compound file parsed into a storage tree, the model read from the tree.
void BM_OpenStages(benchmark::State& state) {
    Fixture f;
    if (!f.fnSaveOnce(state))
        return;
    const QString path = f.fnPath();
    const int stage = static_cast<int>(state.range(0));
    QByteArray compound;
    CStoragePtr root;
    if (fnReadContainerFile(path, FK_PROJECT, compound) != CR_OK || fnFailed(CStorage::fnOpenMemory(compound, root))) {
        state.SkipWithError("the project does not open");
        return;
    }
    for (auto _ : state) {
        if (stage == 0) {
            QByteArray c;
            benchmark::DoNotOptimize(fnReadContainerFile(path, FK_PROJECT, c));
        } else if (stage == 1) {
            CStoragePtr r;
            benchmark::DoNotOptimize(CStorage::fnOpenMemory(compound, r));
        } else {
            state.PauseTiming();
            auto back = std::make_unique<CProject>();
            state.ResumeTiming();
            benchmark::DoNotOptimize(back->fnLoad(root.get()));
            state.PauseTiming();
            back.reset();
            f.project->fnActivate();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OpenStages)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

MOVIK_QT_BENCHMARK_MAIN()
