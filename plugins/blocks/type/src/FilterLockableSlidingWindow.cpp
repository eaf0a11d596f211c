#include "Weft/Blocks/FilterLockableSlidingWindow.h"

#include "Weft/Blocks/WindowRows.h"

namespace Weft
{
namespace Blocks
{

FilterLockableSlidingWindow::FilterLockableSlidingWindow(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this),
      _windowSize("WindowSize", &properties()), _lock("Lock", &properties()),
      _reset("Reset", &properties())
{
    _windowSize.setMinimum(2);
    _windowSize.setMaximum(10000);
    _windowSize.setStep(1);
    _windowSize.set(16);
    using Callback = Core::AbstractProperty::ChangeCallback;
    _windowSize.setCallback(Callback(this, &FilterLockableSlidingWindow::onWindowSize));
    _lock.setCallback(Callback(this, &FilterLockableSlidingWindow::onLock));
    _reset.setCallback(Callback(this, &FilterLockableSlidingWindow::onReset));
}

void FilterLockableSlidingWindow::processData()
{
    if (_resetRequested)
    {
        _published = _background;
        _background.setZero();
        _locked = false;
        _resetRequested = false;
    }
    if (_in.updateData())
    {
        const CvxMatrixXd& value = _in.data(true);
        if (value.size() > 0)
        {
            if (_published.rows() != _size || _published.cols() != value.cols())
            {
                _published.setZero(_size, value.cols());
                _background.setZero(_size, value.cols());
            }
            pushRows(_locked ? _background : _published, value, 1);
        }
    }
    if (_locked)
        return;
    _out.data() = _published;
    _out.flush();
}

} // namespace Blocks
} // namespace Weft
