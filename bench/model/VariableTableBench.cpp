// Variable tables at realistic and large sizes: name look-up (hashed, so its cost should not
// grow with the table), exact-name address look-up, symbol resolution, and the save and load of
// a table's four streams through a whole compound file.
#include "model/VariableTable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {
// Row i is named Var_i with address DVi, the fourth argument is true for even i, and every fifth
// row (i % 5 == 0) is an ARRAY [4] OF DINT while the rest are INT; for n = 10, rows 0 and 5 are
// the arrays.
std::unique_ptr<CVariableTableBase> makeTable(int n) {
    auto t = std::make_unique<CVariableTableBase>();
    for (int i = 0; i < n; ++i)
        t->fnAddVar(false, QStringLiteral("Var_%1").arg(i), CVarType::VT_VAR, i % 2 == 0,
                    QStringLiteral("DV%1").arg(i), QStringLiteral("comment of row %1").arg(i), false,
                    i % 5 ? QStringLiteral("INT") : QStringLiteral("ARRAY [4] OF DINT"), QString(),
                    QStringLiteral("0"), nullptr, 0, false, 0.0);
    return t;
}

// Names in another letter case, spread over the whole table, so that no look-up is favoured by
// its position.
QStringList probes(int n) {
    // The fixed seed gives every run and every table size the same draw, and rng() % n keeps each
    // index within 0..n-1, so each probe names an existing row apart from its case.
    std::mt19937 rng(42);
    QStringList l;
    for (int i = 0; i < 1024; ++i)
        l << QStringLiteral("VAR_%1").arg(rng() % static_cast<unsigned>(n));
    return l;
}

void BM_FindVarByName(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto t = makeTable(n);
    const QStringList names = probes(n);
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t->fnFindVar(names[i]));
        // Wraps over the 1,024 probes because 1024 is a power of two, so 1023 + 1 masks back to 0;
        // this relies on probes() returning exactly 1,024 names.
        i = (i + 1) & 1023;
    }
    state.SetLabel(QStringLiteral("%1 variables").arg(n).toStdString());
}
BENCHMARK(BM_FindVarByName)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_FindMissingName(benchmark::State& state) {
    const auto t = makeTable(static_cast<int>(state.range(0)));
    // Matches no Var_ name, so every look-up ends on the not-found path.
    const QString name = QStringLiteral("NoSuchVariable");
    for (auto _ : state)
        benchmark::DoNotOptimize(t->fnFindVar(name));
}
BENCHMARK(BM_FindMissingName)->Arg(100)->Arg(10000);

void BM_ResolveSymbol(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto t = makeTable(n);
    QStringList names = probes(n);
    for (QString& s : names)
        s += QStringLiteral("[0]");
    qsizetype i = 0;
    for (auto _ : state) {
        // A fresh copy each iteration keeps the probe list unchanged whatever the call does with
        // its argument.
        QString s = names[i];
        benchmark::DoNotOptimize(t->fnResolveSymbol(s, nullptr));
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_ResolveSymbol)->Arg(100)->Arg(10000);

void BM_SaveTable(benchmark::State& state) {
    const auto t = makeTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new root each iteration, so every save starts from an empty compound file and the
        // timing includes writing it to memory.
        CStoragePtr root = CStorage::fnCreateRoot();
        QByteArray file;
        if (t->fnSave(root.get()) != S_OK || root->fnSaveToMemory(file) != S_OK)
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(BM_SaveTable)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadTable(benchmark::State& state) {
    const auto t = makeTable(static_cast<int>(state.range(0)));
    // The file is built once before the loop, so only loading is timed.
    CStoragePtr root = CStorage::fnCreateRoot();
    QByteArray file;
    if (t->fnSave(root.get()) != S_OK || root->fnSaveToMemory(file) != S_OK) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        // Fresh storage and a fresh table each iteration, so loads never pile into a table that is
        // already filled.
        CStoragePtr back;
        CVariableTableBase loaded;
        if (CStorage::fnOpenMemory(file, back) != S_OK || loaded.fnLoad(back.get(), nullptr) != S_OK)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded.fnGetCount());
    }
}
BENCHMARK(BM_LoadTable)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
