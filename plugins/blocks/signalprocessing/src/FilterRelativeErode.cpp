#include "Weft/Blocks/SignalProcessing/FilterRelativeErode.h"

#include "Weft/Blocks/SignalProcessing/ErodeBand.h"

namespace Weft
{
namespace Blocks
{

FilterRelativeErode::FilterRelativeErode(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _left("LeftErode (%)", &properties()),
      _right("RightErode (%)", &properties()), _top("TopErode (%)", &properties()),
      _bottom("BottomErode (%)", &properties()), _forwardEmpty("FwdEmptyMat", &properties())
{
    for (const Core::RangeProperty<double>* percentage : {&_left, &_right, &_top, &_bottom})
    {
        percentage->setMinimum(0.0);
        percentage->setMaximum(100.0);
        percentage->setStep(0.001);
        percentage->set(0.0);
    }
    _forwardEmpty.set(false);
}

void FilterRelativeErode::processData()
{
    if (!_in.updateData())
        return;
    const double left = _left.get();
    const double right = _right.get();
    const double top = _top.get();
    const double bottom = _bottom.get();
    const bool forwardEmpty = _forwardEmpty.get();
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    sendErodedBlock(_out, value, when, relativeErodeBand(value.rows(), top, bottom),
                    relativeErodeBand(value.cols(), left, right), forwardEmpty);
}

} // namespace Blocks
} // namespace Weft
