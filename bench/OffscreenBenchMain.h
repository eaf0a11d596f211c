// The main of the benchmarks that need a Qt application: widgets on the
// offscreen platform, then every registered benchmark.
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// beforeExit runs while the application still exists: what the benchmarks
// kept of widgets goes there.
inline int runOffscreenBenchmarks(int argc, char** argv,
                                  const std::function<void()>& beforeExit = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (beforeExit)
        beforeExit();
    benchmark::Shutdown();
    return 0;
}
