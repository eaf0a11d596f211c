// The C code engine and its runner process: a call's round trip (p50, p99)
// for data_event with 3 and 32767 floats, beside a bare pipe round trip to a
// child process; how far past its limit a time-out returns (goal: at most
// 50 ms); and the compile time of the C-code block's sample program. Goal:
// the p99 of a 3-float call below 1 ms, so that a 1 kHz flow keeps up. And
// what the runner's watchdog adds to a call of a tiny function, made in turn
// on ten engines with and without it (goal: at most 20 %).
#include "Hub/CCodeSample.h"
#include "Hub/CScriptEngine.h"

#include <Poco/Exception.h>
#include <Poco/Pipe.h>
#include <Poco/Process.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <numeric>
#include <sched.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using namespace Hub;
using Clock = std::chrono::steady_clock;

// The C-code block's text around the user's program.
const char* const kHeader =
    "#include <stdarg.h>\n"
    "#include <stdio.h>\n"
    "static void dbg_printf(const char* f, ...) { char buf[1024]; va_list vl; va_start(vl,f); "
    "vsnprintf(buf, sizeof(buf), f, vl); va_end(vl); dbg_trace(buf); }\n"
    "static void init();\n"
    "static char data_event(const float* input, float* output, char* outputValid);\n";
const char* const kTrailer =
    "void __init() { init(); }\n"
    "char __data_event(const float* input, float* output, char* outputValid) "
    "{ return data_event(input, output, outputValid); }\n";

const char* const kCopyProgram =
    "char data_event(const float* input, float* output, char* outputValid) {\n"
    "    output[0] = input[0]; *outputValid = 1; return 0;\n"
    "}\n"
    "void spin() { for (;;); }\n";

void ignoreTrace(void*, const char*) {}

// Percentiles of the samples as counters, in microseconds.
void reportPercentiles(benchmark::State& state, std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double fraction)
    { return samples[std::min(samples.size() - 1, std::size_t(fraction * samples.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = samples.back();
}

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void BM_CallRoundTrip(benchmark::State& state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    CScriptEngine engine;
    engine.compile(kCopyProgram, "");
    std::vector<float> input(count, 1.0f);
    std::vector<float> output(count, 0.0f);
    std::vector<double> samples;
    for (auto _ : state)
    {
        char valid = 0;
        CCodeFuncCaller caller(input.data(), count, output.data(), count, &valid);
        const Clock::time_point start = Clock::now();
        engine.call("data_event", caller, 3000);
        samples.push_back(microsecondsSince(start));
    }
    reportPercentiles(state, samples);
}
BENCHMARK(BM_CallRoundTrip)->Arg(3)->Arg(32767)->Unit(benchmark::kMicrosecond);

// Twelve bytes to a child and back: the floor under a call's round trip.
void BM_PipeRoundTrip(benchmark::State& state)
{
    Poco::Pipe toChild;
    Poco::Pipe fromChild;
    Poco::ProcessHandle child =
        Poco::Process::launch("/bin/cat", {}, &toChild, &fromChild, nullptr);
    char message[12] = "round trip.";
    std::vector<double> samples;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        toChild.writeBytes(message, sizeof message);
        int got = 0;
        while (got < int(sizeof message))
            got += fromChild.readBytes(message + got, int(sizeof message) - got);
        samples.push_back(microsecondsSince(start));
    }
    toChild.close();
    child.wait();
    reportPercentiles(state, samples);
}
BENCHMARK(BM_PipeRoundTrip)->Unit(benchmark::kMicrosecond);

// Ten engines of a tiny function in a child process of the benchmark's, which
// calls each in turn when asked and says how long each round took. Without
// their watchdogs, pidfd_open() fails in the child and its runners, so that
// each watchdog says at its start that it cannot watch and the engine goes on
// without it.
class EngineChild
{
public:
    static constexpr int kEngines = 10;

    explicit EngineChild(bool watched)
    {
        if (::pipe2(_toChild, O_CLOEXEC) != 0 || ::pipe2(_fromChild, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        _process = ::fork();
        if (_process == 0)
            serve(watched);
        ::close(_toChild[0]);
        ::close(_fromChild[1]);
        if (roundNs(0) < 0)
        {
            stop();
            throw std::runtime_error("the engines did not start");
        }
    }
    ~EngineChild() { stop(); }
    EngineChild(const EngineChild&) = delete;
    EngineChild& operator=(const EngineChild&) = delete;

    // The nanoseconds that rounds of one call on each engine took (0 rounds
    // only say that the engines run); -1 when the child failed.
    std::int64_t roundNs(std::int64_t rounds)
    {
        std::int64_t ns = -1;
        if (::write(_toChild[1], &rounds, sizeof rounds) != sizeof rounds ||
            ::read(_fromChild[0], &ns, sizeof ns) != sizeof ns)
            return -1;
        return ns;
    }

private:
    void stop()
    {
        ::close(_toChild[1]);
        ::close(_fromChild[0]);
        ::kill(_process, SIGKILL);
        ::waitpid(_process, nullptr, 0);
    }

    [[noreturn]] void serve(bool watched)
    {
        ::close(_toChild[1]);
        ::close(_fromChild[0]);
        // Both children, their runners and watchdogs on the same few
        // processors, which they take in turn, so that each meets the same.
        cpu_set_t mine;
        CPU_ZERO(&mine);
        ::sched_getaffinity(0, sizeof mine, &mine);
        cpu_set_t few;
        CPU_ZERO(&few);
        for (int processor = CPU_SETSIZE - 1, kept = 0; processor >= 0 && kept < 3; --processor)
            if (CPU_ISSET(processor, &mine))
            {
                CPU_SET(processor, &few);
                ++kept;
            }
        ::sched_setaffinity(0, sizeof few, &few);
        sock_filter program[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
        if (!watched && (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0))
            std::_Exit(2);
        std::vector<std::unique_ptr<CScriptEngine>> engines;
        float value = 1;
        float result = 0;
        char valid = 0;
        CCodeFuncCaller caller(&value, 1, &result, 1, &valid);
        try
        {
            for (int i = 0; i < kEngines; ++i)
            {
                engines.push_back(std::make_unique<CScriptEngine>());
                engines.back()->compile(kCopyProgram, "");
                engines.back()->call("data_event", caller, 3000);
                if ((engines.back()->getWatchdogProcessId() != 0) != watched)
                    std::_Exit(3);
            }
        }
        catch (const Poco::Exception&)
        {
            std::_Exit(4);
        }
        for (std::int64_t rounds = 0; ::read(_toChild[0], &rounds, sizeof rounds) == sizeof rounds;)
        {
            const Clock::time_point start = Clock::now();
            for (std::int64_t round = 0; round < rounds; ++round)
                for (const auto& engine : engines)
                    engine->call("data_event", caller, 3000);
            const std::int64_t ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
            if (::write(_fromChild[1], &ns, sizeof ns) != sizeof ns)
                break;
        }
        std::_Exit(0);
    }

    int _toChild[2] = {-1, -1};
    int _fromChild[2] = {-1, -1};
    pid_t _process = -1;
};

// One call on each of ten engines with their watchdogs (the time measured),
// then on ten without, in turn, so that both meet the same load. Counters:
// the mean and median microseconds of a call of each, and what the watchdog
// adds in per cent of a call without it: the median of what it added in each
// pair of samples, which a change of load between pairs leaves alone, and
// from the means.
void BM_WatchdogOverhead(benchmark::State& state)
{
    EngineChild watched(true);
    EngineChild unwatched(false);
    constexpr std::int64_t kRounds = 10;
    constexpr double kCallsPerSample = kRounds * EngineChild::kEngines;
    std::vector<double> with;
    std::vector<double> without;
    std::vector<double> added;
    for (auto _ : state)
    {
        const std::int64_t withNs = watched.roundNs(kRounds);
        const std::int64_t withoutNs = unwatched.roundNs(kRounds);
        if (withNs <= 0 || withoutNs <= 0)
        {
            state.SkipWithError("an engine child failed");
            return;
        }
        with.push_back(withNs / 1000.0 / kCallsPerSample);
        without.push_back(withoutNs / 1000.0 / kCallsPerSample);
        added.push_back((double(withNs) / double(withoutNs) - 1) * 100);
        state.SetIterationTime(withNs / 1e9);
    }
    const auto mean = [](const std::vector<double>& samples)
    { return std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size(); };
    const auto median = [](std::vector<double> samples)
    {
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    };
    state.counters["with_us"] = mean(with);
    state.counters["without_us"] = mean(without);
    state.counters["with_p50_us"] = median(with);
    state.counters["without_p50_us"] = median(without);
    state.counters["overhead_pct"] = median(added);
    state.counters["overhead_of_means_pct"] = (mean(with) / mean(without) - 1) * 100;
}
BENCHMARK(BM_WatchdogOverhead)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// How long past its limit a call that never returns gives control back
// (the runner killed and reaped); the next call starts a new runner, which
// is not counted here.
void BM_TimeoutOvershoot(benchmark::State& state)
{
    const long limitMs = 100;
    CScriptEngine engine;
    engine.compile(kCopyProgram, "");
    CScriptEngine::SimpleFunctionCaller simple;
    std::vector<double> overshoot;
    std::vector<double> restart;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Start the runner outside the measured call.
        const Clock::time_point started = Clock::now();
        float value = 0;
        char valid = 0;
        CCodeFuncCaller warm(&value, 1, &value, 1, &valid);
        engine.call("data_event", warm, 3000);
        restart.push_back(microsecondsSince(started));
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        try
        {
            engine.call("spin", simple, limitMs);
        }
        catch (const Poco::TimeoutException&)
        {
        }
        overshoot.push_back(microsecondsSince(start) - limitMs * 1000.0);
    }
    reportPercentiles(state, overshoot);
    std::sort(restart.begin(), restart.end());
    state.counters["restart_p50_us"] = restart[restart.size() / 2];
}
BENCHMARK(BM_TimeoutOvershoot)->Iterations(20)->Unit(benchmark::kMillisecond);

// What setting the block's program costs: a new compiler state, the host
// function, and the sample compiled with the block's header.
void BM_CompileSample(benchmark::State& state)
{
    CScriptEngine engine;
    const std::string code = getCCodeSampleProgram() + kTrailer;
    for (auto _ : state)
    {
        engine.reset();
        engine.addFunction(reinterpret_cast<void*>(&ignoreTrace), "dbg_trace", {"const char*"},
                           "void");
        engine.compile(code, kHeader);
    }
}
BENCHMARK(BM_CompileSample)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
