/*
 * Thins out progress reports: the first after a reset, 100 or more, and steps of MinStep pass at
 * once, smaller changes only after MinInterval.
 */
#include "Bench/ProgressThrottle.h"

namespace Bench
{

void ProgressThrottle::reset()
{
    _sent = false;
}

bool ProgressThrottle::pass(float percent, const Poco::Timestamp& now)
{
    const bool send = !_sent || percent >= 100.f || percent - _last >= MinStep ||
                      _last - percent >= MinStep ||
                      (percent != _last && now - _lastTime >= MinInterval);
    if (send)
    {
        _sent = true;
        _last = percent;
        _lastTime = now;
    }
    return send;
}

} // namespace Bench
