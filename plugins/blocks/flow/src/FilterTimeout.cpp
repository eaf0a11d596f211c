#include "Weft/Blocks/Flow/FilterTimeout.h"

#include "Weft/Core/PositiveValidator.h"
#include "Weft/Core/TimeSource.h"

namespace Weft
{
namespace Blocks
{

FilterTimeout::FilterTimeout(const std::string& name)
    : Filter(name, true), _input("Input", this), _timedOut("Timedout", this),
      _timeout("Timeout (s)", &properties()), _resetOnAnyInput("ResetOnAnyInput", &properties()),
      _reset("Reset", &properties()), _resetTime(Core::TimeSource::current().monotonicMs())
{
    _input.setIsBlocking(false);
    _timedOut.data().setZero(1, 1);
    _timeout.set(1.0);
    _timeout.setValidator(Core::PositiveValidator<double>::validator());
    _resetOnAnyInput.set(true);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterTimeout::onReset));
}

void FilterTimeout::processData()
{
    const double timeout = _timeout.get();
    if (_input.updateData())
    {
        const CvxMatrixXd& value = _input.data(true);
        // NaN != 0 holds, so a NaN element resets too.
        if (_resetOnAnyInput.get() || (value.array() != 0.0).any())
            _resetRequested = true;
    }
    const std::int64_t now = Core::TimeSource::current().monotonicMs();
    double result = 0.0;
    if (_resetRequested)
    {
        _resetTime = now;
        _resetRequested = false;
    }
    else if (static_cast<double>(now - _resetTime) / 1000.0 > timeout)
        result = 1.0;
    _timedOut.data().setConstant(1, 1, result);
    _timedOut.flush(_input.getWhen());
}

} // namespace Blocks
} // namespace Weft
