#include "Weft/Blocks/Flow/FilterGapFilling.h"

#include "Weft/Blocks/Flow/PassThrough.h"

namespace Weft
{
namespace Blocks
{

FilterGapFilling::FilterGapFilling(const std::string& name)
    : Filter(name, true), _out("signalFilled", this), _signal("signal", this),
      _fill("fill", &properties())
{
    _fill.set(CvxMatrixXd::Zero(1, 1));
}

void FilterGapFilling::processData()
{
    if (_signal.updateData())
    {
        passThrough(_signal, _out);
        return;
    }
    _out.data() = _fill.get();
    // Without a value at hand this is the time of the last one consumed.
    _out.flush(_signal.getWhen());
}

} // namespace Blocks
} // namespace Weft
