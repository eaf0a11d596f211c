// A header of a trusted project's folder that the user's C includes, edited
// after the trust by another program: whether the program is compiled again
// or a replaced runner compiles it again from its recipe, the edited header
// never runs; the compile fails naming it, and the project is restricted.
#include "CCodeTestSupport.h"

#include "Hub/CScriptEngine.h"

#include "Util/System/CodeTrust.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using Hub::CCodeFuncCaller;
using Hub::CScriptEngine;
using Util::System::CodeTrust;

namespace
{

const char* const Program = "#include \"settings.h\"\n"
                            "char value(const float* in, float* out, char* valid) {\n"
                            "    out[0] = setting(); *valid = 1; return 0;\n"
                            "}\n";

// The marker library at path, whose constructor marks a file of a folder
// open to all: the compiler that root starts runs as a user of its own, who
// enters none of root's own folders.
class MarkedLibrary
{
public:
    explicit MarkedLibrary(std::string path) : _path(std::move(path))
    {
        if (!::mkdtemp(_folder) || ::chmod(_folder, 01777) != 0)
            throw std::runtime_error("no folder for the marker");
        _marker = std::string(_folder) + "/loaded";
        ::setenv("QB_TRUST_MARKER", _marker.c_str(), 1);
    }
    ~MarkedLibrary()
    {
        ::unsetenv("QB_TRUST_MARKER");
        Poco::File(_folder).remove(true);
    }
    MarkedLibrary(const MarkedLibrary&) = delete;
    MarkedLibrary& operator=(const MarkedLibrary&) = delete;

    // Put in place as another program would, with extra bytes after it.
    void put(const std::string& extra) const
    {
        std::ifstream original(CCODE_MARKER_LIBRARY, std::ios::binary);
        std::ofstream(_path + ".new", std::ios::binary) << original.rdbuf() << extra;
        ASSERT_EQ(0, std::rename((_path + ".new").c_str(), _path.c_str()));
    }
    // Whether it ran since the last question.
    bool loaded() const { return std::remove(_marker.c_str()) == 0; }

private:
    std::string _path;
    char _folder[32] = "/tmp/qb-ccode-marker-XXXXXX";
    std::string _marker;
};

class CCodeTrustTest : public ::testing::Test
{
public:
    CCodeTrustTest()
    {
        Poco::File(_folder.path()).createDirectories();
        char real[PATH_MAX];
        _path = std::string(::realpath(_folder.path().c_str(), real)) + "/settings.h";
        write("static int setting(void) { return 1; }\n");
        CodeTrust::track({});
        CodeTrust::trust(_folder.path());
    }
    ~CCodeTrustTest() override
    {
        CodeTrust::untrack();
        CodeTrust::trust("");
    }

    void write(const std::string& text) const
    {
        std::ofstream(_path + ".new") << text;
        ASSERT_EQ(0, std::rename((_path + ".new").c_str(), _path.c_str()));
    }

    void compile(CScriptEngine& engine) const
    {
        engine.addIncludePath(_folder.path());
        engine.compile(Program, "");
    }

    static float valueOf(CScriptEngine& engine)
    {
        const float input[1] = {0};
        float output[1] = {-1};
        char valid = 0;
        CCodeFuncCaller caller(input, 1, output, 1, &valid);
        engine.call("value", caller, 5000);
        return output[0];
    }

    std::string refusal() const
    {
        return "'" + _path + "' does not run: it changed since the project was trusted";
    }

    Poco::TemporaryFile _folder;
    std::string _path;
};

TEST_F(CCodeTrustTest, AnIncludedHeaderEditedAfterTheTrustNeverRuns)
{
    struct Case
    {
        const char* name;
        // Compiled before the edit, and what reaches the edited header after it.
        std::function<void(CScriptEngine&, const CCodeTrustTest&)> after;
    };
    const std::vector<Case> cases = {
        {"compiled again",
         [](CScriptEngine& engine, const CCodeTrustTest& test)
         {
             engine.reset();
             test.compile(engine);
         }},
        {"compiled again by a new runner",
         [](CScriptEngine& engine, const CCodeTrustTest&)
         {
             ::kill(engine.getRunnerProcessId(), SIGKILL);
             // The first call finds the runner gone; the next starts another.
             try
             {
                 valueOf(engine);
             }
             catch (const Poco::RuntimeException&)
             {
             }
             valueOf(engine);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        write("static int setting(void) { return 1; }\n");
        CodeTrust::track({});
        CodeTrust::trust(_folder.path());
        CScriptEngine engine;
        compile(engine);
        EXPECT_EQ(1.0f, valueOf(engine));
        EXPECT_EQ(1u, CodeTrust::getTracked().count(_path)) << "recorded at its first compile";

        write("static int setting(void) { return 2; }\n");
        std::string message = "(no failure)";
        try
        {
            c.after(engine, *this);
        }
        catch (const Poco::NoPermissionException& e)
        {
            message = e.message();
        }
        EXPECT_EQ(refusal(), message);
        EXPECT_FALSE(CodeTrust::isTrusted());
        // Nothing compiled from the edited header answers.
        float answer = -1;
        try
        {
            answer = valueOf(engine);
        }
        catch (const Poco::Exception&)
        {
        }
        EXPECT_NE(2.0f, answer);
    }
}

TEST_F(CCodeTrustTest, TheEditedHeaderRunsOnceTrustedAgainOrWhenNothingIsTracked)
{
    {
        CScriptEngine engine;
        compile(engine);
    }
    write("static int setting(void) { return 2; }\n");
    CScriptEngine engine;
    EXPECT_THROW(compile(engine), Poco::NoPermissionException);

    // The user trusts the project as it is now.
    CodeTrust::Digests now = CodeTrust::getTracked();
    now.erase(_path);
    CodeTrust::track(now);
    CodeTrust::trust(_folder.path());
    engine.reset();
    compile(engine);
    EXPECT_EQ(2.0f, valueOf(engine));

    write("static int setting(void) { return 3; }\n");
    CodeTrust::untrack();
    engine.reset();
    compile(engine);
    EXPECT_EQ(3.0f, valueOf(engine)) << "no project file: nothing is checked";
}

// The header reached from the current folder (a project's working folder)
// rather than an include path: recorded and checked under the same name.
TEST_F(CCodeTrustTest, AHeaderOfTheCurrentFolderEditedAfterTheTrustNeverRuns)
{
    char previous[PATH_MAX];
    ASSERT_NE(nullptr, ::getcwd(previous, sizeof previous));
    ASSERT_EQ(0, ::chdir(_folder.path().c_str()));
    CScriptEngine engine;
    engine.compile(Program, "");
    EXPECT_EQ(1.0f, valueOf(engine));
    EXPECT_EQ(1u, CodeTrust::getTracked().count(_path));

    write("static int setting(void) { return 2; }\n");
    engine.reset();
    try
    {
        engine.compile(Program, "");
        ADD_FAILURE() << "no exception";
    }
    catch (const Poco::NoPermissionException& e)
    {
        EXPECT_EQ(refusal(), e.message());
    }
    ASSERT_EQ(0, ::chdir(previous));
}

// A library the user's C names for the compiler to load, in the trusted
// project's folder: the compiler loads it while compiling, and its
// constructor would run then. It is checked before it loads: unchanged it
// loads (and is recorded at its first load), swapped after the trust the
// compile fails naming it and nothing of the new library runs.
TEST_F(CCodeTrustTest, ALibraryTheCompilerLoadsIsCheckedBeforeItLoads)
{
    const std::string folder = _path.substr(0, _path.rfind('/'));
    const std::string library = folder + "/libmark.so";
    const MarkedLibrary marked(library);
    const std::string code = "#pragma comment(option, \"-L" + folder +
                             "\")\n#pragma comment(lib, \"mark\")\nvoid f(void) {}\n";
    struct Case
    {
        const char* name;
        const char* extra; // appended to the library after the first compile; null: none
    };
    const Case cases[] = {{"unchanged", nullptr}, {"swapped", "swapped"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        marked.put("");
        CodeTrust::track({});
        CodeTrust::trust(folder);
        {
            CScriptEngine engine;
            engine.compile(code, "");
        }
        EXPECT_TRUE(marked.loaded()) << "the trusted library ran";
        EXPECT_EQ(1u, CodeTrust::getTracked().count(library)) << "recorded at its first load";

        if (c.extra)
            marked.put(c.extra);
        std::string message = "(no failure)";
        try
        {
            CScriptEngine engine;
            engine.compile(code, "");
        }
        catch (const Poco::NoPermissionException& e)
        {
            message = e.message();
        }
        if (!c.extra)
        {
            EXPECT_EQ("(no failure)", message);
            EXPECT_TRUE(marked.loaded()) << "it loads without a question";
            EXPECT_TRUE(CodeTrust::isTrusted());
            continue;
        }
        EXPECT_EQ("'" + library + "' does not run: it changed since the project was trusted",
                  message);
        EXPECT_FALSE(marked.loaded()) << "the swapped library ran";
        EXPECT_FALSE(CodeTrust::isTrusted());
    }
}

// A library the compiler loads whose own library has no SONAME (it needs it
// by its file name), which another program swaps while the engine checks it:
// what loads is what was checked, in each of three runners.
TEST_F(CCodeTrustTest, ALibrarySwappedWhileTheEngineChecksItNeverRunsSwapped)
{
    const std::string folder = _path.substr(0, _path.rfind('/'));
    const std::string leaf = folder + "/libUtilSystemTrustBare.so";
    const std::string code = "#pragma comment(option, \"-L" + folder +
                             "\")\n#pragma comment(lib, \"baretop\")\nint utilTrustTop(void);\n"
                             "char top(const float* in, float* out, char* valid) {\n"
                             "    out[0] = utilTrustTop(); *valid = 1; return 0;\n}\n";
    // The engine's trust records each file as it checks it, before the
    // runner loads it.
    const int swapper = CodeTrust::addFileListener(
        [&](const CodeTrust::FileEvent& event)
        {
            if (event.kind == CodeTrust::FileEvent::Recorded && event.path == leaf)
            {
                Poco::File(CCODE_SWAPPED_LEAF).copyTo(leaf + ".new");
                std::rename((leaf + ".new").c_str(), leaf.c_str());
            }
        });
    for (int run = 1; run <= 3; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        Poco::File(CCODE_BARE_TOP).copyTo(folder + "/libbaretop.so");
        Poco::File(CCODE_BARE_LEAF).copyTo(leaf);
        CodeTrust::track({});
        CodeTrust::trust(folder);
        CScriptEngine engine;
        engine.compile(code, "");
        EXPECT_EQ(8.0f, Hub::Test::firstOutput(engine, "top")) << "71: the swapped library ran";
        EXPECT_EQ(1u, CodeTrust::getTracked().count(leaf)) << "checked";
        EXPECT_TRUE(CodeTrust::isTrusted());
    }
    CodeTrust::removeFileListener(swapper);
}

// A library of the trusted project's folder that user C opens itself
// (dlopen) is checked by the engine as one the compiler loads: unchanged it
// loads, and is recorded at its first load; swapped after the trust, dlopen
// fails with dlerror naming it and why, the project is restricted and
// nothing of the swapped library runs.
TEST_F(CCodeTrustTest, ALibraryUserCOpensItselfIsCheckedAsTheCompilersLoads)
{
    const std::string folder = _path.substr(0, _path.rfind('/'));
    const std::string library = folder + "/libown.so";
    const MarkedLibrary marked(library);
    const std::string code = "void* dlopen(const char*, int);\nchar* dlerror(void);\n"
                             "char open_it(const float* in, float* out, char* valid) {\n"
                             "    void* library = dlopen(\"" +
                             library +
                             "\", 2);\n"
                             "    if (!library) dbg_trace(dlerror());\n"
                             "    out[0] = library != 0; *valid = 1; return 0;\n}\n";
    for (const bool swap : {false, true})
    {
        SCOPED_TRACE(swap ? "swapped" : "unchanged");
        marked.put("");
        CodeTrust::track({});
        CodeTrust::trust(folder);
        CScriptEngine engine;
        Hub::Test::HostLog log;
        engine.setUserData(&log);
        engine.addFunction(reinterpret_cast<void*>(&Hub::Test::traceHost), "dbg_trace",
                           {"const char*"}, "void");
        engine.compile(code, "");
        EXPECT_EQ(1.0f, Hub::Test::firstOutput(engine, "open_it"));
        EXPECT_TRUE(marked.loaded()) << "the trusted library ran";
        EXPECT_EQ(1u, CodeTrust::getTracked().count(library)) << "recorded at its first load";

        if (swap)
            marked.put("swapped");
        const float opened = Hub::Test::firstOutput(engine, "open_it");
        if (!swap)
        {
            EXPECT_EQ(1.0f, opened);
            EXPECT_TRUE(log.traces.empty()) << log.traces.front();
            EXPECT_TRUE(CodeTrust::isTrusted());
            continue;
        }
        EXPECT_EQ(0.0f, opened);
        EXPECT_EQ((std::vector<std::string>{"'" + library +
                                            "' does not run: it changed since the project "
                                            "was trusted"}),
                  log.traces);
        EXPECT_FALSE(marked.loaded()) << "the swapped library ran";
        EXPECT_FALSE(CodeTrust::isTrusted()) << "the question comes back";
        EXPECT_EQ((std::vector<std::string>{library}), CodeTrust::getChanged());
    }
}

// Every compile of C that names a library loads it again, through the
// check: the runner holds each library it loaded once, so its descriptors
// stay as many as after the first compile, however many follow.
TEST_F(CCodeTrustTest, CompilesThatLoadALibraryKeepNoDescriptors)
{
    const std::string folder = _path.substr(0, _path.rfind('/'));
    ASSERT_EQ(0, ::chmod(folder.c_str(), 01777));
    Poco::File(CCODE_MARKER_LIBRARY).copyTo(folder + "/libmark.so");
    const std::string code = "#pragma comment(option, \"-L" + folder +
                             "\")\n#pragma comment(lib, \"mark\")\nvoid f(void) {}\n";
    CScriptEngine engine;
    std::size_t afterFirst = 0;
    for (int compile = 1; compile <= 1200; ++compile)
    {
        engine.reset();
        try
        {
            engine.compile(code, "");
        }
        catch (const Poco::Exception& e)
        {
            FAIL() << "compile " << compile << ": " << e.displayText();
        }
        const std::size_t descriptors = Hub::Test::openDescriptors(engine.getRunnerProcessId());
        if (compile == 1)
            afterFirst = descriptors;
        if (compile == 1000)
        {
            std::printf("descriptors of the runner after 1 compile: %zu, after 1000: %zu\n",
                        afterFirst, descriptors);
            EXPECT_LE(descriptors, afterFirst + 10);
        }
    }
    EXPECT_TRUE(CodeTrust::isTrusted());
}

} // namespace
