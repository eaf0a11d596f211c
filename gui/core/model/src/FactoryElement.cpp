/*
 * Keeps the set of pin managers registered with one factory and announces a content change, on the
 * factory and on its plugin, when that set turns from empty to non-empty or back.
 */
#include "Bench/FactoryElement.h"

#include "Bench/PinManagerElement.h"
#include "Bench/PluginElement.h"

namespace Bench
{

FactoryElement::FactoryElement(PluginElement* plugin) : ElementBase(plugin) {}

FactoryElement::~FactoryElement() = default;

PluginElement* FactoryElement::getPlugin() const
{
    return static_cast<PluginElement*>(getParent());
}

void FactoryElement::addInstance(PinManagerElement* instance)
{
    const bool wasEmpty = _instances.isEmpty();
    _instances.insert(instance);
    if (wasEmpty && !_instances.isEmpty())
    {
        notifyContentChanged();
        getPlugin()->notifyContentChanged();
    }
}

void FactoryElement::removeInstance(PinManagerElement* instance)
{
    // An unknown instance and one that leaves others behind both end here, so of two registered
    // instances only the second removal notifies.
    if (!_instances.remove(instance) || !_instances.isEmpty())
        return;
    notifyContentChanged();
    getPlugin()->notifyContentChanged();
}

PinManagerElement* FactoryElement::findEnabledInstance() const
{
    for (PinManagerElement* instance : _instances)
    {
        if (instance->getInternal())
            return instance;
    }
    return nullptr;
}

} // namespace Bench
