#include "Weft/Core/DefaultPlugin.h"

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/Weft.h"

#include <memory>
#include <utility>

namespace Weft
{
namespace Core
{

const std::string DefaultPlugin::sFilterFactoryKey("Filters");

DefaultPlugin::DefaultPlugin(const std::string& name, const std::string& version)
    : Plugin(name, version)
{
}

DefaultPlugin::~DefaultPlugin() = default;

void DefaultPlugin::addFactory(std::unique_ptr<AbstractFilterFactory> factory)
{
    _factories.push_back(std::move(factory));
}

void DefaultPlugin::install()
{
    DynamicFilterFactory& registry = FlowManager::instance().getFilterFactory();
    for (const auto& factory : _factories)
    {
        try
        {
            registry.registerFactory(*factory);
            _metaData.addComponent(sFilterFactoryKey, factory->getType());
        }
        catch (...)
        {
            Weft::log().warning() << "Could not register factory of type " << factory->getType();
        }
    }
    _installed = true;
}

void DefaultPlugin::uninstall()
{
    DynamicFilterFactory& registry = FlowManager::instance().getFilterFactory();
    for (const auto& factory : _factories)
    {
        try
        {
            registry.unregisterFactory(*factory);
        }
        catch (...)
        {
            Weft::log().warning() << "Could not unregister factory of type " << factory->getType();
        }
    }
    _metaData.clearComponents();
    _installed = false;
}

} // namespace Core
} // namespace Weft
