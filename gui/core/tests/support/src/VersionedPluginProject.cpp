/*
 * Sets up a project with chosen builds of the fixture plugins and opens project files written from
 * short text entries. load() makes the builds known and loads them, projectText() turns entries
 * for blocks, panels and links into XML, and open() saves that text and reads it into the project.
 * startFlows() then runs the engine, and waitForLast() watches a block's value. Blocks are looked
 * up in the flow "Main", the same name that projectText() writes.
 */
#include "Weft/Core/FilterManager.h"

#include "Bench/Testing/VersionedPluginProject.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/ProjectLoader.h"

#include "Weft/Core/ComponentVersion.h"

#include <QFile>
#include <QThread>

#include <chrono>
#include <string>

namespace Bench
{
namespace Testing
{

namespace
{

// "Name-1.2.3-rc1" into its name and its version text.
void splitPlugin(const QString& text, QString& name, QString& version)
{
    // Only the first dash separates, so "Name-1.2.3-rc1" gives "Name" and "1.2.3-rc1".
    const int dash = text.indexOf('-');
    name = text.left(dash);
    version = text.mid(dash + 1);
}

QString pluginAttributes(const QString& plugin)
{
    QString name, version;
    splitPlugin(plugin, name, version);
    return QString(" pluginName=\"%1\" pluginVersion=\"%2\"").arg(name.toHtmlEscaped(), version);
}

// An entry is "name:type:plugin" with an optional gain, and the first three parts are required.
// "a:FilterScale:Versioned-1.0.0:2" gives a filter "a" with input "in", output "out" and Gain 2.
// BlockCount gets only the output, and other types get no pins.
QString blockTag(const QString& entry)
{
    const QStringList parts = entry.split(':');
    const QString& name = parts[0];
    const QString& type = parts[1];
    QString tag = QString("\t\t<Filter type=\"%1\"%2 name=\"%3\">\n")
                      .arg(type, pluginAttributes(parts[2]), name);
    if (type == "FilterScale")
        tag +=
            "\t\t\t<Input name=\"in\" blocking=\"false\" bufferType=\"fifo\" bufferSize=\"64\"/>\n";
    if (type == "BlockCount" || type == "FilterScale")
        tag += "\t\t\t<Output name=\"out\"/>\n";
    if (parts.size() > 3)
        tag += QString("\t\t\t<Property name=\"Gain\" value=\"%1\"/>\n").arg(parts[3]);
    return tag + "\t\t</Filter>\n";
}

// An entry is "name:plugin". The name is used twice: panel "p" shows the text "p text".
QString panelTag(const QString& entry)
{
    const QStringList parts = entry.split(':');
    return QString("\t<Panel name=\"%1\" type=\"Label\"%2>\n"
                   "\t\t<Input name=\"value\" blocking=\"false\" bufferType=\"fifo\" "
                   "bufferSize=\"1\"/>\n"
                   "\t\t<Property name=\"Text\" value=\"%1 text\"/>\n"
                   "\t</Panel>\n")
        .arg(parts[0], pluginAttributes(parts[1]));
}

// An entry is "from>to". The target is a panel's "value" pin if its name is among the panels,
// otherwise the "in" pin of a block in "Main"; a panel therefore wins over a block of the same
// name.
QString linkTag(const QString& entry, const QStringList& panelNames)
{
    const QStringList ends = entry.split('>');
    const QString to =
        panelNames.contains(ends[1])
            ? QString("inPanel=\"%1\" inPin=\"value\"").arg(ends[1])
            : QString("inManager=\"Main\" inFilter=\"%1\" inPin=\"in\"").arg(ends[1]);
    return QString("\t<CrossLink synchronous=\"false\" outManager=\"Main\" outFilter=\"%1\" "
                   "outPin=\"out\" %2/>\n")
        .arg(ends[0], to);
}

} // namespace

VersionedPluginProject::VersionedPluginProject(const char* applicationName, const QString& fixtures)
    : _fixtures(fixtures), _project(applicationName)
{
}

// Stops the engines while the project still exists, as members are destroyed only after this body.
VersionedPluginProject::~VersionedPluginProject()
{
    for (FilterManagerElement* flow : _project->getFilterManagers())
        flow->getInternalManager()->stop();
}

void VersionedPluginProject::present(const QStringList& builds)
{
    QStringList folders;
    for (const QString& build : builds)
        folders.append(_fixtures + "/" + build);
    ElementHelpers::synchronizePlugins(*_project, folders);
}

void VersionedPluginProject::load(const QStringList& builds)
{
    // Comes first, because the lookups below search the project for plugins of these builds.
    present(builds);
    for (const QString& build : builds)
    {
        const bool isPanel = build.startsWith("panels-");
        // The folder name keeps its suffix, but the version does not: "panels-1.0.0-without-alpha"
        // is looked up as "1.0.0". Names that do not start with "panels-" are taken as block
        // builds.
        QString version = build.mid(build.indexOf('-') + 1);
        version.remove("-without-alpha");
        PluginElement* plugin = isPanel ? static_cast<PluginElement*>(panels(version))
                                        : static_cast<PluginElement*>(blocks(version));
        if (!plugin)
            throw Poco::NotFoundException("no build " + build.toStdString());
        plugin->load();
    }
}

FilterPluginElement* VersionedPluginProject::blocks(const QString& version) const
{
    return _project->findFilterPlugin("Versioned",
                                      Weft::Core::ComponentVersion(version.toStdString()));
}

PanelPluginElement* VersionedPluginProject::panels(const QString& version) const
{
    return _project->findPanelPlugin("FixturePanels",
                                     Weft::Core::ComponentVersion(version.toStdString()));
}

// Each call overwrites the same file. Problems collected by the loader are returned, while a
// failure to write the file throws.
QStringList VersionedPluginProject::open(const QString& text)
{
    const QString path = _folder.filePath("versions.flow");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw Poco::CreateFileException(path.toStdString());
    // Closing flushes the buffered text to disk before the loader reads the file.
    file.close();
    ProjectLoader loader(_project.get());
    loader.load(path);
    return loader.getErrors();
}

FilterElement* VersionedPluginProject::block(const QString& name) const
{
    return _project->getFilterManager("Main")->getFilter(name);
}

PanelElement* VersionedPluginProject::panel(const QString& name) const
{
    return _project->getPanel(name);
}

void VersionedPluginProject::startFlows()
{
    for (FilterManagerElement* flow : _project->getFilterManagers())
    {
        // The minimum period is set before the flow starts, so it applies from the beginning.
        flow->getInternalManager()->setMinPeriod(1);
        flow->getInternalManager()->start();
    }
}

QString projectText(const QStringList& blocks, const QStringList& panels, const QStringList& links)
{
    QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project format=\"3.0.0\">\n"
                   "\t<FilterManager name=\"Main\">\n";
    for (const QString& block : blocks)
        text += blockTag(block);
    text += "\t</FilterManager>\n";
    QStringList panelNames;
    for (const QString& panel : panels)
    {
        text += panelTag(panel);
        // Names are gathered before the links are written, since linkTag() needs the full list to
        // tell panels from blocks.
        panelNames.append(panel.section(':', 0, 0));
    }
    for (const QString& link : links)
        text += linkTag(link, panelNames);
    return text + "</Project>\n";
}

QStringList displayNames(const QList<PluginElement*>& plugins)
{
    QStringList names;
    for (const PluginElement* plugin : plugins)
        names.append(plugin->getDisplayName());
    return names;
}

// Checks every 2 ms for at most 20 seconds and returns the last value read, reached or not, so the
// caller still has to compare it. A value that is already high enough returns without waiting.
double waitForLast(const FilterElement* block, double atLeast)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    double last = std::stod(block->getPropertyValue("Last"));
    while (last < atLeast && std::chrono::steady_clock::now() < limit)
    {
        QThread::msleep(2);
        last = std::stod(block->getPropertyValue("Last"));
    }
    return last;
}

} // namespace Testing
} // namespace Bench
