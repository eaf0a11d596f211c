#include "Bench/BenchVersion.h"

int BenchVersion()
{
    return (3 << 16) | (6 << 8) | 0;
}

const char* BenchVersionName()
{
    return Bench::BenchVersionText;
}
