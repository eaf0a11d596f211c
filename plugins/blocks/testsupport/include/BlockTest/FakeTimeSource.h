// A clock for tests of blocks that pace themselves: installed for its
// lifetime, moved on by each sleep (and by the test), with every sleep noted,
// so that pacing takes no wall-clock time.
#pragma once

#include "Weft/Core/TimeSource.h"

#include <cstdint>
#include <vector>

namespace BlockTest
{

class FakeTimeSource : public Weft::Core::TimeSource
{
public:
    FakeTimeSource() { install(this); }
    ~FakeTimeSource() override { install(nullptr); }

    std::int64_t monotonicMs() override { return ms; }
    double utcSeconds() override { return 1.5e9 + utcStepS + ms * 1e-3; }
    // With stopRequested a sleep ends at once, as when the flow is stopping.
    bool sleepMs(std::int64_t slept, Weft::Core::LayoutManager*) override
    {
        sleeps.push_back(slept);
        if (stopRequested)
            return false;
        ms += slept;
        return true;
    }

    std::int64_t ms = 1000000;
    // A step of the system's wall clock, which no elapsed time may see.
    double utcStepS = 0.0;
    bool stopRequested = false;
    std::vector<std::int64_t> sleeps;
};

} // namespace BlockTest
