/*
 * Keeps statistics and a straight-line fit up to date one sample at a time, without storing the
 * samples. Each update() adjusts the sums and marks the derived result stale; a getter works it
 * out on demand and keeps it until the next update.
 */
#include "ArrayBlocks/RunningComputers.h"

#include <cfloat>
#include <cmath>

namespace ArrayBlocks
{

void StatisticsComputer::reset()
{
    _count = 0;
    // The extremes start at the far ends, so the first ordinary sample replaces both.
    _minimum = DBL_MAX;
    _maximum = -DBL_MAX;
    _sum = 0.0;
    _sumOfSquares = 0.0;
    _mean = 0.0;
    _runningMean = 0.0;
    _squaredDeviations = 0.0;
    // Not stale with a variance of 0 means that getVariance() never divides by a count of 0.
    _varianceStale = false;
    _variance = 0.0;
}

void StatisticsComputer::update(double x)
{
    ++_count;
    if (x < _minimum)
        _minimum = x;
    if (x > _maximum)
        _maximum = x;
    _sum += x;
    _sumOfSquares += x * x;
    _mean = _sum / double(_count);
    // The sum of squares minus count times the squared mean cancels for data
    // far from zero; Welford's update does not.
    const double before = x - _runningMean;
    _runningMean += before / double(_count);
    // Multiplies the distance from the old mean by that from the new one, so the mean has to move
    // in between. For 2, 4, 6 the sum goes 0, 2, 8 and the variance is 8 / 3.
    _squaredDeviations += before * (x - _runningMean);
    _varianceStale = true;
}

// Although const, the first call after an update writes the cached value and the flag.
double StatisticsComputer::getVariance() const
{
    if (_varianceStale)
    {
        _variance = _squaredDeviations / double(_count);
        // Rounding must not make it negative; NaN stays NaN.
        if (_variance < 0.0)
            _variance = 0.0;
        _varianceStale = false;
    }
    return _variance;
}

double StatisticsComputer::getStandardDeviation() const
{
    const double variance = getVariance();
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

void LinearRegressionComputer::reset()
{
    count = 0;
    meanX = 0.0;
    meanY = 0.0;
    centredXX = 0.0;
    centredXY = 0.0;
    slope = 0.0;
    intercept = 0.0;
    fitCurrent = true;
}

void LinearRegressionComputer::update(double x, double y)
{
    ++count;
    // Taken before meanX moves, while the products below use the new means. The pairs (1, 2), (3,
    // 6) give dx = 2, centredXX = 2 and centredXY = 4, hence slope 2 and intercept 0.
    const double dx = x - meanX;
    meanX += dx / double(count);
    meanY += (y - meanY) / double(count);
    centredXX += dx * (x - meanX);
    centredXY += dx * (y - meanY);
    fitCurrent = false;
}

void LinearRegressionComputer::fit()
{
    // After reset() the fit counts as current, so no division by a zero count happens.
    if (fitCurrent)
        return;
    const double vx = centredXX / double(count);
    const double cxy = centredXY / double(count);
    if (std::fabs(vx) >= 1e-6 || (vx > 0.0 && cxy > vx))
    {
        slope = cxy / vx;
        intercept = meanY - slope * meanX;
    }
    else
    {
        // When x has no spread the line is flat through the mean of y, which avoids a division by
        // zero.
        slope = 0.0;
        intercept = meanY;
    }
    fitCurrent = true;
}

double LinearRegressionComputer::getSlope(bool& success)
{
    fit();
    success = true;
    return slope;
}

double LinearRegressionComputer::getIntercept(bool& success)
{
    fit();
    success = true;
    return intercept;
}

} // namespace ArrayBlocks
