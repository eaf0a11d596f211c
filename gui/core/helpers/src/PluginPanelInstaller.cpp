#include "Bench/PluginPanelInstaller.h"

#include "Bench/AbstractPanelFactory.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>

#include <exception>

namespace Bench
{

PluginPanelInstaller::PluginPanelInstaller(const QString& pluginName,
                                           const Weft::Core::ComponentVersion& version)
    : _pluginName(pluginName), _version(version)
{
}

PluginPanelInstaller::~PluginPanelInstaller()
{
    try
    {
        uninstall();
    }
    catch (...)
    {
        // A plug-in deletes its installer in uninstallPlugin: nothing may escape.
    }
}

void PluginPanelInstaller::install(AbstractPanelFactory* factory)
{
    poco_check_ptr(factory);
    std::unique_ptr<AbstractPanelFactory> owned(factory);
    PanelPluginElement* plugin = Project::instance().getPanelPlugin(_pluginName, _version);
    const QString type = QString::fromUtf8(factory->getType());
    PanelFactoryElement* element = plugin->findFactory(type);
    if (!element)
        element = plugin->createFactory(type);
    if (element->getImpl())
        throw Poco::ExistsException(std::string("conflict name with ") + element +
                                    ": already registered!");
    element->updateImpl(factory);
    _factories.push_back(std::move(owned));
}

void PluginPanelInstaller::setDefaultStylesheet(const std::string& css)
{
    Project::instance().getPanelPlugin(_pluginName, _version)->setDefaultStylesheet(css);
}

void PluginPanelInstaller::uninstall()
{
    Project* project = Project::instancePtr();
    PanelPluginElement* plugin =
        project ? project->findPanelPlugin(_pluginName, _version) : nullptr;
    std::vector<std::unique_ptr<AbstractPanelFactory>> stillUsed;
    std::exception_ptr failure;
    for (std::unique_ptr<AbstractPanelFactory>& factory : _factories)
    {
        if (plugin)
        {
            for (PanelFactoryElement* element : plugin->getFactories())
            {
                if (element->getImpl() != factory.get())
                    continue;
                try
                {
                    element->updateImpl(nullptr);
                }
                catch (...)
                {
                    if (!failure)
                        failure = std::current_exception();
                    stillUsed.push_back(std::move(factory));
                }
                break;
            }
        }
        factory.reset();
    }
    _factories = std::move(stillUsed);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Bench
