// Mean and population standard deviation of the last N values added: a ring
// whose values are replaced oldest first. The mean and the sum of squared
// deviations follow Welford's update for adding and replacing a value, so a
// window of equal values has a deviation of exactly 0 and values far from
// zero keep their spread.
#pragma once

#include <cstddef>
#include <vector>

namespace Weft
{
namespace Blocks
{

class SlidingWindowStats
{
public:
    SlidingWindowStats() { reset(1); }

    // An empty window of size slots; a size of 0 counts as 1.
    void reset(std::size_t size);
    void add(double x);

    std::size_t getSize() const { return _values.size(); }
    // The values held, at most the size.
    std::size_t getCount() const { return _count; }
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

} // namespace Blocks
} // namespace Weft
