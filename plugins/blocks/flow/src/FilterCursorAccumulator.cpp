/*
 * Adds up relative movements into a cursor position held inside an adjustable rectangle. Each pass
 * first applies a clear, then moves x and y by the first two elements of the input and sends the
 * result as a 1x2 matrix. The limit callbacks keep each minimum below its maximum by pushing the
 * other one away.
 */
#include "Weft/Blocks/Flow/FilterCursorAccumulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

void limitRange(const Core::RangeProperty<int>& limit, int initial)
{
    limit.setMinimum(-100000);
    limit.setMaximum(100000);
    limit.setStep(1);
    limit.set(initial);
}

// After a change of low or high: the other one moves when they no longer
// leave room between them. Its setter checks the range and runs its callback.
void keepApart(const Core::RangeProperty<int>& changed, const Core::RangeProperty<int>& other,
               int offset)
{
    const int value = changed.get();
    const int bound = other.get();
    if (offset > 0 ? bound <= value : bound >= value)
        other.set(value + offset);
}

} // namespace

FilterCursorAccumulator::FilterCursorAccumulator(const std::string& name)
    : Filter(name, true), _in("in", this), _clear("clear", this), _out("out", this),
      _minX("MinX", &properties()), _maxX("MaxX", &properties()), _minY("MinY", &properties()),
      _maxY("MaxY", &properties()), _clearCommand("Clear", &properties())
{
    _out.data().setZero(1, 2);
    limitRange(_minX, -1000);
    limitRange(_maxX, 1000);
    limitRange(_minY, -1000);
    limitRange(_maxY, 1000);
    using Callback = Core::AbstractProperty::ChangeCallback;
    // Attached after all four defaults are set, so no limit is adjusted against one that is not
    // initialized yet.
    _minX.setCallback(Callback(this, &FilterCursorAccumulator::onMinX));
    _maxX.setCallback(Callback(this, &FilterCursorAccumulator::onMaxX));
    _minY.setCallback(Callback(this, &FilterCursorAccumulator::onMinY));
    _maxY.setCallback(Callback(this, &FilterCursorAccumulator::onMaxY));
    _clearCommand.setCallback(Callback(this, &FilterCursorAccumulator::onClear));
}

void FilterCursorAccumulator::onMinX()
{
    // Raising MinX to 1500 while MaxX is 1000 moves MaxX to 1501. The callback of MaxX then finds
    // enough room and the exchange ends.
    keepApart(_minX, _maxX, 1);
}

void FilterCursorAccumulator::onMaxX()
{
    keepApart(_maxX, _minX, -1);
}

void FilterCursorAccumulator::onMinY()
{
    keepApart(_minY, _maxY, 1);
}

void FilterCursorAccumulator::onMaxY()
{
    keepApart(_maxY, _minY, -1);
}

std::int32_t FilterCursorAccumulator::move(std::int32_t position, double delta, int low, int high)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Converting NaN or an out-of-range double to an integer is undefined, hence the check and the
    // clamp. Fractions are cut toward zero and not carried over, so repeated steps of 0.4 never
    // move the cursor.
    const double truncated =
        std::isnan(delta) ? 0.0 : std::trunc(std::clamp(delta, lowest, highest));
    // 64 bits hold the sum of any two 32-bit values. From 990, a delta of 25.9 gives 1015, which a
    // high limit of 1000 cuts to 1000.
    const std::int64_t moved =
        static_cast<std::int64_t>(position) + static_cast<std::int64_t>(truncated);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(moved, low), high));
}

void FilterCursorAccumulator::processData()
{
    if (_clear.updateData())
    {
        const CvxMatrixXd& clear = _clear.data(true);
        // The position becomes 0 even if the limits exclude it; the next move brings it back into
        // range.
        if (clear.size() > 0 && clear.data()[0] != 0.0)
            _x = _y = 0;
    }
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& delta = _in.data(true);
    // An input that is too small is consumed without any output, and elements beyond the first two
    // are ignored.
    if (delta.rows() < 1 || delta.cols() < 2)
        return;
    const double dx = delta(0, 0);
    const double dy = delta(0, 1);
    _x = move(_x, dx, _minX.get(), _maxX.get());
    _y = move(_y, dy, _minY.get(), _maxY.get());
    CvxMatrixXd& out = _out.data();
    out.resize(1, 2);
    out << _x, _y;
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
