#include "Bench/PanelPluginElement.h"

#include "Bench/BenchVersion.h"
#include "Bench/Common.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/Helpers.h"
#include "Bench/PluginLibrary.h"
#include "Bench/Project.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <Poco/Util/PropertyFileConfiguration.h>
#include <QFileInfo>

#include <sstream>

namespace Bench
{

PanelPluginElement::PanelPluginElement(const QString& name,
                                       const Weft::Core::ComponentVersion& version)
    : PluginElement(name, version)
{
}

PanelPluginElement::~PanelPluginElement()
{
    try
    {
        unload();
    }
    catch (...)
    {
        // Going anyway.
    }
    clearImpls();
}

QString PanelPluginElement::getHelpContent(const QString& key) const
{
    return _help.getValue(key);
}

QStringList PanelPluginElement::getHelpKeys(const QString& key) const
{
    return _help.getKeys(key);
}

QString PanelPluginElement::getLibraryName() const
{
    return Common::LibraryPanelPluginPrefix + getElementName() + "-" + getVersionName() +
           Common::LibraryPluginPostfix;
}

PluginElement*
PanelPluginElement::findCompatiblePlugin(const Weft::Core::ComponentVersion& version) const
{
    return Project::instance().findPanelPlugin(getElementName(), version);
}

PanelFactoryElement* PanelPluginElement::findFactory(const QString& name) const
{
    return findFactoryOf<PanelFactoryElement>(name);
}

PanelFactoryElement* PanelPluginElement::getFactory(const QString& name) const
{
    return static_cast<PanelFactoryElement*>(PluginElement::getFactory(name));
}

QList<PanelFactoryElement*> PanelPluginElement::getFactories() const
{
    return factoriesOf<PanelFactoryElement>();
}

PanelFactoryElement* PanelPluginElement::createFactory(const QString& name)
{
    checkNewFactory(name);
    auto* factory = new PanelFactoryElement(name, this);
    appendFactory(factory);
    return factory;
}

PanelPluginElement::PluginType PanelPluginElement::getPluginType() const
{
    if (getElementName() == "Lua")
        return ScriptEnginePlugin;
    if (getElementName().contains("panel", Qt::CaseInsensitive))
        return PanelPlugin;
    return ToolPlugin;
}

void PanelPluginElement::removeFactory(FactoryElement* factory)
{
    if (!PluginElement::getFactories().contains(factory))
        return;
    if (static_cast<PanelFactoryElement*>(factory)->getImpl())
        throw Poco::IllegalStateException(std::string("Cannot remove ") + this +
                                          " because it is still loaded");
    destroyFactory(factory);
}

void PanelPluginElement::load()
{
    if (_library)
        return;
    if (!isFound())
        throw Poco::NotFoundException(std::string("Cannot find the library file for ") + this);
    const QString folder = QFileInfo(getPath()).absolutePath();
    Helpers::updateEnvPath(folder.toStdString());

    auto library = std::make_unique<PluginLibrary>(getPath().toStdString());
    const char* manifest = library->pluginManifest();
    if (!manifest || !*manifest)
        throw Poco::LibraryLoadException("Missing manifest for plugin " +
                                         getElementName().toStdString() + "!");
    std::istringstream text(manifest);
    Poco::AutoPtr<Poco::Util::PropertyFileConfiguration> configuration(
        new Poco::Util::PropertyFileConfiguration(text));
    const std::string benchVersion = configuration->getString("bench.version");
    if (Weft::Core::ComponentVersion::parseVersion(benchVersion) !=
        static_cast<Poco::UInt32>(BenchVersion()))
        throw Poco::LibraryLoadException(std::string() + this +
                                         " is not compatible with this version!");

    try
    {
        install(*library);
        _help.load(Common::LibraryPanelPluginPrefix + getElementName(), getVersionName(), folder);
    }
    catch (...)
    {
        try
        {
            library->uninstallPlugin();
        }
        catch (...)
        {
            // The install failure is the one reported.
        }
        clearImpls();
        throw;
    }
    _library = std::move(library);
    notifyContentChanged();
    enableInstances();
}

void PanelPluginElement::install(PluginLibrary& library)
{
    library.installPlugin();
    for (PanelFactoryElement* factory : getFactories())
    {
        if (factory->getImpl())
            continue;
        if (factory->isRequired())
            throw Poco::NotFoundException(std::string("Cannot load ") + this + " because " +
                                          factory + " is missing");
        removeFactory(factory);
    }
}

void PanelPluginElement::unload()
{
    if (!_library)
        return;
    disableInstances();
    try
    {
        _library->uninstallPlugin();
    }
    catch (...)
    {
        // The library goes anyway.
    }
    clearImpls();
    _library.reset();
    for (PanelFactoryElement* factory : getFactories())
    {
        if (!factory->isRequired())
            removeFactory(factory);
    }
    for (FactoryElement* factory : PluginElement::getFactories())
        factory->notifyContentChanged();
    notifyContentChanged();
}

void PanelPluginElement::clearImpls()
{
    for (PanelFactoryElement* factory : getFactories())
        factory->_impl = nullptr;
}

} // namespace Bench
