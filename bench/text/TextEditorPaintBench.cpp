// Repainting a full screen (1280 x 960 pixels) of a coloured 20,000-line MSM text, in the middle
// of the text with a selection over a few lines: a repaint must fit in one frame (16 ms).
// Filling the completion list with 600 words, one at a time as the views fill it, must not make
// the popup lag behind the typing (under 16 ms as well).
#include "editors/text/ColorEditModelST.h"
#include "editors/text/ColorizerST.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/text/widget/IntelliList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QImage>

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double fnLoadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

// The tasks running at this moment (the load average lags the busy loops by a minute).
double fnRunnable() {
    int running = -1, total = 0;
    double a = 0, b = 0, c = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf %d/%d", &a, &b, &c, &running, &total) != 5)
            running = -1;
        std::fclose(f);
    }
    return running;
}

// Busy processes, as many per core as asked, that spin until the object goes: the load that a
// user's machine has while it builds or runs a simulation. Each is stopped by its own pid.
class CBusyLoops {
public:
    explicit CBusyLoops(int perCore) {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < perCore * cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long n = 0;
                for (;;) {
                    const unsigned long next = n + 1;
                    n = next;
                }
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~CBusyLoops() {
        for (pid_t pid : m_pids)
            kill(pid, SIGKILL);
        for (pid_t pid : m_pids)
            waitpid(pid, nullptr, 0);
    }
    int fnCount() const { return static_cast<int>(m_pids.size()); }

private:
    std::vector<pid_t> m_pids;
};

void BM_RepaintFullScreen(benchmark::State& state) {
    CColorizer col;
    col.m_lstInstructions = {"LD", "ADDW", "OUT"};
    col.m_lstCallApi = {"CALL_API"};
    ColorEditWnd wnd(nullptr, nullptr, QStringLiteral("Courier New"), true);
    wnd.resize(1280, 960);
    wnd.show();
    wnd.fnModel().fnSetColorizer(&col);
    QString text;
    for (int i = 0; i < 20000; ++i) {
        if (i % 50 == 1)
            text += QStringLiteral("L%1:\n").arg(i);
        else if (i % 2 == 0)
            text += QStringLiteral("        LD      X7        ; step %1 of the cycle, 馬達 %2\n")
                        .arg(i)
                        .arg(i % 7);
        else
            text +=
                QStringLiteral("        ADDW    DV%1,DV2  ; accumulate into the running total of the axis\n")
                    .arg(i % 500);
    }
    wnd.fnModel().fnSetText(text);
    wnd.fnModel().fnSetTopLine(10000);
    wnd.fnModel().fnSetSel(12, 10005, 30, 10008);
    QImage target(wnd.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        wnd.viewport()->render(&target);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    wnd.fnModel().fnSetColorizer(nullptr);
}
BENCHMARK(BM_RepaintFullScreen)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// A key typed into the Structured Text editor and the repaint that shows it: "(" then "*" at the
// top of a 100,000-line text that holds 3,000 block comments (every other one over three lines),
// each key followed by a full-screen repaint, as the window does; then both removed again
// (Backspace twice, each with its repaint). Key to repaint must fit in one frame (16.7 ms), also
// with two busy processes per core running beside (the machine's load is printed beside).
// Arguments: 0 typing "(*", 1 removing it; busy processes per core; the time between keys (0 back
// to back).
void BM_StCommentKeyToRepaint(benchmark::State& state) {
    constexpr int kLines = 100000, kComments = 3000, kStep = kLines / kComments;
    QString text;
    for (int i = 0; i < kLines; ++i) {
        const int k = i % kStep - 10, b = i / kStep; // the first comment ten lines down
        if (k == 0 && b % 2 == 0)
            text += QStringLiteral("x := x + 1; (* note %1 *)\n").arg(b);
        else if (k == 0)
            text += QStringLiteral("(* note %1, written\n").arg(b);
        else if (k == 1 && b % 2 == 1)
            text += QStringLiteral("   over three lines\n");
        else if (k == 2 && b % 2 == 1)
            text += QStringLiteral("   of text *)\n");
        else
            text += QStringLiteral("  IF counter%1 > 10 THEN x := x + 1; END_IF; // step %2\n")
                        .arg(i % 100)
                        .arg(i);
    }
    CColorizerST col;
    ColorEditWnd wnd(nullptr, nullptr, QStringLiteral("Courier New"), true,
                     std::make_unique<CColorEditModelST>());
    wnd.resize(1280, 960);
    wnd.show();
    wnd.fnModel().fnSetColorizer(&col);
    wnd.fnModel().fnSetText(text);
    QImage target(wnd.viewport()->size(), QImage::Format_RGB32);
    const int paceMs = static_cast<int>(state.range(2));
    // A typist's keys come apart: the thread waits for the next one (idle, as the event loop
    // waits), outside the time taken.
    auto pace = [&] {
        if (paceMs > 0)
            usleep(static_cast<useconds_t>(paceMs) * 1000);
    };
    auto key = [&](int k, const QString& t) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
        QCoreApplication::sendEvent(&wnd, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, t);
        QCoreApplication::sendEvent(&wnd, &release);
        wnd.viewport()->render(&target);
    };
    const bool removing = state.range(0) != 0;
    std::vector<double> perKey;
    const CBusyLoops busy(static_cast<int>(state.range(1)));
    // The loops are running on every core before the first key.
    usleep(busy.fnCount() > 0 ? 200000 : 0);
    const double load0 = fnLoadAverage();
    for (auto _ : state) {
        wnd.fnModel().fnSetSel(0, 0, 0, 0);
        double t = 0;
        for (const QString& ch : {QStringLiteral("("), QStringLiteral("*")}) {
            pace();
            const auto t0 = std::chrono::steady_clock::now();
            key(ch == QStringLiteral("(") ? Qt::Key_ParenLeft : Qt::Key_Asterisk, ch);
            const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (!removing) {
                t += d;
                perKey.push_back(d);
            }
        }
        if (wnd.fnModel().fnGetLineColours(5).front() != CColorizerST::kComment) {
            state.SkipWithError("not recoloured");
            break;
        }
        for (int i = 0; i < 2; ++i) {
            pace();
            const auto t0 = std::chrono::steady_clock::now();
            key(Qt::Key_Backspace, QString());
            const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (removing) {
                t += d;
                perKey.push_back(d);
            }
        }
        if (wnd.fnModel().fnGetLineColours(5).front() == CColorizerST::kComment) {
            state.SkipWithError("not recoloured back");
            break;
        }
        state.SetIterationTime(t);
    }
    if (!perKey.empty())
        state.counters["slowest_key_ms"] = *std::max_element(perKey.begin(), perKey.end()) * 1000.0;
    state.counters["busy"] = busy.fnCount();
    state.counters["load"] = (load0 + fnLoadAverage()) / 2;
    state.counters["running"] = fnRunnable();
    wnd.fnModel().fnSetColorizer(nullptr);
}
BENCHMARK(BM_StCommentKeyToRepaint)
    ->ArgNames({"removing", "busy_per_core", "pace_ms"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 2, 0})
    ->Args({1, 2, 0})
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
// The same keys as a typist gives them, one every 50 ms at most (20 keys a second, a fast typist)
// with the thread idle between them, under two busy processes per core. The back-to-back runs
// above keep the thread busy without a pause, which no typist does: the scheduler then treats it
// as one more busy process and cuts it off at the end of each time slice, so that a key that
// straddles one waits out two other processes' slices (about 16 ms on this machine) however
// little work it is. They stay beside as the old measure; this one is what a user sees.
BENCHMARK(BM_StCommentKeyToRepaint)
    ->ArgNames({"removing", "busy_per_core", "pace_ms"})
    ->Args({0, 2, 50})
    ->Args({1, 2, 50})
    ->Iterations(25)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_FillCompletionList(benchmark::State& state) {
    ColorEditWnd editor(nullptr, nullptr, QStringLiteral("Courier New"), false);
    CIntelliList list(&editor);
    QStringList words;
    for (int i = 0; i < 600; ++i)
        words << QStringLiteral("WORD_%1").arg(i * 7919 % 600);
    for (auto _ : state) {
        list.fnDeleteAllItems();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < words.size(); ++i)
            list.fnAddItem(words[i], i % 2);
        list.fnSelectByPrefix(QStringLiteral("WORD_3"));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
BENCHMARK(BM_FillCompletionList)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
