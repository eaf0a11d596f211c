// How long a read of a serial port may wait for its bytes.
#pragma once

#include <chrono>

namespace Util
{
namespace Devices
{

// Zero durations mean no limit; with no limit at all a read waits for every
// requested byte.
struct ReadLimits
{
    std::chrono::milliseconds total{0}; // the whole read
    std::chrono::milliseconds gap{0};   // between two bytes, once the first arrived
    bool endOnData = false;             // return as soon as some bytes are in
    bool noWait = false;                // return what is waiting now, without waiting
};

} // namespace Devices
} // namespace Util
