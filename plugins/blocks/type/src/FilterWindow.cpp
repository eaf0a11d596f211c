#include "Weft/Blocks/FilterWindow.h"

namespace Weft
{
namespace Blocks
{

FilterWindow::FilterWindow(const std::string& name)
    : Filter(name, true), _array("array", this), _window("window", this),
      _windowSize("windowSize", &properties()), _reset("reset", &properties())
{
    _windowSize.setMinimum(1);
    _windowSize.setMaximum(10000);
    _windowSize.setStep(1);
    _windowSize.set(16);
    _reset.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterWindow::onReset));
}

void FilterWindow::processData()
{
    if (!_array.updateData())
        return;
    const CvxMatrixXd& value = _array.data(true);
    if (value.rows() > 1)
        return;
    const int size = _windowSize.get();
    const Eigen::Index length = value.size();

    if (_buffer.rows() != size || _buffer.cols() != length)
        _restart = true;
    if (_restart)
    {
        _buffer.resize(size, length);
        _count = 0;
        _restart = false;
    }
    if (length > 0)
        _buffer.row(_count) = value.row(0);
    if (++_count < size)
        return;
    _window.data() = _buffer;
    _window.flush(_array.getWhen());
    _count = 0;
}

} // namespace Blocks
} // namespace Weft
