#include "Weft/Blocks/SignalProcessing/IirDesigner.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Weft
{
namespace Blocks
{

IirDesigner::IirDesigner(IirRecurrence::Recursion recursion) : _recursion(recursion) {}

IirDesigner::~IirDesigner() = default;

void IirDesigner::reset(int rows, int cols)
{
    const CvxMatrixXd& newest = _recurrence.input(0);
    resetHistories(rows < 1 ? newest.rows() : rows, cols < 1 ? newest.cols() : cols);
}

void IirDesigner::resetHistories(Eigen::Index rows, Eigen::Index cols)
{
    // The lengths of the design in use; before the first design (or with a
    // new one pending) the lengths the parameters give.
    if (_dirty || _xCoefficients.empty() || _yCoefficients.empty())
        _recurrence.reset(getInputHistoryLength(), getOutputHistoryLength(), rows, cols);
    else
        _recurrence.reset(_xCoefficients.size(), _yCoefficients.size(), rows, cols);
}

const CvxMatrixXd& IirDesigner::filter(const CvxMatrixXd& input)
{
    const CvxMatrixXd& previous = _recurrence.output();
    if (input.rows() != previous.rows() || input.cols() != previous.cols())
        _dirty = true;
    if (_dirty)
    {
        design();
        _dirty = false;
        // The input's own shape, even an empty one, so that every entry has it.
        resetHistories(input.rows(), input.cols());
    }
    const double divisor = _recursion == IirRecurrence::Recursion::Added ? _gain : 1.0;
    return _recurrence.step(input, divisor, _xCoefficients, _yCoefficients, _recursion);
}

bool IirDesigner::isDesignFinite() const
{
    const auto finite = [](double value) { return std::isfinite(value); };
    return std::isfinite(_gain) &&
           std::all_of(_xCoefficients.begin(), _xCoefficients.end(), finite) &&
           std::all_of(_yCoefficients.begin(), _yCoefficients.end(), finite);
}

void checkIirSpecification(std::uint32_t bandType, std::uint32_t order)
{
    if (bandType != IirLowPass && bandType != IirHighPass && bandType != IirBandPass &&
        bandType != IirBandStop)
        throw Poco::InvalidArgumentException("IIR band type " + std::to_string(bandType) +
                                             " is not 1, 2, 4 or 8");
    if (order < 1 || order > 10)
        throw Poco::InvalidArgumentException("IIR order " + std::to_string(order) +
                                             " is not within 1 to 10");
}

} // namespace Blocks
} // namespace Weft
