// Thins out download progress: a value goes out when it moved by at least
// 0.1 % or 50 ms have passed since the last one sent; 100 always goes out.
#pragma once

#include "Bench/Export.h"

#include <Poco/Timestamp.h>

namespace Bench
{

class BENCH_CORE_API ProgressThrottle
{
public:
    static constexpr float MinStep = 0.1f;
    static constexpr Poco::Timestamp::TimeDiff MinInterval = 50 * 1000; // µs

    // A new download: the next value goes out.
    void reset();
    // Whether percent, arriving at now, is to be sent.
    bool pass(float percent, const Poco::Timestamp& now = Poco::Timestamp());

private:
    bool _sent = false;
    float _last = 0.f;
    Poco::Timestamp _lastTime;
};

} // namespace Bench
