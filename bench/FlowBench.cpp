// Throughput of flows: a source and a chain of N blocks that add 1 to a 1x3
// matrix, run by the flows' workers at minimum period 0, in one flow, split
// across two flows and as three chains in three flows side by side, beside a
// plain loop doing the same arithmetic and beside passes run on the calling
// thread. Each reports its ratio to its reference, measured in the same run. Also counts heap
// allocations per pass in steady state, times the hand-off of a value from one flow to another,
// and times building such a chain through the engine's calls, as a script or a paste does, with
// its links made along the chain and from its end back.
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
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <time.h>

#include "AllocationCounter.h"

namespace
{

using namespace Weft::Core;
using Clock = std::chrono::steady_clock;

using FlowTest::CountingIncrement;
using FlowTest::Increment;
using FlowTest::Source;

// How the blocks of a benchmark are laid out in flows.
enum class Layout
{
    OneFlow,    // a source and N incrementers in one flow
    TwoFlows,   // the same chain, the source and the first half in one flow, the rest in another
    ThreeFlows, // three such chains side by side, each in a flow of its own
};

// In which order a chain's links are made.
enum class Links
{
    AsCreated, // each block linked to the one before it as it comes
    FromEnd,   // every block created first, then linked from the chain's end back to its source
};

// A flow manager with chains of a source and N incrementers.
class Chain
{
public:
    Chain(int n, Layout layout, Links links = Links::AsCreated)
    {
        _flowManager.getFilterFactory().registerFactory(_sourceFactory);
        _flowManager.getFilterFactory().registerFactory(_incrementFactory);
        _flowManager.getFilterFactory().registerFactory(_countingFactory);
        const int chains = layout == Layout::ThreeFlows ? 3 : 1;
        for (int c = 0; c < chains; ++c)
        {
            const std::string prefix = std::to_string(c);
            FilterManager& first = _flowManager.createFilterManager("A" + prefix);
            FilterManager& second =
                layout == Layout::TwoFlows ? _flowManager.createFilterManager("B" + prefix) : first;
            auto* source = &static_cast<Source&>(first.createFilter(
                "s" + prefix, "Source", "Bench", "1.0.0", FactoryResolver::Exact));
            std::vector<AbstractOutputPin*> outputs{&source->out};
            std::vector<AbstractInputPin*> inputs;
            CountingIncrement* end = nullptr;
            for (int i = 0; i < n; ++i)
            {
                FilterManager& flow = i < n / 2 ? first : second;
                const bool counts = &flow != &first && i == n - 1;
                auto& block = static_cast<Increment&>(flow.createFilter(
                    prefix + "i" + std::to_string(i), counts ? "CountingIncrement" : "Increment",
                    "Bench", "1.0.0", FactoryResolver::Exact));
                if (links == Links::AsCreated)
                    outputs.back()->addTarget(block.in);
                outputs.push_back(&block.out);
                inputs.push_back(&block.in);
                if (counts)
                    end = &static_cast<CountingIncrement&>(block);
            }
            if (links == Links::FromEnd)
                for (int i = n - 1; i >= 0; --i)
                    outputs[i]->addTarget(*inputs[i]);
            sources.push_back(source);
            countingEnds.push_back(end);
        }
    }
    ~Chain() { _flowManager.clearFilterManagers(); }

    FlowManager& flows() { return _flowManager; }

    // Values through to the ends of all chains so far. Within one flow every
    // pass takes the source's value to the chain's end, so the source's count
    // tells it; a chain that ends in another flow counts at its end.
    long long delivered() const
    {
        long long sum = 0;
        for (std::size_t c = 0; c < sources.size(); ++c)
            sum += countingEnds[c] ? countingEnds[c]->delivered.load() : sources[c]->passes.load();
        return sum;
    }
    long long produced() const { return sources.front()->passes; }

    std::vector<Source*> sources;
    // Beside each source, the counting block at its chain's end, or null.
    std::vector<CountingIncrement*> countingEnds;

private:
    FilterFactory<Source> _sourceFactory{"Bench", "1.0.0"};
    FilterFactory<Increment> _incrementFactory{"Bench", "1.0.0"};
    FilterFactory<CountingIncrement> _countingFactory{"Bench", "1.0.0"};
    FlowManager _flowManager;
};

double cpuSecondsOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CPU time of the whole process: on a loaded machine the workers' share of the
// wall clock varies from run to run, their CPU time per pass much less.
double processCpuSeconds()
{
    return cpuSecondsOf(CLOCK_PROCESS_CPUTIME_ID);
}

void reportPasses(benchmark::State& state, double seconds, long long passes, long long allocs,
                  int blocks)
{
    state.counters["passes/s"] = benchmark::Counter(passes / seconds);
    state.counters["ns/block"] = benchmark::Counter(seconds * 1e9 / (double(passes) * blocks));
    state.counters["allocs/pass"] = benchmark::Counter(double(allocs) / double(passes));
}

// What the workers did while they were watched.
struct Watched
{
    double seconds = 0;
    double cpuSeconds = 0;
    long long passes = 0; // values through to the ends of the chains
    long long produced = 0;
    long long allocs = 0;

    double cpuNsPerBlock(int blocks) const { return cpuSeconds * 1e9 / (double(passes) * blocks); }
};

// Starts the flows, lets them settle and watches them in slices of 50 ms:
// each slice is one iteration of state when given, else there are slices.
Watched watchFlows(Chain& chain, benchmark::State* state, int slices)
{
    chain.flows().startFilterManagers();
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // steady state
    Watched watched;
    auto slice = [&]
    {
        const long long delivered0 = chain.delivered();
        const long long produced0 = chain.produced();
        const long long allocs0 = allocations;
        const double cpu0 = processCpuSeconds();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        watched.cpuSeconds += processCpuSeconds() - cpu0;
        watched.allocs += allocations - allocs0;
        watched.passes += chain.delivered() - delivered0;
        watched.produced += chain.produced() - produced0;
        watched.seconds += elapsed;
        return elapsed;
    };
    if (state)
        for (auto _ : *state)
            state->SetIterationTime(slice());
    else
        for (int i = 0; i < slices; ++i)
            slice();
    chain.flows().stopFilterManagers();
    return watched;
}

// CPU ns per block and pass of a chain of n blocks (and its source) in one
// flow, watched for ten slices: the reference of the other layouts.
double oneFlowCpuNsPerBlock(int n)
{
    Chain chain(n, Layout::OneFlow);
    return watchFlows(chain, nullptr, 10).cpuNsPerBlock(n + 1);
}

// ns per block and pass of the plain loop over n + 1 matrices, in CPU time
// of the calling thread, over about 200 ms.
double plainLoopNsPerBlock(int n);

// The workers run freely; each iteration watches them for 50 ms. Each layout
// also reports its figure against its reference, measured in the same run:
// one flow against the plain loop (and, beyond 10 blocks, against one flow
// of 10 blocks), two and three flows against one flow of the same chain.
void runningFlows(benchmark::State& state, Layout layout)
{
    const int n = static_cast<int>(state.range(0));
    Watched watched;
    {
        Chain chain(n, layout);
        watched = watchFlows(chain, &state, 0);
    }
    reportPasses(state, watched.seconds, watched.passes, watched.allocs, n + 1);
    // With two flows this is both workers' time per value through the chain;
    // with three, all three workers' time per value through one of the chains.
    const double cpuNs = watched.cpuNsPerBlock(n + 1);
    state.counters["cpu ns/block"] = benchmark::Counter(cpuNs);
    switch (layout)
    {
    case Layout::OneFlow:
        state.counters["x plain"] = benchmark::Counter(cpuNs / plainLoopNsPerBlock(n));
        if (n > 10)
            state.counters["x 10 blocks"] = benchmark::Counter(cpuNs / oneFlowCpuNsPerBlock(10));
        break;
    case Layout::TwoFlows:
        state.counters["producer passes/s"] =
            benchmark::Counter(watched.produced / watched.seconds);
        state.counters["x one flow"] = benchmark::Counter(cpuNs / oneFlowCpuNsPerBlock(n));
        break;
    case Layout::ThreeFlows:
        state.counters["x one flow"] = benchmark::Counter(cpuNs / oneFlowCpuNsPerBlock(n));
        break;
    }
}

void BM_OneFlow(benchmark::State& state)
{
    runningFlows(state, Layout::OneFlow);
}

void BM_TwoFlows(benchmark::State& state)
{
    runningFlows(state, Layout::TwoFlows);
}

// Three chains side by side on three workers: what flows cost each other.
void BM_ThreeFlows(benchmark::State& state)
{
    runningFlows(state, Layout::ThreeFlows);
}

// Passes run on the calling thread: the engine's cost without thread hand-over.
void BM_ProcessOne(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Chain chain(n, Layout::OneFlow);
    FilterManager& flow = chain.flows().getFilterManager("A0");
    for (int i = 0; i < 100; ++i)
        flow.processOne();

    const long long allocs0 = allocations;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        flow.processOne();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    reportPasses(state, seconds, state.iterations(), allocations - allocs0, n + 1);
    state.counters["x plain"] = benchmark::Counter(
        seconds * 1e9 / (double(state.iterations()) * (n + 1)) / plainLoopNsPerBlock(n));
}

// The same arithmetic in a plain loop over preallocated matrices.
class PlainLoop
{
public:
    explicit PlainLoop(int n) : _values(n + 1, CvxMatrixXd::Zero(1, 3)) {}

    void pass()
    {
        _values[0].setConstant(++_count);
        for (std::size_t i = 1; i < _values.size(); ++i)
            _values[i] = _values[i - 1].array() + 1.0;
        benchmark::DoNotOptimize(_values.back().data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<CvxMatrixXd> _values;
    double _count = 0;
};

double plainLoopNsPerBlock(int n)
{
    PlainLoop loop(n);
    const double cpu0 = cpuSecondsOf(CLOCK_THREAD_CPUTIME_ID);
    long long passes = 0;
    double cpu = 0;
    while (cpu < 0.2)
    {
        for (int i = 0; i < 1000; ++i)
            loop.pass();
        passes += 1000;
        cpu = cpuSecondsOf(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    }
    return cpu * 1e9 / (double(passes) * (n + 1));
}

void BM_PlainLoop(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    PlainLoop loop(n);

    const long long allocs0 = allocations;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        loop.pass();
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

// Microseconds per block of building a chain, by link order and chain length,
// for the ratio between lengths.
std::map<std::pair<Links, int>, double> buildUsPerBlock;

// Creates a flow of a source and n incrementers linked in the given order;
// the flow's teardown is not timed. Its ratio to a chain of 100 blocks built
// first in the same run shows whether a block added costs more in a longer
// flow.
void buildChain(benchmark::State& state, Links links)
{
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        auto chain = std::make_unique<Chain>(n, Layout::OneFlow, links);
        // The order the worker follows is part of building.
        const std::size_t ordered = chain->flows().getFilterManager("A0").getSortedNodes().size();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        if (ordered != std::size_t(n) + 1)
            state.SkipWithError("the chain's order lacks blocks");
    }
    const double usPerBlock = seconds * 1e6 / (double(state.iterations()) * (n + 1));
    buildUsPerBlock[{links, n}] = usPerBlock;
    state.counters["us/block"] = usPerBlock;
    if (n != 100 && buildUsPerBlock.count({links, 100}))
        state.counters["x 100 blocks"] = usPerBlock / buildUsPerBlock[{links, 100}];
}

// Each block linked as it comes, as a user draws a chain.
void BM_BuildChain(benchmark::State& state)
{
    buildChain(state, Links::AsCreated);
}

// Linked from the end back to the source, as a file, a paste or a script may
// list the links.
void BM_BuildChainFromEnd(benchmark::State& state)
{
    buildChain(state, Links::FromEnd);
}

BENCHMARK(BM_OneFlow)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Iterations(20);
BENCHMARK(BM_TwoFlows)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ThreeFlows)->Arg(10)->Arg(100)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ProcessOne)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_HandOffConsumerSpinning)->UseManualTime()->Iterations(40);
BENCHMARK(BM_HandOffConsumerAsleep)->UseManualTime()->Iterations(40);
// 100 first: the reference of the longer chains.
BENCHMARK(BM_BuildChain)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildChainFromEnd)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
