/*
 * Runs a panel's processing on a timer and gathers the view updates requested meanwhile into one
 * refresh afterwards. Impl receives the timeout and calls processData() with _bUpdating raised,
 * during which updateViews() merely collects flags. tick() takes the same path without waiting for
 * the timer, and the two properties start, stop and pace that timer.
 */
#include "Bench/TimerPanelBase.h"

#include "Util/System/ExceptionText.h"

#include <QObject>
#include <QTimer>

#include <exception>

namespace Bench
{

class TimerPanelBase::Impl : public QObject
{
    Q_OBJECT

public:
    explicit Impl(TimerPanelBase* panel) : _pPanel(panel)
    {
        connect(&_timer, &QTimer::timeout, this, &Impl::onTimeout);
    }

    void collect(unsigned flags) { _pendingFlags |= flags; }

    QTimer _timer;

    // A failing processing step keeps its flags for the next tick. Nothing
    // may unwind through the event loop.
    void onTimeout()
    {
        try
        {
            {
                // The inner scope ends before the refresh, so an update requested while the views
                // refresh goes straight through instead of being collected.
                ScopedUpdateDisabler ticking(*_pPanel);
                _pPanel->processData();
            }
            if (_pendingFlags != 0)
            {
                // Requests for flags 1 and 4 during one run arrive here as a single 5.
                const unsigned flags = _pendingFlags;
                _pendingFlags = 0;
                _pPanel->PanelBase::updateViews(flags);
            }
        }
        catch (...)
        {
            qWarning("Panel '%s' failed to refresh: %s", _pPanel->getName().c_str(),
                     Util::System::describeException(std::current_exception()).c_str());
        }
    }

private:
    TimerPanelBase* _pPanel;
    unsigned _pendingFlags = 0;
};

TimerPanelBase::ScopedUpdateDisabler::ScopedUpdateDisabler(TimerPanelBase& panel)
    : ScopedModifier<1>(panel._bUpdating)
{
}

TimerPanelBase::ScopedUpdateDisabler::~ScopedUpdateDisabler() = default;

TimerPanelBase::TimerPanelBase(const std::string& name, int refreshRate)
    : PanelBase(name), _pImpl(std::make_unique<Impl>(this))
{
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;
    // Values are set before their callbacks, so construction does not run the change handlers.
    _enabled.set(true);
    _enabled.setCallback(Callback(this, &TimerPanelBase::onEnabledChanged));
    _refreshRate.setMinimum(1);
    _refreshRate.set(refreshRate);
    _refreshRate.setCallback(Callback(this, &TimerPanelBase::onRefreshRateChanged));
    _pImpl->_timer.start(refreshRate);
}

TimerPanelBase::~TimerPanelBase()
{
    _pImpl->_timer.stop();
}

void TimerPanelBase::tick()
{
    _pImpl->onTimeout();
}

void TimerPanelBase::updateViews(unsigned flags)
{
    if (_bUpdating)
        _pImpl->collect(flags);
    else
        PanelBase::updateViews(flags);
}

void TimerPanelBase::onPropertyChanged()
{
    // Changes that processData() makes itself must not clear the inputs it is working on.
    if (!_bUpdating)
        clearInputs();
    PanelBase::onPropertyChanged();
}

void TimerPanelBase::onEnabledChanged()
{
    if (!_enabled.get())
    {
        _pImpl->_timer.stop();
        return;
    }
    clearInputs();
    // Without an argument the timer resumes with its last interval, including one set while it was
    // stopped.
    _pImpl->_timer.start();
}

void TimerPanelBase::onRefreshRateChanged()
{
    // On a stopped timer this stores the interval without starting it, so a disabled panel stays
    // idle.
    _pImpl->_timer.setInterval(_refreshRate.get());
}

} // namespace Bench

#include "TimerPanelBase.moc"
