#include "Weft/Blocks/Imaging/ApproxPolyDPBlock.h"

#include "Util/System/ScopeExit.h"
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"

#include <Poco/Exception.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

// Doubling or halving a tolerance below this, truncated to hundredths,
// gives it back unchanged or zero.
const double smallestStart = 0.01;
// Each phase of the search stops after this many steps, whatever it reached.
const int phaseSteps = 64;

double hundredths(double value)
{
    return std::floor(value * 100.0) / 100.0;
}

} // namespace

FilterImagingApproxPolyDP::FilterImagingApproxPolyDP(const std::string& name)
    : Filter(name, true), _curve("curve", this), _approxCurve("approxCurve", this),
      _parameter("parameter", &properties()), _epsilon("epsilon", &properties()),
      _nbPoints("nbPoints", &properties()), _closed("closed", &properties())
{
    for (const char* label : {"EPSILON", "NBPOINTS"})
        _parameter.addChoice(label);
    _epsilon.set(3.0);
    _nbPoints.setMinimum(2);
    _nbPoints.setMaximum(10000);
    _nbPoints.setStep(1);
    _nbPoints.set(7);
    _closed.set(false);
    _parameter.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterImagingApproxPolyDP::onParameter));
    _nbPoints.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterImagingApproxPolyDP::onNbPoints));
    // After the callback, so that a new block starts with the tolerance locked.
    _parameter.set(NbPoints);
}

void FilterImagingApproxPolyDP::processData()
{
    if (!_curve.updateData())
        return;
    const cv::Mat& curve = _curve.data(true);
    // OpenCV never returns from some curves with a NaN point; refused before
    // it is stored, the tolerance search cannot meet it either.
    if (curve.rows > 2 && !cv::checkRange(curve))
        throw Poco::InvalidArgumentException("the curve has a point that is not a finite number");
    _storedCurve = curve;
    if (_storedCurve.rows > 2)
        cv::approxPolyDP(_storedCurve, Imaging::writable(_approxCurve), _epsilon.get(),
                         _closed.get());
    else
        _approxCurve.setData(_storedCurve);
    _approxCurve.flush();
}

void FilterImagingApproxPolyDP::onParameter()
{
    if (Imaging::selectedIndex(_parameter) == Epsilon)
    {
        _nbPoints.setWritable(true);
        _nbPoints.set(2);
        _nbPoints.setWritable(false);
        _epsilon.setWritable(true);
    }
    else
    {
        _epsilon.setWritable(false);
        _nbPoints.setWritable(true);
    }
}

void FilterImagingApproxPolyDP::onNbPoints()
{
    if (Imaging::selectedIndex(_parameter) != NbPoints || _storedCurve.rows < 1)
        return;
    _epsilon.setWritable(true);
    Util::System::ScopeExit relock([this] { _epsilon.setWritable(false); });
    searchTolerance(_nbPoints.get());
}

int FilterImagingApproxPolyDP::approximate(double epsilon)
{
    _epsilon.set(epsilon);
    cv::Mat& approximated = Imaging::writable(_approxCurve);
    cv::approxPolyDP(_storedCurve, approximated, epsilon, _closed.get());
    return approximated.rows;
}

void FilterImagingApproxPolyDP::searchTolerance(int wanted)
{
    double epsilon = std::max(_epsilon.get(), smallestStart);
    int count = approximate(epsilon);
    // Grow the tolerance while there are too many vertices...
    double lower = 1e-6;
    for (int step = 0; step < phaseSteps && count > wanted && lower < 1e6; ++step)
    {
        lower = epsilon;
        epsilon = hundredths(epsilon * 2.0);
        count = approximate(epsilon);
    }
    // ...shrink it while there are too few...
    double upper = 1e6;
    for (int step = 0; step < phaseSteps && count < wanted && upper > 1e-6; ++step)
    {
        upper = epsilon;
        epsilon = hundredths(epsilon * 0.5);
        count = approximate(epsilon);
    }
    // ...then bisect between the last tolerances on either side.
    for (int step = 0; step < phaseSteps && count != wanted && lower <= upper; ++step)
    {
        const double middle = (lower + upper) / 2.0;
        count = approximate(hundredths(middle));
        if (count == wanted || upper - lower < 0.01)
            break;
        if (count > wanted)
            lower = middle;
        else
            upper = middle;
    }
}

} // namespace Blocks
} // namespace Weft
