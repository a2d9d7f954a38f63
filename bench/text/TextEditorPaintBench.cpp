// Repainting a full screen (1280 x 960 pixels) of a coloured 20,000-line MSM text, in the middle
// of the text with a selection over a few lines: a repaint must fit in one frame (16 ms).
// Filling the completion list with 600 words, one at a time as the views fill it, must not make
// the popup lag behind the typing (under 16 ms as well).
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/text/widget/IntelliList.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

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
            text += QStringLiteral("        LD      X7        ; step %1 of the cycle, 馬達 %2\n").arg(i).arg(i % 7);
        else
            text += QStringLiteral("        ADDW    DV%1,DV2  ; accumulate into the running total of the axis\n").arg(i % 500);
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
BENCHMARK(BM_RepaintFullScreen)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_FillCompletionList)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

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
