#include "Weft/Blocks/SignalProcessing/FilterSaturationDetector.h"

#include "Weft/Blocks/PropertyRange.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

FilterSaturationDetector::FilterSaturationDetector(const std::string& name)
    : Filter(name, true), _low("Threshold Low", &properties()),
      _high("Threshold High", &properties()), _in("in", this), _saturation("saturation", this)
{
    setRange(_low, -100000.0, 100000.0, 0.1, -10.0);
    setRange(_high, -100000.0, 100000.0, 0.1, 10.0);
}

void FilterSaturationDetector::processData()
{
    if (!_in.updateData())
        return;
    const double time = _in.getWhen();
    const CvxMatrixXd& in = _in.data(true);
    const double low = _low.get();
    const double high = _high.get();
    // Nothing keeps low below high: crossed thresholds flag everything.
    CvxMatrixXd& saturation = _saturation.data();
    saturation.resize(in.rows(), in.cols());
    for (Eigen::Index i = 0; i < in.size(); ++i)
    {
        const double x = in.data()[i];
        saturation.data()[i] = x >= high || x <= low || std::isnan(x) ? 1.0 : 0.0;
    }
    _saturation.flush(time);
}

} // namespace Blocks
} // namespace Weft
