#include "Weft/Blocks/SignalProcessing/FilterFlagStatic.h"

#include "Weft/Blocks/PropertyRange.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

FilterFlagStatic::FilterFlagStatic(const std::string& name)
    : Filter(name, true), _gyro("3g", this), _bias("3bias", this), _flagStatic("FlagStatic", this),
      _stdDev("StdDev", this), _windowSize("Windows Size", &properties()),
      _maxStdDev("MaxStdDev", &properties()), _flagThreshold("FlagThreshold", &properties()),
      _stepStdDevThreshold("StepStdDevThreshold", &properties()),
      _stdDevIni("StdDevIni", &properties()), _clear("Clear", &properties())
{
    setRange(_windowSize, 0, 10000, 1, 200);
    setRange(_maxStdDev, 0.0, 5.0, 0.01, 2.0);
    setRange(_flagThreshold, 0.0, 1000.0, 0.01, 4.0);
    setRange(_stepStdDevThreshold, 0.0, 2000.0, 0.001, 100.0);
    setRange(_stdDevIni, 0.0, 150.0, 1.0, 40.0);
    const Core::AbstractProperty::ChangeCallback clearCallback(this, &FilterFlagStatic::onClear);
    _stdDevIni.setCallback(clearCallback);
    _clear.setCallback(clearCallback);
    _stdRef.setConstant(_stdDevIni.get());
    resetWindows();
}

void FilterFlagStatic::resetWindows()
{
    // A window of 0 slots counts as one of 1.
    const int size = _windowSize.get();
    for (Util::System::SlidingWindowStats& window : _windows)
        window.reset(size > 0 ? size : 1);
}

void FilterFlagStatic::addToWindows(const CvxMatrixXd& value)
{
    for (int axis = 0; axis < 3; ++axis)
        _windows[static_cast<std::size_t>(axis)].add(value.data()[axis]);
}

void FilterFlagStatic::clear()
{
    _toleranceFactor = 1.0;
    _valueCount = 0;
    _stdRef.setConstant(_stdDevIni.get());
    resetWindows();
    _clearRequested = false;
}

void FilterFlagStatic::processData()
{
    if (!_gyro.updateData() || !_bias.updateData())
        return;
    const double time = _gyro.getWhen();
    const CvxMatrixXd gyro = _gyro.data(true);
    const CvxMatrixXd bias = _bias.data(true);
    // Fewer than three elements: nothing to read, the pair is dropped.
    if (gyro.size() < 3 || bias.size() < 3)
        return;
    if (_clearRequested)
        clear();

    const double maxFactor = _maxStdDev.get();
    if (maxFactor > _toleranceFactor)
        _toleranceFactor += (maxFactor - 1.0) / (_sampleRate * _stepStdDevThreshold.get());
    if (_valueCount == 0)
    {
        _t0 = time;
        _firstValue = gyro;
        _valueCount = 1;
        return;
    }
    if (_valueCount == 1)
    {
        // Equal or decreasing stamps give no rate: the previous one stays.
        const double rate = 1.0 / (time - _t0);
        if (rate > 0.0 && std::isfinite(rate))
            _sampleRate = rate;
        resetWindows();
        addToWindows(_firstValue);
    }
    ++_valueCount;
    addToWindows(gyro);

    Eigen::RowVector3d deviation;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double sd = _windows[static_cast<std::size_t>(axis)].stdDev();
        deviation(axis) = sd == 0.0 ? 2.0 * _stdRef(axis) : sd;
    }
    if (deviation.norm() < _toleranceFactor * _stdRef.norm() && time - _t0 - _settleTime >= -0.001)
    {
        _stdRef = deviation;
        _toleranceFactor = 1.0;
    }
    _stdDev.data() = _stdRef;

    Eigen::RowVector3d difference;
    for (int axis = 0; axis < 3; ++axis)
        difference(axis) = gyro.data()[axis] - bias.data()[axis];
    const bool still = difference.norm() < _flagThreshold.get() * _stdRef.norm();
    _flagStatic.data() = CvxMatrixXd::Constant(1, 1, still ? 1.0 : 0.0);
    _stdDev.flush(time);
    _flagStatic.flush(time);
}

} // namespace Blocks
} // namespace Weft
