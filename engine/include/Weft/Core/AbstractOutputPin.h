// An output pin without its value type: it feeds any number of inputs and
// makes and removes the links. Links are always made from the output side.
// The link logic lives here, compiled once, so that the typed pins every
// plug-in instantiates stay small.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/Pin.h"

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
    virtual Targets getTargets() const { return _targets; }
    // The targets whose owners are laid out in a flow.
    virtual std::vector<Pin::CompletePinName> targetsName() const;
    // Makes each target re-apply the buffer rule to the flows its owner and
    // this pin's owner are in now; each target starts empty.
    virtual void updateTargets();

    // Pin
    void detach() override;
    void detachIfSynchronous() override;
    bool isAttached() const override { return !_targets.empty(); }

protected:
    // The link itself, without the type check; the caller has checked it.
    virtual void attachTarget(AbstractInputPin& target, bool asynchronous);

    void notifyAttached(AbstractInputPin& target, bool& synchronous);
    void notifyDetached(AbstractInputPin& target);

    // For the producer's worker while it flushes: the set changes only under
    // the disabler lock of this pin's flow.
    const Targets& targets() const { return _targets; }

private:
    Targets _targets;
};

} // namespace Core
} // namespace Weft
