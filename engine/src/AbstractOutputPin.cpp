/*
 * Links an output pin to its input pins and keeps both ends in step: the target set here and the
 * source pointer in each target change together, under the locks of both flows. A lock covers two
 * flows at most, so work on many targets goes one target at a time and looks each up again once
 * its flow is held. After each change the set is copied into a flat array for flushing.
 */
#include "Weft/Core/AbstractOutputPin.h"

#include "FlowLocks.h"
#include "FlowOf.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/Weft.h"

#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Weft
{
namespace Core
{

namespace
{

void restart(LayoutManager* flow)
{
    // A destructor must not throw: a flow that cannot start again is reported.
    try
    {
        flow->start();
    }
    catch (...)
    {
        Weft::log().error() << "Restarting flow '" << flow->getName() << "' failed: "
                            << Util::System::describeException(std::current_exception());
    }
}

} // namespace

// Remembers which flows were running, so that the destructor restarts those and leaves a stopped
// flow stopped. When both pins share one flow, it is stopped and restarted once, as the source's.
AbstractOutputPin::ScopedStopper::ScopedStopper(AbstractOutputPin& source, AbstractInputPin& target)
    : _sourceFlow(Private::flowOf(source)), _targetFlow(Private::flowOf(target))
{
    _sourceStarted = _sourceFlow && _sourceFlow->isStarted();
    _targetStarted = _targetFlow && _targetFlow->isStarted();
    if (_sourceStarted)
        _sourceFlow->stop();
    if (_targetStarted && _targetFlow != _sourceFlow)
        _targetFlow->stop();
}

AbstractOutputPin::ScopedStopper::~ScopedStopper()
{
    if (_sourceStarted)
        restart(_sourceFlow);
    if (_targetStarted && _targetFlow != _sourceFlow)
        restart(_targetFlow);
}

AbstractOutputPin::AbstractOutputPin(const std::string& name, PinManager* owner) : Pin(name, owner)
{
    if (PinManager* manager = getManager())
        manager->notifyCreated(*this);
}

AbstractOutputPin::~AbstractOutputPin()
{
    // Comes first because the targets hold a pointer to this pin, which must be cleared while the
    // pin still exists.
    detach();
    if (PinManager* manager = getManager())
        manager->notifyDestroyed(*this);
}

void AbstractOutputPin::addTarget(AbstractInputPin& target, bool asynchronous)
{
    if (target.getType() != getType())
        throw Poco::DataFormatException();
    attachTarget(target, asynchronous);
}

void AbstractOutputPin::attachTarget(AbstractInputPin& target, bool asynchronous)
{
    Locker lock;
    lockWith(target, lock);
    // Tested under the lock, so two threads cannot both link the same target. An input takes one
    // source at a time, and linking the same pair twice throws as well.
    if (target.getSource() || _targets.count(&target))
        throw Poco::ExistsException();
    bool synchronous = false;
    if (!asynchronous)
    {
        synchronous = true;
        // The flag goes by reference, so the call can change it before setSource stores it.
        // Nothing is linked yet, so a throw here leaves both pins unchanged. Asynchronous links
        // skip this call, and unlink skips its counterpart for them.
        notifyAttached(target, synchronous);
    }
    target.setSource(this, synchronous);
    _targets.insert(&target);
    targetsChanged();
}

void AbstractOutputPin::removeTarget(AbstractInputPin& target, bool onlyIfSynchronous)
{
    if (onlyIfSynchronous && !target.getIsSynchronous())
        return;
    Locker lock;
    lockWith(target, lock);
    // A target that another thread has unlinked meanwhile, or that belongs to another output, is
    // left alone.
    if (_targets.count(&target))
        unlink(target);
}

void AbstractOutputPin::unlink(AbstractInputPin& target)
{
    // The flag must be read before setSource, which overwrites it with true.
    if (target.getIsSynchronous())
        notifyDetached(target);
    target.setSource(nullptr, true);
    _targets.erase(&target);
    targetsChanged();
}

void AbstractOutputPin::targetsChanged()
{
    // Most outputs feed one or two inputs: their flush reads no other memory.
    const std::size_t count = _targets.size();
    AbstractInputPin** flat = _inlineTargets;
    if (count > kInlineTargets)
    {
        _moreTargets.assign(_targets.begin(), _targets.end());
        flat = _moreTargets.data();
    }
    else
    {
        std::copy(_targets.begin(), _targets.end(), flat);
        _moreTargets.clear();
    }
    // These pointers lead into the inline array or the vector, so they go stale with every change
    // to _targets until this function has run. With no targets both are equal and the range is
    // empty.
    _flatBegin = flat;
    _flatEnd = flat + count;
    _targetCount = count;
}

AbstractOutputPin::Targets AbstractOutputPin::getTargets() const
{
    Locker lock;
    // A pick that accepts nothing locks just this pin's own flow, which is enough to copy the set.
    lockFirstTarget(lock, [](const AbstractInputPin&) { return false; });
    return _targets;
}

std::vector<Pin::CompletePinName> AbstractOutputPin::targetsName() const
{
    // Each target's flow is held while its block's name is read: the block
    // is renamed under that lock.
    std::vector<Pin::CompletePinName> names;
    forEachTarget(
        [&names](AbstractInputPin& target)
        {
            if (std::optional<Pin::CompletePinName> name = Private::completeNameOf(target))
                names.push_back(std::move(*name));
        });
    return names;
}

void AbstractOutputPin::updateTargets()
{
    // This pin's flow is held too: its worker may be flushing into the buffer
    // that is about to be replaced.
    forEachTarget([](AbstractInputPin& target) { target.updateBufferStrategy(); });
}

void AbstractOutputPin::detach()
{
    removeTargets([](const AbstractInputPin&) { return true; });
}

void AbstractOutputPin::detachIfSynchronous()
{
    removeTargets([](const AbstractInputPin& target) { return target.getIsSynchronous(); });
}

void AbstractOutputPin::lockWith(const AbstractInputPin& target, Locker& lock) const
{
    const auto flows = [this, &target](const Private::FlowPair&)
    { return Private::FlowPair(getSynchronizer(), target.getSynchronizer()); };
    Private::lockFlows(lock, flows({}), flows);
}

// Returns the first target that pick accepts, with its flow and this pin's flow locked, or null
// with only this pin's flow locked. The pointer can be relied on only while lock lives.
AbstractInputPin* AbstractOutputPin::lockFirstTarget(Locker& lock, const Pick& pick) const
{
    AbstractInputPin* target = nullptr;
    Private::lockFlows(lock, {getSynchronizer(), nullptr},
                       [this, &pick, &target](const Private::FlowPair& held)
                       {
                           // The function may run again with other flows held, so a choice from an
                           // earlier round is dropped.
                           target = nullptr;
                           Synchronizer* mine = getSynchronizer();
                           if (mine != held.first)
                               return Private::FlowPair(mine, nullptr);
                           for (AbstractInputPin* candidate : _targets)
                           {
                               if (pick(*candidate))
                               {
                                   target = candidate;
                                   break;
                               }
                           }
                           return Private::FlowPair(mine,
                                                    target ? target->getSynchronizer() : nullptr);
                       });
    return target;
}

void AbstractOutputPin::forEachTarget(const std::function<void(AbstractInputPin&)>& visit) const
{
    // Walks a copy, since no lock is held between targets. Each pointer is only compared until it
    // is found in the set again, so a target unlinked meanwhile is skipped without being touched.
    for (AbstractInputPin* wanted : getTargets())
    {
        Locker lock;
        if (AbstractInputPin* target =
                lockFirstTarget(lock, [wanted](const AbstractInputPin& t) { return &t == wanted; }))
            visit(*target);
    }
}

void AbstractOutputPin::removeTargets(const Pick& pick)
{
    // Each round searches afresh because unlink erases from the set and the next target may need
    // another flow's lock. Three matching targets take four rounds, the last finding none.
    for (;;)
    {
        Locker lock;
        AbstractInputPin* target = lockFirstTarget(lock, pick);
        if (!target)
            return;
        unlink(*target);
    }
}

void AbstractOutputPin::notifyAttached(AbstractInputPin& target, bool& synchronous)
{
    PinManager::notifyAttached(*this, target, synchronous);
}

void AbstractOutputPin::notifyDetached(AbstractInputPin& target)
{
    PinManager::notifyDetached(*this, target);
}

} // namespace Core
} // namespace Weft
