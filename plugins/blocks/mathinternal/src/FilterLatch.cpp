/*
 * A pass starts from the state in "Data", applies Set and then Clear, stores the result back and
 * sends it stamped with the time of the last true input.
 */
#include "MathInternal/FilterLatch.h"

#include "MathInternal/GeneralFunctors.h"

namespace
{

bool allTrue(const CvxMatrixXd& m)
{
    // The size test comes first because cvxMatAll expects a non-empty matrix; an empty input
    // leaves the state alone.
    return m.size() > 0 && cvxMatAll(m);
}

} // namespace

FilterLatch::FilterLatch(const std::string& name)
    : Filter(name, true), _data("Data", &properties()), _impulse("Impulse", &properties()),
      _set("Set", this), _clear("Clear", this), _value("Value", this)
{
    _clear.setIsBlocking(false);
    _value.data() = CvxMatrixXd::Zero(1, 1);
    _data.set(false);
    _impulse.set(false);
    // The state is never saved: a latch starts cleared.
    _data.setIsSerializable(false);
    _impulse.setIsSerializable(true);
}

FilterLatch::~FilterLatch() = default;

void FilterLatch::processData()
{
    const bool previous = _data.get();
    bool state = previous;
    if (_set.updateData() && allTrue(_set.data(true)))
    {
        state = true;
        _stateTime = _set.getWhen();
    }
    // Handled after Set, so Clear wins when both are true.
    if (_clear.updateData() && allTrue(_clear.data(true)))
    {
        state = false;
        _stateTime = _clear.getWhen();
    }
    // Compares with the state before both inputs, so Set and Clear together on a cleared latch
    // send nothing.
    if (_impulse.get() && state == previous)
        return;
    _data.set(state);
    _value.data()(0, 0) = state ? 1.0 : 0.0;
    _value.flush(_stateTime);
}
