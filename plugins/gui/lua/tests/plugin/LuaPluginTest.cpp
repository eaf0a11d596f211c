// The Lua engine plug-in as the application loads it: its manifest, and the
// engine it installs into the project and takes back.
#include "Bench/PanelPluginElement.h"
#include "Bench/PluginLibrary.h"
#include "Bench/Testing/TestProject.h"
#include "QuillbenchVersion.h"

#include "Util/Scripting/ScriptEngine.h"

#include <Poco/Exception.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace Bench
{
namespace
{

using Weft::Core::ComponentVersion;

class LuaPluginTest : public ::testing::Test
{
protected:
    LuaPluginTest()
    {
        plugin = project->createPanelPlugin("Lua", ComponentVersion(QB_BENCH_VERSION));
        plugin->setPath(LUA_PLUGIN_PATH);
    }

    Testing::TestProject project{"LuaPluginTest"};
    PanelPluginElement* plugin = nullptr;
};

TEST_F(LuaPluginTest, TheManifestIsExact)
{
    EXPECT_EQ(plugin->getLibraryName(), "BenchPluginLua-" QB_BENCH_VERSION ".so");
    EXPECT_TRUE(plugin->isFound());
    PluginLibrary library(LUA_PLUGIN_PATH);
    const char* first = library.pluginManifest();
    EXPECT_STREQ(first,
                 "manifest.version: 1.0\nplugin.name: Lua\nplugin.version: " QB_BENCH_VERSION "\n"
                 "bench.version: " QB_BENCH_VERSION "\nweft.version: " QB_WEFT_VERSION "\n");
    EXPECT_EQ(library.pluginManifest(), first);
    // Nothing installed: nothing to take back.
    library.uninstallPlugin();
    EXPECT_FALSE(project->hasScriptEngine("lua"));
}

TEST_F(LuaPluginTest, LoadingInstallsAStoppedLuaEngine)
{
    EXPECT_EQ(plugin->getPluginType(), PanelPluginElement::ScriptEnginePlugin);
    plugin->load();
    EXPECT_TRUE(plugin->isLoaded());
    Util::Scripting::ScriptEngine* engine = project->tryGetScriptEngine("lua");
    ASSERT_NE(engine, nullptr);
    EXPECT_STREQ(engine->languageName(), "lua");
    EXPECT_FALSE(engine->isStarted());
    EXPECT_TRUE(plugin->getFactories().isEmpty());

    plugin->unload();
    EXPECT_FALSE(project->hasScriptEngine("lua"));
    plugin->load();
    EXPECT_NE(project->tryGetScriptEngine("LUA"), nullptr);
}

// An engine for "lua" already there: the load fails with the project's error
// and leaves that engine alone.
TEST_F(LuaPluginTest, ASecondLuaEngineIsRefused)
{
    // Another file, so that the library is loaded a second time.
    QTemporaryDir folder;
    const QString copy = folder.filePath("BenchPluginLua-3.6.0.so");
    ASSERT_TRUE(QFile::copy(LUA_PLUGIN_PATH, copy));
    PanelPluginElement* twin = project->createPanelPlugin("Lua", ComponentVersion("3.6.0"));
    twin->setPath(copy);
    plugin->load();
    Util::Scripting::ScriptEngine* engine = project->tryGetScriptEngine("lua");
    try
    {
        twin->load();
        FAIL() << "a second lua engine was installed";
    }
    catch (const Poco::Exception& e)
    {
        EXPECT_EQ(e.message(), "Script engine 'lua' already registered");
    }
    EXPECT_FALSE(twin->isLoaded());
    EXPECT_EQ(project->tryGetScriptEngine("lua"), engine);
}

} // namespace
} // namespace Bench
