#include "Weft/Blocks/Flow/FilterTimeShifting.h"

namespace Weft
{
namespace Blocks
{

FilterTimeShifting::FilterTimeShifting(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _shift("Shift", &properties()),
      _timeShift("Time Shift", &properties()), _clear("Clear", &properties())
{
    _shift.set(false);
    _timeShift.setMinimum(0);
    _timeShift.setMaximum(1000);
    _timeShift.setStep(1);
    _timeShift.set(0);
    using Callback = Core::AbstractProperty::ChangeCallback;
    _shift.setCallback(Callback(this, &FilterTimeShifting::onShift));
    _timeShift.setCallback(Callback(this, &FilterTimeShifting::onTimeShift));
    _clear.setCallback(Callback(this, &FilterTimeShifting::onClear));
}

void FilterTimeShifting::onTimeShift()
{
    _delay = _timeShift.unsafeGet();
    _queue.clear();
}

void FilterTimeShifting::processData()
{
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    if (value.size() == 0)
        return;
    if (!_shift.get())
    {
        _out.data() = value;
        _out.flush(when);
        return;
    }
    _queue.push_front(value);
    if (_queue.size() <= static_cast<std::size_t>(_delay))
        return;
    _out.data() = std::move(_queue.back());
    _queue.pop_back();
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
