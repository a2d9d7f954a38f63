// A 10,000-line Structured Text POU compiled through the bridge: 160 local and global variables,
// a library routine called every fourth line (itself calling a second one), a user data type
// member on every eighth. Prints lines per second; the library routines are pre-compiled once
// per build, so "build" runs reset the bridge and clear their flags each time.
#include "foundation/CoreContext.h"
#include "pou/ApiMgr.h"
#include "pou/DataTypeMgr.h"
#include "pou/PouBase.h"
#include "pou/StBridge.h"
#include "model/VariableTable.h"

#include <benchmark/benchmark.h>

namespace {
// Number of generated ST lines; it is also the per-iteration factor of lines_per_s.
constexpr int kLines = 10000;

// Hands the POU a global table, so the g<k> names in the text resolve here.
class CGlobals : public IPouDevice {
public:
    CVariableTableBase* fnGetGlobalVarTable() override { return &globals; }
    CVariableTableBase globals;
};

// Adds a plain variable at the given address; everything but name, class, type and address is
// fixed.
void fnAddVar(CVariableTableBase& t, const QString& name, int nClass, const QString& type,
              const QString& address) {
    t.fnAddVar(false, name, nClass, false, address, "", false, type, "", "", nullptr, 0, false, 0);
}

// Built once per run. It resets the context, then adds LIB:F with INNER and OUTER. MAIN gets
// locals n0 to n79 at DV0 to DV79, and globals g0 to g79 of type DINT at DV200, DV202, … DV358.
struct stSetup {
    stSetup() {
        fnResetCoreContext();
        CDataType_Mgr::stFnGetInstance();
        CAPI_Lib* pLib = nullptr;
        CAPI_Folder* pFolder = nullptr;
        CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib("LIB", pLib, CAPI_Mgr::LIB_TYPE_DEVICE);
        pLib->fnGetOrAddFolder("F", pFolder);
        pFolder->fnAddItem("INNER", "", CPOU_BASE::LANG_ST, inner);
        pFolder->fnAddItem("OUTER", "", CPOU_BASE::LANG_ST, outer);
        for (CPOU_BASE* p : {inner, outer}) {
            fnAddVar(*p->fnGetVarTable(), "i", CVarType::VT_VAR_INPUT, "INT", "");
            fnAddVar(*p->fnGetVarTable(), "o", CVarType::VT_VAR_OUTPUT, "INT", "");
        }
        inner->fnSetStText({"o := i * 2 + 1;"});
        // OUTER calls INNER, so compiling an OUTER call pulls in both routines.
        outer->fnSetStText({"o := LIB:INNER(i) - 1;"});
        pou = std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_PROGRAM, "MAIN", &device,
                                          CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST, false, nullptr);
        for (int k = 0; k < 80; ++k) {
            fnAddVar(*pou->fnGetVarTable(), QString("n%1").arg(k), CVarType::VT_VAR, "INT",
                     QString("DV%1").arg(k));
            fnAddVar(device.globals, QString("g%1").arg(k), CVarType::VT_VAR, "DINT",
                     QString("DV%1").arg(200 + 2 * k));
        }
        // cd of type MY_CD is the variable that the cd.cc and cd.dd lines use.
        fnAddVar(*pou->fnGetVarTable(), "cd", CVarType::VT_VAR, "MY_CD", "DV400");
        QStringList lines;
        // Line k depends on k % 8: 0 calls OUTER, 4 updates a global, 6 uses the cd members, and
        // every other value gives an IF. For example, k = 8 gives "n8 := LIB:OUTER(n15);" and k =
        // 4 gives "g4 := g7 + 1000;".
        for (int k = 0; k < kLines; ++k) {
            const QString a = QString("n%1").arg(k % 80), b = QString("n%1").arg((k + 7) % 80);
            switch (k % 8) {
            case 0:
                lines << a + " := LIB:OUTER(" + b + ");";
                break;
            case 4:
                lines << QString("g%1 := g%2 + 1000;").arg(k % 80).arg((k + 3) % 80);
                break;
            case 6:
                lines << "cd.cc := cd.dd + " + a + ";";
                break;
            default:
                lines << "IF " + a + " > " + b + " THEN " + a + " := " + b + " * 2; END_IF;";
                break;
            }
        }
        pou->fnSetStText(lines);
        fnSetStOptimize(1);
    }
    // Resets the context so the next benchmark starts with none of this run's state.
    ~stSetup() { fnResetCoreContext(); }
    // Clears the bridge's shared state and both routines' compiled flags, so each iteration
    // compiles them again as a fresh build would.
    void fnNewBuild() {
        fnStResetShared();
        inner->fnSetCompiled(false);
        outer->fnSetCompiled(false);
    }
    // Declared before pou, which holds its address; members are destroyed in reverse order, so pou
    // goes first.
    CGlobals device;
    CPOU_BASE* inner = nullptr;
    CPOU_BASE* outer = nullptr;
    std::unique_ptr<CPOU_BASE> pou;
};

void BM_CompileStPou(benchmark::State& state) {
    stSetup s;
    for (auto _ : state) {
        s.fnNewBuild();
        if (!s.pou->fnCompileST()) {
            state.SkipWithError("compile failed");
            // break rather than return, so the counters below are still set.
            break;
        }
        benchmark::DoNotOptimize(s.pou->fnGetMsmLines().size());
    }
    // kIsRate divides iterations × 10,000 by the elapsed time.
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kLines, benchmark::Counter::kIsRate);
    // Taken from the last compile.
    state.counters["msm_lines"] = static_cast<double>(s.pou->fnGetMsmLines().size());
}

} // namespace

BENCHMARK(BM_CompileStPou)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
