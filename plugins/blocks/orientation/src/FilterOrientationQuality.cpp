/*
 * Rates sensor samples with scores of 0 or 1. Accelerometer and magnetometer norms are compared
 * with references captured on request, and gyrometer rates with a saturation limit. The
 * magnetometer score becomes the environment quality; the mode decides which score becomes the
 * gesture quality. Output needs at least one accelerometer or magnetometer sample.
 */
#include "Orientation/FilterOrientationQuality.h"

#include "Orientation/TriadInput.h"
#include "Weft/Blocks/PropertyRange.h"

#include <cmath>

namespace
{

// The values are the positions of the choices added in the constructor, so both must keep the same
// order.
enum QualityMode
{
    FreeMode,
    FreeDynamicMode,
    FixedAxisMode
};

double qualityNorm(const double* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

} // namespace

FilterOrientationQuality::FilterOrientationQuality(const std::string& name)
    : Filter(name, true), _acc("3a", this), _mag("3m", this), _gyro("3g", this),
      _envQuality("envQuality", this), _gestQuality("gestQuality", this),
      _useAcc("UseAcc", &properties()), _useMag("UseMag", &properties()),
      _useCosGB("UseCosGB", &properties()), _useGyr("UseGyr", &properties()),
      _thresholdAcc("ThresholdAcc", &properties()), _thresholdMag("ThresholdMag", &properties()),
      _thresholdCosGB("ThresholdCosGB", &properties()),
      _thresholdGyr("ThresholdGyr", &properties()),
      _saturationGyro("SaturationGyro", &properties()), _mode("Mode", &properties()),
      _reference("Reference", &properties())
{
    for (auto* pin : {&_acc, &_mag, &_gyro})
        pin->setIsBlocking(false);
    _envQuality.data() = CvxMatrixXd::Zero(1, 1);
    _gestQuality.data() = CvxMatrixXd::Zero(1, 1);
    _useAcc.set(true);
    _useMag.set(true);
    _useCosGB.set(false);
    _useGyr.set(true);
    for (auto* threshold : {&_thresholdAcc, &_thresholdMag, &_thresholdCosGB, &_thresholdGyr})
        Weft::Blocks::setRange(*threshold, 0.0, 1.0, 0.01, 0.1);
    Weft::Blocks::setRange(_saturationGyro, -1e6, 1e6, 0.01, 1120.0);
    _mode.addChoice("Free");
    _mode.addChoice("FreeDynamic");
    _mode.addChoice("FixedAxis");
    _mode.set(FreeDynamicMode);
    _reference.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterOrientationQuality::onReference));
}

FilterOrientationQuality::~FilterOrientationQuality() = default;

void FilterOrientationQuality::onReference()
{
    _accReference.requested = true;
    _magReference.requested = true;
    _angleRequested = true;
}

double FilterOrientationQuality::score(NormReference& reference, const double* v, double threshold)
{
    // Each sensor has its own request, served by its own next sample. That sample is then compared
    // with itself, so it deviates by 0.
    if (reference.requested.exchange(false))
    {
        for (int i = 0; i < 3; ++i)
            reference.vector[i] = v[i];
        reference.norm = qualityNorm(v);
    }
    // A zero reference has no relative deviation: nothing to trust.
    if (reference.norm == 0.0)
        return 0.0;
    // With a reference norm of 10 and a threshold of 0.1, a norm of 10.5 deviates by 0.05 and
    // scores 1, while 12 deviates by 0.2 and scores 0.
    const double deviation = std::abs(qualityNorm(v) - reference.norm) / reference.norm;
    return deviation <= threshold ? 1.0 : 0.0;
}

void FilterOrientationQuality::processData()
{
    // A missing gyrometer sample counts as good, a missing accelerometer or magnetometer sample as
    // bad.
    double accScore = 0.0, magScore = 0.0, gyroScore = 1.0, time = 0.0;
    double a[3], m[3];
    const bool accSeen = Orientation::takeTriadRow(_acc, a, time);
    if (accSeen)
        accScore = score(_accReference, a, _thresholdAcc.get());
    const bool magSeen = Orientation::takeTriadRow(_mag, m, time);
    if (magSeen)
        magScore = score(_magReference, m, _thresholdMag.get());
    if (_useGyr.get() && _gyro.updateData())
    {
        const CvxMatrixXd& g = _gyro.data(true);
        // One axis beyond the limit, in either direction, is enough to fail the sample.
        if (g.rows() == 1 && g.cols() == 3 && g.cwiseAbs().maxCoeff() > _saturationGyro.get())
            gyroScore = 0.0;
    }
    if (_useCosGB.get() && accSeen && magSeen && _angleRequested.exchange(false))
    {
        const double* ar = _accReference.vector;
        const double* mr = _magReference.vector;
        _referenceAngle = std::acos((ar[0] * mr[0] + ar[1] * mr[1] + ar[2] * mr[2]) /
                                    (_accReference.norm * _magReference.norm));
    }
    if (!accSeen && !magSeen)
        return;
    // A sensor switched off counts as perfect. This comes after scoring, so its reference is still
    // captured while it is off.
    if (!_useAcc.get())
        accScore = 1.0;
    if (!_useMag.get())
        magScore = 1.0;
    // Stays 1 in FixedAxis mode, which uses neither score.
    double gesture = 1.0;
    switch (_mode.get())
    {
    case FreeMode:
        gesture = accScore;
        break;
    case FreeDynamicMode:
        gesture = gyroScore;
        break;
    default:
        break;
    }
    _gestQuality.data()(0, 0) = gesture;
    _gestQuality.flush(time);
    // Without a magnetometer sample nothing is sent here, so a missing sample is not reported as a
    // disturbed environment.
    if (magSeen)
    {
        _envQuality.data()(0, 0) = magScore;
        _envQuality.flush(time);
    }
}
