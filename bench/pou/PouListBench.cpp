// Save and load of a device's POU list: 200 ladder POUs of 100 used rows each, with a few
// triggers, jumps, symbols and row comments, through a whole compound file in memory.
#include "ladder/Ladder.h"
#include "foundation/Storage.h"
#include "foundation/StringListMap.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kPous = 200;
constexpr int kRows = 100;

// Fills 100 rows with eight cells each at columns 0, 8, …, 56: seven KIND_LD cells and a closing
// KIND_OUT. Each cell's device is MV((row*8 + col + seed) % 900).col; for seed 3, row 2, col 1
// that is MV20.1.
void fnFillLadder(CPOU_BASE& pou, int seed) {
    CLadder& lad = *pou.fnGetLadder();
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < 8; ++col) {
            // The cell's bytes are written directly; byte 1 takes the kind.
            uint8_t* p = lad.fnGetCell(row, col * 8);
            p[1] = col < 7 ? CLadder::KIND_LD | 0x06 : CLadder::KIND_OUT;
            lad.fnSetCellDevice(row, col * 8,
                                QStringLiteral("MV%1.%2").arg((row * 8 + col + seed) % 900).arg(col));
        }
        // Rows 0, 10, …, 90 get a comment at row + 1, ten per POU.
        if (row % 10 == 0)
            lad.fnGetLineCmt().fnSetText(row + 1, QStringLiteral("network %1").arg(row / 10));
    }
    // Twenty symbols per POU; the seed in the name keeps them distinct across POUs.
    for (int i = 0; i < 20; ++i)
        pou.fnGetSymbolMap()->fnAddString(QStringLiteral("Var%1_%2").arg(seed).arg(i), 0, -1, 1, false);
    // The trigger slot is 1 + seed % 50 and the jump slot 1 + seed % 40; seed 57 uses trigger 8
    // and jump 18 with label P57.
    pou.fnTrigger(1 + seed % 50) = stTriggerEntry{1, QStringLiteral("Sub%1").arg(seed), 1};
    pou.fnJump(1 + seed % 40) = stJumpEntry{QStringLiteral("P%1").arg(seed % 256), 1};
    pou.fnSetDescription(QStringLiteral("ladder program %1").arg(seed));
}

// Builds 200 POUs whose kind cycles 1 to 5. The raw pointers go to the list through fnAddTail, and
// nothing here deletes them.
std::unique_ptr<CPouList> fnMakeList() {
    auto list = std::make_unique<CPouList>(true);
    for (int i = 0; i < kPous; ++i) {
        auto* pou = new CPOU_BASE(nullptr, 1 + i % 5, QStringLiteral("Pou%1").arg(i), nullptr,
                                  CPOU_BASE::LANG_LD, CPOU_BASE::LANG_MSM, false, nullptr);
        fnFillLadder(*pou, i);
        list->fnAddTail(pou);
    }
    return list;
}

// The list as a compound file; empty when the save fails.
QByteArray fnSaveList(CPouList& list) {
    // A new root on each call, so one save never adds to another.
    CStoragePtr root = CStorage::fnCreateRoot();
    QByteArray file;
    if (list.fnSave(root.get()) != S_OK || root->fnSaveToMemory(file) != S_OK)
        return QByteArray();
    return file;
}

// The list is built once; each iteration times the save to the tree and the write of the compound
// file.
void BM_SavePouList(benchmark::State& state) {
    auto list = fnMakeList();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray file = fnSaveList(*list);
        if (file.isEmpty()) {
            state.SkipWithError("the list does not save");
            return;
        }
        // Only the size from the last iteration is reported.
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["pous"] = kPous;
}
BENCHMARK(BM_SavePouList)->Unit(benchmark::kMillisecond);

// Saves once, then each iteration opens the bytes and loads a new list. The count check confirms
// all 200 POUs came back.
void BM_LoadPouList(benchmark::State& state) {
    auto list = fnMakeList();
    const QByteArray file = fnSaveList(*list);
    for (auto _ : state) {
        CStoragePtr root;
        // An empty file means the save failed, so it is reported as a file that does not open.
        if (file.isEmpty() || CStorage::fnOpenMemory(file, root) != S_OK) {
            state.SkipWithError("the saved file does not open");
            return;
        }
        CPouList back(true);
        if (back.fnLoad(root.get(), nullptr) != S_OK || back.fnGetCount() != kPous) {
            state.SkipWithError("the saved list does not load");
            return;
        }
        benchmark::DoNotOptimize(back.fnGetHead());
    }
    state.counters["pous"] = kPous;
}
BENCHMARK(BM_LoadPouList)->Unit(benchmark::kMillisecond);
// The model's own share: the list into and out of the storage tree, without the compound file.
void BM_SavePouListToTree(benchmark::State& state) {
    auto list = fnMakeList();
    for (auto _ : state) {
        // A new tree each iteration, so no save adds to the last one.
        CStoragePtr root = CStorage::fnCreateRoot();
        if (list->fnSave(root.get()) != S_OK) {
            state.SkipWithError("the list does not save");
            return;
        }
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_SavePouListToTree)->Unit(benchmark::kMillisecond);

// Saves into one tree once, then each iteration loads from that same tree, leaving the compound
// file out of the time.
void BM_LoadPouListFromTree(benchmark::State& state) {
    auto list = fnMakeList();
    CStoragePtr root = CStorage::fnCreateRoot();
    if (list->fnSave(root.get()) != S_OK) {
        state.SkipWithError("the list does not save");
        return;
    }
    for (auto _ : state) {
        CPouList back(true);
        if (back.fnLoad(root.get(), nullptr) != S_OK || back.fnGetCount() != kPous) {
            state.SkipWithError("the list does not load");
            return;
        }
        benchmark::DoNotOptimize(back.fnGetHead());
    }
}
BENCHMARK(BM_LoadPouListFromTree)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
