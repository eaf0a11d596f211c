#include "Weft/Blocks/Flow/FilterOneShot.h"

#include "Weft/Blocks/Flow/PassThrough.h"

namespace Weft
{
namespace Blocks
{

FilterOneShot::FilterOneShot(const std::string& name)
    : Filter(name, true), _in("signalIn", this), _out("signalOut", this),
      _reset("reset", &properties())
{
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterOneShot::onReset));
}

void FilterOneShot::processData()
{
    if (_resetRequested)
    {
        _force = true;
        _resetRequested = false;
    }
    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    const CvxMatrixXd& last = _out.data();
    // Compared with !=, so a NaN element always counts as a change.
    const bool changed = value.rows() != last.rows() || value.cols() != last.cols() ||
                         (value.array() != last.array()).any();
    if (_force || changed)
        sendCopy(value, when, _out);
    _force = false;
}

} // namespace Blocks
} // namespace Weft
