// Plug-in and factory elements on the block side: library file names, short
// block names, the project's plug-in lists, and loading and unloading real
// block plug-in libraries built by the tests while instances exist.
#include "PluginTestSupport.h"

#include "Bench/Project.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestElement.h"
#include "Bench/Testing/TestProject.h"

#include "Weft/Core/PluginManager.h"
#include "Weft/Core/PluginMetaData.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::failureOf;
using Testing::TestInstance;
using Weft::Core::ComponentVersion;

TEST(PluginFileNameTest, ReadsNameVersionAndRole)
{
    struct Case
    {
        const char* path;
        bool ok;
        const char* name;
        const char* version;
        const char* suffix;
        unsigned role;
    };
    const Case cases[] = {
        {"/opt/qb/WeftPluginMath-1.2.0.so", true, "Math", "1.2.0", "", 0x100},
        {"WeftPluginImaging-0.4.1-dev1.so", true, "Imaging", "0.4.1-dev1", "dev1", 0x100},
        {"/usr/lib/qb/BenchPluginLua-3.6.0-dev1.so", true, "Lua", "3.6.0-dev1", "dev1", 0x200},
        {"WeftPluginMath-1.2.0_d.so", false, "", "", "", 0},
        {"WeftPlugin-1.2.0.so", false, "", "", "", 0},
        {"OtherMath-1.2.0.so", false, "", "", "", 0},
        {"BenchPluginLua.so", false, "", "", "", 0},
        {"WeftPluginMath-beta.so", false, "", "", "", 0},
        {"WeftPluginMath-1.2.0.dll", false, "", "", "", 0},
        {"WeftPluginMath-1.2.0.so.1", false, "", "", "", 0},
        {"WeftPluginMath-300.0.0.so", false, "", "", "", 0},
        {"/plugins/WeftPluginMath-1.2.0.so/x.so", false, "", "", "", 0},
    };
    for (const Case& c : cases)
    {
        QString name = "untouched";
        ComponentVersion version("9.9.9");
        unsigned role = 7;
        EXPECT_EQ(PluginElement::parseInfoFromPath(c.path, name, version, role), c.ok) << c.path;
        if (c.ok)
        {
            EXPECT_EQ(name.toStdString(), c.name) << c.path;
            EXPECT_EQ(version, ComponentVersion(std::string(c.version))) << c.path;
            EXPECT_EQ(version.getSuffix(), c.suffix) << c.path;
            EXPECT_EQ(role, c.role) << c.path;
        }
        else
        {
            EXPECT_EQ(name, "untouched") << c.path;
            EXPECT_EQ(version.toString(), "9.9.9") << c.path;
            EXPECT_EQ(role, 7u) << c.path;
        }
    }
}

TEST(PluginFileNameTest, ShortBlockNames)
{
    const char* const cases[][2] = {
        {"FilterKalman", "Kalman"},       {"BlockKalman", "Kalman"}, {"FilterBlockX", "BlockX"},
        {"filterKalman", "filterKalman"}, {"Kalman", "Kalman"},      {"Filter", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterFactoryElement::filterRefToName(c[0]).toStdString(), c[1]) << c[0];
    EXPECT_EQ(PluginElement::pluginName("Math", ""), "Math");
    EXPECT_EQ(PluginElement::pluginName("Math", "1.2.0"), "Math-1.2.0");
}

class PluginElementTest : public ::testing::Test
{
protected:
    Testing::TestProject project{"PluginElementTest"};
};

// Names and versions from a project file end up in library file names.
TEST_F(PluginElementTest, PluginNamesMustFitALibraryFileName)
{
    const char* const refusedNames[] = {"../../etc/x", "a/b", "Ma th", "Math-2", "", "Mäth"};
    for (const char* name : refusedNames)
        EXPECT_THROW(
            project->createFilterPlugin(QString::fromUtf8(name), ComponentVersion("1.0.0")),
            Poco::InvalidArgumentException)
            << name;
    EXPECT_EQ(failureOf<Poco::InvalidArgumentException>(
                  [&] { project->createPanelPlugin("Math", ComponentVersion("1.0.0/../../x")); }),
              "Invalid version '1.0.0/../../x' of plugin 'Math'");
    EXPECT_TRUE(project->getPlugins().isEmpty());
    EXPECT_NE(project->createFilterPlugin("Math_2.x", ComponentVersion("1.0.0-rc.1")), nullptr);
}

TEST_F(PluginElementTest, PluginVersionChoice)
{
    FilterPluginElement* old = project->createFilterPlugin("P", ComponentVersion("1.2.0"));
    FilterPluginElement* newer = project->createFilterPlugin("P", ComponentVersion("1.10.0"));
    project->createFilterPlugin("Q", ComponentVersion("9.0.0"));
    EXPECT_EQ(project->getFilterPlugin("P", ComponentVersion()), newer);
    EXPECT_EQ(project->getFilterPlugin("P", ComponentVersion("1.2.0")), old);
    EXPECT_EQ(newer->getDisplayName(), "P-1.10.0");
    EXPECT_EQ(newer->getCompatiblePlugins(), QList<PluginElement*>{old});
    EXPECT_EQ(old->getCompatiblePlugin(ComponentVersion("1.10.0")), newer);
    EXPECT_EQ(failureOf<Poco::NotFoundException>(
                  [&] { old->getCompatiblePlugin(ComponentVersion("2.0.0")); }),
              "Cannot find the compatible version 2.0.0 of block plugin 'P-1.2.0'");

    // Equal numbers: the first one created wins, whatever the suffixes.
    PanelPluginElement* a = project->createPanelPlugin("S", ComponentVersion("1.2.0-b"));
    project->createPanelPlugin("S", ComponentVersion("1.2.0-a"));
    project->createPanelPlugin("S", ComponentVersion("1.2.0"));
    EXPECT_EQ(project->getPanelPlugin("S", ComponentVersion()), a);
    EXPECT_EQ(project->getPlugins().size(), 6);
    EXPECT_EQ(project->getPlugins().first(), old);

    EXPECT_EQ(failureOf<Poco::ExistsException>(
                  [&] { project->createFilterPlugin("P", ComponentVersion("1.10.0")); }),
              "Already existing block plugin 'P-1.10.0'");
    EXPECT_NE(project->createFilterPlugin("P", ComponentVersion("1.10.0-dev1")), nullptr);
    EXPECT_EQ(failureOf<Poco::NotFoundException>(
                  [&] { project->getPanelPlugin("P", ComponentVersion("1.0.0")); }),
              "The panel plugin 'P-1.0.0' doesn't exist");
}

TEST_F(PluginElementTest, RemovingPlugins)
{
    FilterPluginElement* blocks = project->createFilterPlugin("B", ComponentVersion("1.0.0"));
    PanelPluginElement* panels = project->createPanelPlugin("Panels", ComponentVersion("1.0.0"));
    auto block = std::make_unique<TestInstance>(blocks->createFactory("FilterGain"));
    auto panel = std::make_unique<TestInstance>(panels->createFactory("Gauge"));
    EXPECT_TRUE(blocks->isRequired());

    EXPECT_EQ(failureOf<Poco::RuntimeException>([&] { project->removePlugin(blocks); }),
              "The plugin 'B' is required");
    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { project->removePlugin(panels); }),
              "Cannot remove the required plugin 'Panels'");
    EXPECT_EQ(project->getPlugins().size(), 2);

    FilterPluginElement strayBlocks("X", ComponentVersion("1.0.0"));
    PanelPluginElement strayPanels("Y", ComponentVersion("1.0.0"));
    EXPECT_EQ(
        failureOf<Poco::NotFoundException>([&] { project->removeFilterPlugin(&strayBlocks); }),
        "The block plugin 'X-1.0.0' doesn't exist");
    EXPECT_EQ(failureOf<Poco::NullPointerException>([&] { project->removeFilterPlugin(nullptr); }),
              "Invalid pointer of block plugin");
    EXPECT_NO_THROW(project->removePanelPlugin(&strayPanels));
    EXPECT_NO_THROW(project->removePanelPlugin(nullptr));

    block.reset();
    panel.reset();
    Testing::EventLog log;
    Testing::RecordingObserver observer("project", log, project.get());
    project->removePlugin(panels);
    project->removePlugin(blocks);
    EXPECT_TRUE(project->getPlugins().isEmpty());
    EXPECT_EQ(log, (Testing::EventLog{"project: Destroying(Panels)", "project: Destroying(Gauge)",
                                      "project: Destroy(Gauge)", "project: Destroy(Panels)",
                                      "project: Destroying(B)", "project: Destroying(Gain)",
                                      "project: Destroy(Gain)", "project: Destroy(B)"}));
}

// Loading real block plug-in libraries: CheckBlocks 1.0.0 offers FilterZeta,
// FilterAlpha and BlockMid; its reduced build lacks FilterAlpha.
class FilterPluginLoadTest : public PluginElementTest
{
protected:
    FilterPluginLoadTest()
    {
        plugin = project->createFilterPlugin("CheckBlocks", ComponentVersion("1.0.0"));
        plugin->setPath(full);
    }

    static QStringList names(const FilterPluginElement* p)
    {
        QStringList list;
        for (const FilterFactoryElement* factory : p->getFactories())
            list << factory->getElementName() + "=" + factory->getFullName();
        return list;
    }

    bool libraryLoaded() const
    {
        return project->getFlowManager().getPluginManager().hasPlugin(full.toStdString());
    }

    const QString full = Testing::fixturePath("full", "WeftPluginCheckBlocks-1.0.0.so");
    const QString reduced = Testing::fixturePath("reduced", "WeftPluginCheckBlocks-1.0.0.so");
    FilterPluginElement* plugin = nullptr;
};

TEST_F(FilterPluginLoadTest, LoadingCreatesTheFactoriesInByteOrder)
{
    ASSERT_TRUE(plugin->isFound());
    EXPECT_EQ(plugin->getLibraryName(), "WeftPluginCheckBlocks-1.0.0.so");
    Testing::EventLog log;
    Testing::RecordingObserver observer("plugin", log, plugin);
    plugin->load();
    EXPECT_TRUE(plugin->isLoaded());
    EXPECT_TRUE(libraryLoaded());
    EXPECT_EQ(names(plugin), (QStringList{"Mid=BlockMid", "Alpha=FilterAlpha", "Zeta=FilterZeta"}));
    for (const FilterFactoryElement* factory : plugin->getFactories())
        EXPECT_TRUE(factory->isValid()) << factory->getFullName().toStdString();
    EXPECT_EQ(plugin->getInternalMetaData().getName(), "CheckBlocks");
    EXPECT_EQ(log.back(), "plugin: Change(CheckBlocks, hint 0)");

    EXPECT_EQ(failureOf<Poco::IllegalStateException>([&] { plugin->createFactory("FilterNew"); }),
              "Unable to register factory FilterNew into block plugin 'CheckBlocks-1.0.0': already "
              "loaded!");
    // Loading twice does nothing.
    log.clear();
    plugin->load();
    EXPECT_TRUE(log.empty());

    plugin->unload();
    EXPECT_FALSE(plugin->isLoaded());
    EXPECT_FALSE(libraryLoaded());
    EXPECT_TRUE(plugin->getFactories().isEmpty());
}

TEST_F(FilterPluginLoadTest, FactoriesWithInstancesOutliveTheLibrary)
{
    plugin->load();
    auto block = std::make_unique<TestInstance>(plugin->getFactory("Alpha"));
    block->enable();
    ASSERT_TRUE(block->isEnabled());
    EXPECT_EQ(plugin->getFactory("Alpha")->getRunningMode(), HostOnlyRunningMode);

    // The block is disabled before its library goes; its factory stays.
    plugin->unload();
    EXPECT_FALSE(block->isEnabled());
    EXPECT_FALSE(libraryLoaded());
    EXPECT_EQ(names(plugin), QStringList{"Alpha=FilterAlpha"});
    EXPECT_FALSE(plugin->getFactory("Alpha")->isValid());
    EXPECT_EQ(plugin->getFactory("Alpha")->getRunningMode(), UnknownRunningMode);

    // A build without the used type is refused and unloaded again.
    plugin->setPath(reduced);
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { plugin->load(); }),
              "Cannot load block plugin 'CheckBlocks-1.0.0' because block factory 'Alpha' is "
              "missing");
    EXPECT_FALSE(plugin->isLoaded());
    EXPECT_FALSE(project->getFlowManager().getPluginManager().hasPlugin(reduced.toStdString()));
    EXPECT_FALSE(block->isEnabled());

    // The full build again: the block is enabled again.
    plugin->setPath(full);
    plugin->load();
    EXPECT_TRUE(block->isEnabled());
    EXPECT_EQ(names(plugin), (QStringList{"Alpha=FilterAlpha", "Mid=BlockMid", "Zeta=FilterZeta"}));

    // Moving a loaded plug-in to another file reloads it from there, which
    // fails while the block uses the dropped type.
    EXPECT_THROW(plugin->setPath(reduced), Poco::NotFoundException);
    EXPECT_FALSE(plugin->isLoaded());

    // Without the block the reduced build loads and drops the unused factory.
    block.reset();
    plugin->load();
    EXPECT_EQ(names(plugin), (QStringList{"Mid=BlockMid", "Zeta=FilterZeta"}));
}

// A plug-in of many types: whichever of them blocks use, unloading keeps
// exactly those (the list shrinks while it is walked).
TEST_F(PluginElementTest, UnloadingKeepsExactlyTheTypesInUse)
{
    FilterPluginElement* plugin = project->createFilterPlugin("PinTest", ComponentVersion("1.0.0"));
    plugin->setPath(Testing::PinTestProject::pluginPath("1.0.0"));
    const std::vector<std::vector<int>> usedIndexes = {{0, 1, 2}, {0, 2, 4, 6}, {1}, {}, {0}};
    for (const std::vector<int>& used : usedIndexes)
    {
        plugin->load();
        const QList<FilterFactoryElement*> all = plugin->getFactories();
        ASSERT_GE(all.size(), 8);
        std::vector<std::unique_ptr<TestInstance>> blocks;
        QStringList expected;
        for (int index : used)
        {
            blocks.push_back(std::make_unique<TestInstance>(all[index]));
            expected.append(all[index]->getElementName());
        }
        SCOPED_TRACE(expected.join(",").toStdString());
        plugin->unload();
        QStringList kept;
        for (const FilterFactoryElement* factory : plugin->getFactories())
            kept.append(factory->getElementName());
        EXPECT_EQ(kept, expected);
    }
}

TEST_F(FilterPluginLoadTest, SettingTheSamePathDoesNothing)
{
    plugin->load();
    Testing::EventLog log;
    Testing::RecordingObserver observer("plugin", log, plugin);
    plugin->setPath(full);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(plugin->isLoaded());
}

TEST_F(FilterPluginLoadTest, RefusedLoads)
{
    plugin->setPath(QString(BENCH_PLUGIN_FIXTURES) + "/none/WeftPluginCheckBlocks-1.0.0.so");
    EXPECT_FALSE(plugin->isFound());
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { plugin->load(); }),
              "Cannot find the library file for block plugin 'CheckBlocks-1.0.0'");

    // The library holds no plug-in of the element's name and version.
    FilterPluginElement* other =
        project->createFilterPlugin("CheckBlocks", ComponentVersion("2.0.0"));
    other->setPath(full);
    EXPECT_THROW(other->load(), Poco::NotFoundException);
    EXPECT_FALSE(other->isLoaded());
    EXPECT_FALSE(libraryLoaded());
    EXPECT_TRUE(other->getFactories().isEmpty());
}

// Enabling failures are collected and raised once the plug-in is loaded.
TEST_F(FilterPluginLoadTest, EnablingFailuresComeTogether)
{
    auto good = std::make_unique<TestInstance>(plugin->createFactory("FilterAlpha"));
    auto bad = std::make_unique<TestInstance>(plugin->createFactory("FilterZeta"));
    auto worse = std::make_unique<TestInstance>(plugin->getFactory("Zeta"));
    bad->failEnable = "no device";
    worse->failEnable = "no port";
    const std::string text = failureOf<Poco::RuntimeException>([&] { plugin->load(); });
    EXPECT_NE(text.find("no device"), std::string::npos) << text;
    EXPECT_NE(text.find("no port"), std::string::npos) << text;
    EXPECT_TRUE(plugin->isLoaded());
    EXPECT_TRUE(good->isEnabled());
    EXPECT_FALSE(bad->isEnabled());
}

} // namespace
} // namespace Bench
