// The runner's watchdog judges what user C cannot write, the runner's
// processor time: a runner that answered is left alone however long its host
// is stopped, while one that forged its answer, or left a thread spinning, is
// ended soon after. Each host is a child of the check's, so that the test can
// stop it; each check runs as the user running the tests and as an ordinary
// user.
#include "ConfinementTestSupport.h"

#include "Hub/CCodeProtocol.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Hub;
using namespace Hub::Test;

namespace
{

// count keeps its static counter; slow answers within its limit; forge
// writes a Done frame of its own to the runner's protocol descriptor, then
// disarms the runner's deadline and spins; leave returns and leaves a thread
// spinning.
const char* const kWatched = R"(#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
static int counter;
char count(const float* input, float* output, char* valid) {
    output[0] = ++counter; *valid = 1; return 0;
}
static long elapsed_ms(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start->tv_sec) * 1000 + (now.tv_nsec - start->tv_nsec) / 1000000;
}
void slow() {
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (elapsed_ms(&start) < 300);
}
void forge() {
    struct itimerspec never;
    int timer = -1;
    FILE* timers = fopen("/proc/self/timers", "r");
    if (timers) { if (fscanf(timers, "ID: %d", &timer) != 1) timer = -1; fclose(timers); }
    memset(&never, 0, sizeof never);
    syscall(SYS_timer_settime, timer, 0, &never, 0);
    write(4, "\x01\x00\x00\x00\x25", 5);
    for (;;);
}
static void* spinner(void* unused) { for (;;); return 0; }
void leave() { pthread_t thread; pthread_create(&thread, 0, spinner, 0); }
)";

enum class HostAct
{
    StoppedDuringTheCall,
    StoppedAfterTheCall,
    Idle,
};

struct HostCase
{
    const char* name;
    const char* function;
    HostAct host;
    bool runnerStays;
};

constexpr long kLimitMs = 1000;
// Within what a runner that may not stay is gone once its host acts no more.
constexpr auto kGoneWithin = 3s;

float counted(CScriptEngine& engine)
{
    const float input[1] = {0};
    float output[1] = {0};
    char valid = 0;
    CCodeFuncCaller caller(input, 1, output, 1, &valid);
    engine.call("count", caller, 5000);
    return output[0];
}

// The host: compiles, counts once and tells its runner, makes the case's
// call when told and says it returned, then, told again, tells its runner
// and counts once more.
[[noreturn]] void host(const std::string& runnerPath, const HostCase& c, Channel& toTest,
                       Channel& toHost)
{
    try
    {
        static CScriptEngine engine(runnerPath); // the host ends by a signal only
        engine.compile(kWatched, "");
        counted(engine);
        toTest.put(engine.getRunnerProcessId());
        if (toHost.take() != 1)
            std::_Exit(2);
        CScriptEngine::SimpleFunctionCaller simple;
        engine.call(c.function, simple, kLimitMs);
        toTest.put(1);
        if (toHost.take() != 1)
            std::_Exit(2);
        const int runner = engine.getRunnerProcessId();
        toTest.put(runner);
        toTest.put(static_cast<std::int64_t>(counted(engine)));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "host of %s: %s\n", c.name, e.what());
        toTest.put(-2);
    }
    for (;;)
        ::pause();
}

bool goneWithin(int runner, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (isRunning(runner) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    return !isRunning(runner);
}

Problems hostCaseProblems(const std::string& runnerPath, const HostCase& c)
{
    Problems problems;
    Channel toTest, toHost;
    const pid_t hostProcess = ::fork();
    if (hostProcess == 0)
        host(runnerPath, c, toTest, toHost);
    const std::int64_t runner = toTest.take();
    if (runner <= 0)
        problems.push_back("the host did not start its runner");
    else
    {
        toHost.put(1);
        if (c.host == HostAct::StoppedDuringTheCall)
        {
            std::this_thread::sleep_for(100ms);
            ::kill(hostProcess, SIGSTOP);
            std::this_thread::sleep_for(3s);
            ::kill(hostProcess, SIGCONT);
        }
        if (toTest.take() != 1)
            problems.push_back("the call did not return");
        else if (c.runnerStays)
        {
            toHost.put(1);
            const std::int64_t after = toTest.take();
            const std::int64_t counter = toTest.take();
            if (after != runner)
                problems.push_back("the runner was replaced");
            if (counter != 2)
                problems.push_back("user C counted " + std::to_string(counter) +
                                   " instead of 2: its static data was lost");
        }
        else
        {
            if (c.host == HostAct::StoppedAfterTheCall)
                ::kill(hostProcess, SIGSTOP);
            if (!goneWithin(static_cast<int>(runner), kGoneWithin))
                problems.push_back("the runner still runs " + std::to_string(kGoneWithin.count()) +
                                   " s later");
        }
    }
    ::kill(hostProcess, SIGKILL);
    ::kill(hostProcess, SIGCONT);
    ::waitpid(hostProcess, nullptr, 0);
    if (runner > 0 && isRunning(static_cast<int>(runner)))
        ::kill(static_cast<int>(runner), SIGKILL);
    for (std::string& problem : problems)
        problem = std::string(c.name) + ": " + problem;
    return problems;
}

const HostCase kHostCases[] = {
    {"a host stopped 3 s during a call answered in time", "slow", HostAct::StoppedDuringTheCall,
     true},
    {"a forged answer, then a spin with the host stopped", "forge", HostAct::StoppedAfterTheCall,
     false},
    {"a thread left spinning after the call, the host idle", "leave", HostAct::Idle, false},
};

Problems watchedHostProblems(const std::string& runnerPath)
{
    Problems problems;
    for (const HostCase& c : kHostCases)
    {
        const Problems found = hostCaseProblems(runnerPath, c);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

} // namespace

TEST_P(UserCodeConfinementTest, ItsWatchdogLeavesARunnerThatAnsweredAloneAndEndsOneThatSpins)
{
    expectNone(watchedHostProblems, true);
}

// Where the kernel gives no process descriptor, every runner's start says
// once that its watchdog cannot watch it, however its calls go.
TEST(UnwatchedRunnerTest, EveryRunnerWithoutItsWatchdogSaysSoOnceAtItsStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!refuseProcessDescriptors())
                std::_Exit(2);
            Problems problems;
            WeftTest::LogCapture log;
            for (int host = 0; host < 40; ++host)
            {
                const std::size_t before = log.texts().size();
                try
                {
                    CScriptEngine engine;
                    engine.compile("void ok() {}\n", "");
                    CScriptEngine::SimpleFunctionCaller simple;
                    for (int i = 0; i < 300; ++i)
                        engine.call("ok", simple, 1000);
                    if (engine.getWatchdogProcessId() != 0)
                        problems.push_back("a watchdog that cannot watch is reported");
                }
                catch (const Poco::Exception& e)
                {
                    problems.push_back(e.displayText());
                }
                int lines = 0;
                const std::vector<std::string> texts = log.texts();
                for (std::size_t i = before; i < texts.size(); ++i)
                    lines += texts[i].find("cannot watch the runner") != std::string::npos ? 1 : 0;
                if (lines != 1)
                    problems.push_back("host " + std::to_string(host) + ": " +
                                       std::to_string(lines) + " lines");
            }
            exitWith(problems);
        },
        ::testing::ExitedWithCode(0), "");
}
