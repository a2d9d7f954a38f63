// Save and open of a whole project file: 200 POUs (100-row ladders, 200-line MSM and Structured
// Text bodies) and 2,000 variables over two devices, through the container to a real file.
#include "bench/ChildProcess.h"
#include "bench/QtBenchMain.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/ProjectSample.h"
#include "foundation/CoreContext.h"
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"
#include "foundation/SafeFile.h"
#include "foundation/UiServices.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <malloc.h>
#include <time.h>

#include <chrono>
#include <cstdio>

namespace {

using benchchild::fnStatusKiB;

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

// The floor of an open: the project file read and its compressed bytes inflated by zlib, as
// gunzip would, into a buffer of the right size. Nothing that reads the same file can be faster.
bool fnGunzipFile(const QString& path, QByteArray& out) {
    bool bCompressed = false, bTrailer = false;
    fnGetKindLayers(FK_PROJECT, bCompressed, bTrailer);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QByteArray packed;
    fnRemoveHeader(bytes, packed, bTrailer);
    // The file may hold several gzip members one after the other, as gunzip reads them.
    z_stream z{};
    inflateInit2(&z, 15 + 16);
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int r = Z_OK;
    while ((r = inflate(&z, Z_FINISH)) == Z_STREAM_END && z.avail_in > 0)
        inflateReset(&z);
    inflateEnd(&z);
    return r == Z_STREAM_END && z.avail_out == 0;
}

// The floor of an open: the project file read and its compressed bytes inflated by the fastest
// inflater there is (libdeflate, which the product's open uses too) into a buffer of the right
// size. zlib, as gunzip inflates, is about three times slower: against it an open looked twice
// as close to its floor as it is. The file holds one gzip member, as the product writes it.
bool fnLibdeflateFile(const QString& path, QByteArray& out) {
    bool bCompressed = false, bTrailer = false;
    fnGetKindLayers(FK_PROJECT, bCompressed, bTrailer);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QByteArray packed;
    fnRemoveHeader(bytes, packed, bTrailer);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    size_t got = 0;
    const bool ok =
        d &&
        libdeflate_gzip_decompress(d, packed.constData(), static_cast<size_t>(packed.size()), out.data(),
                                   static_cast<size_t>(out.size()), &got) == LIBDEFLATE_SUCCESS &&
        got == static_cast<size_t>(out.size());
    libdeflate_free_decompressor(d);
    return ok;
}

double fnLoadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

// Saves the project once and sizes the output buffer of fnGunzipFile to its compound file; false
// (the benchmark skipped) when that fails.
bool fnSaveForGunzip(Fixture& f, benchmark::State& state, QByteArray& out) {
    QByteArray compound;
    if (!f.fnSaveOnce(state))
        return false;
    if (fnReadContainerFile(f.fnPath(), FK_PROJECT, compound) != CR_OK) {
        state.SkipWithError("the project does not open");
        return false;
    }
    out = QByteArray(compound.size(), Qt::Uninitialized);
    return true;
}

void BM_GunzipProjectFile(benchmark::State& state) {
    Fixture f;
    QByteArray out;
    if (!fnSaveForGunzip(f, state, out))
        return;
    const QString path = f.fnPath();
    for (auto _ : state) {
        if (!fnGunzipFile(path, out)) {
            state.SkipWithError("the bytes do not inflate");
            return;
        }
    }
    state.counters["compound_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_GunzipProjectFile)->Unit(benchmark::kMillisecond);

double fnThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The open against its floor in one run: each iteration inflates the file with libdeflate (the
// floor), with zlib as gunzip would (the earlier floor, kept beside), then opens it as a project;
// the ratios are those of the sums, of the time on the clock and of the time the thread spent on
// a processor (the figure a loaded machine disturbs least). Target: open_over_libdeflate at most
// 2. open_over_gunzip is the earlier measure: zlib is about 3x slower than libdeflate, so it
// showed the open twice as close to its floor as it is.
void BM_OpenAgainstGunzip(benchmark::State& state) {
    Fixture f;
    QByteArray out;
    if (!fnSaveForGunzip(f, state, out))
        return;
    const QString path = f.fnPath();
    double wallGunzip = 0, wallOpen = 0, cpuGunzip = 0, cpuOpen = 0, wallFloor = 0, cpuFloor = 0;
    const double load0 = fnLoadAverage();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = fnThreadSeconds();
        if (!fnLibdeflateFile(path, out)) {
            state.SkipWithError("the bytes do not inflate with libdeflate");
            return;
        }
        wallFloor += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpuFloor += fnThreadSeconds() - c0;
        t0 = std::chrono::steady_clock::now();
        c0 = fnThreadSeconds();
        if (!fnGunzipFile(path, out)) {
            state.SkipWithError("the bytes do not inflate");
            return;
        }
        wallGunzip += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpuGunzip += fnThreadSeconds() - c0;
        t0 = std::chrono::steady_clock::now();
        c0 = fnThreadSeconds();
        QString error;
        std::unique_ptr<CProject> back = CProject::stFnOpenFile(path, error);
        if (!back) {
            state.SkipWithError("the project does not open");
            return;
        }
        wallOpen += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpuOpen += fnThreadSeconds() - c0;
        state.PauseTiming();
        back.reset();
        f.project->fnActivate();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["libdeflate_ms"] = wallFloor * 1000.0 / n;
    state.counters["gunzip_ms"] = wallGunzip * 1000.0 / n;
    state.counters["open_ms"] = wallOpen * 1000.0 / n;
    state.counters["open_over_libdeflate"] = wallFloor > 0 ? wallOpen / wallFloor : 0.0;
    state.counters["cpu_open_over_libdeflate"] = cpuFloor > 0 ? cpuOpen / cpuFloor : 0.0;
    state.counters["open_over_gunzip"] = wallGunzip > 0 ? wallOpen / wallGunzip : 0.0;
    state.counters["cpu_open_over_gunzip"] = cpuGunzip > 0 ? cpuOpen / cpuGunzip : 0.0;
    state.counters["load"] = (load0 + fnLoadAverage()) / 2;
}
BENCHMARK(BM_OpenAgainstGunzip)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_OpenProjectMemory(benchmark::State& state) {
    Fixture f;
    if (!f.fnSaveOnce(state))
        return;
    f.project.reset();
    const QString path = f.fnPath();
    long result[3] = {-1, 0, 0};
    for (auto _ : state) {
        result[0] = -1;
        result[1] = result[2] = 0;
        const bool ok = benchchild::fnRunInChild(result, [&](long(&r)[3]) {
            malloc_trim(0);
            const long before = fnStatusKiB("VmRSS:");
            QString error;
            std::unique_ptr<CProject> back = CProject::stFnOpenFile(path, error);
            if (back) {
                r[0] = fnStatusKiB("VmRSS:");
                r[1] = r[0] - before;
                r[2] = fnStatusKiB("RssAnon:");
            }
        });
        if (!ok || result[0] < 0) {
            state.SkipWithError("the project does not open");
            return;
        }
    }
    state.counters["rss_mb"] = static_cast<double>(result[0]) / 1024.0;
    state.counters["rss_rise_mb"] = static_cast<double>(result[1]) / 1024.0;
    state.counters["rss_anon_mb"] = static_cast<double>(result[2]) / 1024.0;
}
BENCHMARK(BM_OpenProjectMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    if (fnReadContainerFile(path, FK_PROJECT, compound) != CR_OK ||
        fnFailed(CStorage::fnOpenMemory(compound, root))) {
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
