#include "Weft/Blocks/Flow/FilterTriggeredData.h"

namespace Weft
{
namespace Blocks
{

FilterTriggeredData::FilterTriggeredData(const std::string& name)
    : Filter(name, true), _in("in", this), _top("top", this), _out("out", this),
      _reset("Reset", &properties()), _interpolate("InterpolateValue", &properties())
{
    _interpolate.set(true);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterTriggeredData::onReset));
}

void FilterTriggeredData::sendInterpolated(double when)
{
    // NaN times fail both comparisons.
    if (!_hasPrevious || !(_previousTime <= when && when <= _currentTime))
        return;
    // Values of another size than the one before cannot be combined.
    if (_previous.rows() != _current.rows() || _previous.cols() != _current.cols())
        return;
    CvxMatrixXd& out = _out.data();
    if (_currentTime == _previousTime)
        out = (_previous + _current) / 2.0;
    else
    {
        const double a = (when - _previousTime) / (_currentTime - _previousTime);
        out = _previous + (_current - _previous) * a;
    }
    _out.flush(when);
}

void FilterTriggeredData::processData()
{
    bool triggered = false;
    double triggerTime = 0.0;
    if (_top.updateData())
    {
        triggerTime = _top.getWhen();
        const CvxMatrixXd& top = _top.data(true);
        // NaN != 0 holds, so a NaN element counts as set.
        triggered = top.size() > 0 && (top.array() != 0.0).all();
    }
    if (!_in.updateData())
    {
        _hasPrevious = false;
        return;
    }
    _currentTime = _in.getWhen();
    _current = _in.data(true);

    if (triggered)
    {
        if (!_interpolate.get())
        {
            _out.data() = _current;
            _out.flush(_currentTime);
        }
        else
            sendInterpolated(triggerTime);
    }
    _previous = _current;
    _previousTime = _currentTime;
    _hasPrevious = true;
}

} // namespace Blocks
} // namespace Weft
