// Start-up of the editor to its first shown window: the application object's whole start (the
// language module, the templates, the main frame with its menus, the command line and the
// "Recent" reopen, the recovery check) until the main window is exposed. The logo's fixed 750 ms
// are left out: the logo is itself shown at once, before all of this, and closes by its timer.

#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QApplication* fnApp() {
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QElapsedTimer t;
        t.start();
        auto* a = new QApplication(argc, argv);
        std::printf("QApplication construction: %.1f ms\n", t.nsecsElapsed() / 1e6);
        return a;
    }();
    return app;
}

void fnStartOnce(benchmark::State& state, const QStringList& args) {
    auto app = std::make_unique<CMovikApp>();
    if (!app->InitInstance(args, {false, true}) || !QTest::qWaitForWindowExposed(app->fnGetMainFrame()))
        state.SkipWithError("the main window did not show");
    state.PauseTiming();
    app.reset();
    fnResetCoreContext();
    state.ResumeTiming();
}

// A fresh profile: no project.
void BM_StartupFreshProfile(benchmark::State& state) {
    fnApp();
    QTemporaryDir profile;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    for (auto _ : state)
        fnStartOnce(state, {});
}
BENCHMARK(BM_StartupFreshProfile)->Unit(benchmark::kMillisecond)->Iterations(20);

// The next start: the last project (a new one, saved once) is opened again.
void BM_StartupReopensLastProject(benchmark::State& state) {
    fnApp();
    QTemporaryDir profile, files;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    {
        CMovikApp app;
        app.InitInstance({}, {false, false});
        CProject project(0, QStringLiteral("Bench"), QString());
        project.fnSetFolder(files.path());
        project.fnSetFileName(QStringLiteral("Bench.qpf"));
        if (project.fnSaveToFile(false) != S_OK) {
            state.SkipWithError("the project could not be saved");
            return;
        }
        CProfile p;
        p.setValue(QStringLiteral("Recent/ProjectPath"), files.path());
        p.setValue(QStringLiteral("Recent/ProjectName"), QStringLiteral("Bench.qpf"));
    }
    fnResetCoreContext();
    for (auto _ : state)
        fnStartOnce(state, {});
}
BENCHMARK(BM_StartupReopensLastProject)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
