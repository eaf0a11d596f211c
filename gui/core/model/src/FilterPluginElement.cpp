#include "Bench/FilterPluginElement.h"

#include "Bench/Common.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/Helpers.h"
#include "Bench/PinManagerElement.h"
#include "Bench/Project.h"

#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginManager.h"
#include "Weft/Core/PluginMetaData.h"

#include <Poco/Exception.h>
#include <QFileInfo>

#include <set>
#include <string>

namespace Bench
{

namespace
{

Weft::Core::PluginManager& pluginManager()
{
    return Weft::Core::FlowManager::instance().getPluginManager();
}

} // namespace

FilterPluginElement::FilterPluginElement(const QString& name,
                                         const Weft::Core::ComponentVersion& version)
    : PluginElement(name, version)
{
}

FilterPluginElement::~FilterPluginElement()
{
    try
    {
        unload();
    }
    catch (...)
    {
        // Going anyway.
    }
}

QString FilterPluginElement::getLibraryName() const
{
    return libraryName(Common::LibraryFilterPluginPrefix);
}

PluginElement*
FilterPluginElement::findCompatiblePlugin(const Weft::Core::ComponentVersion& version) const
{
    return Project::instance().findFilterPlugin(getElementName(), version);
}

FilterFactoryElement* FilterPluginElement::findFactory(const QString& name) const
{
    return findFactoryOf<FilterFactoryElement>(name);
}

FilterFactoryElement* FilterPluginElement::getFactory(const QString& name) const
{
    return static_cast<FilterFactoryElement*>(PluginElement::getFactory(name));
}

QList<FilterFactoryElement*> FilterPluginElement::getFactories() const
{
    return factoriesOf<FilterFactoryElement>();
}

const Weft::Core::PluginMetaData& FilterPluginElement::getInternalMetaData() const
{
    return pluginManager().getPluginMetaData(getElementName().toStdString(),
                                             getVersionName().toStdString());
}

FilterFactoryElement* FilterPluginElement::createFactory(const QString& name)
{
    checkNewFactory(name);
    auto* factory = new FilterFactoryElement(name, this);
    appendFactory(factory);
    return factory;
}

void FilterPluginElement::removeFactory(FactoryElement* factory)
{
    if (!PluginElement::getFactories().contains(factory))
        return;
    if (PinManagerElement* instance = factory->findEnabledInstance())
        throw Poco::IllegalStateException(std::string("Cannot remove ") + this +
                                          " because it is still used by " + instance);
    destroyFactory(factory);
}

void FilterPluginElement::load()
{
    if (_loaded)
        return;
    if (!isFound())
        throw Poco::NotFoundException(
            ElementHelpers::formatText("Cannot find the library file for @", this, nullptr));
    const std::string path = getPath().toStdString();
    try
    {
        loadLibrary();
    }
    catch (...)
    {
        try
        {
            if (pluginManager().hasPlugin(path))
                pluginManager().unloadPlugin(path);
        }
        catch (...)
        {
            // The load failure is the one reported.
        }
        throw;
    }
    _loaded = true;
    try
    {
        help().load(Common::LibraryFilterPluginPrefix + getElementName(), getVersionName(),
                    QFileInfo(getPath()).absolutePath());
    }
    catch (...)
    {
        // Help is optional.
    }
    for (FactoryElement* factory : PluginElement::getFactories())
        factory->notifyContentChanged();
    notifyContentChanged();
    enableInstances();
}

void FilterPluginElement::loadLibrary()
{
    const QString folder = QFileInfo(getPath()).absolutePath();
    Helpers::updateEnvPath(folder.toStdString());
    pluginManager().loadPlugin(getPath().toStdString());

    const Weft::Core::PluginMetaData::Components& components =
        getInternalMetaData().getComponents();
    const auto listed = components.find("Filters");
    if (listed == components.end())
        throw Poco::RuntimeException("Invalid library '" + getElementName().toStdString() +
                                     "'.It should contain a plugin named '" +
                                     getElementName().toStdString() + "'");

    std::set<std::string> pending(listed->second.begin(), listed->second.end());
    // A copy: removing changes the list.
    for (FilterFactoryElement* factory : getFactories())
    {
        if (pending.erase(factory->getFullName().toStdString()) > 0)
            continue;
        if (factory->isRequired())
            throw Poco::NotFoundException(
                ElementHelpers::formatText("Cannot load @ because @ is missing", this, factory));
        removeFactory(factory);
    }
    // std::set orders the names by their bytes.
    for (const std::string& name : pending)
        createFactory(QString::fromStdString(name));
}

void FilterPluginElement::unload()
{
    if (!_loaded)
        return;
    disableInstances();
    help().reset();
    try
    {
        pluginManager().unloadPlugin(getPath().toStdString());
    }
    catch (...)
    {
        // Unloading goes on: the plug-in counts as unloaded here.
    }
    _loaded = false;
    notifyContentChanged();
    // A copy: removing changes the list.
    for (FilterFactoryElement* factory : getFactories())
    {
        if (!factory->isRequired())
            removeFactory(factory);
    }
    for (FactoryElement* factory : PluginElement::getFactories())
        factory->notifyContentChanged();
}

} // namespace Bench
