/*
 * Exercises the Lua script engine from the outside: starting and stopping, running text and parsed
 * functions, the messages and traces of failures, and the functions it offers to scripts. Most
 * tests run code through the shared fixture, then look at what its recording listener and log
 * channel heard. Lua globals carry state from one run to the next within a test, so a later run
 * can assert on what an earlier one left, until a stop drops them all. The test of calls before a
 * start builds an engine of its own, because the fixture's is already started.
 */
#include "LuaTestSupport.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptFunction.h"

#include <Poco/Exception.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

using namespace LuaTesting;

namespace
{

// A folder of its own under /tmp, removed with the object. Short, because
// Lua shortens long file names in its messages.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lua-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made)
            throw std::runtime_error("cannot make a temporary folder");
        // The returned pointer refers to the local array, so the name is copied before the
        // constructor ends.
        _path = made;
    }
    ~TemporaryFolder()
    {
        // rmdir removes only an empty folder, so the files go first. Only files made through
        // write() are listed: one that a script created here would keep the folder in place.
        for (const std::string& file : _files)
            ::unlink(file.c_str());
        ::rmdir(_path.c_str());
    }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string file = _path + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Lua opens it. Writing a std::string keeps embedded zero bytes, which the
        // bytecode files need.
        std::ofstream(file) << text;
        _files.push_back(file);
        return file;
    }

    const std::string& path() const { return _path; }

private:
    std::string _path;
    std::vector<std::string> _files;
};

// Flattens traces into one comparable string, innermost level first as the engine delivers them.
// Each level ends with a space, so expected texts do too: "inner():2 outer():5 ". Native levels
// show line -1.
std::string functionsOf(const std::vector<ScriptTrace>& traces)
{
    std::string text;
    for (const ScriptTrace& trace : traces)
        text += trace._function + ":" + std::to_string(trace._line) + " ";
    return text;
}

} // namespace

TEST(LuaScriptEngineStateTest, OperationsBeforeStartNameTheirAction)
{
    ScriptFunction function;
    function.parse("x = 1", "lua");
    ScriptContext context;
    ScriptValue result;
    // Each case pairs the action named in the exception with the call that must raise it. The
    // lambdas hold references to the locals above, which therefore have to outlive the loop.
    const std::vector<std::pair<std::string, std::function<void(LuaScriptEngine&)>>> cases = {
        {"load module", [](LuaScriptEngine& e) { e.loadModule("Probe"); }},
        {"load module", [](LuaScriptEngine& e) { e.loadModule("Probe", "Probe_lua.so"); }},
        {"execute code", [](LuaScriptEngine& e) { e.execute("x = 1"); }},
        {"call function", [&result](LuaScriptEngine& e) { e.call("f", result, {}); }},
        {"call function", [&function](LuaScriptEngine& e) { e.call(function); }},
        {"reset context", [&context](LuaScriptEngine& e) { e.resetContext(&context); }},
        {"reset function", [&function](LuaScriptEngine& e) { e.resetFunction(&function); }},
    };
    LuaScriptEngine engine;
    // The first round meets an engine that was never started, the second one that was started and
    // stopped.
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& c : cases)
        {
            // Only IllegalStateException is caught: a library load error, for instance, would
            // escape and fail the test, so the state has to be checked before the library is
            // looked for. ADD_FAILURE, unlike FAIL, lets the remaining cases run.
            try
            {
                c.second(engine);
                ADD_FAILURE() << "no exception for " << c.first;
            }
            catch (const Poco::IllegalStateException& exception)
            {
                EXPECT_EQ(exception.message(),
                          "Cannot " + c.first + " before starting script engine");
            }
        }
        // Stopped again after a start: the same answers.
        engine.start();
        engine.stop();
    }
    EXPECT_FALSE(engine.isStarted());
    EXPECT_STREQ(engine.languageName(), "lua");
}

TEST_F(LuaEngineTest, StartKeepsAStartedStateAndStopDropsIt)
{
    run("kept = 1");
    // A second start must not replace the Lua state, or the global set above would be gone.
    engine.start();
    EXPECT_EQ(callGlobal("tostring", {ScriptValue("x")}).toString(), "x");
    run("assert(kept == 1)");

    engine.stop();
    EXPECT_FALSE(engine.isStarted());
    // Stopping a stopped engine is allowed and must not throw.
    engine.stop();
    engine.start();
    run("assert(kept == nil)");
}

TEST_F(LuaEngineTest, StopThenStartCompilesFunctionsAgain)
{
    // The function object outlives the Lua state it was first compiled in. After the restart it
    // has to be compiled for the new state, not run through what it kept from the old one.
    ScriptFunction function;
    function.parse("calls = (calls or 0) + 1", "lua");
    run("function callCount() return calls end");
    ASSERT_TRUE(engine.call(function));
    ASSERT_TRUE(engine.call(function));
    EXPECT_EQ(callGlobal("callCount").toInt(), 2);

    engine.stop();
    engine.start();
    ASSERT_TRUE(engine.call(function)) << lastError();
    // The counter went to 2 in the first state and begins again from nil in the new one, so one
    // call gives (nil or 0) + 1 = 1. callCount was lost with the old state, hence the direct
    // check.
    run("assert(calls == 1)");
    EXPECT_TRUE(listener.errors.empty());
}

TEST_F(LuaEngineTest, EmptyTextsRunNothing)
{
    EXPECT_TRUE(engine.execute(""));
    // Starts at 5 so that a result written by the empty call would show.
    ScriptValue result(5);
    EXPECT_TRUE(engine.call("", result, {ScriptValue(1)}));
    EXPECT_EQ(result.getInt(), 5);
    ScriptFunction empty;
    EXPECT_TRUE(engine.call(empty));
    EXPECT_TRUE(listener.errors.empty());
}

TEST_F(LuaEngineTest, SyntaxErrorGivesAPositionTraceFirst)
{
    const std::string code = "local a = 1\nlocal b = 2\nlocal c = = 3\n";
    ScriptFunction function;
    function.parse(code, "lua");
    // Both ways in, a parsed function and plain text, must report the same error. The list is
    // cleared in each round so that index 0 is that round's error.
    for (const bool asFunction : {false, true})
    {
        listener.errors.clear();
        EXPECT_FALSE(asFunction ? engine.call(function) : engine.execute(code));
        ASSERT_EQ(listener.errors.size(), 1u);
        const ScriptError& error = listener.errors[0];
        EXPECT_EQ(error._language, "lua");
        EXPECT_EQ(error._message, "unexpected symbol near '='");
        ASSERT_EQ(error._traces.size(), 1u) << functionsOf(error._traces);
        EXPECT_EQ(error._traces[0]._function, "<syntax>");
        EXPECT_EQ(error._traces[0]._line, 3);
        EXPECT_EQ(error._traces[0]._source, code);
        EXPECT_EQ(error._traces[0]._file, "");
        EXPECT_EQ(listener.errorSessions[0], "root");
    }
}

TEST_F(LuaEngineTest, RuntimeTracesRunInnermostFirstWithoutAnonymousNativeLevels)
{
    const std::string code = "local function inner()\n"
                             "  error('boom')\n"
                             "end\n"
                             "function outer()\n"
                             "  inner()\n"
                             "end\n"
                             "outer()\n";
    const ScriptError error = failure(code);
    EXPECT_EQ(error._message, "boom");
    // The named library function that raised stays; the message handler does not.
    EXPECT_EQ(functionsOf(error._traces), "error():-1 inner():2 outer():5 <main>:7 ");
    for (const ScriptTrace& trace : error._traces)
    {
        // Native levels such as error() have line -1 and no script text to compare.
        if (trace._line < 0)
            continue;
        EXPECT_EQ(trace._source, code);
        EXPECT_EQ(trace._file, "");
    }

    // The interpreter's own position prefix is taken off the message.
    EXPECT_FALSE(engine.execute("local t = nil\nreturn t.x"));
    // The interpreter raises this one itself, without a call to error(), so no native level
    // precedes the main chunk.
    EXPECT_EQ(listener.errors.back()._message, "attempt to index local 't' (a nil value)");
    EXPECT_EQ(functionsOf(listener.errors.back()._traces), "<main>:2 ");
}

TEST_F(LuaEngineTest, ErrorRaisesItsValueUnchanged)
{
    // A table or nil has no text to show and gets the fallback message, while a number is
    // converted to its digits.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"error('plain')", "plain"},
        {"error({})", "Unknown error"},
        {"error()", "Unknown error"},
        {"error(42)", "42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.first)._message, c.second) << c.first;
    // Inside the script the value must stay the same table: pcall still finds its code field.
    run("local ok, value = pcall(error, {code = 7})\nassert(not ok and value.code == 7)");
}

TEST_F(LuaEngineTest, TracesOfFilesCarryTheFileAndItsText)
{
    TemporaryFolder folder;
    const std::string script = "local function fail()\n"
                               "  local t = nil\n"
                               "  return t.field\n"
                               "end\n"
                               "fail()\n";
    const std::string path = folder.write("script.lua", script);
    const std::string code = "dofile('" + path + "')";
    const ScriptError error = failure(code);
    EXPECT_EQ(error._message, "attempt to index local 't' (a nil value)");
    // The position in the message is the first level already: no extra trace.
    ASSERT_EQ(functionsOf(error._traces), "fail():3 <main>:5 dofile():-1 <main>:1 ");
    EXPECT_EQ(error._traces[0]._file, path);
    EXPECT_EQ(error._traces[0]._source, script);
    EXPECT_EQ(error._traces[3]._file, "");
    EXPECT_EQ(error._traces[3]._source, code);

    // A module file that does not compile: the loader's prefix goes and its
    // position leads the traces.
    const std::string broken = "local x = 1\nx = = 2\n";
    const std::string brokenPath = folder.write("broken.lua", broken);
    const ScriptError moduleError =
        failure("package.path = '" + folder.path() + "/?.lua'\nrequire('broken')");
    EXPECT_EQ(moduleError._message, "unexpected symbol near '='");
    ASSERT_EQ(functionsOf(moduleError._traces), "<syntax>:2 require():-1 <main>:2 ");
    EXPECT_EQ(moduleError._traces[0]._file, brokenPath);
    EXPECT_EQ(moduleError._traces[0]._source, broken);
}

TEST_F(LuaEngineTest, ExitEndsTheScriptWithoutAReport)
{
    // exit makes execute return false just as an error does, so only the empty error list tells
    // the two apart.
    EXPECT_FALSE(engine.execute("ran = 1\nexit()\nran = 2"));
    run("function exitNow() exit() end");
    ScriptValue result;
    EXPECT_FALSE(engine.call("exitNow", result, {}));
    EXPECT_TRUE(listener.errors.empty());
    run("assert(ran == 1)");

    // A failure after an exit in an earlier run is reported as usual.
    EXPECT_FALSE(engine.execute("error('later')"));
    ASSERT_EQ(listener.errors.size(), 1u);
    EXPECT_EQ(listener.errors[0]._message, "later");
}

TEST_F(LuaEngineTest, BreakpointAsksTheListener)
{
    const std::string code = "x = 1\nbreakpoint()\nx = 2";
    EXPECT_TRUE(engine.execute(code));
    ASSERT_EQ(listener.breakpoints.size(), 1u);
    EXPECT_EQ(listener.breakpoints[0]._language, "lua");
    EXPECT_EQ(listener.breakpoints[0]._message, "Breakpoint");
    EXPECT_EQ(functionsOf(listener.breakpoints[0]._traces), "breakpoint():-1 <main>:2 ");
    run("assert(x == 2)");

    // Returning false ends the script at the breakpoint. x was 2 after the first run; the new run
    // sets it to 1 and never reaches the last line, so x == 1 shows both that it started and that
    // it stopped.
    listener.onBreakpoint = [](const ScriptError&) { return false; };
    EXPECT_FALSE(engine.execute(code));
    run("assert(x == 1)");
    EXPECT_TRUE(listener.errors.empty());

    // Without a listener the breakpoint does nothing.
    ScriptEngine::setListener(nullptr);
    EXPECT_TRUE(engine.execute(code));
    // Still the two from the earlier runs, as the third run had no listener to ask.
    EXPECT_EQ(listener.breakpoints.size(), 2u);
}

TEST_F(LuaEngineTest, PrintWritesOneInformationLine)
{
    run("print(1, nil, 'x')");
    ASSERT_EQ(channel->lines.size(), 1u);
    EXPECT_EQ(channel->lines[0].first, Poco::Message::PRIO_INFORMATION);
    EXPECT_EQ(channel->lines[0].second, "1\tnil\tx");

    run("print(setmetatable({}, {__tostring = function() return 'shown' end}))");
    EXPECT_EQ(channel->lines.back().second, "shown");

    // Print logs at information priority, which this level filters out, so the count below stays
    // at 2. The logger is shared by the whole process; the fixture's SetUp puts the level back for
    // the next test.
    Poco::Logger::get("LuaScriptEngineTest").setLevel(Poco::Message::PRIO_WARNING);
    run("print('hidden')");
    EXPECT_EQ(channel->lines.size(), 2u);

    // Print goes through the global tostring, which a script may replace, so a result that is not
    // a string must raise an error instead of being logged.
    EXPECT_FALSE(engine.execute("tostring = function() return {} end\nprint(1)"));
    EXPECT_EQ(lastError(), "'tostring' must return a string to 'print'");
}

TEST_F(LuaEngineTest, LuaErrorsPassThroughNativeFunctions)
{
    // The error of __tostring unwinds through print and keeps its value.
    EXPECT_FALSE(engine.execute(
        "print(setmetatable({}, {__tostring = function() error('inner failure') end}))"));
    EXPECT_EQ(lastError(), "inner failure");
}

TEST_F(LuaEngineTest, NativeExceptionsBecomeLuaErrors)
{
    // Makes the channel throw a Poco::IOException from inside print. Its message reaches the
    // script with the exception's own name in front: "I/O error: ".
    channel->failure = "channel broken";
    EXPECT_FALSE(engine.execute("print('x')"));
    EXPECT_EQ(lastError(), "I/O error: channel broken");
    // The script can catch it like any Lua error and go on.
    run("ok, message = pcall(print, 'x')\nassert(not ok and message == 'I/O error: channel "
        "broken')");
    channel->failure = nullptr;

    // One case for each kind of exception: Poco's show name and text, standard ones their what(),
    // and anything else a fixed text, since a thrown int carries no message.
    const std::vector<std::pair<std::function<bool()>, std::string>> throwers = {
        {[]() -> bool { throw Poco::InvalidAccessException("listener refused"); },
         "Invalid access: listener refused"},
        {[]() -> bool { throw std::runtime_error("standard failure"); }, "standard failure"},
        {[]() -> bool { throw 42; }, "unknown exception"},
    };
    for (const auto& thrower : throwers)
    {
        listener.onBreakpoint = [&thrower](const ScriptError&) { return thrower.first(); };
        EXPECT_FALSE(engine.execute("breakpoint()"));
        EXPECT_EQ(lastError(), thrower.second);
    }
}

TEST_F(LuaEngineTest, NestedRunsKeepTheirOwnCallState)
{
    // A listener that runs code at a breakpoint: the inner exit must not
    // silence a later failure of the outer script.
    listener.onBreakpoint = [this](const ScriptError&)
    {
        engine.execute("exit()");
        return true;
    };
    EXPECT_FALSE(engine.execute("breakpoint()\nerror('outer failure')"));
    ASSERT_EQ(listener.errors.size(), 1u);
    EXPECT_EQ(listener.errors[0]._message, "outer failure");
    EXPECT_EQ(functionsOf(listener.errors[0]._traces), "error():-1 <main>:2 ");
}

TEST_F(LuaEngineTest, StopWhileAScriptRunsIsRefused)
{
    listener.onBreakpoint = [this](const ScriptError&)
    {
        // Stopping here would drop the Lua state whose breakpoint call is still active. The
        // refusal is an exception that leaves the listener and becomes an ordinary Lua error, so
        // the script fails but the engine stays usable.
        engine.stop();
        return true;
    };
    EXPECT_FALSE(engine.execute("breakpoint()"));
    EXPECT_EQ(lastError(), "Illegal state: Cannot stop script engine while a script is running");
    EXPECT_TRUE(engine.isStarted());
    run("x = 1");
}

// Lua 5.1 runs precompiled chunks unverified, so none may get in, by any way.
TEST_F(LuaEngineTest, PrecompiledChunksAreRefusedEverywhere)
{
    const std::string refused = "precompiled chunks are not accepted, only Lua source text";
    // The dumped function sets marker if it ever runs, which the final script checks. Wrapping
    // string.dump in a global function lets the test fetch the bytes through callGlobal.
    run("function dumped() return string.dump(function() marker = 1 end) end");
    const std::string bytecode = callGlobal("dumped").getString();
    // Makes sure the input really is bytecode, which begins with the escape character and "Lua";
    // otherwise the refusals below would prove nothing.
    ASSERT_EQ(bytecode.compare(0, 4, "\x1bLua"), 0);

    EXPECT_EQ(failure(bytecode)._message, refused);
    ScriptFunction function;
    function.parse(bytecode, "lua");
    // The failure() call above left its error in the list, and the count below expects exactly
    // one.
    listener.errors.clear();
    EXPECT_FALSE(engine.call(function));
    ASSERT_EQ(listener.errors.size(), 1u);
    EXPECT_EQ(listener.errors[0]._message, refused);

    TemporaryFolder folder;
    const std::string file = folder.write("compiled.lua", bytecode);
    // Lua's file loader skips a first line that starts with '#', so the bytecode here is reached
    // only after that line. Looking at just the first byte of the file would miss it.
    const std::string behindALine = folder.write("behind.lua", "#!/usr/bin/lua\n" + bytecode);
    folder.write("plain.lua", "#!/usr/bin/lua\nreturn 'plain'\n");
    const std::string q = "'";
    // Goes through loadstring, load, loadfile, dofile and require in turn. The reader given to
    // load returns the bytecode once and then nil, which ends the chunk. File loaders put the path
    // before the refusal, and require adds more text around it, so that check searches instead of
    // comparing.
    run("refused = '" + refused +
        "'\n"
        "local code = dumped()\n"
        "local f, message = loadstring(code)\n"
        "assert(f == nil and message == refused, message)\n"
        "f, message = load(function() local c = code; code = nil; return c end)\n"
        "assert(f == nil and message == refused, message)\n"
        "for _, path in ipairs({" +
        q + file + q + ", " + q + behindALine + q +
        "}) do\n"
        "  f, message = loadfile(path)\n"
        "  assert(f == nil and message == path .. ': ' .. refused, message)\n"
        "  local ok, message = pcall(dofile, path)\n"
        "  assert(not ok and message == path .. ': ' .. refused, message)\n"
        "end\n"
        "package.path = '" +
        folder.path() +
        "/?.lua'\n"
        "local ok, message = pcall(require, 'compiled')\n"
        "assert(not ok and message:find(refused, 1, true), message)\n"
        "assert(marker == nil)\n"
        // Source text still loads every way.
        "assert(loadstring('return 1 + 1')() == 2)\n"
        "local pieces = {'return ', '3'}\n"
        "assert(load(function() return table.remove(pieces, 1) end)() == 3)\n"
        "assert(loadfile('" +
        folder.path() +
        "/plain.lua')() == 'plain')\n"
        "assert(dofile('" +
        folder.path() +
        "/plain.lua') == 'plain')\n"
        "assert(require('plain') == 'plain')\n");
}
