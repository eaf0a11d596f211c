#include "Weft/Blocks/Flow/FilterOnce.h"

namespace Weft
{
namespace Blocks
{

FilterOnce::FilterOnce(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _reset("reset", &properties())
{
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterOnce::onReset));
}

void FilterOnce::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& value = _in.data(true);
    if (!_armed)
        return;
    _out.data() = value;
    _out.flush();
    _armed = false;
}

} // namespace Blocks
} // namespace Weft
