// The C code engine and its runner process: a call's round trip (p50, p99)
// for data_event with 3 and 32767 floats, beside a bare pipe round trip to a
// child process; how far past its limit a time-out returns (goal: at most
// 50 ms); and the compile time of the C-code block's sample program. Goal:
// the p99 of a 3-float call below 1 ms, so that a 1 kHz flow keeps up.
#include "Hub/CCodeSample.h"
#include "Hub/CScriptEngine.h"

#include <Poco/Exception.h>
#include <Poco/Pipe.h>
#include <Poco/Process.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
