// The plug-in manager with real plug-in libraries that the build makes (see
// fixtures/block_plugins) and with plug-ins made inside the test program.
#include "FlowTestSupport.h"
#include "QuillbenchVersion.h"

#include "TestSupport.h"

#include "Weft/Core/DefaultPlugin.h"
#include "Weft/Core/PluginManager.h"
#include "Weft/Core/PluginMetaData.h"
#include "Weft/Core/WeftVersion.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace FlowTest
{
namespace
{

using Index = PluginManager::ComponentIndex;

// Names without the .so ending, which tests add themselves when they build a file name by hand.
const std::string ImagingFile = "WeftPluginImaging-1.0.0";
const std::string PatchedFile = "WeftPluginPatched-2.1.0";

std::string pluginPath(const std::string& file)
{
    return TestSupport::modulePath(file);
}

// Whether the library at path is mapped in the process right now.
bool contains(const std::vector<std::string>& texts, const std::string& part)
{
    // A match anywhere inside one text is enough, so a log line may carry more words around the
    // part. An empty list gives false.
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text)
                       { return text.find(part) != std::string::npos; });
}

// The helpers reach the manager and the registry through flowManager, so none of them may be
// called once a test has reset it.
class PluginManagerTest : public FlowFixture
{
protected:
    PluginManager& plugins() { return flowManager->getPluginManager(); }
    DynamicFilterFactory& registry() { return flowManager->getFilterFactory(); }

    bool hasType(const std::string& type, const std::string& component, const std::string& version)
    {
        // Exact keeps another version of the same type from answering for the one asked about.
        return registry().hasFactory(type, component, version, FactoryResolver::Exact);
    }

    std::vector<std::string> libraries()
    {
        std::vector<std::string> paths;
        plugins().enumerateDynamicLibraries(paths);
        return paths;
    }

    std::vector<Index> installed()
    {
        std::vector<Index> indexes;
        plugins().enumerateAllPlugins(indexes);
        return indexes;
    }
};

TEST(WeftVersionTest, ExportsTheEngineVersion)
{
    // The number and the text come from two separate functions, so each is compared with the
    // build's version and then with the other.
    EXPECT_EQ(WeftVersion(), ComponentVersion(QB_WEFT_VERSION).toNumber());
    EXPECT_STREQ(WeftVersionName(), QB_WEFT_VERSION);
    EXPECT_EQ(ComponentVersion(WeftVersionName()).toNumber(), WeftVersion());
}

TEST_F(PluginManagerTest, LoadsALibraryAndRegistersItsBlockTypes)
{
    const std::string path = pluginPath(ImagingFile);
    plugins().loadPlugin(path);

    // Built as "PluginImaging": installed and described as "Imaging".
    const std::vector<Index> expected{Index("Imaging", ComponentVersion("1.0.0"))};
    EXPECT_EQ(installed(), expected);
    // The made-up entry shows that the call replaces what the vector holds instead of appending.
    // The unknown path further down must likewise clear the Imaging entry.
    std::vector<Index> fromLibrary{Index("x", ComponentVersion())};
    plugins().enumerateDynamicPlugins(path, fromLibrary);
    EXPECT_EQ(fromLibrary, expected);
    plugins().enumerateDynamicPlugins("elsewhere.so", fromLibrary);
    EXPECT_TRUE(fromLibrary.empty());
    EXPECT_EQ(libraries(), std::vector<std::string>{path});

    const PluginMetaData& metaData = plugins().getPluginMetaData("Imaging", "1.0.0");
    EXPECT_EQ(metaData.getName(), "Imaging");
    EXPECT_EQ(metaData.getPlatform(), "linux");
    EXPECT_EQ(metaData.getWeftVersion(), QB_WEFT_VERSION);
    EXPECT_EQ(metaData.getComponents(),
              (PluginMetaData::Components{{"Filters", {"TestSource", "TestSink"}}}));
    // The leading "Plugin" is dropped from the name on installation, so the full name finds
    // nothing.
    expectFailure([&] { plugins().getPluginMetaData("PluginImaging", "1.0.0"); }, "Not found",
                  "PluginImaging-1.0.0 not installed ");

    EXPECT_TRUE(hasType("TestSource", "Imaging", "1.0.0"));
    EXPECT_TRUE(hasType("TestSink", "Imaging", "1.0.0"));
    FilterManager& flow = flowManager->createFilterManager("flow");
    // Creating a block proves that the registered factory can be used, beyond being listed.
    flow.createFilter("source", "TestSource", "Imaging", "1.0.0", FactoryResolver::Exact);

    // A second load of the same path is refused; the first one stays in force.
    expectFailure([&] { plugins().loadPlugin(path); }, "Exists", path + " already loaded");
}

TEST_F(PluginManagerTest, UnloadingRemovesTheFactoriesButNotUnderLiveBlocks)
{
    const std::string path = pluginPath(ImagingFile);
    plugins().loadPlugin(path);
    FilterManager& flow = flowManager->createFilterManager("flow");
    flow.createFilter("sink", "TestSink", "Imaging", "1.0.0", FactoryResolver::Exact);

    // The block's code lives in the library: unloading now would pull it away.
    expectFailure([&] { plugins().unloadPlugin(path); }, "Illegal state",
                  "Cannot unload library '" + path +
                      "' while block 'sink' of flow 'flow', made by its plug-in 'Imaging-1.0.0', "
                      "exists");
    // The refusal must come before anything is taken down: the library is still listed and its
    // factory still registered.
    EXPECT_TRUE(plugins().hasPlugin(path));
    EXPECT_TRUE(hasType("TestSink", "Imaging", "1.0.0"));

    // With its last block gone the library may be unloaded.
    flow.destroyFilter("sink");
    plugins().unloadPlugin(path);
    EXPECT_TRUE(libraries().empty());
    EXPECT_TRUE(installed().empty());
    EXPECT_FALSE(plugins().hasPlugin(path));
    EXPECT_FALSE(hasType("TestSource", "Imaging", "1.0.0"));
    EXPECT_FALSE(hasType("TestSink", "Imaging", "1.0.0"));
    // Asks about the process's mappings rather than the manager's records, so a library handle
    // that was never released would show up here.
    EXPECT_FALSE(TestSupport::isMapped(path));
    expectFailure([&] { plugins().getPluginMetaData("Imaging", "1.0.0"); }, "Not found",
                  "Imaging-1.0.0 not installed ");
    expectFailure([&] { plugins().unloadPlugin(path); }, "Not found", path + "not loaded ");

    // Loaded again, it works as before.
    plugins().loadPlugin(path);
    flow.createFilter("sink", "TestSink", "Imaging", "1.0.0", FactoryResolver::Exact);
}

TEST_F(PluginManagerTest, RefusedLibrariesLeaveNothingBehind)
{
    TestSupport::TempDir dir;
    const std::string text = dir.write(ImagingFile + ".so", "not a library\n");

    struct Case
    {
        std::string path;
        std::string kind;    // Poco::Exception::name()
        std::string message; // empty: the loader's own text
    };
    // The rows fail in different ways: by the engine version, by a missing symbol, by an exception
    // while the plug-in starts, and twice because the path holds no loadable library.
    const Case cases[] = {
        {pluginPath("WeftPluginFuture-1.0.0"), "Cannot load library",
         "Wrong Weft version ( " WEFT_FUTURE_VERSION " found but " QB_WEFT_VERSION " required)"},
        {pluginPath("WeftPluginNoStop-1.0.0"), "Not found",
         "Dynamic Library has wrong format, symbols not found in " +
             pluginPath("WeftPluginNoStop-1.0.0")},
        {pluginPath("WeftPluginFaulty-1.0.0"), "Runtime exception", "start failed"},
        {text, "Cannot load library", ""},
        {dir.file("missing.so"), "Cannot load library", ""},
    };
    // All rows share one manager, so anything left by one refused load would also show in the rows
    // after it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The system's loader words its own errors, so for those rows only the exception's type is
        // checked.
        if (!c.message.empty())
            expectFailure([&] { plugins().loadPlugin(c.path); }, c.kind.c_str(), c.message);
        else
            EXPECT_THROW(plugins().loadPlugin(c.path), Poco::LibraryLoadException);
        EXPECT_TRUE(libraries().empty());
        EXPECT_TRUE(installed().empty());
        EXPECT_FALSE(plugins().hasPlugin(c.path));
        EXPECT_FALSE(TestSupport::isMapped(c.path));
        std::vector<std::string> types;
        // A factory left registered by a failed load would add a type and raise the count above
        // that of the test's own factories.
        registry().enumerateFactoryTypes(types);
        EXPECT_EQ(types.size(), factories().size()) << "only the test's own factories";
    }
    // None of the entry points of the library without dllStopPlugin ran.
    EXPECT_FALSE(contains(logTexts(), "NoStop"));
}

TEST_F(PluginManagerTest, ComparesOnlyTheMajorAndMinorEngineVersion)
{
    // Built against the engine's major and minor numbers with another patch.
    plugins().loadPlugin(pluginPath(PatchedFile));
    // This 2.1.0 is the plug-in's own version and has no part in the engine check.
    EXPECT_EQ(installed(), std::vector<Index>{Index("Patched", ComponentVersion("2.1.0"))});
    // The metadata keeps the engine version that the plug-in was built with, not the one of the
    // running engine.
    EXPECT_EQ(plugins().getPluginMetaData("Patched", "2.1.0").getWeftVersion(),
              WEFT_PATCHED_VERSION);
}

TEST_F(PluginManagerTest, HasPluginComparesFileNamesOnly)
{
    plugins().loadPlugin(pluginPath(ImagingFile));
    EXPECT_TRUE(plugins().hasPlugin(pluginPath(ImagingFile)));
    // Nothing was loaded from this folder; only the last part of the path is compared.
    EXPECT_TRUE(plugins().hasPlugin("/another/folder/" + ImagingFile + ".so"));
    EXPECT_TRUE(plugins().hasPlugin(ImagingFile + ".so"));
    // The version is part of the file name, so another patch number makes it a different file.
    EXPECT_FALSE(plugins().hasPlugin("WeftPluginImaging-1.0.1.so"));
    EXPECT_FALSE(plugins().hasPlugin(TestSupport::executableDir()));
}

TEST_F(PluginManagerTest, LoadAllPluginsGoesOnPastABrokenFile)
{
    TestSupport::TempDir dir;
    // Copies in a folder of their own keep the pattern below from picking up the other plug-ins
    // that the build makes.
    for (const std::string& file : {ImagingFile, PatchedFile})
        Poco::File(pluginPath(file)).copyTo(dir.file(file + ".so"));
    // Its name sorts before the two good files, so a walk in name order meets it first and must
    // still reach them.
    dir.write("WeftPluginBroken-1.0.0.so", "broken");
    dir.write("readme.txt", "not matched");

    plugins().loadAllPlugins(dir.file("WeftPlugin*.so"));

    // The copies are listed under their paths in the temporary folder, and neither the broken file
    // nor the text file appears.
    EXPECT_EQ(libraries(), (std::vector<std::string>{dir.file(ImagingFile + ".so"),
                                                     dir.file(PatchedFile + ".so")}));
    EXPECT_EQ(installed(), (std::vector<Index>{Index("Imaging", ComponentVersion("1.0.0")),
                                               Index("Patched", ComponentVersion("2.1.0"))}));
    EXPECT_TRUE(contains(logTexts(),
                         "Could not load plug-in '" + dir.file("WeftPluginBroken-1.0.0.so") + "'"));
}

// A plug-in made inside the program, with factories of the test's blocks.
class LocalPlugin : public DefaultPlugin
{
public:
    // With withTakenType set, the plug-in brings two factories of the same type, component and
    // version, of which only one can be registered.
    explicit LocalPlugin(const std::string& version, bool withTakenType = false)
        : DefaultPlugin("PluginLocal", version)
    {
        // The base class is complete by now, so getName already returns the shortened "Local" and
        // the factories register under that component.
        addFactory(std::make_unique<FilterFactory<Block>>(getName(), getVersion()));
        if (withTakenType)
            addFactory(std::make_unique<FilterFactory<Block>>(getName(), getVersion()));
        addFactory(std::make_unique<FilterFactory<Sink>>(getName(), getVersion()));
        // No components are filled in here: the list appears when the plug-in is installed and is
        // empty again after it is uninstalled.
        PluginMetaData metaData;
        metaData.setName(getName());
        metaData.setPlatform(PluginMetaData::sPlatform);
        setMetaData(metaData);
    }
};

TEST_F(PluginManagerTest, InstallsPluginsMadeInTheProgram)
{
    // The suffix belongs to the version, so the lookups below have to name "1.0.0-dev1" in full.
    LocalPlugin plugin("1.0.0-dev1");
    EXPECT_EQ(plugin.getName(), "Local");

    plugins().installPlugin(plugin);
    EXPECT_TRUE(plugin.isInstalled());
    EXPECT_TRUE(hasType("Block", "Local", "1.0.0-dev1"));
    EXPECT_EQ(plugins().getPluginMetaData("Local", "1.0.0-dev1").getComponents(),
              (PluginMetaData::Components{{"Filters", {"Block", "Sink"}}}));
    // Not a library's: no library lists it.
    EXPECT_TRUE(libraries().empty());

    // Same name and version: refused, whatever the object.
    LocalPlugin twin("1.0.0-dev1");
    expectFailure([&] { plugins().installPlugin(twin); }, "Exists",
                  "Local-1.0.0-dev1 already installed");
    // The refused object must not take itself for installed just because its name and version are.
    EXPECT_FALSE(twin.isInstalled());

    // Also needed because the plug-in is a local object: it has to leave the manager before it
    // goes out of scope.
    plugins().uninstallPlugin(plugin);
    EXPECT_FALSE(plugin.isInstalled());
    EXPECT_FALSE(hasType("Block", "Local", "1.0.0-dev1"));
    EXPECT_TRUE(plugin.getMetaData().getComponents().empty());
    expectFailure([&] { plugins().uninstallPlugin(plugin); }, "Not found",
                  "Local-1.0.0-dev1 not installed ");
}

TEST_F(PluginManagerTest, AFactoryThatCannotRegisterIsLoggedAndLeftOut)
{
    LocalPlugin plugin("2.0.0", true);
    plugins().installPlugin(plugin);
    // Block is listed once although two factories offered it. Sink was added after the failing
    // one, so its presence shows that the installation went on.
    EXPECT_EQ(plugin.getMetaData().getComponents(),
              (PluginMetaData::Components{{"Filters", {"Block", "Sink"}}}));
    EXPECT_TRUE(contains(logTexts(), "Could not register factory of type Block"));
    EXPECT_TRUE(hasType("Sink", "Local", "2.0.0"));

    // The twin factory was never registered: its unregistering is logged too.
    plugins().uninstallPlugin(plugin);
    EXPECT_TRUE(contains(logTexts(), "Could not unregister factory of type Block"));
    // The failed unregistering must not keep the other factories from being removed.
    EXPECT_FALSE(hasType("Sink", "Local", "2.0.0"));
}

TEST_F(PluginManagerTest, ShutdownStopsLibrariesAndUninstallsTheRest)
{
    LocalPlugin plugin("1.0.0");
    plugins().installPlugin(plugin);
    plugins().loadPlugin(pluginPath(ImagingFile));
    FilterManager& flow = flowManager->createFilterManager("flow");
    // A live block would make unloadPlugin refuse this library, so the shutdown has to destroy the
    // flows before it turns to the plug-ins.
    flow.createFilter("source", "TestSource", "Imaging", "1.0.0", FactoryResolver::Exact);

    // The flows and their blocks go first, then the plug-ins.
    flowManager.reset();
    // The plug-in object is still alive here, so it can be asked directly, without the manager
    // that is now gone.
    EXPECT_FALSE(plugin.isInstalled());
    EXPECT_FALSE(TestSupport::isMapped(pluginPath(ImagingFile)));
}

} // namespace
} // namespace FlowTest
