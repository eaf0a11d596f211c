// The engine's root object: every flow (filter manager) by name and the
// dynamic filter factory through which blocks are created. The application
// constructs exactly one; everything else reaches it through instance().
// While it exists it is also the finder that restores links by names.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/PinManagerFinder.h"

#include "Util/System/LockableInstance.h"
#include "Util/System/Registry.h"
#include "Util/System/Singleton.h"

#include <Poco/Mutex.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Core
{

class DynamicFilterFactory;
class FilterManager;
class PluginManager;
// Declared exported before the instantiation below, which takes its visibility.
class WEFT_CORE_API FlowManager;

} // namespace Core
} // namespace Weft

// The one instance pointer lives in WeftCore.
extern template class Util::System::Singleton<Weft::Core::FlowManager>;

namespace Weft
{
namespace Core
{

class WEFT_CORE_API FlowManager : public Util::System::Singleton<FlowManager>,
                                  public PinManagerFinder
{
public:
    FlowManager();
    // Destroys the flows (and their blocks) first, then the plug-ins, then the factory.
    ~FlowManager() override;

    FlowManager(const FlowManager&) = delete;
    FlowManager& operator=(const FlowManager&) = delete;

    DynamicFilterFactory& getFilterFactory() const { return *_filterFactory; }
    PluginManager& getPluginManager() const { return *_pluginManager; }

    // Poco::ExistsException when the name is taken.
    FilterManager& createFilterManager(const std::string& name);
    // Poco::NotFoundException when there is no such flow.
    FilterManager& getFilterManager(const std::string& name) const;
    bool hasFilterManager(const std::string& name) const;
    // Stops the flow and destroys it with its blocks.
    void destroyFilterManager(std::string name);
    // The flow moves to the end of the registry order.
    void renameFilterManager(const std::string& oldName, const std::string& newName);
    void clearFilterManagers();
    // The names in registry order.
    void enumerateFilterManagers(std::vector<std::string>& names) const;

    // Each visits the flows in registry order, skipping one destroyed
    // meanwhile; an exception stops the walk and reaches the caller.
    void startFilterManagers();
    void stopFilterManagers();
    void processOneFilterManagers();

    // The block named pinManagerName in the flow named layoutManagerName.
    PinManager& findPinManager(const std::string& layoutManagerName,
                               const std::string& pinManagerName) const override;

private:
    using Managers = Util::System::InheritLockableInstance<
        Util::System::Registry<std::string, FilterManager, 0, Poco::NullMutex>, Poco::Mutex>;
    using ManagersLock = Poco::ScopedLock<Poco::Mutex>;
    using ManagerPtr = std::shared_ptr<FilterManager>;

    Poco::Mutex& managersMutex() const { return _managers.getMutex(); }
    // Caller holds the mutex.
    FilterManager* find(const std::string& name) const;
    // The flows in registry order, each kept alive while it is used outside the mutex.
    std::vector<ManagerPtr> snapshot() const;
    // Whether manager is still registered.
    bool isRegistered(const FilterManager* manager) const;

    std::unique_ptr<DynamicFilterFactory> _filterFactory;
    // Made after the factory its plug-ins register with, and gone before it.
    std::unique_ptr<PluginManager> _pluginManager;
    Managers _managers;
    // Owns the flows. Shared so that a flow being stopped outside the mutex is
    // deleted only when its stopper is done with it.
    std::map<const FilterManager*, ManagerPtr> _owned;
};

} // namespace Core
} // namespace Weft
