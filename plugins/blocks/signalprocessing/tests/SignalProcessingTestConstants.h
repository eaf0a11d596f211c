// What the signal processing block tests share: the plug-ins they load, the
// constants their cases are written in, and the pass of a one-pin filter.
#pragma once

#include "BlockTest/PassTable.h"

#include <cmath>

namespace SignalProcessingTest
{

inline const char* const Internal = "WeftPluginSignalProcessingInternal-1.3.3";
inline const char* const Public = "WeftPluginSignalProcessing-1.3.3";
inline const double nan = std::nan("");
inline const double inf = INFINITY;
inline const double pi = 3.14159265358979323846;

// One value into "in" and the one expected out of "out", at time.
inline BlockTest::Pass step(double in, double out, double time)
{
    return {{{"in", BlockTest::m({in}), time}}, {{"out", BlockTest::m({out}), time}}};
}

} // namespace SignalProcessingTest
