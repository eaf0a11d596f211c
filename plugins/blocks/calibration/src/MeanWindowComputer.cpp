/*
 * Keeps a moving mean of the latest values in a ring buffer with a running sum, so adding a value
 * costs the same for any window size.
 */
#include "Weft/Blocks/Calibration/MeanWindowComputer.h"

namespace Weft
{
namespace Blocks
{

MeanWindowComputer::MeanWindowComputer()
{
    setWindowSize(1);
}

void MeanWindowComputer::setWindowSize(int size)
{
    _size = size;
    _count = 0;
    _values.assign(static_cast<std::size_t>(size), 0.0);
    _position = 0;
    _sum = 0.0;
}

void MeanWindowComputer::addValue(double value)
{
    double& slot = _values[static_cast<std::size_t>(_position)];
    // The slot still holds the value leaving the window, or 0 while it fills. With size 2, adding
    // 4, 6 and 8 gives sums of 4, 10 and 14, and a final mean of 7.
    _sum += value - slot;
    slot = value;
    if (++_position == _size)
        _position = 0;
    if (_count < _size)
        ++_count;
}

double MeanWindowComputer::getMean() const
{
    return _count <= 0 ? 0.0 : _sum / _count;
}

} // namespace Blocks
} // namespace Weft
