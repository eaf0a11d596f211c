/*
 * Cuts a set number of rows and columns from the borders of each incoming matrix and sends on the
 * rest with the input's time. The limits and minimum sizes are read anew for each matrix, so a
 * changed property takes effect with the next one.
 */
#include "Weft/Blocks/SignalProcessing/FilterAbsoluteErode.h"

#include "Weft/Blocks/SignalProcessing/ErodeBand.h"

namespace Weft
{
namespace Blocks
{

FilterAbsoluteErode::FilterAbsoluteErode(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _left("LeftErode", &properties()),
      _right("RightErode", &properties()), _top("TopErode", &properties()),
      _bottom("BottomErode", &properties()), _minRows("MinRows", &properties()),
      _minCols("MinCols", &properties()), _forwardEmpty("FwdEmptyMat", &properties())
{
    for (const Core::RangeProperty<int>* count :
         {&_left, &_right, &_top, &_bottom, &_minRows, &_minCols})
    {
        count->setMinimum(0);
        count->setMaximum(200000);
        count->setStep(1);
        count->set(0);
    }
    _forwardEmpty.set(false);
}

void FilterAbsoluteErode::processData()
{
    if (!_in.updateData())
        return;
    const int left = _left.get();
    const int right = _right.get();
    const int top = _top.get();
    const int bottom = _bottom.get();
    const int minRows = _minRows.get();
    const int minCols = _minCols.get();
    const bool forwardEmpty = _forwardEmpty.get();
    const double when = _in.getWhen();
    const CvxMatrixXd& value = _in.data(true);
    // Rows and columns are cut independently. With 10 rows, top 3, bottom 4 and MinRows 5, only
    // rows 3 to 5 would remain, so the band grows to rows 2 to 6.
    sendErodedBlock(_out, value, when, absoluteErodeBand(value.rows(), top, bottom, minRows),
                    absoluteErodeBand(value.cols(), left, right, minCols), forwardEmpty);
}

} // namespace Blocks
} // namespace Weft
