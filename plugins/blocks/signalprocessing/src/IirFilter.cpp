#include "Weft/Blocks/SignalProcessing/IirFilter.h"

#include <Poco/Bugcheck.h>

namespace Weft
{
namespace Blocks
{

namespace
{

std::vector<double> rowValues(const CvxMatrixXd& row, std::size_t extra)
{
    poco_assert(row.rows() == 1 && row.cols() > 0);
    std::vector<double> values(row.data(), row.data() + row.cols());
    values.resize(values.size() + extra, 0.0);
    return values;
}

} // namespace

IirFilter::IirFilter() : _x(2, 0.0), _y(3, 0.0) {}

void IirFilter::setGain(double gain)
{
    _gain = gain;
    _dirty = true;
}

void IirFilter::setXCoefficients(const CvxMatrixXd& row)
{
    _x = rowValues(row, 0);
    _dirty = true;
}

void IirFilter::setYCoefficients(const CvxMatrixXd& row)
{
    _y = rowValues(row, 1);
    _dirty = true;
}

const CvxMatrixXd& IirFilter::filter(const CvxMatrixXd& input)
{
    const CvxMatrixXd& previous = _recurrence.output();
    if (_dirty || input.rows() != previous.rows() || input.cols() != previous.cols())
    {
        refill(input);
        _dirty = false;
    }
    return _recurrence.step(input, _gain, _x, _y, IirRecurrence::Recursion::Added);
}

void IirFilter::refill(const CvxMatrixXd& input)
{
    if (_firstValueInit)
        _fillOutput = input;
    else
        _fillOutput.setConstant(input.rows(), input.cols(), _initValue);
    _fillInput = _fillOutput / _gain;
    _recurrence.fill(_x.size(), _y.size(), _fillInput, _fillOutput);
}

} // namespace Blocks
} // namespace Weft
