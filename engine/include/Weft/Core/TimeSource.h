// Where blocks that work on real time read the clocks and sleep. The system's
// clocks serve unless a test installs a source of its own.
#pragma once

#include "Weft/Core/Export.h"

#include <cstdint>

namespace Weft
{
namespace Core
{

class LayoutManager;

class WEFT_CORE_API TimeSource
{
public:
    TimeSource() = default;
    virtual ~TimeSource();
    TimeSource(const TimeSource&) = delete;
    TimeSource& operator=(const TimeSource&) = delete;

    // Milliseconds of a clock that never steps back, from an unspecified start.
    virtual std::int64_t monotonicMs() = 0;
    // Seconds since 1 January 1970 00:00 UTC, with fractions.
    virtual double utcSeconds() = 0;
    // Sleeps ms milliseconds within a pass of flow (null for none). False when
    // a stop of the flow is requested, at once or as soon as it comes.
    virtual bool sleepMs(std::int64_t ms, LayoutManager* flow) = 0;

    // The source installed, else the system's.
    static TimeSource& current();
    // Installs source; null brings back the system's. The caller keeps it
    // alive while installed.
    static void install(TimeSource* source);
};

} // namespace Core
} // namespace Weft
