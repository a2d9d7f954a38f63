// The ladder view's repaint: a full screen (1280 x 960 pixels) of a 1,000-row ladder, and the
// repaint after scrolling to row 9,000 of a 10,000-row ladder, each within one frame (16 ms).
// Rows hold contacts, a compare, a timer box and a coil; the view paints in symbol and address
// mode, the costliest text mode.
#include "editors/ladder/widget/PouViewLD.h"

#include "ladc/tests/LadText.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

std::unique_ptr<CLadder> fnBigLadder(int rows, CLadTextOwner& owner) {
    QStringList text;
    for (int r = 0; r < rows; ++r) {
        if (r % 3 == 0)
            text << QStringLiteral("X0.%1 /X1.%2 ?>= @DV%3 @DV%4 - - - - (Y0.%1)")
                        .arg(r % 8)
                        .arg(r % 6)
                        .arg(r % 500)
                        .arg(r % 300);
        else if (r % 3 == 1)
            text << QStringLiteral("MV%1.1 ^X0.2 - - - - [P_TIM100MS @T%2 @K100").arg(r % 400).arg(r % 200);
        else
            text << QStringLiteral("X0.3 MV%1.3 MV%1.4 INV - - - - - (MV%1.5)").arg(r % 400);
    }
    return fnMakeLadder(text.join(QLatin1Char('\n')), 10, &owner, 10000);
}

struct CBenchView {
    CLadTextOwner owner;
    std::unique_ptr<CLadder> lad;
    std::unique_ptr<CPouViewLD> view;
    QImage target;
    explicit CBenchView(int rows) {
        lad = fnBigLadder(rows, owner);
        view = std::make_unique<CPouViewLD>(lad.get(), nullptr);
        view->resize(1280, 960);
        view->show();
        view->fnSetStyle(13);
        view->fnOnLadderViewCmd(ID_LD_CYCLE_DISPLAY); // Ctrl+Q twice: symbol and address
        view->fnOnLadderViewCmd(ID_LD_CYCLE_DISPLAY);
        target = QImage(view->viewport()->size(), QImage::Format_RGB32);
    }
    double paint() {
        const auto t0 = std::chrono::steady_clock::now();
        view->viewport()->render(&target);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_FullRepaint1000Rows(benchmark::State& state) {
    CBenchView b(1000);
    b.view->fnGotoRow(500);
    for (auto _ : state)
        state.SetIterationTime(b.paint());
}
BENCHMARK(BM_FullRepaint1000Rows)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_ScrollToRow9000Of10000(benchmark::State& state) {
    CBenchView b(10000);
    const int rowH = fnLadderGeometry(13, 0, false).nRowH;
    bool far = false;
    for (auto _ : state) {
        // Each step scrolls (from the top to row 9,000 and back a little) and repaints.
        const auto t0 = std::chrono::steady_clock::now();
        b.view->verticalScrollBar()->setValue((far ? 8990 : 9000) * rowH);
        b.view->viewport()->render(&b.target);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        far = !far;
    }
    if (b.view->fnModel().fnGetVScroll() / rowH < 8990)
        state.SkipWithError("the view did not scroll to row 9,000");
}
BENCHMARK(BM_ScrollToRow9000Of10000)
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
