/*
 * Turns the time of each input into a 1x1 matrix stamped with that same time.
 */
#include "Weft/Blocks/Flow/FilterGetTimestamp.h"

namespace Weft
{
namespace Blocks
{

FilterGetTimestamp::FilterGetTimestamp(const std::string& name)
    : Filter(name, true), _in("in", this), _timestamp("timestamp", this)
{
    _timestamp.data().setZero(1, 1);
}

void FilterGetTimestamp::processData()
{
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    // The content is not needed; the call only consumes the value.
    _in.data(true);
    _timestamp.data().setConstant(1, 1, when);
    _timestamp.flush(when);
}

} // namespace Blocks
} // namespace Weft
