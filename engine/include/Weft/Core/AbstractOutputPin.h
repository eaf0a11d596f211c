// An output pin without its value type: it feeds any number of inputs and
// makes and removes the links. Links are always made from the output side.
// The link logic lives here, compiled once, so that the typed pins every
// plug-in instantiates stay small.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/Pin.h"

#include "Weft/Core/Synchronizer.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace Weft
{
namespace Core
{

class AbstractInputPin;
class LayoutManager;

class WEFT_CORE_API AbstractOutputPin : public virtual Pin
{
public:
    using Targets = std::set<AbstractInputPin*>;

    // Stops, for its lifetime, the flows on both ends of a link (each once),
    // and restarts those that were running. Not for use on a flow's worker:
    // stopping waits for the worker to end.
    class WEFT_CORE_API ScopedStopper
    {
    public:
        ScopedStopper(AbstractOutputPin& source, AbstractInputPin& target);
        ~ScopedStopper();

    private:
        LayoutManager* _sourceFlow = nullptr;
        LayoutManager* _targetFlow = nullptr;
        bool _sourceStarted = false;
        bool _targetStarted = false;
    };

    // Registers the pin with its owner, when it has one.
    AbstractOutputPin(const std::string& name, PinManager* owner);
    // Removes every link that is left.
    ~AbstractOutputPin() override;

    // Poco::DataFormatException when the value types differ,
    // Poco::ExistsException when the input already has a source; nothing
    // changes then. The layout manager decides whether the link is synchronous.
    virtual void addTarget(AbstractInputPin& target, bool asynchronous = false);
    // Nothing when target is not linked to this pin, or, with
    // onlyIfSynchronous, when its link is asynchronous.
    virtual void removeTarget(AbstractInputPin& target, bool onlyIfSynchronous = false);
    virtual Targets getTargets() const;
    // The targets whose owners are laid out in a flow.
    virtual std::vector<Pin::CompletePinName> targetsName() const;
    // Makes each target re-apply the buffer rule to the flows its owner and
    // this pin's owner are in now; each target starts empty.
    virtual void updateTargets();

    // Pin
    void detach() override;
    void detachIfSynchronous() override;
    bool isAttached() const override { return _targetCount.load() != 0; }

    // What a pass writes of the pin, for a worker to prefetch: the flat
    // targets and the value (null until the typed pin tells it).
    const void* getPassTargets() const { return &_flatBegin; }
    const void* getPassValue() const { return _passValue; }
    // Where the value keeps its elements outside the pin (a matrix's), as it
    // is now; null when it keeps them nowhere else. For the pin's worker.
    virtual const void* getPassStorage() const { return nullptr; }

protected:
    // The link itself, without the type check; the caller has checked it.
    virtual void attachTarget(AbstractInputPin& target, bool asynchronous);

    void notifyAttached(AbstractInputPin& target, bool& synchronous);
    void notifyDetached(AbstractInputPin& target);

    // Set once by the typed pin.
    const void* _passValue = nullptr;

    // The targets as a flat array, for a range-for.
    struct TargetRange
    {
        AbstractInputPin* const* first;
        AbstractInputPin* const* last;
        AbstractInputPin* const* begin() const { return first; }
        AbstractInputPin* const* end() const { return last; }
    };

    // For the producer's worker while it flushes: the targets in set order,
    // as a flat array; they change only under the disabler lock of this pin's flow.
    TargetRange targets() const { return {_flatBegin, _flatEnd}; }

private:
    using Locker = std::optional<Synchronizer::DisablerLocker>;
    using Pick = std::function<bool(const AbstractInputPin&)>;

    void lockWith(const AbstractInputPin& target, Locker& lock) const;
    // Holds this pin's flow lock and that of the first target pick accepts,
    // and returns that target; null, holding this pin's flow alone, when none
    // is left. A target stays alive while this pin's flow is held: it leaves
    // the set only under that lock.
    AbstractInputPin* lockFirstTarget(Locker& lock, const Pick& pick) const;
    // Calls visit for every target, each under both flows' locks.
    void forEachTarget(const std::function<void(AbstractInputPin&)>& visit) const;
    // Removes the targets pick accepts, one at a time.
    void removeTargets(const Pick& pick);
    // Caller holds both flows' locks.
    void unlink(AbstractInputPin& target);
    void targetsChanged();

    // Changed only under the disabler locks of this pin's flow and the target's.
    Targets _targets;
    // The flat targets when there are more than fit in _inlineTargets.
    std::vector<AbstractInputPin*> _moreTargets;
    std::atomic<std::size_t> _targetCount{0};
    // What a flush reads, last so that it sits beside the typed pin's value:
    // the flat targets, in _inlineTargets or in _moreTargets. On a cache line
    // of its own, which a value of up to 32 bytes shares.
    alignas(64) AbstractInputPin* const* _flatBegin = _inlineTargets;
    AbstractInputPin* const* _flatEnd = _inlineTargets;
    static constexpr std::size_t kInlineTargets = 2;
    AbstractInputPin* _inlineTargets[kInlineTargets] = {};
};

} // namespace Core
} // namespace Weft
