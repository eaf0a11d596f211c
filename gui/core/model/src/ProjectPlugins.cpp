// The project's lists of block plug-in and GUI plug-in elements.
#include "Bench/Project.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelPluginElement.h"

#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>
#include <QtGlobal>

#include <algorithm>

namespace Bench
{

namespace
{

// The exact version, or with a null version the highest of that name
// (suffix ignored; the first of equal numbers wins).
template <class P>
P* findPlugin(const QList<P*>& plugins, const QString& name,
              const Weft::Core::ComponentVersion& version)
{
    P* found = nullptr;
    for (P* plugin : plugins)
    {
        if (plugin->getElementName() != name)
            continue;
        // An exact version has no fallback: if it is missing the result is null, even when other
        // versions of the name exist. With a null version and 1.2, 1.10 and 1.10-beta in the list,
        // 1.10 replaces 1.2, and 1.10-beta does not replace 1.10 because the numbers are equal.
        if (!version.isNull())
        {
            if (plugin->getVersion() == version)
                return plugin;
        }
        else if (!found || found->getVersion().isLower(plugin->getVersion(), true))
        {
            found = plugin;
        }
    }
    return found;
}

// Appends a new element; the caller announces it.
template <class P>
P* appendPlugin(QList<P*>& plugins, const QString& name,
                const Weft::Core::ComponentVersion& version)
{
    // Both checks come before the element is made, so a refused name, version or duplicate leaves
    // the list as it was.
    const QString versionText = QString::fromStdString(version.toString());
    PluginElement::checkNameAndVersion(name, versionText);
    if (std::any_of(plugins.begin(), plugins.end(), PluginElement::VersionPredicate(name, version)))
        throw Poco::ExistsException(ElementHelpers::existExceptionText(
            P::Type, PluginElement::pluginName(name, versionText), nullptr));
    // The list holds plain pointers, so the element stays until one of the remove methods takes it
    // out.
    P* plugin = new P(name, version);
    plugins.append(plugin);
    return plugin;
}

// Same choice as findPlugin, for callers that cannot go on without the plug-in: it throws where
// findPlugin returns null.
template <class P>
P* getPlugin(const QList<P*>& plugins, const QString& name,
             const Weft::Core::ComponentVersion& version)
{
    P* plugin = findPlugin(plugins, name, version);
    if (!plugin)
        throw Poco::NotFoundException(ElementHelpers::notFoundExceptionText(
            P::Type, PluginElement::pluginName(name, QString::fromStdString(version.toString())),
            nullptr));
    return plugin;
}

} // namespace

FilterPluginElement* Project::createFilterPlugin(const QString& name,
                                                 const Weft::Core::ComponentVersion& version)
{
    // Announced only once it is in the list, so an observer that looks the plug-in up will find
    // it.
    FilterPluginElement* plugin = appendPlugin(_filterPlugins, name, version);
    notifyChildAdded(plugin);
    return plugin;
}

PanelPluginElement* Project::createPanelPlugin(const QString& name,
                                               const Weft::Core::ComponentVersion& version)
{
    PanelPluginElement* plugin = appendPlugin(_panelPlugins, name, version);
    notifyChildAdded(plugin);
    return plugin;
}

FilterPluginElement* Project::findFilterPlugin(const QString& name,
                                               const Weft::Core::ComponentVersion& version) const
{
    return findPlugin(_filterPlugins, name, version);
}

PanelPluginElement* Project::findPanelPlugin(const QString& name,
                                             const Weft::Core::ComponentVersion& version) const
{
    return findPlugin(_panelPlugins, name, version);
}

FilterPluginElement* Project::getFilterPlugin(const QString& name,
                                              const Weft::Core::ComponentVersion& version) const
{
    return getPlugin(_filterPlugins, name, version);
}

PanelPluginElement* Project::getPanelPlugin(const QString& name,
                                            const Weft::Core::ComponentVersion& version) const
{
    return getPlugin(_panelPlugins, name, version);
}

// Uses the test by which appendPlugin refuses duplicates, so true means that createFilterPlugin
// would throw for the same name and version.
bool Project::hasFilterPlugin(const QString& name,
                              const Weft::Core::ComponentVersion& version) const
{
    return std::any_of(_filterPlugins.begin(), _filterPlugins.end(),
                       PluginElement::VersionPredicate(name, version));
}

bool Project::hasPanelPlugin(const QString& name, const Weft::Core::ComponentVersion& version) const
{
    return std::any_of(_panelPlugins.begin(), _panelPlugins.end(),
                       PluginElement::VersionPredicate(name, version));
}

// The casts are valid because is() has checked the type just before. Null, or an element of
// neither type, is ignored.
void Project::removePlugin(PluginElement* plugin)
{
    if (!plugin)
        return;
    if (plugin->is(FilterPluginElement::Type))
        removeFilterPlugin(static_cast<FilterPluginElement*>(plugin));
    else if (plugin->is(PanelPluginElement::Type))
        removePanelPlugin(static_cast<PanelPluginElement*>(plugin));
}

// Stricter than removePanelPlugin: null or an element not in the list throws here, while the other
// returns quietly.
void Project::removeFilterPlugin(FilterPluginElement* plugin)
{
    if (!plugin)
        throw Poco::NullPointerException(
            ElementHelpers::nullExceptionText(FilterPluginElement::Type));
    if (!_filterPlugins.contains(plugin))
        throw Poco::NotFoundException(ElementHelpers::notFoundExceptionText(
            FilterPluginElement::Type, plugin->getDisplayName(), nullptr));
    // Checked before the destruction begins, so that nobody is told of the end of a plug-in that
    // stays.
    if (plugin->isRequired())
        throw Poco::RuntimeException("The plugin '" + plugin->getElementName().toStdString() +
                                     "' is required");
    ScopedDestroyChild destroy(plugin);
    _filterPlugins.removeOne(plugin);
}

void Project::removePanelPlugin(PanelPluginElement* plugin)
{
    if (!plugin || !_panelPlugins.contains(plugin))
        return;
    if (plugin->isRequired())
        throw Poco::IllegalStateException("Cannot remove the required plugin '" +
                                          plugin->getElementName().toStdString() + "'");
    ScopedDestroyChild destroy(plugin);
    // Unloaded while the element still exists and is still in _panelPlugins, so code that runs
    // during the unloading can find it there.
    plugin->unload();
    _panelPlugins.removeOne(plugin);
}

// Builds a new list, block plug-ins first. Callers can go on walking it while the project's own
// lists change, and its order is the order in which loadHeldPlugins loads.
QList<PluginElement*> Project::getPlugins() const
{
    QList<PluginElement*> plugins;
    for (FilterPluginElement* plugin : _filterPlugins)
        plugins.append(plugin);
    for (PanelPluginElement* plugin : _panelPlugins)
        plugins.append(plugin);
    return plugins;
}

// Only notes the path, once; nothing is loaded before loadHeldPlugins is called.
void Project::holdPluginUntilTrusted(const QString& path)
{
    if (!_heldPlugins.contains(path))
        _heldPlugins.append(path);
}

void Project::loadHeldPlugins()
{
    // Taken out before the first load, so a path held while a library loads waits for the next
    // call instead of changing the list in use. The clear() is needed because a list that was
    // moved from has no guaranteed content.
    const QStringList held = std::move(_heldPlugins);
    _heldPlugins.clear();
    for (PluginElement* plugin : getPlugins())
    {
        // Plug-ins loaded in the meantime are passed over, as are those whose library was not
        // found.
        if (plugin->isLoaded() || !plugin->isFound() || !held.contains(plugin->getPath()))
            continue;
        // One library that fails must not keep the rest from loading, so whatever is thrown ends
        // here as a warning. The failed path is no longer held, and a second call does not try it
        // again.
        try
        {
            plugin->load();
        }
        catch (...)
        {
            qWarning("Cannot load the plug-in library '%s': %s", qUtf8Printable(plugin->getPath()),
                     Util::System::describeException(std::current_exception()).c_str());
        }
    }
}

} // namespace Bench
