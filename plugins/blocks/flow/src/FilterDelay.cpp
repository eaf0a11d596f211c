/*
 * Delays a signal by one value: each input sends the one before it, stamped with the time of the
 * new input.
 */
#include "Weft/Blocks/Flow/FilterDelay.h"

namespace Weft
{
namespace Blocks
{

FilterDelay::FilterDelay(const std::string& name)
    : Filter(name, true), _out("signalDelayed", this), _signal("signal", this),
      _reset("reset", &properties())
{
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterDelay::onReset));
}

void FilterDelay::processData()
{
    if (!_signal.updateData())
        return;
    const double when = _signal.getWhen();
    const CvxMatrixXd& value = _signal.data(true);
    // There is nothing to send for the first value: 3, 5, 7 give nothing, 3, 5.
    if (_first)
        _first = false;
    else
    {
        _out.data() = _previous;
        _out.flush(when);
    }
    _previous = value;
}

} // namespace Blocks
} // namespace Weft
