/*
 * Gives the version as text and packed into one int: 3.2.1 becomes 0x030201.
 */
#include "Bench/BenchVersion.h"

int BenchVersion()
{
    return (QB_BENCH_VERSION_MAJOR << 16) | (QB_BENCH_VERSION_MINOR << 8) | QB_BENCH_VERSION_PATCH;
}

const char* BenchVersionName()
{
    return Bench::BenchVersionText;
}
