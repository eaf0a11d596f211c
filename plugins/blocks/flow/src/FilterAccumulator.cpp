/*
 * Sends the running sum of its input matrices, one result per input. The reset pin is handled
 * before the input, so after 2 and 3 have given 2 and 5, a reset arriving with 4 gives 4.
 */
#include "Weft/Blocks/Flow/FilterAccumulator.h"

namespace Weft
{
namespace Blocks
{

FilterAccumulator::FilterAccumulator(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _resetIn("reset", this),
      _reset("reset", &properties())
{
    _resetIn.setIsBlocking(false);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterAccumulator::onReset));
}

void FilterAccumulator::onReset()
{
    zeroSum();
}

void FilterAccumulator::zeroSum()
{
    if (_sum.size() > 0)
        _sum.setZero();
}

void FilterAccumulator::processData()
{
    if (_resetIn.updateData())
    {
        const CvxMatrixXd& reset = _resetIn.data(true);
        // Only the first element counts, and an empty matrix does not reset.
        if (reset.size() > 0 && reset(0, 0) != 0.0)
            zeroSum();
    }
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    // Matrices of different sizes cannot be added, so a change of size starts a new sum from zero.
    if (value.rows() != _sum.rows() || value.cols() != _sum.cols())
        _sum.setZero(value.rows(), value.cols());
    _sum += value;
    _out.data() = _sum;
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
