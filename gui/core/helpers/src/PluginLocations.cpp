#include "Bench/PluginLocations.h"

#include "Bench/ElementNames.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Helpers.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/ScopedErrorThrower.h"
#include "Bench/Settings.h"

#include "Util/System/CodeTrust.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <type_traits>

namespace Bench
{
namespace ElementHelpers
{

namespace
{

void appendOnce(QStringList& list, const QString& directory)
{
    if (!list.contains(directory, Qt::CaseSensitive))
        list.append(directory);
}

// The two kinds of plug-in differ only in the project's list they live in.
template <class P> const QList<P*>& pluginsOf(const Project& project)
{
    if constexpr (std::is_same_v<P, FilterPluginElement>)
        return project.getFilterPlugins();
    else
        return project.getPanelPlugins();
}

template <class P> void removePlugin(Project& project, P* plugin)
{
    if constexpr (std::is_same_v<P, FilterPluginElement>)
        project.removeFilterPlugin(plugin);
    else
        project.removePanelPlugin(plugin);
}

template <class P>
P* findOrCreatePlugin(Project& project, const QString& name,
                      const Weft::Core::ComponentVersion& version)
{
    if constexpr (std::is_same_v<P, FilterPluginElement>)
    {
        FilterPluginElement* plugin = project.findFilterPlugin(name, version);
        return plugin ? plugin : project.createFilterPlugin(name, version);
    }
    else
    {
        PanelPluginElement* plugin = project.findPanelPlugin(name, version);
        return plugin ? plugin : project.createPanelPlugin(name, version);
    }
}

template <class P> constexpr unsigned fileRoleOf()
{
    return std::is_same_v<P, FilterPluginElement> ? PluginElement::FilterPluginFile
                                                  : PluginElement::PanelPluginFile;
}

// Creates an element for every plug-in file of the kind in the folder and
// points the ones not found at it; the folders before have taken theirs.
template <class P> void scanDirectory(Project& project, const QString& directory)
{
    ScopedErrorThrower errors{std::string()};
    // By name, so that elements are created in the same order on every run.
    const QFileInfoList entries =
        QDir(QDir(directory).absolutePath())
            .entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
    {
        if (!entry.isFile())
            continue;
        const QString path = entry.filePath();
        QString name;
        Weft::Core::ComponentVersion version;
        unsigned role = 0;
        if (!PluginElement::parseInfoFromPath(path, name, version, role) || role != fileRoleOf<P>())
            continue;
        try
        {
            P* plugin = findOrCreatePlugin<P>(project, name, version);
            if (!plugin->isFound())
                plugin->setPath(path);
        }
        catch (...)
        {
            errors.pushCurrentException("Invalid plugin library file '" + path.toStdString() + "'");
        }
    }
}

template <class P> void synchronizeKind(Project& project, const QStringList& directories)
{
    ScopedErrorThrower errors{std::string()};

    // A copy: removing changes the project's list.
    const QList<P*> plugins = pluginsOf<P>(project);
    for (P* plugin : plugins)
    {
        if (plugin->isRequired())
            continue;
        if (plugin->isFound() &&
            directories.contains(QFileInfo(plugin->getPath()).path(), Qt::CaseSensitive))
            continue;
        removePlugin(project, plugin);
    }

    const QList<P*> remaining = pluginsOf<P>(project);
    for (P* plugin : remaining)
    {
        const QString path = locatePlugin(*plugin, directories);
        if (!path.isEmpty())
            plugin->setPath(path);
    }

    for (const QString& directory : directories)
    {
        try
        {
            scanDirectory<P>(project, directory);
        }
        catch (...)
        {
            errors.pushCurrentException();
        }
    }
}

bool liesInProjectFolder(const Project& project, const QString& path)
{
    if (project.getDirPath().isEmpty())
        return false;
    const QString folder = QFileInfo(project.getDirPath()).canonicalFilePath();
    return !folder.isEmpty() && QFileInfo(path).canonicalPath() == folder;
}

} // namespace

QStringList pluginLocations(const Project& project, const QStringList& extra)
{
    QStringList locations;
    locations.append(Helpers::makeAbsolute(QCoreApplication::applicationDirPath()));
    for (const QString& directory : Settings::instance().get_plugins_forcedLocations())
        appendOnce(locations, directory);
    for (const QString& directory : extra)
        appendOnce(locations, directory);
    if (!project.getDirPath().isEmpty())
        appendOnce(locations, project.getDirPath());
    return locations;
}

QStringList pluginLocations(const Project& project)
{
    return pluginLocations(project, Settings::instance().get_plugins_locations());
}

QString locatePlugin(const PluginElement& plugin, const QStringList& directories)
{
    if (plugin.getVersion().isNull())
        return QString();
    // Names come from files and lists: none may lead out of the folders.
    const QString fileName = plugin.getLibraryName();
    try
    {
        PluginElement::checkNameAndVersion(plugin.getElementName(), plugin.getVersionName());
    }
    catch (const Poco::InvalidArgumentException&)
    {
        return QString();
    }
    for (const QString& directory : directories)
    {
        const QDir folder(directory);
        const QFileInfo file(folder, fileName);
        if (file.isFile() && file.absolutePath() == folder.absolutePath())
            return file.absoluteFilePath();
    }
    return QString();
}

void loadPlugin(Project& project, PluginElement& plugin)
{
    if (!plugin.isFound())
    {
        const QString path = locatePlugin(plugin, pluginLocations(project));
        // A plug-in without a version is known by its name alone.
        const QString name =
            plugin.getVersion().isNull() ? plugin.getElementName() : plugin.getDisplayName();
        if (path.isEmpty())
            throw Poco::NotFoundException(std::string("Cannot found the library for ") +
                                          itypeToString(plugin.getType()) + " '" +
                                          name.toStdString() + "'");
        plugin.setPath(path);
    }
    // A library from the folder of a project not trusted yet runs its code
    // as it loads: it waits, found, for the trust (Project loads it then).
    if (!Util::System::CodeTrust::isTrusted() && liesInProjectFolder(project, plugin.getPath()))
    {
        Weft::Core::Weft::logger().warning("The plug-in library " + plugin.getPath().toStdString() +
                                           " waits: the project is not trusted");
        project.holdPluginUntilTrusted(plugin.getPath());
        return;
    }
    plugin.load();
}

void synchronizePlugins(Project& project, const QStringList& directories)
{
    ScopedErrorThrower errors("Synchronizing plugins");
    // A failure of the block plug-ins never keeps the GUI plug-ins from their turn.
    try
    {
        synchronizeKind<FilterPluginElement>(project, directories);
    }
    catch (...)
    {
        errors.pushCurrentException();
    }
    try
    {
        synchronizeKind<PanelPluginElement>(project, directories);
    }
    catch (...)
    {
        errors.pushCurrentException();
    }
}

void synchronizePlugins(Project& project)
{
    synchronizePlugins(project, pluginLocations(project));
}

void identifyMissingPlugins(QList<PluginElement*>& missing)
{
    for (PluginElement* plugin : Project::instance().getPlugins())
    {
        if (!plugin->isFound() && plugin->isRequired())
            missing.append(plugin);
    }
}

} // namespace ElementHelpers
} // namespace Bench
