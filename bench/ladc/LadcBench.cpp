// Converts a 10,000-row ladder network by network into IL lines, as the compile does.

#include "ladc/LadCompile.h"
#include "ladc/LadToIL.h"
#include "ladc/tests/LadText.h"

#include <benchmark/benchmark.h>

namespace {

// Networks of the shapes a machine program is made of: series rungs, parallel branches, blocks,
// outputs with temporary relays, comparisons and timers.
const char* const kShapes[] = {
    "X0.0 X0.1 /X0.2 - - - - - - (Y0.0)",
    "X0.0 |X0.1 - |(Y0.1)\n"
    ".    X0.2 X0.3 .",
    "X0.0 |X0.1 (Y0.0)\n"
    ".    |(Y0.1) .\n"
    ".    X0.2 (Y0.2)",
    "?>= @DV1 @K5 X0.0 [P_TIM100MS @T5 @K100",
    "X0.3 |X0.4 (Y0.3)\n"
    "/X0.5 |.\n"
    "^X0.6 .",
    "X1.0 X1.1  -    -  |(Y1.0)\n"
    "X1.2 |X1.3 X1.4 |- .\n"
    ".    X1.5  -    .  .",
    "T5 SM0.3 /CD1 [MOV @K2X0.0 @DH3@E7",
};

std::unique_ptr<CLadder> fnBigLadder(int rows, int& networks) {
    stLadderSize size;
    auto lad = std::make_unique<CLadder>(nullptr, &size);
    int row = 0;
    networks = 0;
    for (int i = 0;; ++i) {
        const QString shape = QString::fromLatin1(kShapes[i % (sizeof(kShapes) / sizeof(kShapes[0]))]);
        const int n = static_cast<int>(shape.count(QLatin1Char('\n'))) + 1;
        if (row + n > rows)
            break;
        fnFillLadder(*lad, shape, row);
        row += n;
        ++networks;
    }
    return lad;
}

void BM_LadderToIL(benchmark::State& state) {
    int networks = 0;
    auto lad = fnBigLadder(static_cast<int>(state.range(0)), networks);
    size_t lines = 0;
    for (auto _ : state) {
        CLadCompile comp(lad.get());
        const int last = lad->fnGetLastUsedRow();
        lines = 0;
        while (comp.fnGetEndRow() <= last) {
            const int n = comp.fnExtractNetwork();
            if (n <= 0) {
                state.SkipWithError("extraction failed");
                return;
            }
            stLadConvertContext ctx;
            bool failed = false;
            auto il = fnLadNetworkToIL(*lad, comp.fnGetWorkGrid(), comp.fnGetWorkRows() + 1,
                                       comp.fnGetRowWidth(), comp.fnGetFirstRow(), -1, -1, failed, ctx);
            if (!il || failed) {
                state.SkipWithError(ctx.strReason.toStdString().c_str());
                return;
            }
            lines += il->size();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["rows"] = static_cast<double>(lad->fnGetLastUsedRow() + 1);
    state.counters["networks"] = networks;
    state.counters["il_lines"] = static_cast<double>(lines);
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(lad->fnGetLastUsedRow() + 1),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
// 100 used rows in the 10,000-row grid, as a machine builder's ladder holds, and the full grid.
BENCHMARK(BM_LadderToIL)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
