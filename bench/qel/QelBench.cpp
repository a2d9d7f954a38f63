// Throughput of the Structured Text compiler on generated 10,000-line bodies: statements only, and
// complete bodies with expressions and calls, with the optimiser off and on. Prints lines per second
// and the peak resident memory of the process.

#include "qel/QelCompiler.h"

#include "bench/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The default body length. StatementBody adds whole statements and can pass it by a few lines;
// ExpressionBody writes exactly this many lines.
constexpr int kLines = 10000;

// Stands in as the POU whose names the compiler resolves. Run passes the host to set_pou, and the
// lookups below treat the void* pou they receive as a BenchHost. It declares n0..n39, b0..b39,
// d0..d39, r0..r39, the array arr, and a function under both FN and lib:FN.
struct BenchHost {
    std::map<std::string, var_info> vars;
    std::map<std::string, func_info> funcs;
    // var_info.name points into these strings. A deque keeps the addresses of its elements when it
    // grows at the back, where a vector could move them and leave every name dangling.
    std::deque<std::string> strings;
    std::vector<var_info> params;

    BenchHost() {
        // The func_info below keeps &params[0] and &params[2]. Reserving room for 8 while pushing
        // only 3 means the vector never reallocates, so those pointers stay valid.
        params.reserve(8);
        for (int k = 0; k < 40; ++k) {
            // Data types by prefix: b is 0, n is 1, d is 2, r is 3. add makes d two words wide, r
            // three, and the others one.
            add("n" + std::to_string(k), 1);
            add("b" + std::to_string(k), 0);
            add("d" + std::to_string(k), 2);
            add("r" + std::to_string(k), 3);
        }
        // add returns a reference into the map, and later inserts into a std::map do not move it.
        // This lets arr be marked as an array of 100 after it is stored.
        var_info& a = add("arr", 1);
        a.is_array = 1;
        a.dim = 100;
        a.size = 100;
        params.push_back(param("i1", 1));
        params.push_back(param("i2", 1));
        params.push_back(param("o", 2));
        func_info f;
        // Zeroed first, so every field not set here is 0. The same value is copied to both names
        // below, and both copies point at the same params.
        std::memset(&f, 0, sizeof(f));
        f.input_count = 2;
        f.inputs = &params[0];
        f.output_count = 1;
        f.outputs = &params[2];
        f.stack_words = 4;
        funcs["FN"] = f;
        funcs["lib:FN"] = f;
    }
    var_info& add(const std::string& name, int dt) {
        strings.push_back(name);
        var_info v;
        std::memset(&v, 0, sizeof(v));
        v.name = strings.back().data();
        v.data_type = dt;
        v.size = dt == 2 ? 2 : dt == 3 ? 3 : 1;
        // If a name is added twice, the later entry replaces the earlier one. The reference
        // returned is to the stored copy, not to v.
        return vars[name] = v;
    }
    static var_info param(const char* name, int kind) {
        var_info v;
        std::memset(&v, 0, sizeof(v));
        // The name points at a string literal, because the name field is a non-const char*.
        v.name = const_cast<char*>(name);
        v.data_type = 1;
        v.size = 1;
        v.param_kind = kind;
        return v;
    }
    // Returns false for a name the host does not declare and leaves *out as it was. Otherwise it
    // points *out into the map, which lives as long as the host.
    static bool vlookup(void* pou, char* name, var_info** out) {
        auto* h = static_cast<BenchHost*>(pou);
        auto it = h->vars.find(name);
        if (it == h->vars.end())
            return false;
        *out = &it->second;
        return true;
    }
    static bool flookup(void* pou, char* name, func_info** out) {
        auto* h = static_cast<BenchHost*>(pou);
        auto it = h->funcs.find(name);
        if (it == h->funcs.end())
            return false;
        *out = &it->second;
        return true;
    }
};

// Wraps the index so every name is one the host declares: n(43) gives "n3".
std::string n(int k) {
    return "n" + std::to_string(k % 40);
}

// Control statements with simple assignments.
std::string StatementBody(int lines = kLines) {
    std::string s;
    int line = 0;
    int k = 0;
    // The lines each case adds match the newlines it writes. One round of the six cases is
    // 7+6+3+4+4+2 = 26 lines. The loop ends only after a whole statement, so 10,000 requested
    // lines can give up to 10,006.
    while (line < lines) {
        switch (k % 6) {
        case 0:
            s += "IF b" + std::to_string(k % 40) + " THEN\n  " + n(k) + " := 1;\nELSIF b1 THEN\n  " +
                 n(k + 1) + " := 2;\nELSE\n  " + n(k + 2) + " := 3;\nEND_IF;\n";
            line += 7;
            break;
        case 1:
            s += "CASE " + n(k) + " OF\n  1, 2: " + n(k + 3) + " := 4;\n  3..5: " + n(k + 4) +
                 " := 5;\nELSE\n  " + n(k + 5) + " := 0;\nEND_CASE;\n";
            line += 6;
            break;
        case 2:
            // The loop variable is also read in the body, so the compiler sees both a write and a
            // read of it.
            s += "FOR " + n(k) + " := 0 TO 10 BY 2 DO\n  " + n(k + 1) + " := " + n(k) + ";\nEND_FOR;\n";
            line += 3;
            break;
        case 3:
            s += "WHILE b2 DO\n  b3 := FALSE; (* stop *)\n  EXIT;\nEND_WHILE;\n";
            line += 4;
            break;
        case 4:
            s += "REPEAT\n  " + n(k) + " := 16#10;\nUNTIL b4\nEND_REPEAT;\n";
            line += 4;
            break;
        default:
            s += "// plain assignments\n" + n(k) + " := " + n(k + 7) + ";\n";
            line += 2;
            break;
        }
        ++k;
    }
    return s;
}

// Complete bodies: arithmetic, comparisons, boolean operators, arrays and calls.
std::string ExpressionBody(int lines = kLines) {
    std::string s;
    // One line per k, with the eight forms taking turns.
    for (int k = 0; k < lines; ++k) {
        switch (k % 8) {
        case 0:
            s += n(k) + " := (" + n(k + 1) + " + " + n(k + 2) + ") * (" + n(k + 3) + " - 4) / 2;\n";
            break;
        case 1:
            s += "b" + std::to_string(k % 40) + " := " + n(k) + " > 5 AND NOT b1 OR " + n(k + 1) + " = " +
                 n(k + 2) + ";\n";
            break;
        case 2:
            // A call nested inside another call's argument list.
            s += n(k) + " := FN(" + n(k + 1) + ", FN(" + n(k + 2) + ", 3));\n";
            break;
        case 3:
            s += "r" + std::to_string(k % 40) + " := r1 * 2.5 + r2 ** 2;\n";
            break;
        case 4:
            s += "arr[" + n(k) + "] := arr[" + n(k + 1) + " + 1] MOD 7;\n";
            break;
        case 5:
            s += "d" + std::to_string(k % 40) + " := d1 + 100000 - d2;\n";
            break;
        case 6:
            // The call goes through the lib:FN entry, which has the same signature as FN.
            s += "IF lib:FN(" + n(k) + ", 1) > 0 THEN " + n(k + 1) + " := -" + n(k + 2) + "; END_IF;\n";
            break;
        default:
            // FN is called as a statement with three arguments, against the host's two inputs and
            // one output.
            s += "FN(" + n(k) + ", 2, " + n(k + 3) + ");\n";
            break;
        }
    }
    return s;
}

// The statement body ends its last statement past kLines: the rates count the lines there are.
double LineCount(const std::string& body) {
    return static_cast<double>(std::count(body.begin(), body.end(), '\n'));
}

// Reads "VmHWM:   1234 kB". std::stol skips the spaces after the label and stops at " kB". If no
// such line is found, the result is 0.
long PeakKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The host and the compiler are made once. set_pou is called again before each compile. range(0)
// is the optimiser setting passed to compile, 0 or 1 as registered.
void Run(benchmark::State& state, const std::string& body) {
    BenchHost host;
    QelCompiler c;
    c.set_lookup_fptr(&BenchHost::flookup);
    c.set_lookup_vptr(&BenchHost::vlookup);
    int opt = static_cast<int>(state.range(0));
    for (auto _ : state) {
        c.set_pou(&host, nullptr, false);
        bool ok = c.compile(body.c_str(), opt);
        if (!ok) {
            // The loop stops at the first failing compile; the counters below are still set.
            state.SkipWithError(c.get_error());
            break;
        }
        benchmark::DoNotOptimize(c.get_il());
    }
    // kIsRate divides by the measured time: 20 iterations of 10,000 lines in 2 s give 100,000
    // lines per second.
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * LineCount(body), benchmark::Counter::kIsRate);
    state.counters["peak_KiB"] = static_cast<double>(PeakKiB());
    // The size of the last compile's IL, counted as 0 when the compiler has none.
    state.counters["il_bytes"] = static_cast<double>(std::strlen(c.get_il() ? c.get_il() : ""));
}

void BM_CompileStatements(benchmark::State& state) {
    // Built once, on the first call, outside the timed loop.
    static const std::string body = StatementBody();
    Run(state, body);
}

void BM_CompileExpressionsAndCalls(benchmark::State& state) {
    static const std::string body = ExpressionBody();
    Run(state, body);
}

void BM_UsedFunctionScan(benchmark::State& state) {
    static const std::string body = ExpressionBody();
    QelCompiler c;
    std::vector<char> buf;
    for (auto _ : state) {
        // The count that parse_used_function returns sizes the buffer, one byte larger, that
        // get_used_function fills.
        int n = c.parse_used_function(body.c_str());
        buf.resize(static_cast<std::size_t>(n) + 1);
        c.get_used_function(buf.data());
    }
    state.counters["lines_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * LineCount(body), benchmark::Counter::kIsRate);
}

} // namespace

// The memory one compile takes at its peak against the IL it produces: a child process of its
// own resets its peak, compiles once and reports how far its resident memory rose above where it
// stood (the body and the host made beforehand, the library's code in after a short compile). Bodies of
// 10,000 and 100,000 lines, statements (0) and expressions with calls (1), optimiser on.
void BM_CompileMemory(benchmark::State& state) {
    // range(0) is the body length; range(1) picks statements (0) or expressions with calls (1).
    const int lines = static_cast<int>(state.range(0));
    const std::string body = state.range(1) == 0 ? StatementBody(lines) : ExpressionBody(lines);
    const std::string warmup = state.range(1) == 0 ? StatementBody(200) : ExpressionBody(200);
    long peak = 0, il = 0;
    for (auto _ : state) {
        // -1 marks "no result". It stays -1 when the child's compile fails, so the check after the
        // call can tell this apart from a rise of 0.
        long result[2] = {-1, 0};
        const bool ok = benchchild::fnRunInChild(result, [&](long(&r)[2]) {
            BenchHost host;
            QelCompiler c;
            c.set_lookup_fptr(&BenchHost::flookup);
            c.set_lookup_vptr(&BenchHost::vlookup);
            c.set_pou(&host, nullptr, false);
            // A short body first, so that the library's code pages are in before the count.
            c.compile(warmup.c_str(), 1);
            c.dispose();
            c.set_pou(&host, nullptr, false);
            // On Linux, writing 5 to clear_refs resets the process's peak resident size (VmHWM) to
            // its current size. From here on, VmHWM measures only the compile that follows.
            std::ofstream("/proc/self/clear_refs") << "5";
            const long before = benchchild::fnStatusKiB("VmRSS:");
            if (c.compile(body.c_str(), 1)) {
                // The peak rise: the highest resident size during the compile minus the size just
                // before it.
                r[0] = benchchild::fnStatusKiB("VmHWM:") - before;
                r[1] = static_cast<long>(std::strlen(c.get_il()));
            }
        });
        if (!ok || result[0] < 0) {
            state.SkipWithError("the compile failed");
            return;
        }
        peak = result[0];
        il = result[1];
    }
    state.counters["peak_rise_KiB"] = static_cast<double>(peak);
    state.counters["il_KiB"] = static_cast<double>(il) / 1024.0;
    // A rise in KiB times 1024, over IL bytes, gives bytes of peak per byte of IL. For example,
    // 2,048 KiB against 65,536 bytes gives 32.
    state.counters["peak_per_il"] =
        il > 0 ? static_cast<double>(peak) * 1024.0 / static_cast<double>(il) : 0.0;
}
BENCHMARK(BM_CompileMemory)
    ->ArgNames({"lines", "calls"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The argument is the optimiser setting: 0 off, 1 on.
BENCHMARK(BM_CompileStatements)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileExpressionsAndCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsedFunctionScan)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
