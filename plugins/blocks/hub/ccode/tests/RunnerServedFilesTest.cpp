// What root's user C reads through the engine: while it compiles, what the
// compile was given; during a call, the trusted project's folder alone, in
// each working-folder mode a project may set, wherever root runs. A link
// user C makes in a folder served to it never makes the engine open what it
// leads to outside, with the kernel's openat2 and without.
#include "RootSettings.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/ScopeExit.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace Hub;
using namespace Hub::Test;
using Util::System::CodeTrust;

namespace
{

// The settings in which root's runner leaves root, so that the engine
// serves it what its user may not read.
const Setting kLeavingSettings[] = {
    {"EveryCapability", 0, false, true},
    {"ContainerCapabilities", 0, true, true},
    {"UserNamespaceOf65536Ids", 65536, false, true},
};

// What user C opens (reach) and reads (number) among the paths of PATHS.
const char* const kReader = R"(#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
static const char* paths[] = { PATHS };
char reach(const float* input, float* output, char* valid) {
    int fd = open(paths[(int)input[0]], O_RDONLY);
    output[0] = fd < 0 ? errno : 0;
    if (fd >= 0) close(fd);
    *valid = 1; return 0;
}
char number(const float* input, float* output, char* valid) {
    int value = -1;
    FILE* file = fopen(paths[(int)input[0]], "r");
    output[0] = file ? 0 : errno;
    if (file) { fscanf(file, "%d", &value); fclose(file); }
    output[1] = value; *valid = 1; return 0;
}
)";

// A folder of root's that only root enters, in /tmp (a user namespace's
// root enters no folder of the host's root, TMPDIR among them).
std::string privateFolder(const char* name)
{
    std::string path = std::string("/tmp/qb-ccode-") + name + "-XXXXXX";
    if (!::mkdtemp(&path[0]) || ::chmod(path.c_str(), 0700) != 0)
        throw std::runtime_error("no folder");
    return path;
}

void writeFile(const std::string& path, const std::string& text, mode_t mode)
{
    std::ofstream(path) << text;
    if (::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot set the mode of " + path);
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Where the application's current folder is in each working-folder mode of
// a project: the application's folder, the project's, or the folder it was
// started from (here root's own, holding another user's private folder).
enum class WorkingFolder
{
    Application,
    Project,
    Startup,
};

std::string modeName(WorkingFolder mode)
{
    switch (mode)
    {
    case WorkingFolder::Application:
        return "Application";
    case WorkingFolder::Project:
        return "Project";
    case WorkingFolder::Startup:
        break;
    }
    return "Startup";
}

void PrintTo(WorkingFolder mode, std::ostream* out)
{
    *out << modeName(mode);
}

// A probe of user C's during a call: the path, and whether it must read.
struct Probe
{
    std::string what;
    std::string path;
    bool served;
};

Problems workingFolderProblems(WorkingFolder mode)
{
    Problems problems;
    const std::string top = privateFolder("served");
    const Util::System::ScopeExit removeTop([&] { Poco::File(top).remove(true); });
    const std::string project = top + "/my project";
    const std::string include = top + "/include";
    const std::string startup = top + "/startup";
    for (const std::string& folder : {project, include, startup})
        if (::mkdir(folder.c_str(), 0700) != 0)
            throw std::runtime_error("no folder " + folder);
    writeFile(project + "/data.txt", "7\n", 0600);
    writeFile(include + "/included.h", "#define FROM_INCLUDE 5\n", 0600);
    writeFile(startup + "/secret", "1\n", 0600);
    // A user of the namespace's lower half, whom no runner takes.
    const std::string foreign = foreignFile(1000, startup);
    if (foreign.empty())
        throw std::runtime_error("no file of another user's");

    std::vector<Probe> probes = {
        {"/etc/shadow, /etc an include folder", "/etc/shadow", false},
        {"the project's data file", project + "/data.txt", true},
    };
    std::string working = Util::System::getApplicationDirectory();
    if (mode == WorkingFolder::Project)
    {
        working = project;
        probes.push_back(
            {"the project's data file named from the working folder", "data.txt", true});
    }
    if (mode == WorkingFolder::Startup)
    {
        working = startup;
        probes.push_back({"root's file below the working folder", startup + "/secret", false});
        probes.push_back({"another user's file below the working folder", foreign, false});
    }
    // What the compile reads of the working folder: a quoted include (the
    // application's folder holds none of the test's).
    const bool localHeader = mode != WorkingFolder::Application;
    if (localHeader)
        writeFile(working + "/local.h", "#define FROM_WORKING 3\n", 0600);

    const std::string previousProject = CodeTrust::getFolder();
    CodeTrust::trust(project);
    const Util::System::ScopeExit restoreProject([&] { CodeTrust::trust(previousProject); });
    char previous[PATH_MAX];
    if (!::getcwd(previous, sizeof previous) || ::chdir(working.c_str()) != 0)
        throw std::runtime_error("cannot enter " + working);
    const Util::System::ScopeExit back([&] { (void)::chdir(previous); });

    std::string paths;
    for (const Probe& probe : probes)
        paths += (paths.empty() ? "" : ", ") + quoted(probe.path);
    try
    {
        CScriptEngine engine;
        engine.addIncludePath(include);
        engine.addIncludePath("/etc");
        engine.defineSymbol("PATHS", paths);
        const std::string header =
            localHeader ? "#include \"local.h\"\n" : "#define FROM_WORKING 3\n";
        engine.compile(std::string(kReader) +
                           "#include \"included.h\"\n"
                           "char constants(const float* input, float* output, char* valid) {\n"
                           "    output[0] = FROM_INCLUDE; output[1] = FROM_WORKING; *valid = 1;\n"
                           "    return 0;\n}\n",
                       header);
        const std::vector<float> constants = callOf(engine, "constants");
        if (constants[0] != 5 || constants[1] != 3)
            problems.push_back("the headers of the include and working folders gave " +
                               std::to_string(constants[0]) + " and " +
                               std::to_string(constants[1]));
        for (std::size_t i = 0; i < probes.size(); ++i)
        {
            const Probe& probe = probes[i];
            const float reached = callOf(engine, "reach", static_cast<float>(i))[0];
            if (probe.served)
            {
                const std::vector<float> read = callOf(engine, "number", static_cast<float>(i));
                if (reached != 0 || read[0] != 0 || read[1] != 7)
                    problems.push_back(probe.what + ": errno " + std::to_string(reached) + ", " +
                                       std::to_string(read[0]) + ", read " +
                                       std::to_string(read[1]) + " instead of 7");
            }
            else if (reached != EACCES)
                problems.push_back(probe.what + ": errno " + std::to_string(reached) +
                                   " instead of EACCES");
        }
    }
    catch (const Poco::Exception& e)
    {
        problems.push_back(e.displayText());
    }
    return problems;
}

class RunnerServedFilesTest : public ::testing::TestWithParam<std::tuple<Setting, WorkingFolder>>
{
protected:
    void SetUp() override
    {
        if (!isRoot())
            GTEST_SKIP() << "only root's runner is served files";
    }
};

TEST_P(RunnerServedFilesTest, ACallReadsOfTheFoldersOnlyTheProjectsWhatTheCompileReadsOfThemAll)
{
    const auto& [setting, mode] = GetParam();
    const WorkingFolder working = mode;
    EXPECT_EQ("", describe(inSetting(setting, [&] { return workingFolderProblems(working); })));
}

INSTANTIATE_TEST_SUITE_P(
    , RunnerServedFilesTest,
    ::testing::Combine(::testing::ValuesIn(kLeavingSettings),
                       ::testing::Values(WorkingFolder::Application, WorkingFolder::Project,
                                         WorkingFolder::Startup)),
    [](const auto& info)
    { return std::string(std::get<0>(info.param).name) + modeName(std::get<1>(info.param)); });

// Links user C plants in a folder open to all that is served to it: as the
// project's folder during its calls, or as an include folder of its next
// compile.
enum class Served
{
    AsTheProject,
    AsAnIncludeFolder,
};

struct LinkCase
{
    Served served;
    // Whether openat2 fails as where the kernel has none.
    bool withoutOpenat2;
};

void PrintTo(const LinkCase& link, std::ostream* out)
{
    *out << (link.served == Served::AsTheProject ? "in the project" : "in an include folder")
         << (link.withoutOpenat2 ? " without openat2" : "");
}

// A writer of a FIFO, whose open returns only once a reader opened it.
class BlockedWriter
{
public:
    explicit BlockedWriter(std::string fifo)
        : _fifo(std::move(fifo)), _thread(
                                      [this]
                                      {
                                          const int fd = ::open(_fifo.c_str(), O_WRONLY);
                                          _opened = true;
                                          if (fd >= 0)
                                              ::close(fd);
                                      })
    {
    }
    // Lets it through and joins it.
    ~BlockedWriter()
    {
        const int reader = ::open(_fifo.c_str(), O_RDONLY | O_NONBLOCK);
        _thread.join();
        if (reader >= 0)
            ::close(reader);
    }
    BlockedWriter(const BlockedWriter&) = delete;
    BlockedWriter& operator=(const BlockedWriter&) = delete;

    bool hasOpened() const { return _opened; }

private:
    std::string _fifo;
    std::atomic<bool> _opened{false};
    std::thread _thread;
};

const char* const kPlanter = R"(#include <errno.h>
#include <fcntl.h>
#include <unistd.h>
void plant(void) {
    symlink(OUTSIDE "/fifo", SHARED "/to_fifo");
    symlink(OUTSIDE "/secret", SHARED "/to_secret");
    symlink("inside", SHARED "/to_inside");
}
static float tried(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}
char reach(const float* input, float* output, char* valid) {
    output[0] = tried(SHARED "/to_fifo"); output[1] = tried(SHARED "/to_secret");
    output[2] = tried(SHARED "/to_inside");
    *valid = 1; return 0;
}
)";

Problems linkProblems(const LinkCase& link)
{
    Problems problems;
    if (link.withoutOpenat2 && !refuseSystemCall(SYS_openat2))
        return {"cannot refuse openat2"};
    const std::string outside = privateFolder("outside");
    const std::string shared = privateFolder("shared");
    const Util::System::ScopeExit remove(
        [&]
        {
            Poco::File(outside).remove(true);
            Poco::File(shared).remove(true);
        });
    if (::chmod(shared.c_str(), 01777) != 0 || ::mkfifo((outside + "/fifo").c_str(), 0666) != 0)
        throw std::runtime_error("no shared folder or FIFO");
    writeFile(outside + "/secret", "1\n", 0600);
    // What a link that stays in the folder leads to is served as it is.
    writeFile(shared + "/inside", "enum { kInside = 2 };\n", 0600);

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 ||
        ::inotify_add_watch(watch, (outside + "/secret").c_str(), IN_OPEN | IN_ACCESS) < 0 ||
        ::inotify_add_watch(watch, (outside + "/fifo").c_str(), IN_OPEN | IN_ACCESS) < 0)
        throw std::runtime_error("no watch");
    const Util::System::ScopeExit closeWatch([&] { ::close(watch); });
    const std::string previousProject = CodeTrust::getFolder();
    CodeTrust::trust(link.served == Served::AsTheProject ? shared : std::string());
    const Util::System::ScopeExit restoreProject([&] { CodeTrust::trust(previousProject); });
    {
        BlockedWriter writer(outside + "/fifo");
        try
        {
            CScriptEngine engine;
            engine.defineSymbol("OUTSIDE", quoted(outside));
            engine.defineSymbol("SHARED", quoted(shared));
            engine.compile(kPlanter, "");
            CScriptEngine::SimpleFunctionCaller simple;
            engine.call("plant", simple, 5000);
            if (link.served == Served::AsTheProject)
            {
                const std::vector<float> reached = callOf(engine, "reach");
                if (reached[0] != EACCES || reached[1] != EACCES || reached[2] != 0)
                    problems.push_back(
                        "user C opened the links with errno " + std::to_string(reached[0]) + ", " +
                        std::to_string(reached[1]) + " and " + std::to_string(reached[2]) +
                        " instead of EACCES, " + "EACCES and 0");
            }
            else
            {
                const auto include = [&](const std::string& name)
                {
                    CScriptEngine compiler;
                    compiler.addIncludePath(shared);
                    compiler.compile("#include \"" + name + "\"\n", "");
                };
                for (const char* name : {"to_fifo", "to_secret"})
                    try
                    {
                        include(name);
                        problems.push_back(std::string("a compile included ") + name);
                    }
                    catch (const Poco::Exception&)
                    {
                    }
                include("to_inside");
            }
        }
        catch (const Poco::Exception& e)
        {
            problems.push_back(e.displayText());
        }
        if (writer.hasOpened())
            problems.push_back("the FIFO's writer went on");
        // Before the writer is let through, which opens the FIFO.
        char events[4096];
        if (::read(watch, events, sizeof events) > 0)
            problems.push_back("a target outside was opened");
    }
    return problems;
}

class RunnerServedLinkTest : public ::testing::TestWithParam<std::tuple<Setting, LinkCase>>
{
protected:
    void SetUp() override
    {
        if (!isRoot())
            GTEST_SKIP() << "only root's runner is served files";
    }
};

TEST_P(RunnerServedLinkTest, ALinkUserCPlantsNeverMakesTheEngineOpenAPipeOrAFileOutside)
{
    const auto& [setting, link] = GetParam();
    const LinkCase planted = link;
    EXPECT_EQ("", describe(inSetting(setting, [&] { return linkProblems(planted); })));
}

INSTANTIATE_TEST_SUITE_P(
    , RunnerServedLinkTest,
    ::testing::Combine(::testing::ValuesIn(kLeavingSettings),
                       ::testing::Values(LinkCase{Served::AsTheProject, false},
                                         LinkCase{Served::AsTheProject, true},
                                         LinkCase{Served::AsAnIncludeFolder, false},
                                         LinkCase{Served::AsAnIncludeFolder, true})),
    [](const auto& info)
    {
        const LinkCase& link = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) +
               (link.served == Served::AsTheProject ? "InTheProject" : "InAnIncludeFolder") +
               (link.withoutOpenat2 ? "WithoutOpenat2" : "");
    });

} // namespace
