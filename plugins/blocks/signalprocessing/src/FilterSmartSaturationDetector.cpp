#include "Weft/Blocks/SignalProcessing/FilterSmartSaturationDetector.h"

#include "Weft/Blocks/PropertyRange.h"

#include <algorithm>
#include <cmath>

namespace Weft
{
namespace Blocks
{

FilterSmartSaturationDetector::FilterSmartSaturationDetector(const std::string& name)
    : Filter(name, true), _in("in", this), _saturation("saturation", this),
      _min("MinThreshold", &properties()), _max("MaxThreshold", &properties()),
      _tolerance("SteadyTolerance", &properties()), _steadySamples("SteadySamples", &properties()),
      _integerSaturation("IntegerSaturation", &properties())
{
    setRange(_min, -100000.0, 100000.0, 0.001, -1024.0);
    setRange(_max, -100000.0, 100000.0, 0.001, 1024.0);
    setRange(_tolerance, 0.0, 10000.0, 0.001, 0.0);
    setRange(_steadySamples, 2, 10000, 1, 3);
    _integerSaturation.set(false);
    _min.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterSmartSaturationDetector::onMinChanged));
    _max.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterSmartSaturationDetector::onMaxChanged));
}

void FilterSmartSaturationDetector::onMinChanged()
{
    const double minimum = _min.get();
    if (_max.get() < minimum)
        _max.set(minimum);
}

void FilterSmartSaturationDetector::onMaxChanged()
{
    const double maximum = _max.get();
    if (_min.get() > maximum)
        _min.set(maximum);
}

void FilterSmartSaturationDetector::processData()
{
    if (!_in.updateData())
        return;
    const double time = _in.getWhen();
    const CvxMatrixXd& in = _in.data(true);
    CvxMatrixXd& saturation = _saturation.data();
    if (saturation.rows() != in.rows() || saturation.cols() != in.cols())
    {
        saturation.setZero(in.rows(), in.cols());
        _runReference.setZero(in.rows(), in.cols());
        _steadyCount.setZero(in.rows(), in.cols());
    }
    const double minimum = _min.get();
    const double maximum = _max.get();
    const double tolerance = _tolerance.get();
    const int steadySamples = _steadySamples.get();
    const bool integer = _integerSaturation.get();
    for (Eigen::Index i = 0; i < in.size(); ++i)
    {
        const double x = in.data()[i];
        double& reference = _runReference.data()[i];
        int& count = _steadyCount.data()[i];
        const int previousCount = count;
        double flagged = 0.0;
        count = 0;
        const bool atLimit = x <= minimum || x >= maximum;
        const bool steady = reference - tolerance <= x && x <= reference + tolerance;
        const bool whole = !integer || std::floor(x) == x;
        if (atLimit && steady && whole)
        {
            // Counting stops at the samples needed, so a long run cannot overflow.
            count = std::min(previousCount + 1, steadySamples);
            if (count + 1 >= steadySamples)
                flagged = 1.0;
        }
        if (count == 0)
            reference = x;
        saturation.data()[i] = flagged;
    }
    _saturation.flush(time);
}

} // namespace Blocks
} // namespace Weft
