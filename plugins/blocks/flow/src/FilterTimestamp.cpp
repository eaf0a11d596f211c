#include "Weft/Blocks/Flow/FilterTimestamp.h"

#include "Weft/Core/TimeSource.h"

namespace Weft
{
namespace Blocks
{

FilterTimestamp::FilterTimestamp(const std::string& name)
    : Filter(name, true), _input("Input", this), _utc("UTC Timestamp", this),
      _forceFlush("ForceFlush", &properties())
{
    _input.setIsBlocking(false);
    _utc.data().setZero(1, 1);
    _forceFlush.set(false);
}

void FilterTimestamp::processData()
{
    const bool hasInput = _input.updateData();
    if (hasInput)
        _input.data(true);
    else if (!_forceFlush.get())
        return;
    const double now = Core::TimeSource::current().utcSeconds();
    _utc.data().setConstant(1, 1, now);
    _utc.flush(hasInput ? _input.getWhen() : now);
}

} // namespace Blocks
} // namespace Weft
