#include "Weft/Blocks/Flow/FilterReemit.h"

namespace Weft
{
namespace Blocks
{

FilterReemit::FilterReemit(const std::string& name)
    : Filter(name, true), _reset("reset", &properties()),
      _enableInitialValue("enableInitialValue", &properties()),
      _initialValue("initialValue", &properties()), _signal("signal", this),
      _out("signalRepeated", this)
{
    _signal.setIsBlocking(false);
    _enableInitialValue.set(false);
    _initialValue.set(CvxMatrixXd::Zero(1, 1));
    _initialValue.setIsWritable(false);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterReemit::onReset));
    _enableInitialValue.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FilterReemit::onEnableInitialValue));
}

void FilterReemit::onReset()
{
    _resetPending = true;
    _hasValue = false;
    _signal.clearData();
}

void FilterReemit::onEnableInitialValue()
{
    _initialValue.setIsWritable(_enableInitialValue.get());
}

void FilterReemit::processData()
{
    if (_resetPending)
    {
        _resetPending = false;
        _hasValue = _enableInitialValue.get();
        // Without an initial value the last value sent stays as it is: a
        // consumer may still be reading it, and it is not sent again.
        if (_hasValue)
            _out.data() = _initialValue.get();
    }
    if (!_signal.updateData())
    {
        if (_hasValue)
            _out.flush(_signal.getWhen());
        return;
    }
    const double when = _signal.getWhen();
    _out.data() = _signal.data(true);
    _hasValue = true;
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
