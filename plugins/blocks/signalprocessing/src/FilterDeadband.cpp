#include "Weft/Blocks/SignalProcessing/FilterDeadband.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

FilterDeadband::FilterDeadband(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _absolute("Absolute", &properties()),
      _strict("Strict", &properties()), _threshold("Threshold", &properties())
{
    _absolute.set(true);
    _strict.set(false);
    _threshold.set(0.0);
}

void FilterDeadband::processData()
{
    if (!_in.updateData())
        return;
    const double time = _in.getWhen();
    const CvxMatrixXd& in = _in.data(true);
    const bool absolute = _absolute.get();
    const bool strict = _strict.get();
    const double threshold = _threshold.get();
    CvxMatrixXd& out = _out.data();
    out.resize(in.rows(), in.cols());
    for (Eigen::Index i = 0; i < in.size(); ++i)
    {
        const double x = in.data()[i];
        const double compared = absolute ? std::abs(x) : x;
        const bool outside = strict ? compared > threshold : compared >= threshold;
        // Not x * mask: an infinity inside the band would become NaN.
        out.data()[i] = outside || std::isnan(x) ? x : 0.0;
    }
    _out.flush(time);
}

} // namespace Blocks
} // namespace Weft
