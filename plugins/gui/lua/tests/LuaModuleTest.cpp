#include "LuaTestSupport.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/TemporaryFile.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// Native modules a trusted project's script reaches in the project's folder:
// by require along package.cpath, as a module of its own or of an
// all-in-one library, or by package.loadlib. The first load records the
// library; one swapped since is refused with an error naming it, and none
// of it runs.
TEST_F(LuaModuleTest, ANativeModuleOfATrustedProjectRunsOnlyAsTheTrustFirstSawIt)
{
    using Util::System::CodeTrust;
    const std::vector<std::pair<const char*, const char*>> calls = {
        {"require", "require('Twin')"},
        {"all-in-one", "require('Twin.part')"},
        {"loadlib", "assert(package.loadlib(folder .. '/Twin.so', 'luaopen_Twin'))()"},
    };
    const std::string fileName = "/Twin_lua" + Util::System::getModuleSuffix();
    const std::string application = Util::System::getApplicationDirectory() + fileName;
    const std::string plugin = LUA_TEST_PLUGIN_FOLDER + fileName;
    for (const auto& [loader, call] : calls)
    {
        SCOPED_TRACE(loader);
        const Poco::TemporaryFile folder;
        Poco::File(folder.path()).createDirectories();
        const std::string module = folder.path() + "/Twin.so";
        Poco::File(application).copyTo(module);
        const std::string script = "folder = [[" + folder.path() +
                                   "]]\npackage.cpath = folder .. '/?.so;' .. package.cpath\n" +
                                   call;
        CodeTrust::track({});
        CodeTrust::trust(folder.path());
        run(script);
        EXPECT_EQ("application", readMark());
        EXPECT_EQ(1u, CodeTrust::getTracked().count(module)) << "recorded at its first load";

        // Swapped as another program would; a new state loads it again.
        Poco::File(plugin).copyTo(module + ".new");
        ASSERT_EQ(0, std::rename((module + ".new").c_str(), module.c_str()));
        engine.stop();
        engine.start();
        const std::string message = failure(script)._message;
        EXPECT_NE(
            std::string::npos,
            message.find("'" + module + "' does not run: it changed since the project was trusted"))
            << message;
        EXPECT_FALSE(CodeTrust::isTrusted());
        run("assert(mark == nil, mark)");

        CodeTrust::untrack();
        CodeTrust::trust("");
        engine.stop();
        engine.start();
    }
}

namespace
{

std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : path;
}

// Replaced as another program would: a new file renamed over the old one.
void swapFile(const std::string& by, const std::string& path)
{
    Poco::File(by).copyTo(path + ".new");
    ASSERT_EQ(0, std::rename((path + ".new").c_str(), path.c_str()));
}

} // namespace

// A native module of a trusted project that opens a library of the
// project's folder itself (dlopen), by its path or by a bare name its own
// search path finds beside it: the library loads as package.loadlib would
// load it, only as the trust first saw it. Swapped since, it is refused,
// dlerror naming it, and the project is restricted; none of it runs.
TEST_F(LuaModuleTest, ALibraryANativeModuleOpensItselfRunsOnlyAsTheTrustFirstSawIt)
{
    using Util::System::CodeTrust;
    const std::string library = "libLuaTestOpened" + Util::System::getModuleSuffix();
    const std::string swapped =
        LUA_TEST_PLUGIN_FOLDER + ("/libLuaTestOpenedSwapped" + Util::System::getModuleSuffix());
    const std::vector<std::pair<const char*, std::string>> names = {
        {"by its path", "folder .. '/" + library + "'"},
        {"by its own search path", "'" + library + "'"},
    };
    for (const auto& [how, name] : names)
        for (const bool swap : {false, true})
        {
            SCOPED_TRACE(std::string(how) + (swap ? ", swapped" : ", unchanged"));
            const Poco::TemporaryFile temporary;
            Poco::File(temporary.path()).createDirectories();
            const std::string folder = realPath(temporary.path());
            Poco::File(LUA_TEST_PLUGIN_FOLDER + ("/Opener_lua" + Util::System::getModuleSuffix()))
                .copyTo(folder + "/Opener.so");
            Poco::File(LUA_TEST_PLUGIN_FOLDER + ("/" + library)).copyTo(folder + "/" + library);
            CodeTrust::track({});
            CodeTrust::trust(folder);
            run("folder = [[" + folder +
                "]]\npackage.cpath = folder .. '/?.so'\nrequire('Opener')\n" +
                "function currentValue() return value end\n" +
                "function currentReason() return reason end\n" + "value, reason = openLibrary(" +
                name + ")\nassert(value == 1, reason)");
            EXPECT_EQ(1u, CodeTrust::getTracked().count(folder + "/" + library))
                << "recorded at its first load";

            ::unsetenv("QB_OPENED_LIBRARY");
            if (swap)
                swapFile(swapped, folder + "/" + library);
            run("value, reason = openLibrary(" + name + ")");
            if (!swap)
            {
                EXPECT_EQ(1.0, callGlobal("currentValue").getDouble());
                EXPECT_TRUE(CodeTrust::isTrusted());
            }
            else
            {
                run("assert(value == nil)");
                EXPECT_EQ("'" + folder + "/" + library +
                              "' does not run: it changed since the project was trusted",
                          callGlobal("currentReason").getString());
                EXPECT_FALSE(CodeTrust::isTrusted()) << "the question comes back";
                EXPECT_EQ(nullptr, std::getenv("QB_OPENED_LIBRARY")) << "the swapped library ran";
            }
            CodeTrust::untrack();
            CodeTrust::trust("");
            engine.stop();
            engine.start();
        }
}

// A hard link outside the project's folder to a library of it is the same
// file: named by package.cpath, it is checked as the project's file, so one
// written over in place is refused naming that file.
TEST_F(LuaModuleTest, AHardLinkToAProjectsModuleIsCheckedAsTheProjectsFile)
{
    using Util::System::CodeTrust;
    const std::string fileName = "/Twin_lua" + Util::System::getModuleSuffix();
    for (const bool written : {false, true})
    {
        SCOPED_TRACE(written ? "written over in place" : "unchanged");
        const Poco::TemporaryFile project;
        const Poco::TemporaryFile elsewhere;
        Poco::File(project.path()).createDirectories();
        Poco::File(elsewhere.path()).createDirectories();
        const std::string module = realPath(project.path()) + "/Twin.so";
        const std::string link = realPath(elsewhere.path()) + "/Twin.so";
        Poco::File(Util::System::getApplicationDirectory() + fileName).copyTo(module);
        ASSERT_EQ(0, ::link(module.c_str(), link.c_str())) << std::strerror(errno);
        CodeTrust::track({});
        CodeTrust::trust(project.path());
        run("package.cpath = [[" + realPath(project.path()) + "/?.so]]\nrequire('Twin')");
        EXPECT_EQ(1u, CodeTrust::getTracked().count(module));
        engine.stop();
        if (written)
        {
            // The same file, its bytes replaced.
            std::ifstream other(LUA_TEST_PLUGIN_FOLDER + fileName, std::ios::binary);
            std::ofstream(module, std::ios::binary | std::ios::trunc) << other.rdbuf();
        }
        engine.start();
        const std::string script =
            "package.cpath = [[" + realPath(elsewhere.path()) + "/?.so]]\nrequire('Twin')";
        if (!written)
        {
            run(script);
            EXPECT_EQ("application", readMark());
            EXPECT_TRUE(CodeTrust::isTrusted());
        }
        else
        {
            const std::string message = failure(script)._message;
            EXPECT_NE(std::string::npos,
                      message.find("'" + module +
                                   "' does not run: it changed since the project was trusted"))
                << message;
            EXPECT_FALSE(CodeTrust::isTrusted()) << "the question comes back";
            run("assert(mark == nil, mark)");
        }
        CodeTrust::untrack();
        CodeTrust::trust("");
        engine.stop();
        engine.start();
    }
}

// Outside a tracked project the native loaders answer as Lua's own do.
TEST_F(LuaModuleTest, NativeLoadersAnswerAsLuasOwn)
{
    const std::string folder = Util::System::getApplicationDirectory();
    run("local folder = [[" + folder +
        "]]\n"
        "package.cpath = folder .. '/?_lua" +
        Util::System::getModuleSuffix() +
        "'\n"
        "require('Twin')\n"
        "assert(mark == 'application')\n"
        "mark = nil\n"
        "require('Twin.part')\n"
        "assert(mark == 'application', 'the all-in-one module')\n"
        "local ok, message = pcall(require, 'NoEntry')\n"
        "assert(not ok and message:find(\"error loading module 'NoEntry' from file\", 1, true), "
        "message)\n"
        "ok, message = pcall(require, 'NoEntry.part')\n"
        "assert(not ok and message:find(\"no module 'NoEntry.part' in file\", 1, true), "
        "message)\n"
        "ok, message = pcall(require, 'Absent')\n"
        "assert(not ok and message:find(\"no file '\" .. folder .. \"/Absent_lua\", 1, true), "
        "message)\n"
        "local f, reason, where = package.loadlib(folder .. '/Absent.so', 'luaopen_Absent')\n"
        "assert(f == nil and reason:find('Absent.so', 1, true) and where == 'open', reason)\n"
        "f, reason, where = package.loadlib(folder .. '/NoEntry_lua" +
        Util::System::getModuleSuffix() +
        "', 'luaopen_NoEntry')\n"
        "assert(f == nil and reason:find('luaopen_NoEntry', 1, true) and where == 'init', "
        "reason)\n"
        "mark = nil\n"
        "assert(package.loadlib(folder .. '/Twin_lua" +
        Util::System::getModuleSuffix() +
        "', 'luaopen_Twin'))()\n"
        "assert(mark == 'application' and markCount() == 1, 'the loaded library again')\n");
}
