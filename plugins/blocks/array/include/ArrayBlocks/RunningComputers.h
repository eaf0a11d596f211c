// Accumulators of the running statistics blocks, one per array element: the
// statistics of one stream of values, and the least-squares line through one
// stream of (x, y) pairs. Both keep running means and centred sums, so that
// data far from zero keeps its spread.
#pragma once

namespace ArrayBlocks
{

class StatisticsComputer
{
public:
    StatisticsComputer() { reset(); }
    virtual ~StatisticsComputer() = default;
    StatisticsComputer(const StatisticsComputer&) = default;
    StatisticsComputer& operator=(const StatisticsComputer&) = default;

    void reset();
    void update(double x);

    unsigned int getCount() const { return _count; }
    // The largest finite double (negated for the maximum) until a number is added.
    double getMinimum() const { return _minimum; }
    double getMaximum() const { return _maximum; }
    double getSum() const { return _sum; }
    double getSumOfSquares() const { return _sumOfSquares; }
    // sum / count
    double getMean() const { return _mean; }
    // Population variance, never negative.
    double getVariance() const;
    // 0 unless the variance is greater than 0.
    double getStandardDeviation() const;

private:
    unsigned int _count;
    double _minimum;
    double _maximum;
    double _sum;
    double _sumOfSquares;
    double _mean;
    // Welford's running mean and sum of squared deviations.
    double _runningMean;
    double _squaredDeviations;
    mutable bool _varianceStale;
    mutable double _variance;
};

struct LinearRegressionComputer
{
    LinearRegressionComputer() { reset(); }

    void reset();
    void update(double x, double y);
    // Fits y = slope x + intercept when an update came since the last fit.
    // With almost no spread in x the slope is 0 and the intercept the mean of y.
    void fit();

    // Each fits first; success is always true.
    double getSlope(bool& success);
    double getIntercept(bool& success);

    unsigned int count;
    double meanX;
    double meanY;
    // Sums of (x - mean x)^2 and (x - mean x)(y - mean y).
    double centredXX;
    double centredXY;
    double slope;
    double intercept;
    bool fitCurrent;
};

} // namespace ArrayBlocks
