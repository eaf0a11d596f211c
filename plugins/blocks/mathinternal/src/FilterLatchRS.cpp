/*
 * Keeps one boolean between passes as a set/reset latch and sends it with its complement. Each
 * pass reads both inputs, updates the kept state, then flushes both outputs with one time. An
 * input that has no data or an empty matrix counts as false.
 */
#include "MathInternal/FilterLatchRS.h"

namespace
{

bool firstTrue(const CvxMatrixXd& m)
{
    return m.size() > 0 && m(0, 0) != 0.0;
}

} // namespace

FilterLatchRS::FilterLatchRS(const std::string& name)
    : Filter(name, true), _set("Set", this), _reset("Reset", this), _state("State", this),
      _stateNot("State_not", this)
{
    _reset.setIsBlocking(false);
    _state.data() = CvxMatrixXd::Zero(1, 1);
    _stateNot.data() = CvxMatrixXd::Zero(1, 1);
}

FilterLatchRS::~FilterLatchRS() = default;

void FilterLatchRS::processData()
{
    const bool set = _set.updateData() && firstTrue(_set.data(true));
    const bool reset = _reset.updateData() && firstTrue(_reset.data(true));
    // Reset is tested first, so it wins when both are true; with neither true the state stays.
    if (reset)
        _latched = false;
    else if (set)
        _latched = true;
    _state.data()(0, 0) = _latched ? 1.0 : 0.0;
    _stateNot.data()(0, 0) = _latched ? 0.0 : 1.0;
    // Both carry the time of "Set", also when "Reset" made the change.
    const double time = _set.getWhen();
    _state.flush(time);
    _stateNot.flush(time);
}
