// The runner's watchdog judges what user C cannot write, what the runner's
// threads ask of the processor outside the engine's requests: a runner that
// answered is left alone however long its host is stopped or loaded, while
// one that forged its answer, or left threads running (however short-lived
// each, and however often the host calls), is ended soon after, and the
// next call gets a new runner. A watchdog that has gone takes its runner
// with it. Each host is a child of the check's, so that the test can stop
// it; each check runs as the user running the tests and as an ordinary user.
#include "ConfinementTestSupport.h"

#include "Hub/CCodeProtocol.h"
#include "WeftTest/LogCapture.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Hub;
using namespace Hub::Test;

namespace
{

// count keeps its static counter; heavy asks the processor for a second;
// forge writes a Done frame of its own to the runner's protocol descriptor,
// then disarms the runner's deadline and spins; leave returns and leaves a
// thread spinning; lanes leaves 4 lanes of threads that each spin 2 ms,
// start their successor and end; four starts and joins 4 short threads.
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
static void spin_us(long us) {
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    do clock_gettime(CLOCK_MONOTONIC, &now);
    while ((now.tv_sec - start.tv_sec) * 1000000 + (now.tv_nsec - start.tv_nsec) / 1000 < us);
}
void heavy() { spin_us(1000000); }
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
static void start_detached(void* (*run)(void*)) {
    pthread_attr_t detached;
    pthread_t thread;
    pthread_attr_init(&detached);
    pthread_attr_setdetachstate(&detached, PTHREAD_CREATE_DETACHED);
    while (pthread_create(&thread, &detached, run, 0) != 0);
}
static void* lane(void* unused) { spin_us(2000); start_detached(lane); return 0; }
void lanes() { int i; for (i = 0; i < 4; ++i) start_detached(lane); }
static void* work(void* unused) { spin_us(100); return 0; }
char four(const float* input, float* output, char* valid) {
    pthread_t threads[4];
    int made = 0, i;
    for (i = 0; i < 4; ++i)
        if (pthread_create(&threads[made], 0, work, 0) == 0) ++made;
    for (i = 0; i < made; ++i) pthread_join(threads[i], 0);
    output[0] = made; *valid = 1; return 0;
}
)";

enum class HostAct
{
    Idle,
    StoppedAfterTheCall,
};

enum class ThenCalls
{
    None,
    Every50Ms,
};

struct HostCase
{
    const char* name;
    const char* function;
    HostAct host;
    ThenCalls then;
};

constexpr long kLimitMs = 1000;
// Within what a runner left with work of user C's is gone once its call
// ended.
constexpr auto kGoneWithin = 3s;
// How long a host goes on calling, at most.
constexpr auto kCallingFor = kGoneWithin + 1s;

float called(CScriptEngine& engine, const char* function)
{
    const float input[1] = {0};
    float output[1] = {0};
    char valid = 0;
    CCodeFuncCaller caller(input, 1, output, 1, &valid);
    engine.call(function, caller, 5000);
    return output[0];
}

// What a host that calls every 50 ms found, as a block does it: before each
// call it asks whether a new runner starts, as after the watchdog ended the
// last one.
struct Calling
{
    std::int64_t failures = 0;
    std::int64_t replaced = 0;
    // The static counter at the last call, and the calls since the runner
    // was last replaced.
    std::int64_t counter = 0;
    std::int64_t sinceReplaced = 0;
};

// A host that stops stops itself between calls, 500 ms on: a call it is in
// may use the processor until its limit and the watchdog's overrun.
Calling callEvery50Ms(CScriptEngine& engine, bool stops)
{
    WeftTest::LogCapture log;
    Calling calling;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + kCallingFor;
    while (std::chrono::steady_clock::now() < end &&
           (calling.replaced == 0 || calling.sinceReplaced < 5))
    {
        if (stops && std::chrono::steady_clock::now() - start > 500ms)
            ::raise(SIGSTOP);
        std::this_thread::sleep_for(50ms);
        if (engine.needsNewRunner())
        {
            ++calling.replaced;
            calling.sinceReplaced = 0;
        }
        try
        {
            calling.counter = static_cast<std::int64_t>(called(engine, "count"));
            ++calling.sinceReplaced;
        }
        catch (const Poco::Exception& e)
        {
            std::fprintf(stderr, "a call every 50 ms: %s\n", e.displayText().c_str());
            ++calling.failures;
        }
    }
    // Why the runners were replaced, for the test's report.
    if (calling.replaced != 1)
        for (const std::string& text : log.texts())
            std::fprintf(stderr, "a call every 50 ms, logged: %s\n", text.c_str());
    return calling;
}

// A host's engine once the test says go: compiled, counted once, its runner
// told to the test.
CScriptEngine& startHost(const std::string& runnerPath, Channel& toTest, Channel& toHost)
{
    static CScriptEngine engine(runnerPath); // the host ends by a signal only
    engine.compile(kWatched, "");
    called(engine, "count");
    toTest.put(engine.getRunnerProcessId());
    if (toHost.take() != 1)
        std::_Exit(2);
    return engine;
}

// The host makes the case's call and says it returned; then calls every
// 50 ms and tells what it found, or, told again, tells its runner and counts
// once more.
[[noreturn]] void host(const std::string& runnerPath, const HostCase& c, Channel& toTest,
                       Channel& toHost)
{
    try
    {
        CScriptEngine& engine = startHost(runnerPath, toTest, toHost);
        CScriptEngine::SimpleFunctionCaller simple;
        engine.call(c.function, simple, kLimitMs);
        toTest.put(1);
        if (c.then == ThenCalls::Every50Ms)
        {
            const Calling calling = callEvery50Ms(engine, c.host == HostAct::StoppedAfterTheCall);
            for (const std::int64_t value :
                 {calling.failures, calling.replaced, std::int64_t(engine.getRunnerProcessId()),
                  calling.counter, calling.sinceReplaced,
                  std::int64_t(engine.getWatchdogProcessId())})
                toTest.put(value);
        }
        else
        {
            if (toHost.take() != 1)
                std::_Exit(2);
            toTest.put(engine.getRunnerProcessId());
            toTest.put(static_cast<std::int64_t>(called(engine, "count")));
        }
    }
    catch (const Poco::Exception& e)
    {
        std::fprintf(stderr, "host of %s: %s\n", c.name, e.displayText().c_str());
        toTest.put(-2);
    }
    for (;;)
        ::pause();
}

bool goneWithin(int process, std::chrono::steady_clock::time_point end)
{
    while (isRunning(process) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    return !isRunning(process);
}

void endHost(pid_t hostProcess)
{
    ::kill(hostProcess, SIGKILL);
    ::kill(hostProcess, SIGCONT);
    ::waitpid(hostProcess, nullptr, 0);
}

Problems callingProblems(Channel& toTest, std::int64_t runner)
{
    const std::int64_t failures = toTest.take();
    const std::int64_t replaced = toTest.take();
    const std::int64_t after = toTest.take();
    const std::int64_t counter = toTest.take();
    const std::int64_t sinceReplaced = toTest.take();
    const std::int64_t watchdog = toTest.take();
    Problems problems;
    if (failures != 0)
        problems.push_back(std::to_string(failures) + " calls every 50 ms failed");
    if (replaced != 1 || after == runner || after <= 0)
        problems.push_back("the runner was replaced " + std::to_string(replaced) + " times");
    if (counter != sinceReplaced)
        problems.push_back("user C counted " + std::to_string(counter) + " in " +
                           std::to_string(sinceReplaced) +
                           " calls of its new runner: its static data did not start afresh");
    if (watchdog <= 0)
        problems.push_back("the new runner has no watchdog");
    return problems;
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
        if (toTest.take() != 1)
            problems.push_back("the call did not return");
        else
        {
            const auto returned = std::chrono::steady_clock::now();
            if (c.host == HostAct::StoppedAfterTheCall && c.then == ThenCalls::None)
                ::kill(hostProcess, SIGSTOP);
            if (!goneWithin(static_cast<int>(runner), returned + kGoneWithin))
                problems.push_back("the runner still runs " + std::to_string(kGoneWithin.count()) +
                                   " s after its call");
            if (c.host == HostAct::Idle && c.then == ThenCalls::Every50Ms)
            {
                const Problems calling = callingProblems(toTest, runner);
                problems.insert(problems.end(), calling.begin(), calling.end());
            }
        }
    }
    endHost(hostProcess);
    if (runner > 0 && isRunning(static_cast<int>(runner)))
        ::kill(static_cast<int>(runner), SIGKILL);
    for (std::string& problem : problems)
        problem = std::string(c.name) + ": " + problem;
    return problems;
}

const HostCase kHostCases[] = {
    {"a forged answer, then a spin, the host stopped", "forge", HostAct::StoppedAfterTheCall,
     ThenCalls::None},
    {"a thread left spinning, the host idle", "leave", HostAct::Idle, ThenCalls::None},
    {"a thread left spinning, the host stopped", "leave", HostAct::StoppedAfterTheCall,
     ThenCalls::None},
    {"4 lanes of 2 ms threads, the host idle", "lanes", HostAct::Idle, ThenCalls::None},
    {"4 lanes of 2 ms threads, the host stopped", "lanes", HostAct::StoppedAfterTheCall,
     ThenCalls::None},
    {"a thread left spinning, calls every 50 ms", "leave", HostAct::Idle, ThenCalls::Every50Ms},
    {"a thread left spinning, calls every 50 ms, then the host stopped", "leave",
     HostAct::StoppedAfterTheCall, ThenCalls::Every50Ms},
};

Problems leftWorkProblems(const std::string& runnerPath)
{
    Problems problems;
    for (const HostCase& c : kHostCases)
    {
        const Problems found = hostCaseProblems(runnerPath, c);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

// A host that asks for a second of the processor in a call under an 8 s
// limit, with the processor it runs on shared, is stopped 10 s: during the
// call (past the call's limit and the watchdog's overrun), or between calls.
// Its runner is never ended: the calls after count on in it.
[[noreturn]] void healthyHost(const std::string& runnerPath, int processor, Channel& toTest,
                              Channel& toHost)
{
    try
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        if (::sched_setaffinity(0, sizeof one, &one) != 0)
            std::_Exit(2);
        CScriptEngine& engine = startHost(runnerPath, toTest, toHost);
        CScriptEngine::SimpleFunctionCaller simple;
        engine.call("heavy", simple, 8000);
        toTest.put(1);
        for (int round = 0; round < 2; ++round)
        {
            if (toHost.take() != 1)
                std::_Exit(2);
            toTest.put(engine.getRunnerProcessId());
            toTest.put(static_cast<std::int64_t>(called(engine, "count")));
        }
    }
    catch (const Poco::Exception& e)
    {
        std::fprintf(stderr, "a healthy host: %s\n", e.displayText().c_str());
        toTest.put(-2);
    }
    for (;;)
        ::pause();
}

Problems healthyRunnerProblems(const std::string& runnerPath)
{
    constexpr auto kStopped = 10s;
    cpu_set_t mine;
    CPU_ZERO(&mine);
    ::sched_getaffinity(0, sizeof mine, &mine);
    int processor = 0;
    while (processor < CPU_SETSIZE - 1 && !CPU_ISSET(processor, &mine))
        ++processor;
    std::vector<pid_t> spinners;
    for (int i = 0; i < 8; ++i)
    {
        spinners.push_back(::fork());
        if (spinners.back() == 0)
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(processor, &one);
            ::sched_setaffinity(0, sizeof one, &one);
            for (;;)
                ;
        }
    }
    struct Host
    {
        const char* name = nullptr;
        Channel toTest, toHost;
        pid_t process = -1;
        std::int64_t runner = 0;
    };
    Host hosts[2];
    hosts[0].name = "stopped during the call";
    hosts[1].name = "stopped between calls";
    for (Host& h : hosts)
    {
        h.process = ::fork();
        if (h.process == 0)
            healthyHost(runnerPath, processor, h.toTest, h.toHost);
    }
    Problems problems;
    for (Host& h : hosts)
    {
        h.runner = h.toTest.take();
        h.toHost.put(1);
    }
    // Stopped after it began the call, and resumed once its limit and the
    // watchdog's overrun have passed.
    Host& during = hosts[0];
    std::this_thread::sleep_for(200ms);
    ::kill(during.process, SIGSTOP);
    const auto resumeDuring = std::chrono::steady_clock::now() + kStopped;
    Host& between = hosts[1];
    std::int64_t counted[2][2] = {};
    const auto count = [&](Host& h, std::int64_t* counter)
    {
        h.toHost.put(1);
        if (h.toTest.take() != h.runner)
            problems.push_back(std::string(h.name) + ": the runner was replaced");
        *counter = h.toTest.take();
    };
    if (between.toTest.take() != 1)
        problems.push_back("the heavy call of the host stopped between calls did not return");
    count(between, &counted[1][0]);
    ::kill(between.process, SIGSTOP);
    const auto resumeBetween = std::chrono::steady_clock::now() + kStopped;
    std::this_thread::sleep_until(resumeDuring);
    ::kill(during.process, SIGCONT);
    if (during.toTest.take() != 1)
        problems.push_back("the heavy call of the host stopped during it did not return");
    count(during, &counted[0][0]);
    count(during, &counted[0][1]);
    std::this_thread::sleep_until(resumeBetween);
    ::kill(between.process, SIGCONT);
    count(between, &counted[1][1]);
    for (int h = 0; h < 2; ++h)
        if (counted[h][0] != 2 || counted[h][1] != 3)
            problems.push_back(std::string(hosts[h].name) + ": user C counted " +
                               std::to_string(counted[h][0]) + " and " +
                               std::to_string(counted[h][1]) +
                               " instead of 2 and 3: its static data was lost");
    for (const Host& h : hosts)
        endHost(h.process);
    for (const pid_t spinner : spinners)
        endHost(spinner);
    return problems;
}

// Calls that each start and join short threads, which end while the
// watchdog lists and reads the runner's threads: the watchdog stays, and
// every call is answered in the one runner.
Problems shortThreadsProblems(const std::string& runnerPath)
{
    Problems problems;
    WeftTest::LogCapture log;
    for (int run = 0; run < 5 && problems.empty(); ++run)
    {
        CScriptEngine engine(runnerPath);
        engine.compile(kWatched, "");
        called(engine, "count");
        const int runner = engine.getRunnerProcessId();
        const int watchdog = engine.getWatchdogProcessId();
        int fewer = 0;
        for (int i = 0; i < 1000; ++i)
            fewer += called(engine, "four") != 4 ? 1 : 0;
        const std::string in = "run " + std::to_string(run) + ": ";
        if (fewer > 0)
            problems.push_back(in + std::to_string(fewer) + " calls started fewer than 4 threads");
        if (engine.getRunnerProcessId() != runner)
            problems.push_back(in + "the runner was replaced");
        if (watchdog <= 0 || engine.getWatchdogProcessId() != watchdog || !isRunning(watchdog))
            problems.push_back(in + "the watchdog has gone");
    }
    for (const std::string& text : log.texts())
        if (text.find("watchdog") != std::string::npos)
            problems.push_back("logged: " + text);
    return problems;
}

// A watchdog killed between calls: the next call looks at it as it waits
// for its answer, which it takes, then ends the runner; one line says so,
// naming the runner, and the call after runs in a new, watched runner. Or
// the engine finds it when its owner asks before the call, as a block does.
Problems killedWatchdogProblems(const std::string& runnerPath)
{
    const struct
    {
        const char* how;
        bool askedFirst;
    } findings[] = {{"at the next call", false}, {"asked before the next call", true}};
    Problems problems;
    for (const auto& finding : findings)
    {
        const std::string in = std::string(finding.how) + ": ";
        WeftTest::LogCapture log;
        CScriptEngine engine(runnerPath);
        engine.compile(kWatched, "");
        called(engine, "count");
        const int runner = engine.getRunnerProcessId();
        const int watchdog = engine.getWatchdogProcessId();
        if (watchdog <= 0)
            return {in + "the runner has no watchdog"};
        ::kill(watchdog, SIGKILL);
        if (!goneWithin(watchdog, std::chrono::steady_clock::now() + kMustHappen))
            return {in + "the watchdog did not end"};
        if (finding.askedFirst && !engine.needsNewRunner())
            problems.push_back(in + "the runner was kept");
        if (!finding.askedFirst && called(engine, "count") != 2)
            problems.push_back(in + "the call did not run in its runner");
        if (isRunning(runner))
            problems.push_back(in + "the runner still runs");
        std::vector<std::string> lines;
        for (const std::string& text : log.texts())
            if (text.find("watchdog") != std::string::npos)
                lines.push_back(text);
        if (lines.size() != 1 || lines[0] != "The C code runner " + std::to_string(runner) +
                                                 " is ended: its watchdog was killed (signal 9)")
            problems.push_back(in + std::to_string(lines.size()) +
                               " lines about the watchdog: " + describe(lines));
        if (called(engine, "count") != 1)
            problems.push_back(in + "the call after did not run in a new runner");
        if (engine.getRunnerProcessId() == runner || engine.getWatchdogProcessId() <= 0 ||
            !isRunning(engine.getWatchdogProcessId()))
            problems.push_back(in + "the new runner is not watched");
    }
    return problems;
}

} // namespace

TEST_P(UserCodeConfinementTest, ItsWatchdogEndsARunnerWithWorkLeftWithinSecondsOfTheCall)
{
    expectNone(leftWorkProblems, true);
}

TEST_P(UserCodeConfinementTest, ItsWatchdogNeverEndsAHealthyRunnerOnABusyOrStoppedHost)
{
    expectNone(healthyRunnerProblems, true);
}

TEST_P(UserCodeConfinementTest, ItsWatchdogStaysWhileCallsStartAndJoinShortThreads)
{
    expectNone(shortThreadsProblems);
}

TEST_P(UserCodeConfinementTest, AKilledWatchdogEndsItsRunnerAtTheNextCall)
{
    expectNone(killedWatchdogProblems);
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
            for (int host = 0; host < 3; ++host)
            {
                const std::size_t before = log.texts().size();
                try
                {
                    CScriptEngine engine;
                    engine.compile("void ok() {}\n", "");
                    CScriptEngine::SimpleFunctionCaller simple;
                    for (int i = 0; i < 3; ++i)
                        engine.call("ok", simple, 1000);
                    if (engine.getWatchdogProcessId() != 0)
                        problems.push_back("a watchdog that cannot watch is reported");
                    if (engine.needsNewRunner())
                        problems.push_back("a runner that was never watched is replaced");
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
