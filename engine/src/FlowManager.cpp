#include "Weft/Core/FlowManager.h"

#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/PluginManager.h"
#include "Weft/Core/ScopedLinkSaver.h"

#include <Poco/Exception.h>

template class Util::System::Singleton<Weft::Core::FlowManager>;

namespace Weft
{
namespace Core
{

FlowManager::FlowManager()
    : _filterFactory(new DynamicFilterFactory), _pluginManager(new PluginManager)
{
    ScopedLinkSaver::setDefaultFinder(this);
}

FlowManager::~FlowManager()
{
    if (ScopedLinkSaver::getDefaultFinder() == this)
        ScopedLinkSaver::setDefaultFinder(nullptr);
    // Blocks are destroyed through the factory while their plug-ins are loaded.
    clearFilterManagers();
    // Unloading the plug-ins unregisters their factories. Plug-ins being
    // stopped reach the manager through getPluginManager(): shut them down
    // while it is in place, then reset it.
    _pluginManager->shutdown();
    _pluginManager.reset();
    _filterFactory.reset();
}

FilterManager* FlowManager::find(const std::string& name) const
{
    auto it = _managers.findKey(name);
    return it == _managers.end() ? nullptr : it->second;
}

FilterManager& FlowManager::createFilterManager(const std::string& name)
{
    ManagersLock lock(managersMutex());
    if (find(name))
        throw Poco::ExistsException("A FilterManager named '" + name +
                                    "' already exists in the FlowManager");
    ManagerPtr manager = std::make_shared<FilterManager>(name);
    _owned.emplace(manager.get(), manager);
    _managers.registerItem(name, manager.get());
    return *manager;
}

FilterManager& FlowManager::getFilterManager(const std::string& name) const
{
    ManagersLock lock(managersMutex());
    FilterManager* manager = find(name);
    if (!manager)
        throw Poco::NotFoundException("No FilterManager named '" + name + "' in FlowManager");
    return *manager;
}

bool FlowManager::hasFilterManager(const std::string& name) const
{
    ManagersLock lock(managersMutex());
    return find(name) != nullptr;
}

void FlowManager::destroyFilterManager(std::string name)
{
    ManagerPtr manager;
    {
        ManagersLock lock(managersMutex());
        FilterManager* found = find(name);
        if (!found)
            throw Poco::NotFoundException("No FilterManager named '" + name + "' in FlowManager");
        _managers.unregisterItem(name);
        auto owned = _owned.find(found);
        manager = owned->second;
        _owned.erase(owned);
    }
    // Outside the mutex: deleting stops the flow and waits for its worker,
    // which may itself be asking the flow manager for something.
    manager.reset();
}

void FlowManager::renameFilterManager(const std::string& oldName, const std::string& newName)
{
    ManagersLock lock(managersMutex());
    FilterManager* manager = find(oldName);
    if (!manager)
        throw Poco::NotFoundException("Unexisting filter manager named '" + oldName + "'");
    if (find(newName))
        throw Poco::ExistsException("A filter manager named '" + newName + "' already exists");
    manager->setName(newName);
    _managers.unregisterItem(oldName);
    _managers.registerItem(newName, manager);
}

void FlowManager::clearFilterManagers()
{
    std::vector<ManagerPtr> managers;
    {
        ManagersLock lock(managersMutex());
        managers = snapshot();
        _managers.clear();
        _owned.clear();
    }
    // In registry order, outside the mutex (see destroyFilterManager).
    for (ManagerPtr& manager : managers)
        manager.reset();
}

void FlowManager::enumerateFilterManagers(std::vector<std::string>& names) const
{
    ManagersLock lock(managersMutex());
    _managers.enumerate(names);
}

std::vector<FlowManager::ManagerPtr> FlowManager::snapshot() const
{
    ManagersLock lock(managersMutex());
    std::vector<ManagerPtr> managers;
    managers.reserve(_managers.size());
    for (const auto& entry : _managers)
        managers.push_back(_owned.at(entry.second));
    return managers;
}

bool FlowManager::isRegistered(const FilterManager* manager) const
{
    ManagersLock lock(managersMutex());
    return _owned.find(manager) != _owned.end();
}

// The three walks call each flow outside the mutex: a stop waits for the
// flow's worker, and a pass may wait for another flow, whose worker may need
// the flow manager meanwhile.

void FlowManager::startFilterManagers()
{
    for (const ManagerPtr& manager : snapshot())
    {
        if (isRegistered(manager.get()))
            manager->start();
    }
}

void FlowManager::stopFilterManagers()
{
    for (const ManagerPtr& manager : snapshot())
    {
        if (isRegistered(manager.get()))
            manager->stop();
    }
}

void FlowManager::processOneFilterManagers()
{
    for (const ManagerPtr& manager : snapshot())
    {
        if (isRegistered(manager.get()))
            manager->processOne();
    }
}

PinManager& FlowManager::findPinManager(const std::string& layoutManagerName,
                                        const std::string& pinManagerName) const
{
    return getFilterManager(layoutManagerName).getFilter(pinManagerName);
}

} // namespace Core
} // namespace Weft
