#include "Weft/Blocks/Flow/FilterTimeTrigger.h"

#include "Weft/Core/TimeSource.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

FilterTimeTrigger::FilterTimeTrigger(const std::string& name)
    : Filter(name, true), _input("Input", this), _triggered("TimeTriggered", this),
      _mode("Output mode", &properties()), _period("Period (s)", &properties()),
      _reset("Reset", &properties()), _lastTick(Core::TimeSource::current().monotonicMs())
{
    _input.setIsBlocking(false);
    _mode.addChoice("Binary");
    _mode.addChoice("Forward");
    _mode.set(Binary);
    _period.setMinimum(0.001);
    _period.setMaximum(10000);
    _period.setStep(0.001);
    _period.set(1.0);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterTimeTrigger::onReset));
}

void FilterTimeTrigger::processData()
{
    Core::TimeSource& clock = Core::TimeSource::current();
    if (_resetRequested)
    {
        _lastTick = clock.monotonicMs();
        _resetRequested = false;
    }
    const double period = _period.get();
    const unsigned mode = _mode.get();
    if (_input.updateData())
    {
        _held = _input.data(true);
        _hasHeld = true;
    }

    const std::int64_t now = clock.monotonicMs();
    const double elapsed = static_cast<double>(now - _lastTick) / 1000.0;
    bool triggered = false;
    // One trigger at most per pass: missed periods are not caught up.
    if (elapsed + _phase >= period)
    {
        _lastTick = now;
        _phase = std::fmod(_phase + elapsed, period);
        triggered = true;
    }

    if (mode == Binary)
    {
        _triggered.data().setConstant(1, 1, triggered ? 1.0 : 0.0);
        _triggered.flush();
    }
    else if (triggered && _hasHeld)
    {
        _triggered.data() = _held;
        _triggered.flush();
    }
}

} // namespace Blocks
} // namespace Weft
