#include "Weft/Blocks/Flow/FilterRemember.h"

namespace Weft
{
namespace Blocks
{

FilterRemember::FilterRemember(const std::string& name)
    : Filter(name, true), _value("Value", &properties()), _in("in", this), _out("out", this)
{
    _value.set(CvxMatrixXd::Zero(1, 1));
    _out.data() = _value.get();
}

void FilterRemember::processData()
{
    // The property holds the value, so users see and save what is sent.
    if (_in.updateData())
        _value.set(_in.data(true));
    _out.data() = _value.get();
    _out.flush();
}

} // namespace Blocks
} // namespace Weft
