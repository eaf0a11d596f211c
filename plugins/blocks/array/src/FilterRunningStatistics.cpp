#include "ArrayBlocks/FilterRunningStatistics.h"

namespace ArrayBlocks
{

using Weft::Core::AbstractProperty;

namespace
{

// The output takes the input's shape before it is written: a consumer may
// hold a pointer to it, so it changes only in a pass that flushes it.
CvxMatrixXd& shapedLike(Weft::Core::OutputPin<CvxMatrixXd>& output, const CvxMatrixXd& x)
{
    CvxMatrixXd& value = output.data();
    if (value.rows() != x.rows() || value.cols() != x.cols())
        value.resize(x.rows(), x.cols());
    return value;
}

template <class Accumulator> void resetAll(std::vector<Accumulator>& accumulators)
{
    for (Accumulator& accumulator : accumulators)
        accumulator.reset();
}

} // namespace

FilterStatistics::FilterStatistics(const std::string& name)
    : Filter(name, true), _resetCommand("reset", &properties()), _in("in", this),
      _reset("reset", this), _count("N", this), _minimum("min", this), _maximum("max", this),
      _mean("mean", this), _sum("sum", this), _sumOfSquares("sumsqr", this),
      _standardDeviation("stddev", this), _variance("var", this)
{
    _resetCommand.setCallback(
        AbstractProperty::ChangeCallback(&_resetRequest, &ResetRequest::request));
    // An idle reset source in another flow must not hold the block up.
    _reset.setIsBlocking(false);
}

void FilterStatistics::processData()
{
    _resetRequest.readInput(_reset);
    if (!_in.updateData())
        return;
    const CvxMatrixXd& x = _in.data(true);
    const std::size_t size = std::size_t(x.size());
    if (_accumulators.size() != size)
        _accumulators.assign(size, StatisticsComputer());
    if (_resetRequest.take())
        resetAll(_accumulators);
    if (size == 0)
        return;

    using Statistic = double (*)(const StatisticsComputer&);
    struct Output
    {
        Weft::Core::OutputPin<CvxMatrixXd>& pin;
        Statistic statistic;
    };
    // In flush order.
    Output outputs[] = {
        {_count, [](const StatisticsComputer& s) { return double(s.getCount()); }},
        {_minimum, [](const StatisticsComputer& s) { return s.getMinimum(); }},
        {_maximum, [](const StatisticsComputer& s) { return s.getMaximum(); }},
        {_mean, [](const StatisticsComputer& s) { return s.getMean(); }},
        {_sum, [](const StatisticsComputer& s) { return s.getSum(); }},
        {_sumOfSquares, [](const StatisticsComputer& s) { return s.getSumOfSquares(); }},
        {_standardDeviation, [](const StatisticsComputer& s) { return s.getStandardDeviation(); }},
        {_variance, [](const StatisticsComputer& s) { return s.getVariance(); }},
    };

    const double* values = x.data();
    for (std::size_t k = 0; k < size; ++k)
        _accumulators[k].update(values[k]);
    // The accumulators count even when nothing is attached, so that an
    // output attached later shows everything since the last reset.
    const double time = _in.getWhen();
    for (Output& output : outputs)
    {
        if (!output.pin.isAttached())
            continue;
        double* result = shapedLike(output.pin, x).data();
        for (std::size_t k = 0; k < size; ++k)
            result[k] = output.statistic(_accumulators[k]);
        output.pin.flush(time);
    }
}

FilterLinearRegression2d::FilterLinearRegression2d(const std::string& name)
    : Filter(name, true), _x("x", this), _y("y", this), _reset("Reset", this), _slope("a", this),
      _intercept("n", this), _resetCommand("reset", &properties())
{
    _resetCommand.setCallback(
        AbstractProperty::ChangeCallback(&_resetRequest, &ResetRequest::request));
}

void FilterLinearRegression2d::processData()
{
    if (!_x.updateData() || !_y.updateData())
        return;
    // An attached "Reset" paces the block: the pair waits for its value.
    const bool paced = _reset.isAttached();
    if (paced && !_reset.updateData())
        return;
    const CvxMatrixXd& x = _x.data(true);
    const CvxMatrixXd& y = _y.data(true);
    const std::size_t size = std::size_t(x.size());
    if (y.size() != x.size() || size == 0)
    {
        // The "Reset" value stays for the next pair.
        _accumulators.clear();
        return;
    }
    if (_accumulators.size() != size)
        _accumulators.assign(size, LinearRegressionComputer());
    const bool resetValue = paced && ResetRequest::isResetValue(_reset.data(true));
    if (_resetRequest.take() || resetValue)
        resetAll(_accumulators);

    double* slope = shapedLike(_slope, x).data();
    double* intercept = shapedLike(_intercept, x).data();
    // Paired by row-order position, whatever the two shapes.
    const double* xs = x.data();
    const double* ys = y.data();
    bool success = true;
    for (std::size_t k = 0; k < size; ++k)
    {
        LinearRegressionComputer& accumulator = _accumulators[k];
        accumulator.update(xs[k], ys[k]);
        slope[k] = accumulator.getSlope(success);
        intercept[k] = accumulator.getIntercept(success);
    }
    const double time = _y.getWhen();
    _slope.flush(time);
    _intercept.flush(time);
}

} // namespace ArrayBlocks
