#include "Weft/Core/AbstractOutputPin.h"

#include "FlowOf.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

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
    catch (const Poco::Exception& e)
    {
        Weft::log().error() << "Restarting flow '" << flow->getName()
                            << "' failed: " << e.displayText();
    }
    catch (const std::exception& e)
    {
        Weft::log().error() << "Restarting flow '" << flow->getName() << "' failed: " << e.what();
    }
}

} // namespace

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
    Synchronizer::DisablerLocker lock(getSynchronizer(), target.getSynchronizer());
    if (target.getSource() || _targets.count(&target))
        throw Poco::ExistsException();
    bool synchronous = false;
    if (!asynchronous)
    {
        synchronous = true;
        notifyAttached(target, synchronous);
    }
    target.setSource(this, synchronous);
    _targets.insert(&target);
}

void AbstractOutputPin::removeTarget(AbstractInputPin& target, bool onlyIfSynchronous)
{
    if (onlyIfSynchronous && !target.getIsSynchronous())
        return;
    Synchronizer::DisablerLocker lock(getSynchronizer(), target.getSynchronizer());
    auto it = _targets.find(&target);
    if (it == _targets.end())
        return;
    if (target.getIsSynchronous())
        notifyDetached(target);
    target.setSource(nullptr, true);
    _targets.erase(it);
}

std::vector<Pin::CompletePinName> AbstractOutputPin::targetsName() const
{
    std::vector<Pin::CompletePinName> names;
    Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    for (AbstractInputPin* target : _targets)
        if (std::optional<Pin::CompletePinName> name = Private::completeNameOf(*target))
            names.push_back(std::move(*name));
    return names;
}

void AbstractOutputPin::updateTargets()
{
    // This pin's flow is held too: its worker may be flushing into the buffer
    // that is about to be replaced.
    Synchronizer* mine = getSynchronizer();
    for (AbstractInputPin* target : _targets)
    {
        Synchronizer::DisablerLocker lock(mine, target->getSynchronizer());
        target->updateBufferStrategy();
    }
}

void AbstractOutputPin::detach()
{
    while (!_targets.empty())
        removeTarget(**_targets.begin(), false);
}

void AbstractOutputPin::detachIfSynchronous()
{
    const Targets copy = _targets;
    for (AbstractInputPin* target : copy)
        removeTarget(*target, true);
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
