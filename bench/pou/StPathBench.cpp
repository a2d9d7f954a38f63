// The editor's Structured Text compile (CPOU_BASE::fnCompileST: the text to the compiler, the
// compiler, its IL back into the POU's MSM lines, which the build asks for) against the compiler
// alone on the same text, at 1,000, 10,000 and 100,000 lines; each pair runs side by side in one
// run and the ratio is a counter (target: at most 1.3). The memory run compiles once in a child
// process of its own and sets the rise of its peak heap in use against the MSM text the path
// produces, in the UTF-8 bytes the POU keeps of it (for the compiler alone, its IL text): target
// at most 2. One row stops at the compile, which keeps the text; others go on to the lines the
// build asks for, as they are and tidied as the build tidies them. The rise of the peak resident memory is
// shown beside it.
#include "foundation/CoreContext.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "pou/StBridge.h"
#include "qel/QelCompiler.h"

#include "bench/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>

#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>

// The heap in use, counted exactly: every allocation of this program passes through these
// wrappers, which add and take off the usable size of each block. The resident-memory counters of
// /proc are read approximately by the kernel (per-CPU batches of pages), which at a thousand lines
// moves the figure by a quarter of the output with nothing changed; the heap count does not move.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace {
std::atomic<long> g_heapInUse{0};
std::atomic<long> g_heapPeak{0};

void fnHeapAdd(void* p) {
    if (!p)
        return;
    const long now =
        g_heapInUse.fetch_add(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed) +
        static_cast<long>(malloc_usable_size(p));
    long peak = g_heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}
void fnHeapTake(void* p) {
    if (p)
        g_heapInUse.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
}
} // namespace

extern "C" {
void* malloc(size_t n) {
    void* p = __libc_malloc(n);
    fnHeapAdd(p);
    return p;
}
void* calloc(size_t n, size_t size) {
    void* p = __libc_calloc(n, size);
    fnHeapAdd(p);
    return p;
}
void* realloc(void* old, size_t n) {
    fnHeapTake(old);
    void* p = __libc_realloc(old, n);
    // A failed realloc leaves the old block as it was.
    fnHeapAdd(p ? p : (n != 0 ? old : nullptr));
    return p;
}
void free(void* p) {
    fnHeapTake(p);
    __libc_free(p);
}
void* memalign(size_t align, size_t n) {
    void* p = __libc_memalign(align, n);
    fnHeapAdd(p);
    return p;
}
void* aligned_alloc(size_t align, size_t n) {
    return memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
    void* p = memalign(align, n);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
}

namespace {

using benchchild::fnStatusKiB;

constexpr int kVars = 40;

// Control statements and assignments over INT (n..) and BOOL (b..) variables, with comments.
QString fnBody(int lines) {
    QString s;
    int line = 0;
    for (int k = 0; line < lines; ++k) {
        const QString a = QStringLiteral("n%1").arg(k % kVars),
                      b = QStringLiteral("n%1").arg((k + 7) % kVars);
        const QString f = QStringLiteral("b%1").arg(k % kVars);
        switch (k % 5) {
        case 0:
            s += "IF " + f + " THEN\n  " + a + " := " + b + " * 2 + 1;\nELSE\n  " + a + " := 0;\nEND_IF;\n";
            line += 5;
            break;
        case 1:
            s += "FOR " + a + " := 0 TO 10 BY 2 DO\n  " + b + " := " + b + " + " + a + ";\nEND_FOR;\n";
            line += 3;
            break;
        case 2:
            s += "CASE " + a + " OF\n  1, 2: " + b + " := 4;\nELSE\n  " + b + " := 16#10;\nEND_CASE;\n";
            line += 5;
            break;
        case 3:
            s += f + " := " + a + " > " + b + " AND NOT b1; (* compare *)\n";
            line += 1;
            break;
        default:
            s += "// plain assignment\n" + a + " := (" + b + " - 3) / 2;\n";
            line += 2;
            break;
        }
    }
    return s;
}

// The compiler's host for the compiler alone: the same variables, resolved from a map.
struct stHost {
    std::map<std::string, var_info> vars;
    std::deque<std::string> names;
    stHost() {
        // Appended rather than "n" + std::to_string(k): GCC 12 at -O3 (the benchmarks' Release
        // build) warns falsely (-Wrestrict) on a literal plus a temporary string.
        for (int k = 0; k < kVars; ++k) {
            add(std::string("n").append(std::to_string(k)), 1);
            add(std::string("b").append(std::to_string(k)), 0);
        }
    }
    void add(const std::string& name, int dt) {
        names.push_back(name);
        var_info v;
        std::memset(&v, 0, sizeof(v));
        v.name = names.back().data();
        v.data_type = dt;
        v.size = 1;
        vars[name] = v;
    }
    static bool vlookup(void* pou, char* name, var_info** out) {
        auto* h = static_cast<stHost*>(pou);
        auto it = h->vars.find(name);
        if (it == h->vars.end())
            return false;
        *out = &it->second;
        return true;
    }
    static bool flookup(void*, char*, func_info**) { return false; }
};

void fnAddVar(CVariableTableBase& t, const QString& name, const QString& type, const QString& address) {
    t.fnAddVar(false, name, CVarType::VT_VAR, false, address, "", false, type, "", "", nullptr, 0, false, 0);
}

struct stPou {
    explicit stPou(const QString& body) {
        fnResetCoreContext();
        pou = std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_PROGRAM, "MAIN", nullptr,
                                          CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST, false, nullptr);
        for (int k = 0; k < kVars; ++k) {
            fnAddVar(*pou->fnGetVarTable(), QStringLiteral("n%1").arg(k), "INT",
                     QStringLiteral("DV%1").arg(k));
            fnAddVar(*pou->fnGetVarTable(), QStringLiteral("b%1").arg(k), "BOOL",
                     QStringLiteral("MV%1.%2").arg(k / 16).arg(k % 16));
        }
        pou->fnSetStText(body.split(QLatin1Char('\n')));
        fnSetStOptimize(1);
    }
    ~stPou() {
        pou.reset();
        fnResetCoreContext();
    }
    std::unique_ptr<CPOU_BASE> pou;
};

double fnSeconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration compiles the text once with the compiler alone and once through the editor's
// path, whose time includes the lines the build asks the POU for; the ratio is that of the sums.
void BM_StPathAgainstQel(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const QString body = fnBody(lines);
    const std::string utf8 = body.toStdString();
    stHost host;
    QelCompiler qel;
    qel.set_lookup_vptr(&stHost::vlookup);
    qel.set_lookup_fptr(&stHost::flookup);
    stPou p(body);
    double tQel = 0, tPath = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        qel.set_pou(&host, nullptr, false);
        if (!qel.compile(utf8.c_str(), 1)) {
            state.SkipWithError(qel.get_error());
            return;
        }
        benchmark::DoNotOptimize(qel.get_il());
        tQel += fnSeconds(t0);
        t0 = std::chrono::steady_clock::now();
        if (!p.pou->fnCompileST()) {
            state.SkipWithError("the editor's compile failed");
            return;
        }
        benchmark::DoNotOptimize(p.pou->fnGetMsmLines().size());
        tPath += fnSeconds(t0);
    }
    state.counters["qel_ms"] = tQel * 1000.0 / static_cast<double>(state.iterations());
    state.counters["path_ms"] = tPath * 1000.0 / static_cast<double>(state.iterations());
    state.counters["path_over_qel"] = tQel > 0 ? tPath / tQel : 0.0;
    state.counters["msm_lines"] = static_cast<double>(p.pou->fnGetMsmLines().size());
}
BENCHMARK(BM_StPathAgainstQel)
    ->ArgName("lines")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

// The floor: the MSM text the path produces, in the UTF-8 bytes the POU keeps of it (the size of
// its kept text, byte for byte); where the POU keeps lines, their text in UTF-8, a line break a
// line.
long fnMsmTextBytes(const CPOU_BASE& pou) {
    std::shared_ptr<const char> text;
    std::size_t size = 0;
    if (pou.fnZqmpUtf8Text(text, size) && text)
        return static_cast<long>(size);
    long bytes = 0;
    for (const QString& l : pou.fnGetMsmLines())
        bytes += l.toUtf8().size() + 1;
    return bytes;
}

// Starts a measurement: the heap's peak from here is counted from what is in use now, and the
// resident memory's peak from what is resident now. Returns the heap in use.
long fnStartMeasure(long& rssBefore) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    rssBefore = fnStatusKiB("VmRSS:");
    const long now = g_heapInUse.load();
    g_heapPeak.store(now);
    return now;
}

// What the build asks of a compiled POU before it copies its lines (CTaskMgrBase::fnEmitTextPou):
// the lines, tidied first where tidy is set.
void fnAskLines(CPOU_BASE& pou, bool tidy) {
    if (tidy)
        pou.fnNormalizeMsmLines();
    benchmark::DoNotOptimize(pou.fnGetMsmLines().size());
}

// One compile in a child process: the rise of the peak heap in use over where it stood before,
// against the MSM text it produces, in the UTF-8 bytes the POU keeps of it (for the compiler
// alone, its IL text): peak_per_text, target at most 2. The build asks the compiled POU for its
// lines (it tidies, qualifies, expands and copies them into the device program), so the third row
// runs the compile and that request, the fourth tidies the lines first as the build does; both set
// their peak against the same text. peak_per_output divides by the heap that the POU's output
// holds at the end (the kept text, or the lines where they were asked for). The rise of the peak
// resident memory is shown beside them.
// Arguments: lines, path (0 the compiler alone, 1 the editor's path, 2 the editor's path and the
// lines the build asks for, 3 the same lines tidied first as the build tidies them).
void BM_StPathMemory(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int path = static_cast<int>(state.range(1));
    // Heap peak rise (bytes), output (bytes), MSM text (bytes), resident peak rise (KiB).
    long result[4] = {-1, 0, 0, 0};
    for (auto _ : state) {
        result[0] = -1;
        result[1] = result[2] = result[3] = 0;
        const bool ok = benchchild::fnRunInChild(result, [&](long(&r)[4]) {
            const QString body = fnBody(lines);
            const std::string utf8 = body.toStdString();
            const QString warm = fnBody(200);
            long rssBefore = 0;
            if (path != 0) {
                stPou small(warm);
                small.pou->fnCompileST();
                if (path >= 2)
                    fnAskLines(*small.pou, path == 3);
                stPou p(body);
                const long before = fnStartMeasure(rssBefore);
                if (p.pou->fnCompileST()) {
                    // The text as the compile leaves it, before any line is made of it.
                    r[2] = fnMsmTextBytes(*p.pou);
                    if (path >= 2)
                        fnAskLines(*p.pou, path == 3);
                    r[0] = g_heapPeak.load() - before;
                    r[3] = fnStatusKiB("VmHWM:") - rssBefore;
                    // What the POU holds: the heap it gives back when its output goes.
                    const long h0 = g_heapInUse.load();
                    p.pou->fnSetMsmText(QStringList());
                    r[1] = h0 - g_heapInUse.load();
                }
            } else {
                stHost host;
                QelCompiler qel;
                qel.set_lookup_vptr(&stHost::vlookup);
                qel.set_lookup_fptr(&stHost::flookup);
                qel.set_pou(&host, nullptr, false);
                const std::string w = warm.toStdString();
                qel.compile(w.c_str(), 1);
                qel.dispose();
                qel.set_pou(&host, nullptr, false);
                const long before = fnStartMeasure(rssBefore);
                if (qel.compile(utf8.c_str(), 1)) {
                    r[0] = g_heapPeak.load() - before;
                    r[3] = fnStatusKiB("VmHWM:") - rssBefore;
                    r[1] = static_cast<long>(std::strlen(qel.get_il()));
                    r[2] = r[1];
                }
            }
        });
        if (!ok || result[0] < 0) {
            state.SkipWithError("the compile failed");
            return;
        }
    }
    state.counters["peak_rise_KiB"] = static_cast<double>(result[0]) / 1024.0;
    state.counters["rss_peak_rise_KiB"] = static_cast<double>(result[3]);
    state.counters["output_KiB"] = static_cast<double>(result[1]) / 1024.0;
    state.counters["text_KiB"] = static_cast<double>(result[2]) / 1024.0;
    state.counters["peak_per_output"] =
        result[1] > 0 ? static_cast<double>(result[0]) / static_cast<double>(result[1]) : 0.0;
    state.counters["peak_per_text"] =
        result[2] > 0 ? static_cast<double>(result[0]) / static_cast<double>(result[2]) : 0.0;
}
BENCHMARK(BM_StPathMemory)
    ->ArgNames({"lines", "path"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Args({1000, 3})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({10000, 3})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({100000, 3})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
