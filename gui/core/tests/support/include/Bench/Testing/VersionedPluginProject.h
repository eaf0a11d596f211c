// A real project for tests of plug-in versions: the block plug-in "Versioned"
// and the GUI plug-in "FixturePanels" are built at several versions, each build
// in a folder of its own ("blocks-1.1.0", "panels-1.0.0", ...). A test puts
// the builds it wants on disk (the project is synchronised with their
// folders), loads some of them, and opens a project file that names the
// versions its blocks and panels come from.
#pragma once

#include "Bench/Testing/TestProject.h"

#include <QStringList>
#include <QTemporaryDir>

namespace Bench
{

class FilterElement;
class FilterPluginElement;
class PanelElement;
class PanelPluginElement;
class PluginElement;

namespace Testing
{

class VersionedPluginProject
{
public:
    // fixtures: the folder that holds the builds' folders.
    VersionedPluginProject(const char* applicationName, const QString& fixtures);
    ~VersionedPluginProject();

    Project* project() const { return _project.get(); }

    // Synchronises the project with the folders of these builds.
    void present(const QStringList& builds);
    // Puts the builds on disk and loads them.
    void load(const QStringList& builds);

    // The element of that name and version, or null.
    FilterPluginElement* blocks(const QString& version) const;
    PanelPluginElement* panels(const QString& version) const;

    // Writes the text to a project file and opens it; the loader's problems.
    QStringList open(const QString& text);

    // A block of the flow "Main"; a panel of the project itself.
    FilterElement* block(const QString& name) const;
    PanelElement* panel(const QString& name) const;
    // Every flow, with a short pause between passes.
    void startFlows();

private:
    QString _fixtures;
    QTemporaryDir _folder;
    TestProject _project;
};

// A project file: flow "Main" with the blocks, the panels on the project
// itself, and the links. Each block is "name:type:plugin-version[:gain]";
// each panel (a "Label") "name:plugin-version"; each link "from>to", from
// the "out" pin to the "in" pin of a block or the "value" pin of a panel.
QString projectText(const QStringList& blocks, const QStringList& panels = {},
                    const QStringList& links = {});

// "name-version" of each element.
QStringList displayNames(const QList<PluginElement*>& plugins);

// The "Last" value of a running FilterScale block once it is at least
// atLeast, or the last one seen when it did not get there within a long bound.
double waitForLast(const FilterElement* block, double atLeast);

} // namespace Testing
} // namespace Bench
