#include "Util/System/SlidingWindowStats.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Util
{
namespace System
{

SlidingWindowStats::SlidingWindowStats()
{
    reset(1);
}

void SlidingWindowStats::reset(int size)
{
    if (size < 1)
        throw Poco::InvalidArgumentException("window size must be at least 1, not " +
                                             std::to_string(size));
    _values.assign(static_cast<std::size_t>(size), 0.0);
    _position = 0;
    _count = 0;
    _mean = 0.0;
    _squaredDeviations = 0.0;
}

void SlidingWindowStats::add(double x)
{
    double& slot = _values[_position];
    if (_count < _values.size())
    {
        ++_count;
        const double delta = x - _mean;
        _mean += delta / static_cast<double>(_count);
        _squaredDeviations += delta * (x - _mean);
    }
    else
    {
        // Replacing y by x moves the mean by (x - y) / n and the sum of
        // squared deviations by (x - y)(x - new mean + y - old mean).
        const double oldest = slot;
        const double oldMean = _mean;
        _mean += (x - oldest) / static_cast<double>(_count);
        _squaredDeviations += (x - oldest) * (x - _mean + oldest - oldMean);
    }
    _squaredDeviations = std::max(_squaredDeviations, 0.0);
    slot = x;
    _position = (_position + 1) % _values.size();
}

double SlidingWindowStats::stdDev() const
{
    if (_count < 1)
        return 0.0;
    return std::sqrt(_squaredDeviations / static_cast<double>(_count));
}

} // namespace System
} // namespace Util
