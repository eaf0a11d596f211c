#include "Weft/Blocks/SignalProcessing/FilterDiscarder.h"

#include "Weft/Blocks/SignalProcessing/ResetInput.h"

#include <climits>

namespace Weft
{
namespace Blocks
{

FilterDiscarder::FilterDiscarder(const std::string& name)
    : Filter(name, true), _in("in", this), _resetIn("reset", this), _out("out", this),
      _samples("Samples", &properties()), _reset("Reset", &properties())
{
    _samples.setMinimum(0);
    _samples.setMaximum(INT_MAX);
    _samples.setStep(0);
    _samples.set(0);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterDiscarder::onReset));
}

void FilterDiscarder::processData()
{
    if (takeResetRequest(_resetIn))
        _resetRequested = true;
    if (_resetRequested)
    {
        _dropped = 0;
        _resetRequested = false;
    }
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    if (_dropped < static_cast<std::uint32_t>(_samples.get()))
    {
        ++_dropped;
        return;
    }
    _out.data() = value;
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
