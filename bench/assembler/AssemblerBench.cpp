// Assembles a generated 20,000-line MSM program against the shipped K-T databases and reports
// lines per second and the process's peak memory.
#include "assembler/ZqMP.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

class CBenchDevice : public IZqMPSymbols {
public:
    CBenchDevice() {
        for (int i = 0; i < 4096; ++i)
            m_symbols.emplace(QStringLiteral("DV%1").arg(i), 4096 + i);
        for (int i = 0; i < 512; ++i)
            m_symbols.emplace(QStringLiteral("MV%1").arg(i), 8320 + i);
        for (int i = 0; i < 256; ++i) {
            m_symbols.emplace(QStringLiteral("X%1").arg(i), 8832 + i);
            m_symbols.emplace(QStringLiteral("Y%1").arg(i), 9088 + i);
        }
        m_symbols.emplace(QStringLiteral("SM6"), 6);
        m_symbols.emplace(QStringLiteral("PLC_STK"), 0xFFFF);
    }
    int fnLookupSymbol(const QString& text, IZqMPPou*) override {
        auto it = m_symbols.find(text);
        return it == m_symbols.end() ? -1 : it->second;
    }
    int fnGetDVBase() override { return 4096; }
    QList<stZqMPVar> fnZqmpGlobalVars() const override { return m_globals; }

    CZqMPTextMap<int> m_symbols;
    QList<stZqMPVar> m_globals;
};

class CBenchPou : public IZqMPPou {
public:
    QString fnZqmpName() const override { return QStringLiteral("BENCH"); }
    int fnZqmpKind() const override { return 1; }
    int fnZqmpLanguage() const override { return kLangTextual; }
    QStringList fnZqmpLines() const override { return m_lines; }
    QList<stZqMPVar> fnZqmpLocalVars() const override { return m_locals; }
    IZqMPSymbols* fnZqmpSymbols() const override { return m_pDevice; }

    IZqMPSymbols* m_pDevice = nullptr;
    QStringList m_lines;
    QList<stZqMPVar> m_locals;
};

class CQuietOutput : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override {
        if (m_firstError.isEmpty() && text.startsWith(QLatin1String("Error")))
            m_firstError = text;
    }
    QString m_firstError;
    void fnSetLastLineLink(IZqMPPou*, int) override {}
};

// A mix of what the generators write: contacts and coils, accumulator loads and stores of
// variables (local names substituted by their addresses, device addresses looked up),
// comparisons, forward and backward jumps, stack traffic and comments; one label every 20
// lines. About one code word a line, so that the program fits the drive's 20,480 words. With
// globals, every other block loads a global variable (Total0..99) in place of the local one.
QStringList fnGenerateProgram(int lines, QList<stZqMPVar>& locals, bool bGlobals = false) {
    for (int i = 0; i < 500; ++i)
        locals.push_back({QStringLiteral("Speed%1").arg(i), QStringLiteral("DV%1").arg(2048 + i)});
    QStringList out;
    out.reserve(lines);
    int block = 0;
    while (out.size() < lines) {
        const int b = block++;
        const int v = b % 2000;
        const QStringList chunk = {
            QStringLiteral("L%1:").arg(b),
            QStringLiteral(";  block %1: motor %2").arg(b).arg(b % 500),
            QStringLiteral("    P_LD @X%1.1").arg(b % 256),
            QStringLiteral("    P_AND_NOT @MV%1.3 ;interlock").arg(b % 512),
            QStringLiteral("    P_ORB"),
            QStringLiteral("    P_OUT @Y%1.2").arg(b % 256),
            bGlobals && b % 2 ? QStringLiteral("    LACCW @Total%1").arg(b % 100)
                              : QStringLiteral("    LACCW Speed%1").arg(b % 500),
            QStringLiteral("    SALW @DV%1").arg(v),
            QStringLiteral("    P_LDSR @>="),
            QStringLiteral("    P_JMP $L%1,OFF").arg(b + 1),
            QStringLiteral("    PUSH ACC, 2"),
            QStringLiteral("    POP AR0,1"),
            QStringLiteral(""),
            QStringLiteral("    P_INV"),
            QStringLiteral(";  compare and branch back"),
            QStringLiteral("    P_ANB"),
            QStringLiteral("    JMP_C $L%1,NZ").arg(b > 0 ? b - 1 : 0),
            QStringLiteral(""),
            QStringLiteral(";  running total in DV%1").arg(v + 1),
            QStringLiteral(";"),
        };
        for (const QString& l : chunk)
            if (out.size() < lines)
                out << l;
    }
    // The last block's forward jump needs its target.
    out.back() = QStringLiteral("L%1: P_ANB").arg(block);
    return out;
}

long fnPeakKiB() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

void BM_Assemble20000Lines(benchmark::State& state) {
    // Google Benchmark runs this function more than once; the peak before the first run is the
    // base.
    static const long start = fnPeakKiB();
    CQuietOutput out;
    IZqMPOutput* prev = fnSetZqMPOutput(&out);
    CZqMP asmb;
    if (!asmb.fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T"))) {
        state.SkipWithError("cannot load the shipped databases");
        return;
    }
    CBenchDevice dev;
    CBenchPou pou;
    pou.m_pDevice = &dev;
    pou.m_lines = fnGenerateProgram(20000, pou.m_locals);
    static const long loaded = fnPeakKiB();
    for (auto _ : state) {
        const bool ok = asmb.fnCompile(&pou);
        if (!ok) {
            static std::string text;
            text = "the program did not assemble: " + out.m_firstError.toStdString();
            state.SkipWithError(text.c_str());
            break;
        }
        benchmark::DoNotOptimize(asmb.fnGetCodeBuffer());
    }
    state.SetItemsProcessed(state.iterations() * pou.m_lines.size());
    state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(pou.m_lines.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate);
    state.counters["code_words"] = asmb.fnGetCodeLength();
    state.counters["peak_KiB"] = static_cast<double>(fnPeakKiB());
    // What the assembler, its databases and the program text add to the peak, and what the
    // assemblies themselves add on top.
    state.counters["peak_growth_KiB"] = static_cast<double>(fnPeakKiB() - start);
    state.counters["assembly_growth_KiB"] = static_cast<double>(fnPeakKiB() - loaded);
    fnSetZqMPOutput(prev);
}
BENCHMARK(BM_Assemble20000Lines)->Unit(benchmark::kMillisecond);

// Runs a program to its end with its output thrown away; its exit code, -1 when it did not run.
int fnRunProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A one-line program assembled by a whole process: GNU as on a line of x86 (0) against msm_as
// on a line of MSM (1), start, databases, assembly and output file included; and msm_as that
// stops at its usage text (2), the start of a Qt Core program alone. Run side by side.
void BM_OneLineProcess(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string input = folder + (which == 0 ? "/one.s" : "/one.msm");
    const std::string output = folder + (which == 0 ? "/one.o" : "/one.bin");
    std::ofstream(input) << (which == 0 ? " nop\n" : " LACCW 7\n");
    const std::string ours = MOVIK_BINARY_DIR "/bench/msm_as";
    std::vector<std::string> args = {ours, input, "-o", output};
    int expected = 0;
    if (which == 0) {
        args[0] = "as";
    } else if (which == 2) {
        args = {ours};
        expected = 2;
    }
    for (auto _ : state) {
        if (fnRunProcess(args) != expected) {
            state.SkipWithError(which == 0 ? "as failed (binutils installed?)" : "msm_as failed");
            return;
        }
    }
}
BENCHMARK(BM_OneLineProcess)
    ->ArgName("prog")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The old measure, kept for comparison: msm_as is the engine without the product's front and
// without a device, so it takes no drive address, no variable and no symbol; the programs below
// hold none, which no user's program does. BM_ZqmpProcessAgainstGnuAs measures the real front.
// The whole process side by side with GNU as on the same line count, in one run: each iteration
// runs GNU as on x86 lines and msm_as on MSM lines (labels, jumps, stack and accumulator
// instructions, comments), and the ratio of the summed times is a counter (target: at most 1.5).
// Argument: lines.
void BM_ProcessAgainstGnuAs(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    {
        std::ofstream x86(folder + "/p.s");
        std::ofstream msm(folder + "/p.msm");
        if (lines == 1) {
            x86 << " nop\n";
            msm << " LACCW 7\n";
        } else {
            // No variables: msm_as has no device to look addresses up in.
            static const char* const kMsm[] = {"L%d:",          "; block %d",         "    LACCW %d",
                                               "    P_ORB",     "    P_INV",          "    PUSH ACC, 2",
                                               "    POP AR0,1", "    P_JMP $L%d,OFF", "",
                                               "    P_ANB"};
            char line[64];
            for (int i = 0; i < lines; ++i) {
                const int b = i / 10;
                std::snprintf(line, sizeof line, kMsm[i % 10], i % 10 == 7 ? b + 1 : b);
                msm << line << "\n";
            }
            msm << "L" << (lines + 9) / 10 << ": P_ANB\n";
            static const char* const kX86[] = {"L%d:",
                                               "# block %d",
                                               "  movl $%d, %%eax",
                                               "  addl %%ebx, %%eax",
                                               "  cmpl $7, %%eax",
                                               "  jne L%d",
                                               "  pushq %%rax",
                                               "  popq %%rbx",
                                               "",
                                               "  andl $255, %%ecx"};
            char buf[64];
            for (int i = 0; i < lines; ++i) {
                std::snprintf(buf, sizeof buf, kX86[i % 10], i / 10);
                x86 << buf << "\n";
            }
        }
    }
    const std::string ours = MOVIK_BINARY_DIR "/bench/msm_as";
    const std::vector<std::string> gnu = {"as", folder + "/p.s", "-o", folder + "/p.o"};
    const std::vector<std::string> msm = {ours, folder + "/p.msm", "-o", folder + "/p.bin"};
    double tGnu = 0, tOurs = 0;
    auto timed = [](const std::vector<std::string>& args, double& sum) {
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = fnRunProcess(args);
        sum += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return rc;
    };
    for (auto _ : state) {
        if (timed(gnu, tGnu) != 0) {
            state.SkipWithError("as failed (binutils installed?)");
            return;
        }
        if (timed(msm, tOurs) != 0) {
            state.SkipWithError("msm_as failed");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["as_ms"] = tGnu * 1000.0 / n;
    state.counters["msm_as_ms"] = tOurs * 1000.0 / n;
    state.counters["msm_as_over_as"] = tGnu > 0 ? tOurs / tGnu : 0.0;
}
BENCHMARK(BM_ProcessAgainstGnuAs)
    ->ArgName("lines")
    ->Arg(1)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The machine's load average over the last minute, printed beside each figure.
double fnLoadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

// The x86 twin of fnGenerateProgram's block: the same labels, comments and jumps; the drive
// addresses become absolute memory operands, the local and global variables symbols that the
// command line defines (--defsym), as the POU's and the device's tables define them for the MSM.
void fnWriteX86Program(std::ofstream& out, int lines) {
    int written = 0, block = 0;
    char buf[96];
    while (written < lines) {
        const int b = block++;
        const int v = b % 2000;
        const std::string chunk[20] = {
            "L" + std::to_string(b) + ":",
            "#  block " + std::to_string(b) + ": motor " + std::to_string(b % 500),
            (std::snprintf(buf, sizeof buf, "    movb 0x%x, %%al", 0x8000 + b % 256), buf),
            (std::snprintf(buf, sizeof buf, "    andb 0x%x, %%al # interlock", 0x9000 + b % 512), buf),
            "    orl %ebx, %eax",
            (std::snprintf(buf, sizeof buf, "    movb %%al, 0x%x", 0xA000 + b % 256), buf),
            b % 2 ? "    movl total" + std::to_string(b % 100) + ", %eax"
                  : "    movl speed" + std::to_string(b % 500) + ", %eax",
            (std::snprintf(buf, sizeof buf, "    movl %%eax, 0x%x", 0x10000 + 2 * v), buf),
            "    cmpl $0, %eax",
            "    jge L" + std::to_string(b + 1),
            "    pushq %rax",
            "    popq %rbx",
            "",
            "    notl %eax",
            "#  compare and branch back",
            "    andl %ecx, %eax",
            "    jnz L" + std::to_string(b > 0 ? b - 1 : 0),
            "",
            "#  running total in DV" + std::to_string(v + 1),
            "#",
        };
        for (const std::string& l : chunk)
            if (written < lines) {
                out << l << "\n";
                ++written;
            }
    }
    out << "L" << block << ": andl %ecx, %eax\n";
}

// The product's assembler front as a whole process (zqmp_as: a project's device of the K-T model
// with its databases, an MSM POU with 500 local variables, 100 global variables of the device)
// side by side with GNU as on a program of the same shape in one run: drive addresses, local
// variables and global symbols, labels, jumps, stack traffic, comments. At one line the program
// reads one local variable. The ratio of the summed times is a counter (target: at most 1.5).
// Argument: lines.
void BM_ZqmpProcessAgainstGnuAs(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::vector<std::string> gnu = {"as", folder + "/p.s", "-o", folder + "/p.o"};
    {
        std::ofstream x86(folder + "/p.s"), msm(folder + "/p.msm"), vars(folder + "/p.var");
        QList<stZqMPVar> locals;
        if (lines == 1) {
            x86 << "    movl speed0, %eax\n";
            msm << "    LACCW Speed0\n";
            locals.push_back({QStringLiteral("Speed0"), QStringLiteral("DV2048")});
        } else {
            for (const QString& l : fnGenerateProgram(lines, locals, true))
                msm << l.toStdString() << "\n";
            fnWriteX86Program(x86, lines);
            for (int i = 0; i < 100; ++i) {
                vars << "G Total" << i << " INT DV" << 3000 + i << "\n";
                gnu.push_back("--defsym");
                gnu.push_back("total" + std::to_string(i) + "=" + std::to_string(0x20000 + 2 * i));
            }
        }
        for (int i = 0; i < locals.size(); ++i) {
            vars << "L " << locals[i].strName.toStdString() << " INT " << locals[i].strAddress.toStdString()
                 << "\n";
            gnu.push_back("--defsym");
            gnu.push_back("speed" + std::to_string(i) + "=" + std::to_string(0x30000 + 2 * i));
        }
    }
    const std::string ours = MOVIK_BINARY_DIR "/bench/zqmp_as";
    const std::vector<std::string> zqmp = {
        ours, "-v", folder + "/p.var", folder + "/p.msm", "-o", folder + "/p.bin"};
    double tGnu = 0, tOurs = 0;
    auto timed = [](const std::vector<std::string>& args, double& sum) {
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = fnRunProcess(args);
        sum += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return rc;
    };
    const double load0 = fnLoadAverage();
    for (auto _ : state) {
        if (timed(gnu, tGnu) != 0) {
            state.SkipWithError("as failed (binutils installed?)");
            return;
        }
        if (timed(zqmp, tOurs) != 0) {
            state.SkipWithError("zqmp_as failed");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["as_ms"] = tGnu * 1000.0 / n;
    state.counters["zqmp_as_ms"] = tOurs * 1000.0 / n;
    state.counters["zqmp_as_over_as"] = tGnu > 0 ? tOurs / tGnu : 0.0;
    state.counters["load"] = (load0 + fnLoadAverage()) / 2;
}
BENCHMARK(BM_ZqmpProcessAgainstGnuAs)
    ->ArgName("lines")
    ->Arg(1)
    ->Arg(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
