#include "Weft/Blocks/SignalProcessing/BlockWindowBase.h"

namespace Weft
{
namespace Blocks
{

BlockWindowBase::BlockWindowBase(const std::string& name)
    : Filter(name, true), _input("input", this), _output("output", this)
{
    _output.data().setZero(1, 1);
}

void BlockWindowBase::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const CvxMatrixXd& value = _input.data(true);
    // Only vectors of two or more elements have a window; anything else is dropped.
    if (value.size() < 2 || (value.rows() != 1 && value.cols() != 1))
        return;
    const Eigen::Index length = value.size();
    const double angleStep = 6.283185307179586 / static_cast<double>(length - 1);
    CvxMatrixXd window(value.rows(), value.cols());
    // Half the coefficients, mirrored; for an even length the middle pair ends
    // with the value of index length / 2.
    for (Eigen::Index i = 0; i <= length / 2; ++i)
    {
        window(i) = windowCoefficient(static_cast<int>(i), angleStep);
        window(length - 1 - i) = window(i);
    }
    _output.data() = value.cwiseProduct(window);
    _output.flush(when);
}

} // namespace Blocks
} // namespace Weft
