#include "Weft/Blocks/Flow/FilterStringAny.h"

#include <Poco/Exception.h>

#include <climits>

namespace Weft
{
namespace Blocks
{

FilterStringAny::FilterStringAny(const std::string& name)
    : Filter(name, true), _any("Any", this), _pinNumber("PinNumber", &properties()),
      _forceEmptyIfNone("ForceEmptyIfNone", &properties()), _inputs(*this, "input#")
{
    _pinNumber.setMinimum(0);
    _pinNumber.setMaximum(INT_MAX);
    _pinNumber.setValidator(Core::RangeProperty<int>::Validator(&FilterStringAny::checkPinNumber));
    _pinNumber.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterStringAny::onPinNumber));
    _pinNumber.set(1);
    _forceEmptyIfNone.set(false);
}

void FilterStringAny::checkPinNumber(const int& count)
{
    // Each input is a real pin: a count read from a flow file must not exhaust memory.
    if (count > MaxPins)
        throw Poco::RangeException("Too many input pins: " + std::to_string(count) + " (at most " +
                                   std::to_string(MaxPins) + ")");
}

void FilterStringAny::onPinNumber()
{
    _inputs.resize(static_cast<std::size_t>(_pinNumber.get()),
                   [](Core::InputPin<std::string>& pin) { pin.setIsBlocking(false); });
}

void FilterStringAny::processData()
{
    if (_inputs.size() != static_cast<std::size_t>(_pinNumber.get()))
        return;
    // Every input gives up at most one value per pass; only the first is sent.
    const std::size_t selected = _inputs.takeFirstNew(true);
    if (selected < _inputs.size())
    {
        Core::InputPin<std::string>& in = _inputs[selected];
        const double when = in.getWhen();
        _any.data() = in.data(true);
        _any.flush(when);
        return;
    }
    if (!_forceEmptyIfNone.get())
        return;
    _any.data().clear();
    _any.flush();
}

} // namespace Blocks
} // namespace Weft
