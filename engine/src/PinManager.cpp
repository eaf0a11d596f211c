#include "Weft/Core/PinManager.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/LayoutManager.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Core
{

namespace
{

// Unregisters name only while it stands for pin: with duplicate names the
// entry may belong to another pin that is still alive.
template <class Registry, class PinType>
void unregisterIfSame(Registry& registry, const PinType& pin)
{
    auto it = registry.findKey(pin.getName());
    if (it != registry.end() && it->second == &pin)
        registry.unregisterItem(pin.getName());
}

} // namespace

PinManager::PinManager(const std::string& name, bool detachable)
    : NamedObject(name), _detachable(detachable)
{
}

PinManager::~PinManager() = default;

Synchronizer* PinManager::getSynchronizer()
{
    LayoutManager* manager = _manager.load();
    return manager ? manager->getSynchronizer() : nullptr;
}

bool PinManager::hasInputPin(const std::string& name) const
{
    return _inputs.findKey(name) != _inputs.end();
}

bool PinManager::hasOutputPin(const std::string& name) const
{
    return _outputs.findKey(name) != _outputs.end();
}

AbstractInputPin& PinManager::getInputPin(const std::string& name) const
{
    auto it = _inputs.findKey(name);
    if (it == _inputs.end())
        throw Poco::NotFoundException("Unknown Input " + name + " in " + getName());
    return *it->second;
}

AbstractOutputPin& PinManager::getOutputPin(const std::string& name) const
{
    auto it = _outputs.findKey(name);
    if (it == _outputs.end())
        throw Poco::NotFoundException("Unknown Output " + name + " in " + getName());
    return *it->second;
}

void PinManager::detach()
{
    if (!_detachable)
        return;
    for (auto& entry : _inputs)
        entry.second->detach();
    for (auto& entry : _outputs)
        entry.second->detach();
}

void PinManager::detachSynchronous()
{
    if (!_detachable)
        return;
    for (auto& entry : _inputs)
        entry.second->detachIfSynchronous();
    for (auto& entry : _outputs)
        entry.second->detachIfSynchronous();
}

void PinManager::removeAllInputPins()
{
    _inputs.clear();
}

void PinManager::removeAllOutputPins()
{
    _outputs.clear();
}

void PinManager::setManager(LayoutManager* manager)
{
    _manager = manager;
}

void PinManager::notifyCreated(const AbstractInputPin& pin)
{
    _inputs.registerItem(pin.getName(), const_cast<AbstractInputPin*>(&pin));
}

void PinManager::notifyCreated(const AbstractOutputPin& pin)
{
    _outputs.registerItem(pin.getName(), const_cast<AbstractOutputPin*>(&pin));
}

void PinManager::notifyDestroyed(const AbstractInputPin& pin)
{
    unregisterIfSame(_inputs, pin);
}

void PinManager::notifyDestroyed(const AbstractOutputPin& pin)
{
    unregisterIfSame(_outputs, pin);
}

void PinManager::notifyAttached(AbstractOutputPin& source, AbstractInputPin& target,
                                bool& synchronous)
{
    LayoutManager::notifyAttached(source.getManager(), target.getManager(), synchronous);
}

void PinManager::notifyDetached(AbstractOutputPin& source, AbstractInputPin& target)
{
    LayoutManager::notifyDetached(source.getManager(), target.getManager());
}

} // namespace Core
} // namespace Weft
