/*
 * Measures the share of lost frames from a frame counter that wraps. After init() or reset(),
 * update() takes each received count, and the ratio is renewed once a window of steps is full.
 */
#include "Weft/Blocks/SensorFile/FrameLossCounter.h"

namespace Weft
{
namespace Blocks
{

namespace
{
constexpr std::int32_t kLossWindowSteps = 200;
}

void FrameLossCounter::init(std::uint32_t modulus)
{
    _modulus = modulus;
    _first = true;
    _previous = 0;
    _lossRatio = 0.0;
    _lost = 0;
    _total = 0;
}

void FrameLossCounter::reset()
{
    init(_modulus);
}

void FrameLossCounter::update(std::uint32_t counter)
{
    // Counting from 0 would take a recording that starts at 1000 for 1000
    // frames lost.
    if (_first)
    {
        _first = false;
        _previous = counter;
        return;
    }
    if (counter == _previous)
        return;
    // _modulus is the highest count. With 65535, going from 65535 to 0 gives -65535 + 65536 = 1
    // step, so 0 lost.
    std::int64_t difference = static_cast<std::int64_t>(counter) - _previous;
    if (difference < 0)
        difference += static_cast<std::int64_t>(_modulus) + 1;
    _total += static_cast<std::int32_t>(difference);
    _lost += static_cast<std::int32_t>(difference - 1);
    _previous = counter;
    if (_total >= kLossWindowSteps)
    {
        _lossRatio = static_cast<double>(_lost) / _total;
        _lost = 0;
        _total = 0;
    }
}

} // namespace Blocks
} // namespace Weft
