// Runs a step when the scope ends, by return or by exception, unless
// dismissed: undo work that must not outlive a failure.
//
//   Util::System::ScopeExit undo([&] { registry.unregisterItem(name); });
//   addToLayout(block);
//   undo.dismiss();
//
// The step must not throw: it may run while an exception unwinds.
#pragma once

#include <utility>

namespace Util
{
namespace System
{

template <class Step> class ScopeExit
{
public:
    explicit ScopeExit(Step step) : _step(std::move(step)) {}
    ~ScopeExit()
    {
        if (_armed)
            _step();
    }

    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void dismiss() { _armed = false; }

private:
    Step _step;
    bool _armed = true;
};

} // namespace System
} // namespace Util
