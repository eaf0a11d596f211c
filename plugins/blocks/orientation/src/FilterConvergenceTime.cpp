/*
 * Measures how long an angle error takes to settle. Once a nonzero motion-stopped value arrives,
 * record() stores times and errors in two parallel lists. processData() averages the newest
 * quarter of the errors into the final angle, and convergenceTime() searches the lists for the
 * settling time. The lists grow until a reset empties them.
 */
#include "Orientation/FilterConvergenceTime.h"

#include "Weft/Blocks/PropertyRange.h"

#include <cmath>

FilterConvergenceTime::FilterConvergenceTime(const std::string& name)
    : Filter(name, true), _errorAngle("errorAngle", this), _motionStopped("motionStoped", this),
      _timeStamp("timeStamp", this), _convergenceTime("convergenceTime", this),
      _finalAngle("finalAngle", this), _threshold("threshold", &properties()),
      _maximumAccuracy("maximumAccuracy", &properties()), _reset("reset", &properties())
{
    _convergenceTime.data() = CvxMatrixXd::Zero(1, 1);
    _finalAngle.data() = CvxMatrixXd::Zero(1, 1);
    Weft::Blocks::setRange(_threshold, 0.0, 180.0, 0.01, 1.0);
    Weft::Blocks::setRange(_maximumAccuracy, 0.0, 180.0, 0.01, 5.0);
    _reset.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterConvergenceTime::onReset));
}

FilterConvergenceTime::~FilterConvergenceTime() = default;

void FilterConvergenceTime::onReset()
{
    _resetRequested = true;
}

bool FilterConvergenceTime::record()
{
    // Recording latches: a later zero does not stop it, only a reset does.
    if (_motionStopped.updateData())
    {
        const CvxMatrixXd& stopped = _motionStopped.data(true);
        // NaN counts as nonzero.
        for (Eigen::Index i = 0; i < stopped.size(); ++i)
            if (!(stopped.data()[i] == 0.0))
                _recording = true;
    }
    if (_recording && _timeStamp.updateData())
    {
        const CvxMatrixXd& stamp = _timeStamp.data(true);
        if (stamp.size() == 0)
            return false;
        _times.push_back(stamp(0));
    }
    // While not recording the error stays held, the first one used later.
    if (!_errorAngle.updateData() || !_recording)
        return false;
    const CvxMatrixXd& error = _errorAngle.data(true);
    if (error.size() == 0)
        return false;
    _errors.push_back(error(0));
    return true;
}

double FilterConvergenceTime::convergenceTime(double final, double threshold) const
{
    bool inside = false;
    // Runs from the newest error to the oldest, so an earlier pass through the band does not
    // count. Both band limits are excluded. The result is 0 when no change from outside to inside
    // is found.
    for (std::size_t i = _errors.size() - 1; i >= 1; --i)
    {
        const double e = std::abs(_errors[i]);
        if (final - threshold < e && e < final + threshold)
            inside = true;
        else if (inside)
            return _times.at(i - 1) - _times.at(0);
    }
    return 0.0;
}

void FilterConvergenceTime::processData()
{
    // The callback only raises the flag; the lists are cleared here, between samples. The final
    // angle pin keeps its last value.
    if (_resetRequested.exchange(false))
    {
        _errors.clear();
        _times.clear();
        _recording = false;
        _convergenceTime.data()(0, 0) = 0.0;
        _convergenceTime.flush();
    }
    if (!record())
        return;
    // Integer division: 3 errors give no result yet, 4 to 7 average one error, 8 average two.
    const std::size_t n = _errors.size(), quarter = n / 4;
    if (quarter == 0)
        return;
    double sum = 0.0;
    for (std::size_t i = n - quarter; i < n; ++i)
        sum += _errors[i];
    const double final = std::abs(sum / static_cast<double>(quarter));
    _finalAngle.data()(0, 0) = final;
    _finalAngle.flush();
    if (final >= _maximumAccuracy.get())
        return;
    _convergenceTime.data()(0, 0) = convergenceTime(final, _threshold.get());
    _convergenceTime.flush();
}
