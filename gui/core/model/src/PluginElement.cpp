#include "Bench/PluginElement.h"

#include "Bench/Common.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementNames.h"
#include "Bench/FactoryElement.h"
#include "Bench/Helpers.h"
#include "Bench/PinManagerElement.h"
#include "Bench/Project.h"
#include "Bench/ScopedErrorThrower.h"

#include <Poco/Exception.h>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Bench
{

namespace
{

bool isFileNamePart(const QString& text, bool allowDash)
{
    static const QRegularExpression pattern("^[A-Za-z0-9_.-]*$");
    return pattern.match(text).hasMatch() && (allowDash || !text.contains('-'));
}

} // namespace

PluginElement::VersionPredicate::VersionPredicate(const QString& name,
                                                  const Weft::Core::ComponentVersion& version)
    : name(name), version(version)
{
}

bool PluginElement::VersionPredicate::operator()(const PluginElement* plugin) const
{
    return plugin->getElementName() == name && plugin->getVersion() == version;
}

bool PluginElement::VersionLessThan::operator()(const PluginElement* a,
                                                const PluginElement* b) const
{
    return a->getVersion() < b->getVersion();
}

PluginElement::PluginElement(const QString& name, const Weft::Core::ComponentVersion& version)
    : ElementBase(nullptr), _name(name), _version(version),
      _versionName(QString::fromStdString(version.toString()))
{
}

PluginElement::~PluginElement()
{
    qDeleteAll(_factories);
}

QString PluginElement::getDisplayName() const
{
    return pluginName(_name, _versionName);
}

QString PluginElement::getHelpContent(const QString& key) const
{
    return _help.getValue(key);
}

QStringList PluginElement::getHelpKeys(const QString& key) const
{
    return _help.getKeys(key);
}

QString PluginElement::libraryName(const QString& prefix) const
{
    return prefix + _name + "-" + _versionName + Common::LibraryPluginPostfix;
}

bool PluginElement::isRequired() const
{
    return std::any_of(_factories.begin(), _factories.end(),
                       [](const FactoryElement* factory) { return factory->isRequired(); });
}

FactoryElement* PluginElement::findFactory(const QString& name) const
{
    for (FactoryElement* factory : _factories)
    {
        if (factory->getElementName() == name)
            return factory;
    }
    return nullptr;
}

QString PluginElement::pluginName(const QString& name, const QString& versionText)
{
    return versionText.isEmpty() ? name : name + "-" + versionText;
}

bool PluginElement::parseInfoFromPath(const QString& path, QString& name,
                                      Weft::Core::ComponentVersion& version, unsigned& role)
{
    const std::string text = path.toStdString();
    if (!Helpers::endsWith(text, Common::LibraryPluginPostfix.toStdString()) ||
        Helpers::endsWith(text, Common::LibraryPluginDebugPostfix.toStdString()))
        return false;
    QString rest = QFileInfo(path).fileName();
    unsigned foundRole = 0;
    if (rest.startsWith(Common::LibraryFilterPluginPrefix))
    {
        rest.remove(0, Common::LibraryFilterPluginPrefix.size());
        foundRole = FilterPluginFile;
    }
    else if (rest.startsWith(Common::LibraryPanelPluginPrefix))
    {
        rest.remove(0, Common::LibraryPanelPluginPrefix.size());
        foundRole = PanelPluginFile;
    }
    else
    {
        return false;
    }
    rest.chop(Common::LibraryPluginPostfix.size());
    const int dash = rest.indexOf('-');
    const QString foundName = dash < 0 ? rest : rest.left(dash);
    const QString versionText = dash < 0 ? QString() : rest.mid(dash + 1);
    // The version parser would read "beta" as 0.0.0 with a suffix.
    if (foundName.isEmpty() || versionText.isEmpty() || versionText.front() < QLatin1Char('0') ||
        versionText.front() > QLatin1Char('9'))
        return false;
    try
    {
        Weft::Core::ComponentVersion foundVersion(versionText.toStdString());
        if (foundVersion.isNull())
            return false;
        name = foundName;
        version = foundVersion;
        role = foundRole;
        return true;
    }
    catch (const Poco::Exception&)
    {
        // A part above 255: not a plug-in file of ours.
        return false;
    }
}

void PluginElement::checkNameAndVersion(const QString& name, const QString& versionText)
{
    if (name.isEmpty() || !isFileNamePart(name, false))
        throw Poco::InvalidArgumentException("Invalid plugin name '" + name.toStdString() + "'");
    if (!isFileNamePart(versionText, true))
        throw Poco::InvalidArgumentException("Invalid version '" + versionText.toStdString() +
                                             "' of plugin '" + name.toStdString() + "'");
}

PluginMetadata PluginElement::getMetadata() const
{
    return PluginMetadata(this);
}

bool PluginElement::isFound() const
{
    return !_path.isEmpty() && QFileInfo(_path).isFile();
}

void PluginElement::setPath(const QString& path)
{
    const QString newPath = path.isEmpty() ? QString() : Helpers::makeAbsolute(path);
    if (isFound() && newPath == _path)
        return;
    const bool wasLoaded = isLoaded();
    unload();
    _path = newPath;
    notifyContentChanged();
    if (wasLoaded && isFound())
        load();
}

bool PluginElement::hasFactory(const QString& name) const
{
    return findFactory(name) != nullptr;
}

FactoryElement* PluginElement::getFactory(const QString& name) const
{
    FactoryElement* factory = findFactory(name);
    if (!factory)
        throw Poco::NotFoundException(
            ElementHelpers::notFoundExceptionText(getFactoryType(), name, this));
    return factory;
}

QList<PluginElement*> PluginElement::getCompatiblePlugins() const
{
    QList<PluginElement*> found;
    for (PluginElement* plugin : Project::instance().getPlugins())
    {
        if (plugin != this && plugin->getType() == getType() && plugin->getElementName() == _name)
            found.append(plugin);
    }
    return found;
}

PluginElement* PluginElement::getCompatiblePlugin(const Weft::Core::ComponentVersion& version) const
{
    PluginElement* plugin = findCompatiblePlugin(version);
    if (!plugin)
        throw Poco::NotFoundException("Cannot find the compatible version " + version.toString() +
                                      " of " + this);
    return plugin;
}

void PluginElement::enableInstances()
{
    ScopedErrorThrower errors{std::string()};
    for (FactoryElement* factory : _factories)
    {
        // A copy: enabling may change the set.
        const FactoryElement::Instances instances = factory->getInstances();
        for (PinManagerElement* instance : instances)
        {
            try
            {
                instance->enable();
            }
            catch (...)
            {
                errors.pushCurrentException();
            }
        }
    }
}

void PluginElement::disableInstances()
{
    for (FactoryElement* factory : _factories)
    {
        const FactoryElement::Instances instances = factory->getInstances();
        for (PinManagerElement* instance : instances)
            instance->disable();
    }
}

void PluginElement::checkNewFactory(const QString& name) const
{
    if (isLoaded())
        throw Poco::IllegalStateException("Unable to register factory " + name.toStdString() +
                                          " into " + this + ": already loaded!");
    if (findFactory(name))
        throw Poco::ExistsException(
            ElementHelpers::existExceptionText(getFactoryType(), name, nullptr));
}

void PluginElement::appendFactory(FactoryElement* factory)
{
    _factories.append(factory);
    notifyChildAdded(factory);
}

void PluginElement::destroyFactory(FactoryElement* factory)
{
    ScopedDestroyChild destroy(factory);
    _factories.removeOne(factory);
}

void PluginElement::destroyChildren()
{
    while (!_factories.isEmpty())
        removeFactory(_factories.first());
    ElementBase::destroyChildren();
}

} // namespace Bench
