#include "Weft/Blocks/Flow/FilterUserTrigger.h"

namespace Weft
{
namespace Blocks
{

FilterUserTrigger::FilterUserTrigger(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _impulse("Impulse", &properties()),
      _send("Send", &properties())
{
    _impulse.set(false);
    _impulse.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterUserTrigger::onImpulse));
    _send.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterUserTrigger::onSend));
}

void FilterUserTrigger::processData()
{
    // A new value replaces the held one; without one the held value stays.
    _in.forceUpdateNewData();
    if (!_in.updateData() || !_sendFlag)
        return;
    if (_impulseFlag)
        _sendFlag = false;
    const double when = _in.getWhen();
    _out.data() = _in.data(false);
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
