/*
 * Estimates the bias of a three-axis stream as the mean of a quiet recent window, and flags
 * samples close to that bias. The first sample fixes the time origin and the second gives the rate
 * that sets the window length. From then on each sample updates the windows, may replace the bias
 * and deviation, and has the outputs flushed with its time stamp. Property callbacks at most copy
 * a setting and request a restart, which the next usable sample carries out.
 */
#include "Weft/Blocks/Calibration/FilterBiasGyro_stdev_v2.h"

#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Core/Weft.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

// Above this the six windows would take more memory than any gyroscope
// stream needs.
constexpr double MaxWindowSamples = 1000000.0;

} // namespace

FilterBiasGyro_stdev_v2::FilterBiasGyro_stdev_v2(const std::string& name)
    : Filter(name, true), _gyro("3g", this), _reference("3biasRef", this), _bias("3bias", this),
      _flagStatic("FlagStatic", this), _stddev("stddev", this),
      _initTime("Init time", &properties()), _maxTime("Max time", &properties()),
      _kSigmaMax("KsigmaMax", &properties()), _kSigmaT("KsigmaT", &properties()),
      _sigmaIni("SigmaIni", &properties()), _flagDelay("FlagDelay", &properties()),
      _clear("Clear", &properties())
{
    _bias.data().setZero(1, 3);
    _flagStatic.data().setZero(1, 1);
    _stddev.data().setZero(1, 3);
    setRange(_initTime, 0.0, 100.0, 0.05, _settings.initTime);
    setRange(_maxTime, 0.0, 100.0, 0.05, _settings.maxTime);
    setRange(_kSigmaMax, 0.0, 5.0, 0.01, _settings.kSigmaMax);
    setRange(_kSigmaT, 0.0, 2000.0, 0.001, _settings.kSigmaT);
    setRange(_sigmaIni, 0.0, 150.0, 1.0, _settings.sigmaIni);
    setRange(_flagDelay, 0.0, 1000.0, 0.01, _settings.flagDelay);
    using Callback = Core::AbstractProperty::ChangeCallback;
    _initTime.setCallback(Callback(this, &FilterBiasGyro_stdev_v2::onInitTime));
    _maxTime.setCallback(Callback(this, &FilterBiasGyro_stdev_v2::onMaxTime));
    _kSigmaMax.setCallback(Callback(this, &FilterBiasGyro_stdev_v2::onKSigmaMax));
    _kSigmaT.setCallback(Callback(this, &FilterBiasGyro_stdev_v2::onKSigmaT));
    _sigmaIni.setCallback(Callback(this, &FilterBiasGyro_stdev_v2::onSigmaIni));
    _flagDelay.setCallback(Callback(this, &FilterBiasGyro_stdev_v2::onFlagDelay));
    _clear.setCallback(Callback(this, &FilterBiasGyro_stdev_v2::onClear));
}

// The callbacks run inside the property's set, which holds the disabler lock.
void FilterBiasGyro_stdev_v2::onInitTime()
{
    _settings.initTime = _initTime.unsafeGet();
    _reinit = true;
}

void FilterBiasGyro_stdev_v2::onMaxTime()
{
    _settings.maxTime = _maxTime.unsafeGet();
    _reinit = true;
}

void FilterBiasGyro_stdev_v2::onKSigmaMax()
{
    _settings.kSigmaMax = _kSigmaMax.unsafeGet();
    _reinit = true;
}

void FilterBiasGyro_stdev_v2::onKSigmaT()
{
    _settings.kSigmaT = _kSigmaT.unsafeGet();
    _reinit = true;
}

void FilterBiasGyro_stdev_v2::onSigmaIni()
{
    _settings.sigmaIni = _sigmaIni.unsafeGet();
    _reinit = true;
}

void FilterBiasGyro_stdev_v2::onFlagDelay()
{
    _settings.flagDelay = _flagDelay.unsafeGet();
    _reinit = true;
}

void FilterBiasGyro_stdev_v2::onClear()
{
    _reinit = true;
}

void FilterBiasGyro_stdev_v2::processData()
{
    // A new reference is only stored here; the bias takes it at the next restart, so a running
    // estimation is unaffected.
    if (_reference.updateData())
    {
        const CvxMatrixXd& reference = _reference.data(true);
        if (reference.size() >= 3)
            _referenceValue = reference;
    }
    if (!_gyro.updateData())
        return;
    const double t = _gyro.getWhen();
    const CvxMatrixXd& sample = _gyro.data(true);
    if (sample.size() < 3)
        return;
    if (_reinit)
    {
        reinitialise();
        _reinit = false;
    }
    if (_count == 0)
    {
        _t0 = t;
        _first = Eigen::Map<const Eigen::RowVector3d>(sample.data());
        _count = 1;
        _stddev.data() = _sigma;
        flushAll(t);
        return;
    }
    // On failure the sample is dropped without output and the next one becomes the first, moving
    // the time origin.
    if (_count == 1 && !startWindows(t))
    {
        _count = 0;
        return;
    }
    ++_count;
    estimate(sample.data(), t);
    flushAll(t);
}

void FilterBiasGyro_stdev_v2::reinitialise()
{
    _count = 0;
    _k.setOnes();
    _bias.data() = _referenceValue;
    _sigma.setConstant(_settings.sigmaIni);
    _first.setZero();
    _flagStatic.data().setZero(1, 1);
}

bool FilterBiasGyro_stdev_v2::startWindows(double t)
{
    // The rate comes from this one interval and stays fixed until the windows are set up again.
    // Samples 0.25 s apart with a maxTime of 10 give a rate of 4 and windows of 40.
    _rate = 1.0 / (t - _t0);
    // In double: equal time stamps give an infinite rate.
    const double length = _rate * _settings.maxTime;
    // The negated test also refuses NaN, from an infinite rate times a maxTime of 0, and negative
    // lengths from time running backwards.
    if (!(length >= 1.0) || !std::isfinite(length))
        return false;
    if (length > MaxWindowSamples)
    {
        Core::Weft::log().warning() << "[" << getName() << "] a window of " << length
                                    << " samples is too long; the estimation restarts";
        return false;
    }
    const int size = static_cast<int>(length);
    for (MeanWindowComputer& window : _windows)
        window.setWindowSize(size);
    // Sizing a window forgets its values, so the first sample goes in afterwards: values in
    // windows 0 to 2, squares in 3 to 5.
    for (int axis = 0; axis < 3; ++axis)
    {
        _windows[axis].addValue(_first[axis]);
        _windows[axis + 3].addValue(_first[axis] * _first[axis]);
    }
    return true;
}

void FilterBiasGyro_stdev_v2::estimate(const double* sample, double t)
{
    // Raises the acceptance factor from 1 to about kSigmaMax in kSigmaT seconds, so an old quiet
    // window can give way to a noisier one. With a rate of 4, kSigmaMax 3 and kSigmaT 50, each
    // sample adds 2 / 200 = 0.01.
    for (int axis = 0; axis < 3; ++axis)
        if (_settings.kSigmaMax > _k[axis])
            _k[axis] += (_settings.kSigmaMax - 1.0) / (_rate * _settings.kSigmaT);
    for (int axis = 0; axis < 3; ++axis)
    {
        _windows[axis].addValue(sample[axis]);
        _windows[axis + 3].addValue(sample[axis] * sample[axis]);
    }
    double* bias = _bias.data().data();
    // The 1 ms slack absorbs rounding in the time stamps.
    const bool settled = t - _t0 - _settings.initTime >= -0.001;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double mean = _windows[axis].getMean();
        const double variance = _windows[axis + 3].getMean() - mean * mean;
        // A constant signal or rounding can bring the variance to zero or below; twice the current
        // deviation then stands in, which passes the test below only once _k exceeds 2.
        const double deviation = variance > 0.0 ? std::sqrt(variance) : 2.0 * _sigma[axis];
        if (_k[axis] * _sigma[axis] > deviation && settled)
        {
            _sigma[axis] = deviation;
            bias[axis] = mean;
            _k[axis] = 1.0;
        }
    }
    const Eigen::RowVector3d unbiased(sample[0] - bias[0], sample[1] - bias[1],
                                      sample[2] - bias[2]);
    // flagDelay acts as a factor: with a deviation norm of 0.5 and a factor of 10, the flag is 1
    // while the unbiased norm is below 5.
    _flagStatic.data()(0, 0) = _sigma.norm() * _settings.flagDelay > unbiased.norm() ? 1.0 : 0.0;
    _stddev.data() = _sigma;
}

void FilterBiasGyro_stdev_v2::flushAll(double t)
{
    _bias.flush(t);
    _stddev.flush(t);
    _flagStatic.flush(t);
}

} // namespace Blocks
} // namespace Weft
