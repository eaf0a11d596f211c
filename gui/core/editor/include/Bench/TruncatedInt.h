// Truncation of a panel value toward zero into an int. Clamped first:
// converting a double outside the int range is undefined. Not for NaN,
// which callers reject as they must decide what it means.
#pragma once

#include <algorithm>
#include <limits>

namespace Bench
{

inline int truncatedToInt(double value)
{
    const double low = std::numeric_limits<int>::min();
    const double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, low, high));
}

} // namespace Bench
