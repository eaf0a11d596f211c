#include "Weft/Blocks/SignalProcessing/FilterResample.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

FilterResample::FilterResample(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this),
      _matrixSize("Matrix size", &properties())
{
    _matrixSize.setMinimum(1);
    _matrixSize.setMaximum(10000);
    _matrixSize.setStep(1);
    _matrixSize.set(900);
}

void FilterResample::processData()
{
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    const Eigen::Index kept = _matrixSize.get();
    const Eigen::Index rows = value.rows();
    if (kept >= rows)
        _out.data() = value;
    else
    {
        const double ratio =
            kept > 1 ? static_cast<double>(rows - 1) / static_cast<double>(kept - 1) : 0.0;
        CvxMatrixXd& result = _out.data();
        result.resize(kept, value.cols());
        for (Eigen::Index i = 0; i < kept; ++i)
        {
            const auto source =
                static_cast<Eigen::Index>(std::floor(static_cast<double>(i) * ratio + 0.5));
            result.row(i) = value.row(source);
        }
    }
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
