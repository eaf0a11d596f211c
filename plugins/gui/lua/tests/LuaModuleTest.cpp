#include "LuaTestSupport.h"

#include "Util/System/DynamicLibrary.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>

#include <climits>
#include <unistd.h>

using namespace LuaTesting;

namespace
{

class LuaModuleTest : public LuaEngineTest
{
protected:
    LuaModuleTest() : _searchPath(Poco::Environment::get("PATH", "")) {}
    ~LuaModuleTest() override { Poco::Environment::set("PATH", _searchPath); }

    // Puts the test plug-in folder in front of the process search path, as a
    // plug-in's installation does.
    void addPluginFolder()
    {
        Poco::Environment::set("PATH", std::string(LUA_TEST_PLUGIN_FOLDER) + ":" + _searchPath);
    }

    std::string readMark()
    {
        run("function currentMark() return mark end");
        return callGlobal("currentMark").getString();
    }

private:
    std::string _searchPath;
};

} // namespace

TEST_F(LuaModuleTest, MissingLibraryOrEntryPoint)
{
    EXPECT_THROW(engine.loadModule("Missing"), Poco::LibraryLoadException);
    EXPECT_THROW(engine.loadModule("Missing", "/nonexistent/Missing_lua.so"),
                 Poco::LibraryLoadException);
    // The library exists but exports no luaopen_NoEntry.
    EXPECT_THROW(engine.loadModule("NoEntry"), Poco::NotFoundException);
    // The engine goes on working.
    run("x = 1");
}

TEST_F(LuaModuleTest, ModuleByNameComesFromTheApplicationFolder)
{
    loadProbe();
    run("assert(type(Probe.Matrix) == 'table' and swig_type(1) == 'number')");

    LuaScriptEngine other;
    other.start();
    other.loadModule("Probe", Util::System::getApplicationDirectory() + "/Probe_lua" +
                                  Util::System::getModuleSuffix());
    EXPECT_TRUE(other.execute("assert(Probe.Matrix(1, 1):rows() == 1)")) << lastError();
}

TEST_F(LuaModuleTest, PluginFoldersComeAfterTheApplicationFolder)
{
    EXPECT_THROW(engine.loadModule("Elsewhere"), Poco::LibraryLoadException);

    addPluginFolder();
    engine.loadModule("Elsewhere");
    EXPECT_EQ(readMark(), "plug-in");
    // Twin is in both folders: the application's copy wins.
    engine.loadModule("Twin");
    EXPECT_EQ(readMark(), "application");
}

TEST_F(LuaModuleTest, RelativeSearchPathEntriesAreNotSearched)
{
    char current[PATH_MAX];
    ASSERT_NE(::getcwd(current, sizeof(current)), nullptr);
    ASSERT_EQ(::chdir(LUA_TEST_PLUGIN_FOLDER), 0);
    // "." and the empty entry both name the current folder.
    Poco::Environment::set("PATH", ".::" + Poco::Environment::get("PATH", ""));
    EXPECT_THROW(engine.loadModule("Elsewhere"), Poco::LibraryLoadException);
    ASSERT_EQ(::chdir(current), 0);
}

TEST_F(LuaModuleTest, ModulesStayLoadedUntilStop)
{
    engine.loadModule("Twin");
    run("markCount()");
    EXPECT_EQ(callGlobal("markCount").getDouble(), 2.0);

    // Stop unloads the library: its next load starts afresh.
    engine.stop();
    engine.start();
    engine.loadModule("Twin");
    EXPECT_EQ(callGlobal("markCount").getDouble(), 1.0);
}

TEST_F(LuaModuleTest, FailingEntryPointRaisesAndKeepsTheModule)
{
    try
    {
        engine.loadModule("Faulty");
        FAIL() << "no exception";
    }
    catch (const Poco::RuntimeException& exception)
    {
        EXPECT_NE(exception.message().find("Cannot open Lua module 'Faulty'"), std::string::npos);
        EXPECT_NE(exception.message().find("module set-up failed"), std::string::npos);
    }
    // What it registered before failing still points into a loaded library.
    EXPECT_EQ(callGlobal("markCount").getDouble(), 1.0);
}
