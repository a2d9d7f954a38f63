// Start-up of the editor to its first shown window: the application object's whole start (the
// language module, the templates, the main frame with its menus, the command line and the
// "Recent" reopen, the recovery check) until the main window is exposed, first without the logo
// (the work alone), then with it: the window is built while the logo shows its 750 ms, so the
// whole start should be the logo's time and hardly more. Then the open of Sample.qpf until its
// largest ladder is drawn in its window.

#include "app/DlgLogo.h"
#include "ui/DocTemplate.h"
#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/text/frame/PouFrame.h"
#include "ladder/Ladder.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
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

void fnStartOnce(benchmark::State& state, const QStringList& args, bool bSplash = false) {
    auto app = std::make_unique<CMovikApp>();
    if (!app->InitInstance(args, {bSplash, true}) || !QTest::qWaitForWindowExposed(app->fnGetMainFrame()))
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

// The whole start as the user sees it, the logo included: the floor is the logo's own time.
void BM_StartupWithLogo(benchmark::State& state) {
    fnApp();
    QTemporaryDir profile;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    for (auto _ : state)
        fnStartOnce(state, {}, true);
    state.counters["logo_ms"] = CDlgLogo::SHOW_MS;
}
BENCHMARK(BM_StartupWithLogo)->Unit(benchmark::kMillisecond)->Iterations(5);

// The ladder POU with the most rows among the device's tasks and programs.
CPOU_BASE* fnLargestLadder(CProject& project) {
    auto* tm = dynamic_cast<CTaskMgrBase*>(project.fnGetCurDevice()->fnGetTaskMgr());
    CPOU_BASE* best = nullptr;
    int bestRows = -1;
    auto scan = [&](const CPouList& list) {
        for (auto pos = list.fnGetHeadPosition(); pos;) {
            CPOU_BASE* p = list.fnGetNextPos(pos);
            if (p->fnGetLang() == CPOU_BASE::LANG_LD && p->fnGetLadder() &&
                p->fnGetLadder()->fnGetLastUsedRow() > bestRows) {
                best = p;
                bestRows = p->fnGetLadder()->fnGetLastUsedRow();
            }
        }
    };
    scan(tm->fnGetProgramList());
    for (int t = 0; t < CMainFrame::kTaskCount; ++t)
        scan(tm->fnGetTask(t).m_pouList);
    return best;
}

// Sample.qpf opened from the running program and its largest ladder shown and drawn.
void BM_OpenSampleShowLargestLadder(benchmark::State& state) {
    fnApp();
    QTemporaryDir profile;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    CMovikApp app;
    fnInstallTextPouEditors(app.fnGetDocTemplate(DOC_POU_IL), app.fnGetDocTemplate(DOC_POU_ST));
    fnInstallLadderPouEditor(app.fnGetDocTemplate(DOC_POU_LD));
    if (!app.InitInstance({}, {false, true}) || !QTest::qWaitForWindowExposed(app.fnGetMainFrame())) {
        state.SkipWithError("the main window did not show");
        return;
    }
    const QString folder = QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures");
    int rows = 0;
    for (auto _ : state) {
        if (!app.fnOpenProject(folder, QStringLiteral("Sample.qpf"), false)) {
            state.SkipWithError("Sample.qpf did not open");
            return;
        }
        CPOU_BASE* pou = fnLargestLadder(*app.fnGetProject());
        auto* frame = pou ? dynamic_cast<CLadderPouFrame*>(
                                app.fnGetDocTemplate(DOC_POU_LD)
                                    ->fnOpenDocument(app.fnGetMainFrame()->fnGetMdiArea(), pou))
                          : nullptr;
        if (!frame) {
            state.SkipWithError("the ladder window did not open");
            return;
        }
        frame->fnActivate();
        CPouViewLD* view = frame->fnGetView();
        if (!QTest::qWaitForWindowExposed(view->viewport())) {
            state.SkipWithError("the ladder was not shown");
            return;
        }
        view->viewport()->repaint();
        rows = pou->fnGetLadder()->fnGetLastUsedRow() + 1;
        state.PauseTiming();
        app.fnGetProject()->fnSetModified(false);
        app.fnOnCloseProject();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenSampleShowLargestLadder)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
