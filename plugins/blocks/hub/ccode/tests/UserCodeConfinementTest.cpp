// What user C prints reaches the log line by line, while its runner runs and
// when a time-out stops it. Each check runs as the user running the tests and
// as an unprivileged user: a limit means nothing to root, so when the tests
// run as root a child drops to "nobody" and runs the check there, with a copy
// of the runner that nobody can start.
#include "CCodeTestSupport.h"

#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Hub;
using namespace Hub::Test;
using namespace std::chrono_literals;

namespace
{

// Bounds for what must happen: generous, since a correct run takes a small
// part of them.
constexpr auto kMustHappen = 20s;

using Problems = std::vector<std::string>;
using Check = std::function<Problems(const std::string& runner)>;

enum class Identity
{
    Itself,
    Unprivileged,
};

void PrintTo(Identity identity, std::ostream* out)
{
    *out << (identity == Identity::Itself ? "as itself" : "as nobody");
}

bool isRoot()
{
    return ::geteuid() == 0;
}

// Threads that start and end, a thread bomb, and printing through stdio.
const char* const kThreadsAndPrinting = R"(#include <pthread.h>
#include <stdio.h>
#include <unistd.h>
static int ran[8];
static void* mark(void* slot) { *(int*)slot = 1; return 0; }
char threads(const float* input, float* output, char* valid) {
    pthread_t started[8];
    int made = 0, seen = 0, i;
    for (i = 0; i < 8; ++i)
        if (pthread_create(&started[made], 0, mark, &ran[i]) == 0) ++made;
    for (i = 0; i < made; ++i) pthread_join(started[i], 0);
    for (i = 0; i < 8; ++i) seen += ran[i];
    output[0] = made; output[1] = seen; *valid = 1; return 0;
}
static void* sleeper(void* unused) { for (;;) pause(); return 0; }
void thread_bomb() {
    pthread_t thread;
    int made = 0;
    while (pthread_create(&thread, 0, sleeper, 0) == 0) ++made;
    printf("made %d threads\n", made);
    for (;;) pthread_create(&thread, 0, sleeper, 0);
}
void printing() { printf("printed %d\n", 1); puts("put"); }
void print_then_loop() { printf("before the end\n"); puts("and again"); for (;;); }
)";

bool logged(WeftTest::LogCapture& log, const std::string& line)
{
    const std::vector<std::string> texts = log.texts();
    return std::find(texts.begin(), texts.end(), "C code: " + line) != texts.end();
}

Problems printProblems(const std::string& runner)
{
    Problems problems;
    WeftTest::LogCapture log;
    CScriptEngine engine(runner);
    engine.compile(kThreadsAndPrinting, "");
    CScriptEngine::SimpleFunctionCaller simple;
    engine.call("printing", simple, 5000);
    for (const char* line : {"printed 1", "put"})
        if (!logged(log, line))
            problems.push_back(std::string("\"") + line + "\" not logged when the call returned");
    try
    {
        engine.call("print_then_loop", simple, 300);
        problems.push_back("the endless loop returned");
    }
    catch (const Poco::TimeoutException&)
    {
    }
    for (const char* line : {"before the end", "and again"})
        if (!logged(log, line))
            problems.push_back(std::string("\"") + line + "\" not logged when the runner ended");
    return problems;
}

std::string describe(const Problems& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

// In a child of its own (the test program started again): the runner copied
// where nobody can start it, then the user changed to nobody. The change of
// user leaves the child undumpable, which would shield it from nobody's
// processes by itself: an ordinary user's application is dumpable.
[[noreturn]] void runAsNobody(const Check& check)
{
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t user = nobody ? nobody->pw_uid : 65534;
    const gid_t group = nobody ? nobody->pw_gid : 65534;
    char folder[] = "/tmp/qb-ccode-XXXXXX";
    const std::string copy = std::string(::mkdtemp(folder)) + "/weft-ccode-runner";
    Poco::File(CScriptEngine::getDefaultRunnerPath()).copyTo(copy);
    if (::chmod(folder, 0755) != 0 || ::chmod(copy.c_str(), 0755) != 0 ||
        ::chown(folder, user, group) != 0 || ::chown(copy.c_str(), user, group) != 0 ||
        ::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0 ||
        ::getuid() != user || ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0)
    {
        std::fprintf(stderr, "cannot become nobody: %s\n", std::strerror(errno));
        std::_Exit(2);
    }
    Problems problems;
    try
    {
        problems = check(copy);
    }
    catch (const std::exception& e)
    {
        problems.push_back(std::string("exception: ") + e.what());
    }
    ::unlink(copy.c_str());
    ::rmdir(folder);
    std::fputs(describe(problems).c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(problems.empty() ? 0 : 1);
}

class UserCodeConfinementTest : public ::testing::TestWithParam<Identity>
{
protected:
    void expectNone(const Check& check)
    {
        if (GetParam() == Identity::Itself || !isRoot())
        {
            EXPECT_EQ("", describe(check(CScriptEngine::getDefaultRunnerPath())));
            return;
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(runAsNobody(check), ::testing::ExitedWithCode(0), "");
    }
};

} // namespace

TEST_P(UserCodeConfinementTest, WhatItPrintsReachesTheLogWhileItRunsAndWhenItIsStopped)
{
    expectNone(printProblems);
}

INSTANTIATE_TEST_SUITE_P(, UserCodeConfinementTest,
                         ::testing::Values(Identity::Itself, Identity::Unprivileged),
                         [](const ::testing::TestParamInfo<Identity>& info)
                         { return info.param == Identity::Itself ? "AsItself" : "AsNobody"; });
