// The mean and spread of the last N values, kept with running sums.
#pragma once

#include <vector>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

class SlidingWindowStats
{
public:
    SlidingWindowStats();

    // A window of size zeros; raises Poco::InvalidArgumentException below 1.
    void reset(int size);
    // Replaces the oldest value (a zero while the window fills).
    void add(double value);

    // Of the values added since the reset, at most the window's size; 0 before any.
    double mean() const;
    // The population deviation; 0 before any value.
    double stdDev() const;
    int count() const { return _count; }

private:
    std::vector<double> _window;
    std::size_t _position = 0;
    int _count = 0;
    double _sum = 0.0;
    double _sumOfSquares = 0.0;
};

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
