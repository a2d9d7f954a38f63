// Saving and loading a 10 MB compound file of 1,000 streams through all container layers of a
// project file (compound file, scramble, gzip, trailer block, one write), compared with zlib
// compressing and decompressing the same bytes alone.
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>

namespace {
constexpr int kStreams = 1000;
// 10,000,000 / 1,000 = 10,000 bytes per stream.
constexpr int kStreamBytes = 10 * 1000 * 1000 / kStreams;

// Stream contents like a project's: UTF-16 names and comments, 16-bit code words, counters.
QByteArray fnStreamData(int n) {
    // 19 words, matching the % 19 that picks one below.
    static const char* words[] = {"MOTOR", "AXIS",  "SPEED", "POS",  "TIMER", "COUNT", "程式",
                                  "軸",    "LD",    "OUT",   "MOV",  "JMP",   "CALL",  "RET",
                                  "TRUE",  "FALSE", "INT",   "DINT", "REAL48"};
    QByteArray b;
    b.reserve(kStreamBytes);
    // Seeded from the stream's number, so each stream differs from the others but is the same on
    // every run.
    quint32 x = 2166136261u ^ static_cast<quint32>(n);
    while (b.size() < kStreamBytes) {
        // A linear congruential step, wrapping modulo 2^32.
        x = x * 1664525u + 1013904223u;
        // The top two bits choose the form. 0 and 1 (about half) give a word with a number in
        // UTF-16, 2 gives a 16-bit code, and 3 gives a 32-bit counter under 1000.
        switch (x >> 30) {
        case 0:
        case 1: {
            const QString w = QString::fromUtf8(words[(x >> 8) % 19]) + QString::number((x >> 12) % 64);
            // Two bytes per UTF-16 code unit.
            b.append(reinterpret_cast<const char*>(w.utf16()), w.size() * 2);
            break;
        }
        case 2: {
            const quint16 code = static_cast<quint16>(x >> 4);
            b.append(reinterpret_cast<const char*>(&code), 2);
            break;
        }
        default: {
            const qint32 v = static_cast<qint32>((x >> 10) % 1000);
            b.append(reinterpret_cast<const char*>(&v), 4);
        }
        }
    }
    // The last append can pass 10,000 bytes, so the stream is cut back to exactly that size.
    b.truncate(kStreamBytes);
    return b;
}

const std::vector<QByteArray>& fnStreams() {
    // Built once, on the first call, and shared by every build of the tree.
    static std::vector<QByteArray> s = [] {
        std::vector<QByteArray> v;
        for (int i = 0; i < kStreams; ++i)
            v.push_back(fnStreamData(i));
        return v;
    }();
    return s;
}

CStoragePtr fnBuildProject() {
    CStoragePtr root = CStorage::fnCreateRoot();
    fnWriteVersionRecord(root.get(), 1, 0, 0, 0);
    const auto& streams = fnStreams();
    // Ten sub-storages of a hundred streams each, the way numbered POU storages nest.
    for (int s = 0; s < 10; ++s) {
        CStoragePtr sub;
        fnCreateStorage(root.get(), fnNumberedStorageName(s), sub);
        // Index s*100+i covers streams 0..999, each once.
        for (int i = 0; i < kStreams / 10; ++i)
            sub->fnWriteStream(QStringLiteral("Stream%1").arg(i), streams[static_cast<size_t>(s * 100 + i)]);
    }
    return root;
}

QByteArray fnCompoundBytes() {
    // Built and serialised once. Each call returns the same bytes, which Qt shares rather than
    // copies.
    static QByteArray bytes = [] {
        QByteArray b;
        fnBuildProject()->fnSaveToMemory(b);
        return b;
    }();
    return bytes;
}

void BM_ContainerSaveLoad(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.mvk"));
    for (auto _ : state) {
        // The tree is rebuilt inside the timed loop, so building it is part of each save+load
        // time.
        CStoragePtr root = fnBuildProject();
        if (fnSaveStorageFile(path, FK_PROJECT, *root) != CR_OK)
            state.SkipWithError("save failed");
        CStoragePtr back;
        if (fnLoadStorageFile(path, FK_PROJECT, back) != CR_OK)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(back);
    }
    // Counts the compound file's size once per iteration. This is the same figure BM_ZlibAlone
    // counts, so the two rates compare.
    state.SetBytesProcessed(state.iterations() * fnCompoundBytes().size());
    state.counters["compound_MB"] = fnCompoundBytes().size() / 1e6;
    // The size of the file the last iteration wrote, over the compound size it was made from.
    state.counters["ratio_packed"] = static_cast<double>(QFileInfo(path).size()) / fnCompoundBytes().size();
}

void BM_ZlibAlone(benchmark::State& state) {
    const QByteArray data = fnCompoundBytes();
    // compressBound sizes the buffer for the worst case. The 64 extra bytes leave room for the
    // gzip wrapper, so a single Z_FINISH call can complete.
    QByteArray packed(static_cast<qsizetype>(compressBound(static_cast<uLong>(data.size()))) + 64, '\0');
    QByteArray plain(data.size(), '\0');
    for (auto _ : state) {
        z_stream z{};
        // Level 6 with window bits 15+16 writes a gzip stream rather than a raw zlib one.
        deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = static_cast<uInt>(packed.size());
        deflate(&z, Z_FINISH);
        const uLong packedSize = z.total_out;
        deflateEnd(&z);
        z_stream u{};
        // 15+16 makes inflate expect the gzip wrapper written above.
        inflateInit2(&u, 15 + 16);
        u.next_in = reinterpret_cast<Bytef*>(packed.data());
        u.avail_in = static_cast<uInt>(packedSize);
        u.next_out = reinterpret_cast<Bytef*>(plain.data());
        u.avail_out = static_cast<uInt>(plain.size());
        if (inflate(&u, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("inflate failed");
        inflateEnd(&u);
        state.counters["ratio_packed"] = static_cast<double>(packedSize) / data.size();
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

BENCHMARK(BM_ContainerSaveLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZlibAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the mean real time of each benchmark so that main can print their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    // Keys are the full run names. Runs that ended in an error are left out, so main prints no
    // ratio from them.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Builds the cached compound bytes before any benchmark runs, so no timed run pays for
    // building them.
    fnCompoundBytes();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // MinTime(2.0) adds "/min_time:2.000" to each name, so the lookups must use the full names.
    const auto a = reporter.times.find("BM_ContainerSaveLoad/min_time:2.000");
    const auto b = reporter.times.find("BM_ZlibAlone/min_time:2.000");
    // Printed only when both runs finished and the divisor is positive. For example, 300 ms over
    // 250 ms prints 1.20 against the target of 1.5.
    if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
        std::printf("compound file %.1f MB, %d streams: save+load through all layers / zlib alone = %.2f "
                    "(target <= 1.5)\n",
                    fnCompoundBytes().size() / 1e6, kStreams, a->second / b->second);
    benchmark::Shutdown();
    return 0;
}
