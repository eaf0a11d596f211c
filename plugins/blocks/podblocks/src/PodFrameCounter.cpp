#include "Weft/Blocks/PodBlocks/PodFrameCounter.h"

#include "Poco/DeviceIO/Timing.h"

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{
namespace
{

// The loss ratio is computed again once this many numbers were counted.
constexpr int kLossWindow = 200;

} // namespace

PodFrameCounter::PodFrameCounter(int max, double rate)
    : _max(max), _rate(rate), _stamp(Poco::DeviceIO::Clock::now())
{
}

void PodFrameCounter::reset()
{
    *this = PodFrameCounter(_max, _rate);
}

bool PodFrameCounter::update(int frame)
{
    if (_first)
    {
        _first = false;
        return false;
    }
    int difference = frame - _last;
    if (difference == 0)
        return false;
    if (difference < 0)
    {
        ++_wraps;
        difference += _max + 1;
    }
    _last = frame;
    if (_rate > 0.0)
    {
        const Poco::Timestamp now = Poco::DeviceIO::Clock::now();
        const double gap = static_cast<double>(now - _stamp) / 1e6;
        const double period = (_max + 1) / _rate;
        // A gap shorter than one counter period cannot hide a wrap: trust the
        // frame numbers; a longer one may, so the clock counts.
        if (gap < 0.9 * period || (gap < 1.1 * period && difference < _max / 4))
            _elapsed += difference / _rate;
        else
            _elapsed += gap;
        _stamp = now;
    }
    _received += difference;
    _lost += difference - 1;
    if (_received >= kLossWindow)
    {
        _lossRatio = static_cast<double>(_lost) / _received;
        _lost = 0;
        _received = 0;
    }
    return true;
}

long long PodFrameCounter::frameNumber() const
{
    return (static_cast<long long>(_max) + 1) * _wraps + _last;
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
