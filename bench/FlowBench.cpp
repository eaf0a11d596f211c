// Throughput of flows: a source and a chain of N blocks that add 1 to a 1x3
// matrix, run by the flows' workers at minimum period 0, in one flow and split
// across two flows, beside a plain loop doing the same arithmetic and beside
// passes run on the calling thread. Also counts heap allocations per pass in
// steady state, and times the hand-off of a value from one flow to another.
#include "FlowBlocks.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterFactory.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "AllocationCounter.h"

namespace
{

using namespace Weft::Core;
using Clock = std::chrono::steady_clock;

using FlowTest::Increment;
using FlowTest::Source;

// A flow manager with a source and N incrementers; with two flows the source
// and the first half run in one flow, the rest in the other.
class Chain
{
public:
    Chain(int n, bool twoFlows)
    {
        _flowManager.getFilterFactory().registerFactory(_sourceFactory);
        _flowManager.getFilterFactory().registerFactory(_incrementFactory);
        FilterManager& first = _flowManager.createFilterManager("A");
        FilterManager& second = twoFlows ? _flowManager.createFilterManager("B") : first;
        source = &static_cast<Source&>(
            first.createFilter("s", "Source", "Bench", "1.0.0", FactoryResolver::Exact));
        AbstractOutputPin* previous = &source->out;
        for (int i = 0; i < n; ++i)
        {
            FilterManager& flow = i < n / 2 ? first : second;
            auto& block = static_cast<Increment&>(flow.createFilter(
                "i" + std::to_string(i), "Increment", "Bench", "1.0.0", FactoryResolver::Exact));
            previous->addTarget(block.in);
            previous = &block.out;
            last = &block;
        }
    }
    ~Chain() { _flowManager.clearFilterManagers(); }

    FlowManager& flows() { return _flowManager; }

    Source* source = nullptr;
    Increment* last = nullptr;

private:
    FilterFactory<Source> _sourceFactory{"Bench", "1.0.0"};
    FilterFactory<Increment> _incrementFactory{"Bench", "1.0.0"};
    FlowManager _flowManager;
};

// CPU time of the whole process: on a loaded machine the workers' share of the
// wall clock varies from run to run, their CPU time per pass much less.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void reportPasses(benchmark::State& state, double seconds, long long passes, long long allocs,
                  int blocks)
{
    state.counters["passes/s"] = benchmark::Counter(passes / seconds);
    state.counters["ns/block"] = benchmark::Counter(seconds * 1e9 / (double(passes) * blocks));
    state.counters["allocs/pass"] = benchmark::Counter(double(allocs) / double(passes));
}

// The workers run freely; each iteration watches them for 50 ms.
void runningFlows(benchmark::State& state, bool twoFlows)
{
    const int n = static_cast<int>(state.range(0));
    Chain chain(n, twoFlows);
    chain.flows().startFilterManagers();
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // steady state

    double seconds = 0;
    double cpuSeconds = 0;
    long long passes = 0;
    long long produced = 0;
    long long allocs = 0;
    for (auto _ : state)
    {
        const long long delivered0 = chain.last->delivered;
        const long long produced0 = chain.source->passes;
        const long long allocs0 = allocations;
        const double cpu0 = processCpuSeconds();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        cpuSeconds += processCpuSeconds() - cpu0;
        allocs += allocations - allocs0;
        passes += chain.last->delivered - delivered0;
        produced += chain.source->passes - produced0;
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    chain.flows().stopFilterManagers();
    reportPasses(state, seconds, passes, allocs, n + 1);
    // With two flows this is both workers' time per value through the chain.
    state.counters["cpu ns/block"] =
        benchmark::Counter(cpuSeconds * 1e9 / (double(passes) * (n + 1)));
    if (twoFlows)
        state.counters["producer passes/s"] = benchmark::Counter(produced / seconds);
}

void BM_OneFlow(benchmark::State& state)
{
    runningFlows(state, false);
}

void BM_TwoFlows(benchmark::State& state)
{
    runningFlows(state, true);
}

// Passes run on the calling thread: the engine's cost without thread hand-over.
void BM_ProcessOne(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Chain chain(n, false);
    FilterManager& flow = chain.flows().getFilterManager("A");
    for (int i = 0; i < 100; ++i)
        flow.processOne();

    const long long allocs0 = allocations;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        flow.processOne();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    reportPasses(state, seconds, state.iterations(), allocations - allocs0, n + 1);
}

// The same arithmetic in a plain loop over preallocated matrices.
void BM_PlainLoop(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<CvxMatrixXd> values(n + 1, CvxMatrixXd::Zero(1, 3));
    double count = 0;

    const long long allocs0 = allocations;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        values[0].setConstant(++count);
        for (int i = 1; i <= n; ++i)
            values[i] = values[i - 1].array() + 1.0;
        benchmark::DoNotOptimize(values[n].data());
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    reportPasses(state, seconds, state.iterations(), allocations - allocs0, n + 1);
}

double nowNs()
{
    return double(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count());
}

// Sends the time of its pass.
class Stamper : public Filter
{
public:
    explicit Stamper(const std::string& name) : Filter(name, true), out("out", this) {}
    static const char* getTypeName() { return "Stamper"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        out.data() = nowNs();
        out.flush(0);
    }
    OutputPin<double> out;
};

// Keeps how long each value took from its flush to this pass.
class Stopwatch : public Filter
{
public:
    explicit Stopwatch(const std::string& name) : Filter(name, true), in("in", this)
    {
        latencies.reserve(1 << 20);
    }
    static const char* getTypeName() { return "Stopwatch"; }
    const char* getType() const override { return getTypeName(); }
    void processData() override
    {
        while (in.updateData())
        {
            const double sent = in.data(true);
            if (latencies.size() < latencies.capacity())
                latencies.push_back(nowNs() - sent);
        }
    }
    InputPin<double> in;
    std::vector<double> latencies; // read after the flow has stopped
};

// A value flushed in flow A every millisecond and read in flow B's pass; B
// spins at period 0 on a non-blocking input, or sleeps on a blocking one.
void handOffLatency(benchmark::State& state, bool consumerSleeps)
{
    FilterFactory<Stamper> stamperFactory{"Bench", "1.0.0"};
    FilterFactory<Stopwatch> stopwatchFactory{"Bench", "1.0.0"};
    FlowManager flows;
    flows.getFilterFactory().registerFactory(stamperFactory);
    flows.getFilterFactory().registerFactory(stopwatchFactory);
    FilterManager& producer = flows.createFilterManager("A");
    FilterManager& consumer = flows.createFilterManager("B");
    producer.setMinPeriod(1);
    auto& stamper = static_cast<Stamper&>(
        producer.createFilter("s", "Stamper", "Bench", "1.0.0", FactoryResolver::Exact));
    auto& stopwatch = static_cast<Stopwatch&>(
        consumer.createFilter("w", "Stopwatch", "Bench", "1.0.0", FactoryResolver::Exact));
    stopwatch.in.setIsBlocking(consumerSleeps);
    stamper.out.addTarget(stopwatch.in);
    flows.startFilterManagers();
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    flows.stopFilterManagers();
    std::vector<double> sorted = stopwatch.latencies;
    flows.clearFilterManagers();
    if (sorted.empty())
        return;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median us"] = sorted[sorted.size() / 2] / 1000.0;
    state.counters["p99 us"] = sorted[sorted.size() * 99 / 100] / 1000.0;
    state.counters["values"] = double(sorted.size());
}

void BM_HandOffConsumerSpinning(benchmark::State& state)
{
    handOffLatency(state, false);
}

void BM_HandOffConsumerAsleep(benchmark::State& state)
{
    handOffLatency(state, true);
}

BENCHMARK(BM_OneFlow)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Iterations(20);
BENCHMARK(BM_TwoFlows)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ProcessOne)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_HandOffConsumerSpinning)->UseManualTime()->Iterations(40);
BENCHMARK(BM_HandOffConsumerAsleep)->UseManualTime()->Iterations(40);

} // namespace

BENCHMARK_MAIN();
