#include "Weft/Blocks/FilterSlidingWindow.h"

#include "Weft/Blocks/WindowRows.h"

namespace Weft
{
namespace Blocks
{

FilterSlidingWindow::FilterSlidingWindow(const std::string& name)
    : Filter(name, true), _array("array", this), _window("window", this),
      _windowSize("windowSize", &properties()), _waitFull("waitFull", &properties()),
      _reset("reset", &properties())
{
    _windowSize.setMinimum(2);
    _windowSize.set(16);
    _waitFull.set(false);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterSlidingWindow::onReset));
}

void FilterSlidingWindow::processData()
{
    const int size = _windowSize.get();
    const bool waitFull = _waitFull.get();
    if (!_array.updateData())
        return;
    const CvxMatrixXd& value = _array.data(true);

    if (_restart || _rows.rows() != size || _rows.cols() != value.cols())
    {
        _rows.setZero(size, value.cols());
        _restart = false;
        _count = 0;
    }
    pushRows(_rows, value, value.rows());
    if (_count < static_cast<unsigned>(size))
        _count += static_cast<unsigned>(value.rows());
    if (waitFull && _count < static_cast<unsigned>(size))
        return;

    _window.data() = _rows;
    _window.flush(_array.getWhen());
}

} // namespace Blocks
} // namespace Weft
