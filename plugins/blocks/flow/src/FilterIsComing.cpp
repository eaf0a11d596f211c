#include "Weft/Blocks/Flow/FilterIsComing.h"

namespace Weft
{
namespace Blocks
{

FilterIsComing::FilterIsComing(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this)
{
    _out.data().setZero(1, 1);
}

void FilterIsComing::processData()
{
    // The buffer is read directly: only a value pushed since the last pass counts.
    if (_in.forceUpdateNewData())
    {
        const double when = _in.getWhen();
        _in.data(true);
        _out.data().setConstant(1, 1, 1.0);
        _out.flush(when);
        return;
    }
    _out.data().setConstant(1, 1, 0.0);
    _out.flush(0.0);
}

} // namespace Blocks
} // namespace Weft
