#include "Weft/Blocks/Flow/FilterEnable.h"

#include "Weft/Blocks/Flow/PassThrough.h"

namespace Weft
{
namespace Blocks
{

FilterEnable::FilterEnable(const std::string& name)
    : Filter(name, true), _in("in", this), _enable("enable", this), _out("out", this)
{
}

void FilterEnable::processData()
{
    // The gate is not remembered from one pass to the next.
    bool open = false;
    if (_enable.updateData())
        open = (_enable.data(true).array() != 0.0).any();
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    if (open)
        sendCopy(value, when, _out);
}

} // namespace Blocks
} // namespace Weft
