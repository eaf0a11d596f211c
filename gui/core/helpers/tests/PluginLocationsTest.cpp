// Plug-in folders and synchronisation: which files make elements, which
// folder wins, which elements go, and how a plug-in's library is looked for
// and loaded. Folders live in a temporary folder; empty files named like
// plug-ins are enough for scanning, loading uses the pin test plug-in that
// the element model's tests build into the test plug-ins' folder.
#include "Bench/PluginLocations.h"

#include "Bench/ElementNames.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/Settings.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/TestElement.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"

#include <Poco/Exception.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using ElementHelpers::identifyMissingPlugins;
using ElementHelpers::loadPlugin;
using ElementHelpers::locatePlugin;
using ElementHelpers::pluginLocations;
using ElementHelpers::synchronizePlugins;
using Testing::failureOf;
using Weft::Core::ComponentVersion;

// Drives plug-in handling from folders to loaded libraries: synchronizePlugins turns the files of
// the listed folders into project elements and drops unused ones, pluginLocations works out the
// folders to search, locatePlugin finds an element's file there, and loadPlugin loads it. The
// fixture creates the folders and files, and plugins() renders the project as text, so a test can
// compare kind, name, version, folder and order in one go. Where it matters which of two equally
// named libraries is in use, isMapped() asks the operating system.
const QString PinTestFile = "WeftPluginPinTest-1.0.0.so";

QString applicationDir()
{
    return QCoreApplication::applicationDirPath();
}

class PluginLocationsTest : public ::testing::Test
{
protected:
    // <root>/<folder>, made when missing.
    QString folder(const QString& name) const
    {
        // mkpath makes missing parents too and accepts a folder that exists, so a test may name
        // the same folder repeatedly.
        QDir(_root.path()).mkpath(name);
        return _root.filePath(name);
    }

    // Empty files: enough for a scan.
    QString touch(const QString& folderName, const QStringList& files) const
    {
        const QString path = folder(folderName);
        for (const QString& file : files)
        {
            // Opening for writing creates the file but also empties an existing one, so do not
            // touch a name that copyPinTest has already put there.
            QFile f(path + "/" + file);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        }
        return path;
    }

    // A loadable copy of the pin test plug-in.
    QString copyPinTest(const QString& folderName) const
    {
        const QString target = folder(folderName) + "/" + PinTestFile;
        // QFile::copy does not overwrite, so a second copy into the same folder fails this check.
        EXPECT_TRUE(QFile::copy(Testing::testPluginPath("WeftPluginPinTest-1.0.0.so"), target));
        return target;
    }

    // "block plugin in a" for each plug-in element in project order;
    // "nowhere" without a path.
    std::vector<std::string> plugins() const
    {
        std::vector<std::string> found;
        for (const PluginElement* plugin : project->getPlugins())
        {
            // An element whose path is <root>/a/WeftPluginX-1.0.0.so is shown as "in a". The empty
            // path is handled apart because it has no folder to show.
            const QString where =
                plugin->getPath().isEmpty()
                    ? "nowhere"
                    : QDir(_root.path()).relativeFilePath(QFileInfo(plugin->getPath()).path());
            found.push_back(std::string(ElementHelpers::typeToString(plugin)) + " " +
                            plugin->getDisplayName().toStdString() + " in " + where.toStdString());
        }
        return found;
    }

    std::string synchronizeFailure(const QStringList& directories)
    {
        // Gives the exception's message, or "(no failure)" when nothing is thrown.
        return failureOf<Poco::RuntimeException>([&]
                                                 { synchronizePlugins(*project, directories); });
    }

    // The engine knows plug-ins by file name only: ask the process which file it mapped.
    static bool isMapped(const QString& path)
    {
        // Lists the files mapped into this process, on Linux. Searching for the full path tells
        // apart two copies with the same file name.
        QFile maps("/proc/self/maps");
        if (!maps.open(QIODevice::ReadOnly))
            return false;
        return maps.readAll().contains(path.toUtf8());
    }

    // Declared before the project and so destroyed after it: the files are still there while the
    // project and its plug-ins go.
    QTemporaryDir _root;
    Testing::TestProject project{"PluginLocationsTest"};
};

TEST_F(PluginLocationsTest, OnlyVersionedPluginFilesOfEachKindMakeElements)
{
    const QString a = touch("a", {"WeftPluginX-1.0.0.so", "WeftPluginX-1.1.0.so",
                                  "WeftPluginX-1.1.0_d.so", "WeftPluginX.so", "WeftPlugin-1.0.0.so",
                                  "BenchPluginX-1.0.0.so", "OtherLib-1.0.0.so"});
    // A folder named like a plug-in is no plug-in file.
    folder("a/WeftPluginY-1.0.0.so");

    EXPECT_EQ(synchronizeFailure({a}), "(no failure)");
    // Only three of the seven files count: the "_d" file, the one without a version, the one
    // without a name and the one with a foreign prefix make nothing. A block and a panel plug-in
    // may share the name X and the version 1.0.0.
    EXPECT_EQ(plugins(),
              (std::vector<std::string>{"block plugin X-1.0.0 in a", "block plugin X-1.1.0 in a",
                                        "panel plugin X-1.0.0 in a"}));
    for (const PluginElement* plugin : project->getPlugins())
        EXPECT_FALSE(plugin->isLoaded()) << "synchronisation loads nothing";

    // Again over the same folder: nothing new, nothing gone.
    synchronizePlugins(*project, {a});
    EXPECT_EQ(plugins().size(), 3u);
}

TEST_F(PluginLocationsTest, TheFirstFolderHoldingAFileWins)
{
    const QString a = folder("a");
    const QString b = folder("b");
    // Real libraries rather than empty files, because the element is loaded further down.
    copyPinTest("a");
    copyPinTest("b");
    touch("b", {"WeftPluginOnlyB-1.0.0.so"});

    synchronizePlugins(*project, {a, b});
    EXPECT_EQ(plugins(), (std::vector<std::string>{"block plugin PinTest-1.0.0 in a",
                                                   "block plugin OnlyB-1.0.0 in b"}));

    // Found in b first, then a comes in front: the element moves, and a loaded
    // one is loaded again from its new place.
    synchronizePlugins(*project, {b});
    // Fetched only after synchronising with b alone: a was not listed then, so an element made
    // from a's file cannot be relied on to survive.
    FilterPluginElement* plugin = project->getFilterPlugin("PinTest", ComponentVersion("1.0.0"));
    ASSERT_EQ(plugin->getPath(), b + "/" + PinTestFile);
    plugin->load();
    ASSERT_TRUE(isMapped(b + "/" + PinTestFile));

    // With b still listed the element is not pruned, and the scan meets the file in a first. That
    // is what allows it to be moved in place, keeping pointers to it valid.
    synchronizePlugins(*project, {a, b});
    EXPECT_EQ(project->getFilterPlugin("PinTest", ComponentVersion("1.0.0")), plugin)
        << "moved, not made again";
    EXPECT_EQ(plugin->getPath(), a + "/" + PinTestFile);
    EXPECT_TRUE(plugin->isLoaded());
    EXPECT_TRUE(isMapped(a + "/" + PinTestFile));
    EXPECT_FALSE(isMapped(b + "/" + PinTestFile));
}

// Plug-ins in use stay whatever happens to their files; the others follow the folders.
TEST_F(PluginLocationsTest, PruningKeepsOnlyRequiredOrListedPlugins)
{
    const QString a = touch(
        "a", {"WeftPluginUsed-1.0.0.so", "WeftPluginSpare-1.0.0.so", "BenchPluginPanels-1.0.0.so"});
    const QString b = folder("b");
    PanelPluginElement* dials = project->createPanelPlugin("Dials", ComponentVersion("1.0.0"));
    // An element made from its factory is what makes a plug-in required. Dials has such a user but
    // no file, Used below has both, and Ghost has neither.
    PanelElement dial("dial", dials->createFactory("Dial"));
    synchronizePlugins(*project, {a});
    FilterPluginElement* used = project->getFilterPlugin("Used", ComponentVersion("1.0.0"));
    FilterElement block("block", used->createFactory("FilterGain"), nullptr);
    project->createFilterPlugin("Ghost", ComponentVersion("1.0.0"));

    QList<PluginElement*> missing;
    identifyMissingPlugins(missing);
    // Ghost has no file either, but nothing uses it, so it is not reported.
    EXPECT_EQ(missing, QList<PluginElement*>{dials});

    synchronizePlugins(*project, {b});
    // Folder a is no longer listed, so Spare and Panels go, and Ghost goes as well. Used keeps its
    // path into a, and Dials stays without one.
    EXPECT_EQ(plugins(), (std::vector<std::string>{"block plugin Used-1.0.0 in a",
                                                   "panel plugin Dials-1.0.0 in nowhere"}));

    ASSERT_TRUE(QFile::remove(a + "/WeftPluginUsed-1.0.0.so"));
    synchronizePlugins(*project, {a, b});
    // Spare and Panels are found again. Used remains although its file has been deleted, still
    // with the old path.
    EXPECT_EQ(plugins(), (std::vector<std::string>{"block plugin Used-1.0.0 in a",
                                                   "block plugin Spare-1.0.0 in a",
                                                   "panel plugin Dials-1.0.0 in nowhere",
                                                   "panel plugin Panels-1.0.0 in a"}));

    // Not cleared first; blocks before GUI plug-ins whatever the creation order.
    missing = {dials};
    identifyMissingPlugins(missing);
    // The first entry is what the list held before the call. Used now counts as missing because
    // its path leads to no file, and Dials is appended a second time since duplicates are not
    // filtered.
    EXPECT_EQ(missing, (QList<PluginElement*>{dials, used, dials}));
}

// Folders are compared as text: with a trailing "/" the folder of a found
// plug-in is another one, so the element goes and the scan makes a new one.
TEST_F(PluginLocationsTest, FoldersAreComparedAsText)
{
    const QString a = touch("a", {"WeftPluginX-1.0.0.so"});
    synchronizePlugins(*project, {a});
    Testing::EventLog log;
    // Attached after the first synchronisation, so the log holds only what the second one does.
    // The log is declared first because the observer writes to it.
    Testing::RecordingObserver observer("project", log, project.get());

    synchronizePlugins(*project, {a + "/"});
    // The old X is destroyed before the new one is created, so a pointer to the element does not
    // survive this, unlike a move between two listed folders.
    EXPECT_EQ(log, (Testing::EventLog{"project: Destroying(X)", "project: Destroy(X)",
                                      "project: Create(X)", "project: Change(X, hint 0)"}));
    EXPECT_EQ(plugins(), std::vector<std::string>{"block plugin X-1.0.0 in a"});

    log.clear();
    synchronizePlugins(*project, {a});
    EXPECT_TRUE(log.empty()) << "the path's folder is written without the separator";
}

TEST_F(PluginLocationsTest, EveryUnusableFileIsReportedOnceWithItsFolderGoingOn)
{
    const QString bad = touch(
        "bad", {"WeftPluginA B-1.0.0.so", "WeftPluginC D-1.0.0.so", "WeftPluginGood-1.0.0.so"});
    const QString gui = touch("gui", {"BenchPluginE F-1.0.0.so", "BenchPluginFine-1.0.0.so"});

    // Three bad names in two folders end up in one exception, each indented under the heading with
    // its own cause below it.
    EXPECT_EQ(synchronizeFailure({bad, gui}), "Synchronizing plugins:\n"
                                              "   Invalid plugin library file '" +
                                                  bad.toStdString() +
                                                  "/WeftPluginA B-1.0.0.so':\n"
                                                  "      Invalid plugin name 'A B'\n"
                                                  "   Invalid plugin library file '" +
                                                  bad.toStdString() +
                                                  "/WeftPluginC D-1.0.0.so':\n"
                                                  "      Invalid plugin name 'C D'\n"
                                                  "   Invalid plugin library file '" +
                                                  gui.toStdString() +
                                                  "/BenchPluginE F-1.0.0.so':\n"
                                                  "      Invalid plugin name 'E F'");
    // The failure is raised only after the scan has finished: Good comes after two bad files, Fine
    // is in the second folder, and both have their elements.
    EXPECT_EQ(plugins(), (std::vector<std::string>{"block plugin Good-1.0.0 in bad",
                                                   "panel plugin Fine-1.0.0 in gui"}));
}

TEST_F(PluginLocationsTest, LocationsInOrderWithoutDuplicates)
{
    const QString app = applicationDir();
    Settings::instance().set_plugins_forcedLocations({"/forced", app, "/forced"});
    Settings::instance().set_plugins_locations({"/configured", "/forced"});

    // The list passed in takes the place of the configured locations, so "/configured" is absent.
    // Forced folders still come before it. Paths are compared as written: "/extra/" counts as
    // different from "/extra", and "rel/../x" is not shortened.
    EXPECT_EQ(pluginLocations(*project, {"/extra", "/forced", "rel/../x", "/extra/"}),
              (QStringList{app, "/forced", "/extra", "rel/../x", "/extra/"}))
        << "an empty project folder is not added";
    // Without a list the configured locations are used, less "/forced", which is already there.
    EXPECT_EQ(pluginLocations(*project), (QStringList{app, "/forced", "/configured"}));

    const QString projectDir = folder("project");
    project->setPath(projectDir);
    // The project folder is both passed in and added from the project, yet appears once.
    EXPECT_EQ(pluginLocations(*project, {projectDir}), (QStringList{app, "/forced", projectDir}));
    // An empty list is still a list: it does not bring the configured locations back.
    EXPECT_EQ(pluginLocations(*project, {}), (QStringList{app, "/forced", projectDir}));
}

TEST_F(PluginLocationsTest, LocateOnlyFindsVersionedFilesDirectlyInAFolder)
{
    const QString a =
        touch("a", {"WeftPluginX-1.0.0.so", "WeftPluginArrayMath-.so", "WeftPluginBare-0.0.0.so"});
    const QString b = touch("b", {"WeftPluginX-1.0.0.so", "BenchPluginX-1.0.0.so"});
    folder("a/WeftPluginDir-1.0.0.so");
    // Where names leading out of a folder would point.
    touch("a/WeftPlugin..", {"x-1.0.0.so"});

    const FilterPluginElement x("X", ComponentVersion("1.0.0"));
    const PanelPluginElement panelX("X", ComponentVersion("1.0.0"));
    const FilterPluginElement noVersion("ArrayMath", ComponentVersion(""));
    const FilterPluginElement bare("Bare", ComponentVersion());
    const FilterPluginElement directory("Dir", ComponentVersion("1.0.0"));
    // Prefix, name and version join to "WeftPlugin../x-1.0.0.so", and the file touched above
    // really exists at that place under a. An empty result therefore means that the name was
    // refused, not that the file was missing.
    const FilterPluginElement outside("../x", ComponentVersion("1.0.0"));
    struct Case
    {
        const PluginElement* plugin;
        QStringList directories;
        QString expected;
    };
    // The order of the folders decides between equal file names, and a folder given with a
    // trailing "/" yields a path with a single one. ArrayMath and Bare carry no version, so they
    // are not found even though a has files that nearly fit, "-.so" and "-0.0.0.so".
    const Case cases[] = {
        {&x, {a, b}, a + "/WeftPluginX-1.0.0.so"},
        {&x, {b, a}, b + "/WeftPluginX-1.0.0.so"},
        {&x, {folder("empty"), a + "/"}, a + "/WeftPluginX-1.0.0.so"},
        {&x, {}, ""},
        {&panelX, {a, b}, b + "/BenchPluginX-1.0.0.so"},
        {&noVersion, {a, b}, ""},
        {&bare, {a, b}, ""},
        {&directory, {a}, ""},
        {&outside, {a}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(locatePlugin(*c.plugin, c.directories), c.expected)
            << c.plugin->getDisplayName().toStdString() << " in "
            << c.directories.join(",").toStdString();
}

TEST_F(PluginLocationsTest, LoadingLooksAlongTheLocationsUnlessFound)
{
    // Decoys for the elements without a version below: these names must not be accepted for them.
    const QString configured =
        touch("configured", {"WeftPluginArrayMath-.so", "WeftPluginBare-0.0.0.so"});
    // The test plug-ins' folder added as a user adds a plug-in folder.
    Settings::instance().set_plugins_locations({configured, Testing::testPluginFolder()});
    struct Case
    {
        bool isPanel;
        const char* name;
        ComponentVersion version;
        std::string failure;
    };
    // The message shows the version only when there is one, so a default ComponentVersion reads as
    // plain 'Bare' and not as 'Bare-0.0.0'.
    const Case cases[] = {
        {false, "ArrayMath", ComponentVersion("1.2.0"),
         "Cannot found the library for block plugin 'ArrayMath-1.2.0'"},
        {false, "ArrayMath", ComponentVersion(""),
         "Cannot found the library for block plugin 'ArrayMath'"},
        {false, "Bare", ComponentVersion(), "Cannot found the library for block plugin 'Bare'"},
        {true, "Gauges", ComponentVersion("2.0.0-rc1"),
         "Cannot found the library for panel plugin 'Gauges-2.0.0-rc1'"},
    };
    for (const Case& c : cases)
    {
        // The two create functions return pointers to different classes. Casting one to the base
        // gives the conditional expression a common type.
        PluginElement* plugin =
            c.isPanel ? static_cast<PluginElement*>(project->createPanelPlugin(c.name, c.version))
                      : project->createFilterPlugin(c.name, c.version);
        EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { loadPlugin(*project, *plugin); }),
                  c.failure);
        // A failed search must leave the element as it was, without a path and not loaded.
        EXPECT_TRUE(plugin->getPath().isEmpty());
        EXPECT_FALSE(plugin->isLoaded());
    }

    // Not found: looked for along the locations.
    FilterPluginElement* plugin = project->createFilterPlugin("PinTest", ComponentVersion("1.1.0"));
    loadPlugin(*project, *plugin);
    EXPECT_TRUE(plugin->isLoaded());
    // The element started without a path, so loading has also recorded where the library was
    // found.
    EXPECT_EQ(plugin->getPath(), Testing::testPluginPath("WeftPluginPinTest-1.1.0.so"));

    // Found elsewhere: loaded from there, although a location has it too.
    const QString copy = copyPinTest("elsewhere");
    FilterPluginElement* found = project->createFilterPlugin("PinTest", ComponentVersion("1.0.0"));
    found->setPath(copy);
    loadPlugin(*project, *found);
    EXPECT_TRUE(found->isLoaded());
    EXPECT_EQ(found->getPath(), copy);
    EXPECT_TRUE(isMapped(copy));
}

} // namespace
} // namespace Bench
