/*
 * Forwards its input with the original time while enabled; when disabled it still takes each value
 * but drops it, so nothing old is sent on enabling.
 */
#include "Weft/Blocks/Flow/FilterBypass.h"

#include "Weft/Blocks/Flow/PassThrough.h"

namespace Weft
{
namespace Blocks
{

FilterBypass::FilterBypass(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _enabled("enabled", &properties())
{
    _enabled.set(true);
}

void FilterBypass::processData()
{
    const bool enabled = _enabled.get();
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    if (enabled)
        sendCopy(value, when, _out);
}

} // namespace Blocks
} // namespace Weft
