// A panel that refreshes itself on a GUI timer: each tick runs processData()
// (which reads the input pins that flows pushed into) and then updates the
// views once with every flag raised meanwhile. Ticks run from construction on
// while "Enabled" is true, every "RefreshRate" milliseconds. GUI thread only.
#pragma once

#include "Bench/PanelBase.h"
#include "Bench/ScopedModifier.h"

#include <memory>

namespace Bench
{

class BENCH_CORE_API TimerPanelBase : public PanelBase
{
public:
    class Impl;

    // Collects the view updates of its scope into one, like a tick.
    class BENCH_CORE_API ScopedUpdateDisabler : public ScopedModifier<1>
    {
    public:
        explicit ScopedUpdateDisabler(TimerPanelBase& panel);
        ~ScopedUpdateDisabler() override;
    };

    // Poco::RangeException when refreshRate is below 1 millisecond.
    TimerPanelBase(const std::string& name, int refreshRate);
    ~TimerPanelBase() override;

    // One tick now, exactly as the timer runs it (whether or not it runs).
    void tick();

    // While a tick or a ScopedUpdateDisabler runs, only collects the flags.
    void updateViews(unsigned flags) override;
    // Drops whatever the input pins hold.
    virtual void clearInputs() = 0;

protected:
    // For derived panels' properties: outside a tick also clears the inputs.
    void onPropertyChanged();
    void onEnabledChanged();
    void onRefreshRateChanged();
    // For panels that disable themselves or change what the user may set.
    const Weft::Core::ValueProperty<bool>& enabledProperty() const { return _enabled; }
    const Weft::Core::RangeProperty<int>& refreshRateProperty() const { return _refreshRate; }

private:
    friend class Impl;

    Weft::Core::ValueProperty<bool> _enabled{"Enabled", &properties()};
    Weft::Core::RangeProperty<int> _refreshRate{"RefreshRate", &properties()};
    std::unique_ptr<Impl> _pImpl;
    bool _bUpdating = false;
};

} // namespace Bench
