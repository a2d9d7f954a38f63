// Library-call expansion of one generated POU with 1,000 CALL_API lines (plain calls to five
// APIs of different shapes, every tenth call triggered on a task), followed by the API section
// with the bodies of the APIs it used.
#include "assembler/ZqMP.h"
#include "foundation/CoreContext.h"
#include "pou/ApiExpand.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"

#include <benchmark/benchmark.h>

namespace {

// Number of CALL_API lines the POU gets; it is also the work one iteration counts for calls_per_s.
constexpr int kCalls = 1000;
// Calls rotate over FB0 to FB4 by i % kApis, so each API is called 200 times.
constexpr int kApis = 5;

// Fixes every argument of the table's fnAddVar except the name, the class number, the type and an
// optional initial value.
void fnAddVar(CPOU_BASE* pou, const QString& name, int cls, const QString& type,
              const QString& init = QString()) {
    pou->fnGetVarTable()->fnAddVar(false, name, cls, true, "", "", false, type, "", init, nullptr, 0, false,
                                   0);
}

// Registers the library MOTION with folder Axis and the APIs FB0 to FB4, each with the same
// variables except TABLE, whose length is 2 + a (FB0 has ARRAY [2], FB4 ARRAY [6]).
void fnMakeLibrary() {
    CAPI_Lib* lib = nullptr;
    // The library comes back through the reference argument and is used straight after.
    CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib("MOTION", lib, 0);
    CAPI_Folder* folder = nullptr;
    lib->fnGetOrAddFolder("Axis", folder);
    for (int a = 0; a < kApis; ++a) {
        CPOU_BASE* item = nullptr;
        folder->fnAddItem(QStringLiteral("FB%1").arg(a), "", CPOU_BASE::LANG_MSM, item);
        fnAddVar(item, "POS", 2, "DINT");
        fnAddVar(item, "SPEED", 2, "REAL48");
        fnAddVar(item, "ENABLE", 2, "INT");
        fnAddVar(item, "DONE", 3, "INT");
        fnAddVar(item, "ERR", 3, "DINT");
        fnAddVar(item, "TABLE", 4, QStringLiteral("ARRAY [%1] OF INT").arg(2 + a));
        fnAddVar(item, "TMP", 1, "INT", "5");
        fnAddVar(item, "ACC2", 1, "ARRAY [4] OF DINT");
        QStringList body;
        // Forty repeats of nine lines make a 360-line body; each repeat has its own label L<i> and
        // jumps to it, so no label occurs twice in a body.
        for (int i = 0; i < 40; ++i)
            body << " LACCL POS"
                 << " ADDL ACC2[1]"
                 << " SACCL ERR"
                 << " LACCW ENABLE ; enabled" << QStringLiteral("L%1: LACCW TMP").arg(i) << " STK_GET 2"
                 << " ADDW TABLE[1]"
                 << " STK_FREE 2" << QStringLiteral(" JMP_C $L%1,UNC").arg(i);
        item->fnSetMsmText(body);
    }
}

// Two lines per call, a labelled load S<i> and the CALL_API, so 2,000 lines; for i = 3 the call
// reads FB3(DV24, DV26, MV3.1, DV29, DV30, DV10024).
QStringList fnMakePou() {
    QStringList lines;
    for (int i = 0; i < kCalls; ++i) {
        QString call = QStringLiteral(" CALL_API MOTION:FB%1(DV%2, DV%3, MV%4.1, DV%5, DV%6, DV%7) ; call %8")
                           .arg(i % kApis)
                           .arg(i * 8)
                           .arg(i * 8 + 2)
                           .arg(i % 100)
                           .arg(i * 8 + 5)
                           .arg(i * 8 + 6)
                           .arg(10000 + i * 8)
                           .arg(i);
        // Calls 9, 19, 29 and so on get ")@T<n>" before " ;", with n = 1 + i % 3: call 9 gets T1,
        // 19 gets T2, 29 gets T3, so 100 calls are triggered.
        if (i % 10 == 9)
            call = call.replace(QLatin1String(") ;"), QStringLiteral(")@T%1 ;").arg(1 + i % 3));
        lines << QStringLiteral("S%1: LACCW DV%1").arg(i) << call;
    }
    return lines;
}

void BM_ExpandPouWith1000LibraryCalls(benchmark::State& state) {
    fnResetCoreContext();
    CApiBuildRecord build;
    // The expansion writes into this record; it is unset again before the record leaves scope.
    fnSetApiBuild(&build);
    fnMakeLibrary();
    // The bodies pass the instruction checks of the model's database.
    CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T"));
    CPOU_BASE pou(nullptr, CPOU_BASE::KIND_TASK0, "MAIN", nullptr, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM,
                  false, nullptr);
    const QStringList source = fnMakePou();
    qsizetype produced = 0;
    for (auto _ : state) {
        // Cleared so launchLines holds only this iteration's output.
        build.fnClear();
        // A fresh copy, so every iteration expands the same unexpanded text.
        QStringList lines = source;
        fnExpandApiCalls(lines, &pou, -1);
        CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
        // Emptied so the collection below starts from no used APIs.
        mgr->fnClearUsedApis();
        int frame = 0;
        // The POU gets the unexpanded source, whose CALL_API lines the collection reads.
        pou.fnSetMsmText(source);
        pou.fnCollectUsedApis(frame, false);
        QStringList section;
        fnEmitApiBody(*mgr, section);
        // Only the last iteration's total is reported.
        produced = lines.size() + build.launchLines.size() + section.size();
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(section);
    }
    state.counters["lines_out"] = static_cast<double>(produced);
    // kIsIterationInvariantRate multiplies by the iterations and divides by the time, giving calls
    // per second.
    state.counters["calls_per_s"] = benchmark::Counter(kCalls, benchmark::Counter::kIsIterationInvariantRate);
    fnSetApiBuild(nullptr);
    fnResetCoreContext();
}
BENCHMARK(BM_ExpandPouWith1000LibraryCalls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
