/*
 * Counts signals up to a limit and sends the count as a 1x1 matrix. A requested reset is applied
 * at the start of a pass, before the signal is counted, so with an initial value of 0 a signal in
 * that same pass gives 1.
 */
#include "Weft/Blocks/Flow/FilterCounter.h"

#include <algorithm>
#include <climits>

namespace Weft
{
namespace Blocks
{

FilterCounter::FilterCounter(const std::string& name)
    : Filter(name, true), _signal("signal", this), _count("count", this),
      _limit("limit", &properties()), _initial("initial", &properties()),
      _reset("reset", &properties())
{
    _count.data().setZero(1, 1);
    _limit.setMinimum(1);
    _limit.setMaximum(INT_MAX);
    _limit.set(INT_MAX);
    _initial.setMinimum(0);
    _initial.setMaximum(INT_MAX);
    _initial.set(0);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterCounter::onReset));
}

void FilterCounter::processData()
{
    if (_resetRequested)
    {
        const auto limit = static_cast<std::uint32_t>(_limit.get());
        const auto initial = static_cast<std::uint32_t>(_initial.get());
        // The start value obeys the limit too: limit 10 with initial 20 starts at 10.
        _value = std::min(limit, initial);
        _resetRequested = false;
    }
    double when = 0.0;
    if (_signal.updateData())
    {
        when = _signal.getWhen();
        // At the limit the count stays put; if the limit drops from 10 to 5 while the count is 8,
        // the next signal gives 5.
        _signal.data(true);
        // Both stay below 2^31, so the sum cannot wrap.
        _value = std::min(_value + 1, static_cast<std::uint32_t>(_limit.get()));
    }
    // A count of 0 is not sent.
    if (_value == 0)
        return;
    _count.data().setConstant(1, 1, static_cast<double>(_value));
    _count.flush(when);
}

} // namespace Blocks
} // namespace Weft
