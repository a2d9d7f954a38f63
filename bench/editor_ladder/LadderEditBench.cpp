// Inserting an element into a 10,000-row ladder: the edit, the network check and the check that
// the edited network still compiles. The limit is what a keystroke may cost: 1 ms.

#include "editors/ladder/LadderCellPainter.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/LadderLayout.h"
#include "foundation/UiServices.h"
#include "ladc/tests/LadText.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

class CSilentUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_last = text; }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    QString m_last;
};

// Two-row networks with a parallel branch, one after the other without an empty row, over the
// first 9,900 rows; the main row has room before its coil, or (full) none.
std::unique_ptr<CLadder> fnBigLadder(bool full) {
    stLadderSize size;
    auto lad = std::make_unique<CLadder>(nullptr, &size);
    fnFillLadder(*lad, full ? QStringLiteral("X0.0 |X0.1 X0.2 X0.3 X0.4 X0.5 X0.6 X0.7 X1.0 (Y0.0)\n"
                                             "X0.2 X0.3")
                            : QStringLiteral("X0.0 |X0.1 - - - - - - - (Y0.0)\n"
                                             "X0.2 X0.3"));
    uint8_t* g = lad->fnGetCells();
    const int w = lad->fnGetRowWidth();
    for (int r = 2; r + 1 < 9900; r += 2)
        std::memcpy(g + static_cast<size_t>(r) * w, g, static_cast<size_t>(2 * w));
    return lad;
}

// Overwrite: a contact over a line, then the line back (two insertions per iteration).
void BM_InsertOverwrite(benchmark::State& state) {
    CSilentUi ui;
    fnSetUiServices(&ui);
    auto lad = fnBigLadder(false);
    CLadderEditModel model(lad.get());
    CLadderEditModel::stFnSetInsertMode(false);
    const int row = static_cast<int>(state.range(0));
    for (auto _ : state) {
        model.fnSetCursor(row, 16);
        model.fnSetPending(0, QStringLiteral("LD X1.0"));
        if (!model.fnInsertElement()) {
            state.SkipWithError(ui.m_last.toStdString().c_str());
            break;
        }
        model.fnSetCursor(row, 16);
        model.fnSetPending(7, QString());
        if (!model.fnInsertElement()) {
            state.SkipWithError(ui.m_last.toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
    fnSetUiServices(nullptr);
}
BENCHMARK(BM_InsertOverwrite)->Arg(10)->Arg(5000)->Arg(9896)->Unit(benchmark::kMicrosecond);

// Insert mode: a contact opens room in the network (unfolding, compaction, refolding, write-back
// of the rows after it). Range 1 = 1: the main row is full, so the network gains a row with a
// connector pair and every row after it moves down.
void BM_InsertWithGap(benchmark::State& state) {
    CSilentUi ui;
    fnSetUiServices(&ui);
    auto lad = fnBigLadder(state.range(1) != 0);
    const std::vector<uint8_t> saved(lad->fnGetCells(), lad->fnGetCells() + lad->fnGetGridBytes());
    CLadderEditModel model(lad.get());
    CLadderEditModel::stFnSetInsertMode(true);
    const int row = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(lad->fnGetCells(), saved.data(), saved.size());
        lad->fnGetModifiedRanges().fnClear();
        state.ResumeTiming();
        model.fnSetCursor(row, 8);
        model.fnSetPending(0, QStringLiteral("LD X1.0"));
        if (!model.fnInsertElement()) {
            state.SkipWithError(ui.m_last.toStdString().c_str());
            break;
        }
    }
    CLadderEditModel::stFnSetInsertMode(false);
    state.SetItemsProcessed(state.iterations());
    fnSetUiServices(nullptr);
}
BENCHMARK(BM_InsertWithGap)
    ->Args({10, 0})
    ->Args({5000, 0})
    ->Args({9896, 0})
    ->Args({10, 1})
    ->Args({5000, 1})
    ->Unit(benchmark::kMicrosecond);

// The primitives of one full repaint (the client shows 20 rows at style 0) of a 10,000-row
// ladder scrolled to row 9,000, cells included; drawing them is the widget's part.
void BM_PaintPrimitives(benchmark::State& state) {
    auto lad = fnBigLadder(false);
    STLadderPaintState s;
    s.geo = fnLadderGeometry(0, 0, false);
    s.nClientW = 1200;
    s.nClientH = 20 * s.geo.nRowH;
    s.nVScroll = static_cast<int>(state.range(0)) * s.geo.nRowH;
    const ILadderTextMetrics metrics;
    s.cellPainter = [&](std::vector<STLadderPrim>& out, int x, int y, int row, int off) {
        fnLadderPaintCell(out, *lad, s, x, y, row, off, metrics);
    };
    size_t count = 0;
    for (auto _ : state) {
        int curX = 0;
        auto prims = fnLadderPaintAll(*lad, s, curX);
        count = prims.size();
        benchmark::DoNotOptimize(prims.data());
    }
    state.counters["primitives"] = static_cast<double>(count);
}
BENCHMARK(BM_PaintPrimitives)->Arg(0)->Arg(9000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
