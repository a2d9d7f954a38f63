#pragma once

// The main of a benchmark whose objects need the Qt application object: devices find their
// model's files beside the program. The profile the benchmark writes is its own, set up before
// any main (movik_bench in bench/CMakeLists.txt).

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#define MOVIK_QT_BENCHMARK_MAIN()                                                                            \
    int main(int argc, char** argv) {                                                                        \
        QCoreApplication app(argc, argv);                                                                    \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
