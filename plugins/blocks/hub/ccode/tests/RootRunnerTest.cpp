// User C that root starts, where root runs it: with every capability, with a
// container's default set, as root of a user namespace. It runs in each,
// under a user of its own wherever the kernel lets the runner change, which no
// other runner holds, and reads no more than that user may beside the
// project's and the compiler's folders. Each setting is made in a child of
// the test program, which runs the check there.
#include "RootSettings.h"

#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Hub;
using namespace Hub::Test;

namespace
{

// Who user code runs as, and what it reaches: output[0..2] of each.
const char* const kIdentity = R"(#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <unistd.h>
static float tried(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}
char who(const float* input, float* output, char* valid) {
    unsigned long long effective = 1;
    char line[256];
    FILE* status = fopen("/proc/self/status", "r");
    while (status && fgets(line, sizeof line, status))
        if (sscanf(line, "CapEff: %llx", &effective) == 1) break;
    if (status) fclose(status);
    output[0] = getuid() >> 16; output[1] = getuid() & 0xffff; output[2] = effective != 0;
    *valid = 1; return 0;
}
char reach(const float* input, float* output, char* valid) {
    output[0] = tried("/etc/shadow"); output[1] = tried(FOREIGN); output[2] = tried("/dev/console");
    *valid = 1; return 0;
}
static void* sleeper(void* unused) { for (;;) pause(); return 0; }
char hold(const float* input, float* output, char* valid) {
    pthread_t thread;
    int made = 0;
    while (made < (int)input[0] && pthread_create(&thread, 0, sleeper, 0) == 0) ++made;
    output[0] = made; *valid = 1; return 0;
}
static void* nothing(void* unused) { return 0; }
char threads(const float* input, float* output, char* valid) {
    pthread_t started[8];
    int made = 0, i;
    for (i = 0; i < 8; ++i)
        if (pthread_create(&started[made], 0, nothing, 0) == 0) ++made;
    for (i = 0; i < made; ++i) pthread_join(started[i], 0);
    output[0] = made; *valid = 1; return 0;
}
)";

std::uint32_t userOf(const std::vector<float>& who)
{
    return static_cast<std::uint32_t>(who[0]) << 16 | static_cast<std::uint32_t>(who[1]);
}

Problems identityProblems(const Setting& setting)
{
    Problems problems;
    WeftTest::LogCapture log;
    // A user of the namespace's lower half, whom no runner takes.
    const std::string foreign = foreignFile(1000);
    CScriptEngine engine;
    engine.defineSymbol("FOREIGN", "\"" + (foreign.empty() ? "/nowhere" : foreign) + "\"");
    engine.compile(kIdentity, "");
    const std::vector<float> who = callOf(engine, "who");
    const std::uint32_t user = userOf(who);
    if (setting.leavesRoot && (user == 0 || who[2] != 0))
        problems.push_back("user C runs as user " + std::to_string(user) +
                           (who[2] != 0 ? " with capabilities" : ""));
    if (!setting.leavesRoot && user != 0)
        problems.push_back("user C runs as user " + std::to_string(user) + " instead of root");
    if (setting.namespaceIds >= 65536 && (user < 32768 || user >= 65536))
        problems.push_back("user " + std::to_string(user) +
                           " is not of the namespace's upper half");
    int notes = 0;
    for (const std::string& text : log.texts())
        notes += text.find("user C runs as root") != std::string::npos ? 1 : 0;
    if (notes != (setting.leavesRoot ? 0 : 1))
        problems.push_back(std::to_string(notes) + " lines say user C runs as root");
    if (setting.leavesRoot)
    {
        const std::vector<float> reached = callOf(engine, "reach");
        const char* const names[] = {"/etc/shadow", "another user's private file", "/dev/console"};
        for (int i = 0; i < 3; ++i)
            if (reached[i] != EACCES && !(i == 1 && foreign.empty()))
                problems.push_back(std::string(names[i]) + ": errno " +
                                   std::to_string(static_cast<int>(reached[i])) +
                                   " instead of EACCES");
    }
    const Problems project = privateFolderProblems(CScriptEngine::getDefaultRunnerPath());
    problems.insert(problems.end(), project.begin(), project.end());
    if (!foreign.empty())
        Poco::File(foreign.substr(0, foreign.rfind('/'))).remove(true);
    return problems;
}

class RootRunnerTest : public ::testing::TestWithParam<Setting>
{
protected:
    void SetUp() override
    {
        if (!isRoot())
            GTEST_SKIP() << "only root makes these settings";
    }
};

} // namespace

TEST_P(RootRunnerTest, RunsUserCodeAsAUserOfItsOwnThatReadsOnlyWhatItMayAndTheProjects)
{
    const Setting setting = GetParam();
    EXPECT_EQ("", describe(inSetting(setting, [&] { return identityProblems(setting); })));
}

const Setting kSettings[] = {
    {"EveryCapability", 0, false, true},
    {"ContainerCapabilities", 0, true, true},
    {"UserNamespaceOf65536Ids", 65536, false, true},
    {"UserNamespaceOfItsOwnIdAlone", 1, false, false},
};

std::string settingName(const ::testing::TestParamInfo<Setting>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(, RootRunnerTest, ::testing::ValuesIn(kSettings), settingName);

// In a user namespace of 4 ids, whose upper two a runner draws from, a
// process of the test's holds one: no runner takes it. One after the other
// they take the other id, or stay root where all eight draws hit the held
// one (one in 256), which without the claim each would take half the time.
TEST(RootRunnerClaimTest, EveryRunnerTakesTheUpperIdThatNoTaskHolds)
{
    if (!isRoot())
        GTEST_SKIP() << "only root makes user namespaces of its own";
    constexpr std::uint32_t kHeld = 3;
    const Setting setting{"UserNamespaceOf4Ids", 4, false, true};
    const auto check = []
    {
        Channel holding;
        const pid_t holder = ::fork();
        if (holder == 0)
        {
            if (::setresgid(kHeld, kHeld, kHeld) != 0 || ::setresuid(kHeld, kHeld, kHeld) != 0)
                std::_Exit(2);
            holding.put(1);
            for (;;)
                ::pause();
        }
        Problems problems;
        if (holding.take() != 1)
            problems.push_back("no process holds user " + std::to_string(kHeld));
        int others = 0;
        for (int runner = 0; runner < 8 && problems.empty(); ++runner)
        {
            CScriptEngine engine;
            engine.defineSymbol("FOREIGN", "\"/nowhere\"");
            engine.compile(kIdentity, "");
            const std::uint32_t user = userOf(callOf(engine, "who"));
            others += user == 2 ? 1 : 0;
            if (user != 2 && user != 0)
                problems.push_back("runner " + std::to_string(runner) + " runs as user " +
                                   std::to_string(user));
        }
        if (problems.empty() && others == 0)
            problems.push_back("no runner took user 2");
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        return problems;
    };
    EXPECT_EQ("", describe(inSetting(setting, check)));
}

// Two root applications in two pid namespaces, whose runners have the same
// process id there: their users differ, so the kernel counts the threads of
// each alone.
TEST(RootRunnersInPidNamespacesTest, HoldUsersOfTheirOwnAndStartTheirThreadsApart)
{
    if (!isRoot())
        GTEST_SKIP() << "only root makes pid namespaces";
    struct Application
    {
        Channel toTest;
        Channel toApplication;
        pid_t process = -1;
    };
    Application applications[2];
    for (Application& application : applications)
    {
        application.process = ::fork();
        if (application.process != 0)
            continue;
        if (::unshare(CLONE_NEWPID) != 0)
            std::_Exit(2);
        const pid_t first = ::fork();
        if (first == 0)
        {
            // The first process of the namespace, ended with the test's child.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            try
            {
                CScriptEngine engine;
                engine.defineSymbol("FOREIGN", "\"/nowhere\"");
                engine.compile(kIdentity, "");
                application.toTest.put(userOf(callOf(engine, "who")));
                const std::int64_t function = application.toApplication.take();
                application.toTest.put(static_cast<std::int64_t>(
                    callOf(engine, function == 1 ? "hold" : "threads", 60)[0]));
            }
            catch (const std::exception&)
            {
                application.toTest.put(-2);
            }
            for (;;)
                ::pause();
        }
        ::waitpid(first, nullptr, 0);
        std::_Exit(0);
    }
    const std::int64_t users[2] = {applications[0].toTest.take(), applications[1].toTest.take()};
    applications[0].toApplication.put(1);
    const std::int64_t held = applications[0].toTest.take();
    applications[1].toApplication.put(2);
    const std::int64_t started = applications[1].toTest.take();
    for (const Application& application : applications)
    {
        ::kill(application.process, SIGKILL);
        ::waitpid(application.process, nullptr, 0);
    }
    EXPECT_GT(users[0], 0);
    EXPECT_GT(users[1], 0);
    EXPECT_NE(users[0], users[1]);
    EXPECT_EQ(60, held);
    EXPECT_EQ(8, started);
}
