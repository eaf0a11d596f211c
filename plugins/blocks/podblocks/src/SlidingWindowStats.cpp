/*
 * Keeps the mean and standard deviation of the latest values in a ring buffer, using running sums
 * so that neither query walks the window.
 */
#include "Weft/Blocks/PodBlocks/SlidingWindowStats.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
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
    _window.assign(static_cast<std::size_t>(size), 0.0);
    _position = 0;
    _count = 0;
    _sum = 0.0;
    _sumOfSquares = 0.0;
}

void SlidingWindowStats::add(double value)
{
    double& slot = _window[_position];
    // The slot holds the oldest value, or 0.0 while the window is filling, so subtracting it is
    // right in both cases. With size 2, adding 1, 3, 5 makes the sum 1, 4, 8 and the final mean 4.
    _sum += value - slot;
    _sumOfSquares += value * value - slot * slot;
    slot = value;
    _position = (_position + 1) % _window.size();
    if (static_cast<std::size_t>(_count) < _window.size())
        ++_count;
}

double SlidingWindowStats::mean() const
{
    return _count == 0 ? 0.0 : _sum / _count;
}

double SlidingWindowStats::stdDev() const
{
    if (_count < 1)
        return 0.0;
    // Divides by n, not n - 1, so a single value gives 0.
    const double n = _count;
    // Running sums can leave a tiny negative variance for equal values.
    return std::sqrt(std::max(0.0, _sumOfSquares / n - _sum * _sum / (n * n)));
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
