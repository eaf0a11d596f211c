// The C code engine with its real runner process (built beside the test):
// compile errors, calls with their arguments and results, host functions,
// and every way a call can fail.
#include "CCodeTestSupport.h"

#include <Poco/Exception.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <unistd.h>

using namespace Hub;
using namespace Hub::Test;

// The rows share one engine and one loaded program, with no reset between them. Each row is thus
// also a test of what the row before it left behind, for instance that "divide" still reports its
// own fault after "loop" was cut off.
TEST_F(CScriptEngineTest, FailedCallsEndWithTheirReasonAndTheEngineGoesOn)
{
    struct Case
    {
        std::string function;
        long limitMs;
        // Both kinds of failure derive from Poco::Exception, so one handler takes them and this
        // text tells them apart: "Timeout" for a TimeoutException, "Runtime exception" for a plain
        // RuntimeException.
        std::string exception; // its name()
        std::string message;   // empty: not checked
    };
    // "loop" alone is meant to reach its limit, so it gets a short one. The others get 5000 ms, so
    // that their own fault ends the call and not the clock.
    const Case cases[] = {
        {"loop", 300, "Timeout", ""},
        {"divide", 5000, "Runtime exception", "Integer divide by zero"},
        {"null_write", 5000, "Runtime exception", "Access violation"},
        {"overflow", 5000, "Runtime exception", "Stack overflow"},
        {"failed_assert", 5000, "Runtime exception", "Assertion: 0"},
        {"call_exit", 5000, "Runtime exception", "Exit called"},
        {"call_abort", 5000, "Runtime exception", "Abort called"},
        {"call_error", 5000, "Runtime exception", "boom"},
    };
    for (const Case& c : cases)
    {
        const auto start = std::chrono::steady_clock::now();
        try
        {
            _engine.call(c.function, _simple, c.limitMs);
            // ADD_FAILURE records the failure and goes on, where FAIL would leave the test and
            // skip the remaining rows.
            ADD_FAILURE() << c.function << " did not fail";
        }
        catch (const Poco::Exception& e)
        {
            EXPECT_EQ(c.exception, e.name()) << c.function << ": " << e.displayText();
            if (!c.message.empty())
            {
                EXPECT_EQ(c.message, e.message()) << c.function;
            }
        }
        if (c.exception == "Timeout")
        {
            // Only the lower bound is checked: a busy machine may end the call well after 300 ms,
            // but ending it earlier would mean that something other than the limit stopped it.
            EXPECT_GE(std::chrono::steady_clock::now() - start,
                      std::chrono::milliseconds(c.limitMs))
                << c.function << " ended before its limit";
        }
        // Another function of the same program still works.
        EXPECT_NO_THROW(_engine.call("ok", _simple, 5000)) << "after " << c.function;
    }
}

TEST_F(CScriptEngineTest, MissingFunctionRunsNothing)
{
    // A call that works comes first, so the failures below come from the names asked for and not
    // from a program that never loaded.
    _engine.call("ok", _simple, 5000);
    const unsigned long before = _engine.getCallsStarted();
    try
    {
        _engine.call("f", _simple, 5000);
        FAIL() << "no exception";
    }
    catch (const Poco::NotFoundException& e)
    {
        EXPECT_EQ("Missing function 'f()'", e.message());
    }
    // A static function is not reachable by name either.
    EXPECT_THROW(_engine.call("hidden", _simple, 5000), Poco::NotFoundException);
    // Compared before the reset, so it covers both refused names: neither lookup may count as a
    // started call.
    EXPECT_EQ(before, _engine.getCallsStarted());
    _engine.reset();
    // After a reset the very name that worked above is reported like any missing function.
    EXPECT_THROW(_engine.call("ok", _simple, 5000), Poco::NotFoundException);
}

TEST_F(CScriptEngineTest, CallersCarryArgumentsAndResults)
{
    const float input[2] = {1.5f, 2.0f};
    // The 42 is a marker in the element the user code does not write. It survives only if the
    // caller's values reach the user code's buffer, or if untouched elements are not written back.
    float output[3] = {0, 42, 0};
    char valid = 0;
    CCodeFuncCaller caller(input, 2, output, 3, &valid);
    // The result is 1 before any call, so the 'x' read afterwards must have come from the user
    // function.
    EXPECT_EQ(1, caller.getResult());
    _engine.call("data_event", caller, 5000);
    EXPECT_EQ('x', caller.getResult());
    EXPECT_EQ(1, valid);
    EXPECT_FLOAT_EQ(3.5f, output[0]);
    EXPECT_FLOAT_EQ(42, output[1]) << "an element the code left alone keeps its value";
    EXPECT_FLOAT_EQ(7, output[2]);

    // The zero byte in the middle guards against treating the data as a C string: a copy that
    // stopped there would deliver "a" in place of the three bytes expected below.
    const unsigned char data[4] = {9, 'a', 0, 'b'};
    DataEventFuncCaller event(41, data, 4);
    _engine.call("on_data", event, 5000);
    ASSERT_EQ(1u, _log.notifications.size());
    EXPECT_EQ(42u, _log.notifications[0].first);
    // The length 3 has to be given, since a std::string built from the literal alone would end at
    // the zero byte.
    EXPECT_EQ(std::string("a\0b", 3), _log.notifications[0].second);

    // Statics live on between calls.
    _engine.call("ok", _simple, 5000);
    _engine.call("ok", _simple, 5000);
    // The first number follows the two calls of "ok", the second the single "on_data" call. Both
    // would be 0 if each call started from a fresh program.
    EXPECT_EQ(std::make_pair(2.0f, 1.0f), programState(_engine));
}

TEST_F(CScriptEngineTest, HostFunctionsRunOnTheCallingThread)
{
    _engine.call("traced", _simple, 5000);
    EXPECT_EQ((std::vector<std::string>{"hello", "world"}), _log.traces);
    // The user code runs in the runner's process, but its host calls are answered in this one, on
    // the thread that is waiting in call(). Host functions may therefore use what belongs to that
    // thread.
    EXPECT_EQ(std::this_thread::get_id(), _log.thread);
    EXPECT_EQ(&_engine, _log.engine);
}

TEST_F(CScriptEngineTest, HostFunctionsEndTheCallWithTheirError)
{
    const unsigned char data[2] = {0, 1};
    struct Case
    {
        // Each row arms one of the three triggers with 7 and switches the others off with ~0u, the
        // largest unsigned value. The event below is sent as 6 and reaches the host as 7, just as
        // 41 arrives as 42 in the test above.
        unsigned raiseAt;
        unsigned throwAt;
        unsigned reenterAt;
        bool reset;
        std::string message;
    };
    const char* const reentered =
        "Illegal state: The C code engine cannot be used from inside a host function";
    const Case cases[] = {
        {7, ~0u, ~0u, false, "full"},
        {~0u, 7, ~0u, false, "host failed"},
        // The runner waits for the host's answer: no call may cut in, nor
        // a reset end it.
        {~0u, ~0u, 7, false, reentered},
        {~0u, ~0u, 7, true, reentered},
    };
    // Taken before the first row and compared after the last: an error in a host function ends the
    // call, not the runner, so the process id must not change.
    const int runner = _engine.getRunnerProcessId();
    for (const Case& c : cases)
    {
        // All the switches are set in every row, so that no trigger of the row before stays armed.
        _log.raiseAt = c.raiseAt;
        _log.throwAt = c.throwAt;
        _log.reenterAt = c.reenterAt;
        _log.reenterWithReset = c.reset;
        DataEventFuncCaller event(6, data, 2);
        try
        {
            _engine.call("on_data", event, 5000);
            ADD_FAILURE() << c.message << ": no exception";
        }
        catch (const Poco::RuntimeException& e)
        {
            EXPECT_EQ(c.message, e.message());
        }
        // Neither the rest of the host function nor of the user code ran.
        EXPECT_TRUE(_log.traces.empty());
        // A finished "on_data" raises this number to 1, as the test above shows. A 0 means the
        // user code stopped at the host call and did not go on after the error.
        EXPECT_EQ(0.0f, programState(_engine).second) << c.message;
    }
    EXPECT_EQ(runner, _engine.getRunnerProcessId()) << "the runner went on";
    EXPECT_EQ(0.0f, programState(_engine).first) << "ok never ran";
}

// Both functions are declared and called but never defined, so each is an error of its own. The
// one exception has to carry both messages, not just the first or the last.
TEST(CScriptEngineCompileTest, EveryUndefinedSymbolIsNamed)
{
    CScriptEngine engine;
    try
    {
        engine.compile("static void first(); static void second();\n"
                       "void f() { first(); second(); }\n",
                       "");
        FAIL() << "no exception";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_NE(std::string::npos, e.message().find("undefined symbol 'first'")) << e.message();
        EXPECT_NE(std::string::npos, e.message().find("undefined symbol 'second'")) << e.message();
    }
}

TEST(CScriptEngineCompileTest, ErrorsNameTheUsersLine)
{
    // Each fault is on line 3; a missing ';' or ')' is only seen at the next
    // token, which may stand on a later line.
    const std::string codes[] = {
        "int a;\nint b;\nint c = 1 x;\nint d;\n",
        "void f() {\n  int b;\n  b = 2\n  return;\n}\n",
        "void f() {\n  int b;\n  b = 2\n\n  \n  b++;\n}\n",
        "void f() {\n  int b;\n  b = (2\n  ;\n}\n",
        // The next line continues the statement and fails on its own.
        "char f(const float* input, float* output, char* outputValid) {\n  output[1] = 0;\n"
        "  output[0] = input[0]\n  *outputValid = 1;\n  return 0;\n}\n",
        "void f() {\n  int b;\n  b = 2\n  int c = 3;\n}\n",
        "int f() {\n  int b = 1;\n  return b\n}\n",
    };
    for (const std::string& code : codes)
        for (const std::string& header : {std::string(), std::string("int h1;\nint h2;\n\n\n\n")})
        {
            SCOPED_TRACE(code);
            CScriptEngine engine;
            try
            {
                engine.compile(code, header);
                ADD_FAILURE() << "no exception";
            }
            catch (const Poco::SyntaxException& e)
            {
                EXPECT_EQ(3, e.code());
                // rfind with position 0 can match only at the start of the text, so a result of 0
                // means "begins with"; otherwise it returns npos.
                EXPECT_EQ(0u, e.message().rfind("line 3:", 0)) << e.message();
            }
            // The program can be compiled again after a reset.
            engine.reset();
            engine.compile("void f() {}\n", header);
            CScriptEngine::SimpleFunctionCaller simple;
            EXPECT_NO_THROW(engine.call("f", simple, 5000));
        }

    CScriptEngine engine;
    try
    {
        engine.compile("int a;\n", "int h1;\nint h2 = 1 x;\n");
        FAIL() << "no exception";
    }
    catch (const Poco::SyntaxException& e)
    {
        // This handler must stand before the next one: SyntaxException derives from
        // RuntimeException, which would otherwise catch it too and hide that a user line was
        // named.
        FAIL() << "a message in the header named a user line: " << e.displayText();
    }
    catch (const Poco::RuntimeException& e)
    {
        // Two prelude lines (declaration and wrapper of error), then the header's second line.
        EXPECT_EQ(0u, e.message().rfind("<string>:4: error:", 0)) << e.message();
    }
}

TEST(CScriptEngineSetupTest, BadHostFunctionsAndAMissingRunnerAreRefused)
{
    CScriptEngine engine;
    void* host = reinterpret_cast<void*>(&traceHost);
    EXPECT_THROW(engine.addFunction(host, "printf", {"const char*"}, "void"),
                 Poco::InvalidArgumentException);
    EXPECT_THROW(engine.addFunction(host, "notify", {"int"}, "void"),
                 Poco::InvalidArgumentException);
    // The trust tests register this same name and argument with "void", so here it is the "int"
    // result that is refused.
    EXPECT_THROW(engine.addFunction(host, "dbg_trace", {"const char*"}, "int"),
                 Poco::InvalidArgumentException);
    // The prelude already declares and wraps a function of this name, so a host cannot add its
    // own.
    EXPECT_THROW(engine.addFunction(host, "error", {"const char*"}, "void"),
                 Poco::InvalidArgumentException);

    // Constructing the engine with a bad path does not throw. The missing runner shows at the
    // first use that needs it, be it a compile or a setting.
    CScriptEngine lost("/nonexistent/weft-ccode-runner");
    EXPECT_THROW(lost.compile("void f() {}\n", ""), Poco::SystemException);
    EXPECT_THROW(lost.addIncludePath("/tmp"), Poco::SystemException);
}

TEST(CScriptEngineSetupTest, PathsSymbolsAndFilesReachANewRunnerToo)
{
    Poco::TemporaryFile folder;
    folder.createDirectories();
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before the compiler reads it.
    std::ofstream(folder.path() + "/answer.h") << "#define ANSWER 40\n";
    std::ofstream(folder.path() + "/extra.c") << "int extra_value() { return 2; }\n";

    CScriptEngine engine;
    EXPECT_EQ(0, engine.addIncludePath(folder.path()));
    engine.defineSymbol("OFFSET", "100");
    engine.addFile(folder.path() + "/extra.c");
    engine.compile("#include \"answer.h\"\n"
                   "int extra_value();\n"
                   "char get(const float* input, float* output, char* valid) {\n"
                   "    output[0] = ANSWER + OFFSET + extra_value(); return 0;\n"
                   "}\n",
                   "");
    const auto get = [&engine] { return firstOutput(engine, "get"); };
    // 142 is 40 from the include path's header, 100 from the defined symbol and 2 from the added
    // file, so losing any one setting changes the sum or breaks the compile.
    EXPECT_EQ(142.0f, get());
    ::kill(engine.getRunnerProcessId(), SIGKILL);
    // The first call after the kill finds the runner gone and fails; it is the call after it that
    // starts a new runner and compiles the program again.
    EXPECT_THROW(get(), Poco::RuntimeException);
    EXPECT_EQ(142.0f, get()) << "compiled again with the same settings";

    try
    {
        engine.addFile(folder.path() + "/absent.c");
        FAIL() << "no exception";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_NE(std::string::npos, e.message().find("absent.c")) << e.message();
    }
}

// The user's quoted includes are read from the folder this process is in at
// each compile (a project's working folder mode moves it), also by a runner
// that started in another folder and by a new runner compiling the program
// again.
TEST(CScriptEngineSetupTest, QuotedIncludesComeFromTheCurrentFolderOfEachCompile)
{
    // This folder stays empty, so a compile that looks for hdr.h here must fail. That makes it
    // possible to tell which of the two folders was read.
    Poco::TemporaryFile application;
    Poco::TemporaryFile project;
    application.createDirectories();
    project.createDirectories();
    std::ofstream(project.path() + "/hdr.h") << "#define VALUE 7\n";
    char previous[PATH_MAX];
    ASSERT_NE(nullptr, ::getcwd(previous, sizeof previous));
    const std::string program = "#include \"hdr.h\"\n"
                                "char get(const float* input, float* output, char* valid) {\n"
                                "    output[0] = VALUE; return 0;\n"
                                "}\n";
    const auto get = [](CScriptEngine& engine) { return firstOutput(engine, "get"); };

    ASSERT_EQ(0, ::chdir(application.path().c_str()));
    CScriptEngine engine;
    try
    {
        engine.compile(program, "");
        ADD_FAILURE() << "no exception";
    }
    catch (const Poco::SyntaxException& e)
    {
        EXPECT_NE(std::string::npos, e.message().find("hdr.h")) << e.message();
    }
    const int runner = engine.getRunnerProcessId();

    ASSERT_EQ(0, ::chdir(project.path().c_str()));
    engine.reset();
    EXPECT_NO_THROW(engine.compile(program, ""));
    EXPECT_EQ(runner, engine.getRunnerProcessId()) << "the same runner";
    EXPECT_EQ(7.0f, get(engine));

    // The process leaves the project folder before the runner is killed, so the new runner starts
    // where hdr.h does not exist. It can answer 7 only by using the folder of the last compile.
    ASSERT_EQ(0, ::chdir(application.path().c_str()));
    ::kill(engine.getRunnerProcessId(), SIGKILL);
    EXPECT_THROW(get(engine), Poco::RuntimeException);
    EXPECT_EQ(7.0f, get(engine)) << "a new runner compiles it from the same folder";
    // The current folder belongs to the whole process, so it is put back for the tests that run
    // after this one.
    ASSERT_EQ(0, ::chdir(previous));
}

// The C library's stdlib.h declares exit and abort and its assert.h defines
// assert, which the engine's macros stand for in user code: they compile,
// and the macros still end the call afterwards. A fault inside an included header is told with that
// header's name and line, at the user's line that includes it.
TEST(CScriptEngineCompileTest, StdlibKeepsExitAndAbortAndHeaderFaultsNameTheirFile)
{
    CScriptEngine engine;
    engine.compile("#include <stdlib.h>\n#include <assert.h>\n"
                   "void call_exit() { exit(atoi(\"1\")); }\n"
                   "void call_abort() { abort(); }\n"
                   "void failed_assert() { assert(abs(-1) == 2); }\n",
                   "");
    // Only the first element spells out its type: it fixes the element type of the list, and the
    // plain braces after it convert to that pair.
    for (const auto& [function, message] :
         {std::pair<const char*, const char*>{"call_exit", "Exit called"},
          {"call_abort", "Abort called"},
          {"failed_assert", "Assertion: abs(-1) == 2"}})
    {
        CScriptEngine::SimpleFunctionCaller simple;
        try
        {
            engine.call(function, simple, 5000);
            ADD_FAILURE() << "no exception";
        }
        catch (const Poco::RuntimeException& e)
        {
            EXPECT_EQ(message, e.message());
        }
    }

    Poco::TemporaryFile folder;
    folder.createDirectories();
    std::ofstream(folder.path() + "/bad.h") << "int fine;\nint broken = 1 x;\nint more;\n";
    engine.reset();
    engine.addIncludePath(folder.path());
    try
    {
        engine.compile("int a;\n#include \"bad.h\"\nint b;\n", "int h;\n");
        FAIL() << "no exception";
    }
    catch (const Poco::SyntaxException& e)
    {
        // The two 2s count in different files: the code is the user's line with the #include, not
        // shifted by the one-line header, while the 2 after bad.h is the line of "int broken = 1
        // x;" in that file.
        EXPECT_EQ(2, e.code()) << e.message();
        EXPECT_EQ(0u, e.message().rfind("line 2: " + folder.path() + "/bad.h:2: error: ", 0))
            << e.message();
    }
}
