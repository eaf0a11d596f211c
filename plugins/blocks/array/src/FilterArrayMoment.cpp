/*
 * Reduces a whole array to one number, its mean or its standard deviation, in a single shared
 * pass. The four blocks only choose the moment and the pin names.
 */
#include "ArrayBlocks/FilterArrayMoment.h"

#include "ArrayBlocks/StatsOperators.h"

#include <cmath>

namespace ArrayBlocks
{

FilterArrayMoment::FilterArrayMoment(const std::string& name, const std::string& input,
                                     const std::string& output, Moment moment)
    : Filter(name, true), _moment(moment), _in(input, this), _out(output, this)
{
    // processData() writes entry (0, 0) without resizing, so the shape is set here.
    _out.data().setZero(1, 1);
}

void FilterArrayMoment::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& x = _in.data(true);
    if (x.size() == 0)
        return;
    // The deviation divides by the count, not the count less one: 1, 2, 3, 4 have mean 2.5 and
    // squared deviations summing to 5, so the result is sqrt(5 / 4), about 1.118.
    _out.data()(0, 0) = _moment == Moment::Mean ? foldAll<Op::Sum>(x) / double(x.size())
                                                : std::sqrt(centredVariance(x.data(), x.size(), 1));
    _out.flush(_in.getWhen());
}

FilterMeanCoeff::FilterMeanCoeff(const std::string& name)
    : FilterArrayMoment(name, "input", "meanCoeff", Moment::Mean)
{
}

FilterStandardDeviation::FilterStandardDeviation(const std::string& name)
    : FilterArrayMoment(name, "input", "StandardDeviation", Moment::StandardDeviation)
{
}

FilterArrayMean::FilterArrayMean(const std::string& name)
    : FilterArrayMoment(name, "arrayIn", "arrayOut", Moment::Mean)
{
}

FilterStdev::FilterStdev(const std::string& name)
    : FilterArrayMoment(name, "arrayIn", "arrayOut", Moment::StandardDeviation)
{
}

} // namespace ArrayBlocks
