// What benchmarks do to the user's profile, on the benchmarks' own main: the download's link
// settings written and their group removed, the autosave and temporary folders written, and a
// program started that saves a setting of its own. The check around it (KeepsProfile.cmake) runs
// this under a home with a saved profile and finds that home as it was.

#include "bench/QtBenchMain.h"
#include "foundation/Profile.h"
#include "foundation/TempFolder.h"
#include "foundation/UtilFunc.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

bool fnWriteFile(const QString& path) {
    QFile f(path);
    return !path.isEmpty() && f.open(QIODevice::WriteOnly) && f.write("bench\n") == 6 && f.flush();
}

// The download benchmark's settings: the connector and station, then the whole link group.
void BM_LinkSettingsWrittenAndRemoved(benchmark::State& state) {
    for (auto _ : state) {
        CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 4);
        CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), 1);
        CProfile().remove(QStringLiteral("CHCT_COMM"));
    }
    if (CProfile().status() != QSettings::NoError)
        state.SkipWithError("the profile was not written");
}
BENCHMARK(BM_LinkSettingsWrittenAndRemoved)->Iterations(1);

// An autosave and a temporary file, as the editor's benchmarks leave them.
void BM_AutosaveAndTemporaryFiles(benchmark::State& state) {
    for (auto _ : state) {
        const QString autosave = fnGetUserAutoSaveFolder();
        if (!QDir().mkpath(autosave) || !fnWriteFile(autosave + QStringLiteral("/Bench.qpf")) ||
            !fnWriteFile(fnGetTempFilePath(QStringLiteral("bench.clip"))))
            state.SkipWithError("a file was not written");
    }
}
BENCHMARK(BM_AutosaveAndTemporaryFiles)->Iterations(1);

// A program the benchmark starts saves a link setting.
void BM_ChildSavesLinkSetting(benchmark::State& state) {
    for (auto _ : state) {
        QProcess child;
        child.start(QStringLiteral(MOVIK_BINARY_DIR "/bench-check/profile_writer"), {});
        if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            state.SkipWithError("the started program did not save its setting");
    }
}
BENCHMARK(BM_ChildSavesLinkSetting)->Iterations(1);

} // namespace

MOVIK_QT_BENCHMARK_MAIN()
