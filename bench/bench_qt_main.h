#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

/// A benchmark main with a QCoreApplication, which Qt Sql's driver needs.
#define VELQO_BENCHMARK_MAIN_CON_QT()                                                                                  \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
