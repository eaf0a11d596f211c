// Mean and population standard deviation of the last N values added: a ring
// whose values are replaced oldest first. The mean and the sum of squared
// deviations follow Welford's update for adding and replacing a value, so a
// window of equal values has a deviation of exactly 0 and values far from
// zero keep their spread.
#pragma once

#include "Util/System/Export.h"

#include <cstddef>
#include <vector>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API SlidingWindowStats
{
public:
    // A window of one slot.
    SlidingWindowStats();

    // An empty window of size slots; Poco::InvalidArgumentException below 1,
    // and the window stays as it was.
    void reset(int size);
    void add(double x);

    int getSize() const { return static_cast<int>(_values.size()); }
    // The values held since the reset, at most the size.
    int count() const { return static_cast<int>(_count); }
    // 0 while the window is empty.
    double mean() const { return _mean; }
    // 0 while the window is empty, never negative.
    double stdDev() const;

private:
    std::vector<double> _values;
    std::size_t _position = 0;
    std::size_t _count = 0;
    double _mean = 0.0;
    double _squaredDeviations = 0.0;
};

} // namespace System
} // namespace Util
