// Marks the GUI core's public classes, functions and constants for export from BenchCore.
#pragma once

#define BENCH_CORE_API __attribute__((visibility("default")))
