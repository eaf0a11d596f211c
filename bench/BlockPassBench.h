// Cost of a plug-in block in a pass, against the plain expression (or
// hand-written code) writing into preallocated values. A block's cost is a pass of
// [feeders -> block] minus a pass of the feeders alone, both run on the
// calling thread with processOne. The blocks come from the real plug-in.
#pragma once

#include "Util/System/DynamicLibrary.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/PluginManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace BlockPassBench
{

using namespace Weft::Core;
using Clock = std::chrono::steady_clock;

const int passesPerRound = 2000;

// Sends its value in every pass, changed in place: a matrix, or a byte
// record on a text pin.
template <class T> class Feeder : public Filter
{
public:
    Feeder(const std::string& name, const T& value) : Filter(name, true), out("out", this)
    {
        out.data() = value;
    }
    const char* getType() const override { return "BenchFeeder"; }
    void processData() override
    {
        touch(out.data());
        out.flush(_time += 1.0);
    }

    OutputPin<T> out;

private:
    static void touch(CvxMatrixXd& value) { value(0, 0) += 1e-9; }
    static void touch(std::string& value)
    {
        if (!value.empty())
            value[0] = static_cast<char>(value[0] ^ 1);
    }

    double _time = 0.0;
};

// Loads the plug-in from the build's bin folder and makes a block of its
// type, named "block", in flow.
inline Filter& createBlock(FlowManager& flows, FilterManager& flow, const std::string& plugin,
                           const char* type)
{
    const std::string path =
        Util::System::getApplicationDirectory() + "/" + plugin + Util::System::getModuleSuffix();
    flows.getPluginManager().loadPlugin(path);
    std::vector<PluginManager::ComponentIndex> installed;
    flows.getPluginManager().enumerateDynamicPlugins(path, installed);
    return flow.createFilter("block", type, installed.at(0).name,
                             installed.at(0).version.toString(), FactoryResolver::Exact);
}

// An input pin's name and the value fed to it.
struct Input
{
    Input(std::string pin, CvxMatrixXd matrix) : pin(std::move(pin)), value(std::move(matrix)) {}
    Input(std::string pin, std::string record) : pin(std::move(pin)), value(std::move(record)) {}

    std::string pin;
    std::variant<CvxMatrixXd, std::string> value;
};

// Sets a block's properties before its first pass.
using Configure = std::function<void(Filter&)>;

class Flows
{
public:
    Flows(const std::string& plugin, const char* type, const std::vector<Input>& inputs,
          const Configure& configure = {})
    {
        withBlock = &_flows.createFilterManager("withBlock");
        feedersOnly = &_flows.createFilterManager("feedersOnly");
        Filter& block = createBlock(_flows, *withBlock, plugin, type);
        if (configure)
            configure(block);
        for (const Input& input : inputs)
        {
            AbstractOutputPin& out = addFeeder("feed." + input.pin, input.value);
            withBlock->injectFilter(*_feeders.back());
            out.addTarget(block.getInputPin(input.pin));
            addFeeder("alone." + input.pin, input.value);
            feedersOnly->injectFilter(*_feeders.back());
        }
    }

    ~Flows()
    {
        for (auto& feeder : _feeders)
        {
            if (withBlock->hasFilter(feeder->getName()))
                withBlock->extractFilter(*feeder);
            else
                feedersOnly->extractFilter(*feeder);
        }
        _flows.clearFilterManagers();
    }

    FilterManager* withBlock = nullptr;
    FilterManager* feedersOnly = nullptr;

private:
    // Keeps a feeder of the value's type; returns its output.
    AbstractOutputPin& addFeeder(const std::string& name,
                                 const std::variant<CvxMatrixXd, std::string>& value)
    {
        return std::visit(
            [&](const auto& v) -> AbstractOutputPin&
            {
                auto feeder = std::make_unique<Feeder<std::decay_t<decltype(v)>>>(name, v);
                AbstractOutputPin& out = feeder->out;
                _feeders.push_back(std::move(feeder));
                return out;
            },
            value);
    }

    FlowManager _flows;
    std::vector<std::unique_ptr<Filter>> _feeders;
};

template <class F> double nanosecondsPerCall(F&& call)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < passesPerRound; ++i)
        call();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / passesPerRound;
}

// The block's heap allocations per pass once running: passes with the block
// minus passes of the feeders alone, counted by the program's allocation
// counter (AllocationCounter.h).
inline double blockAllocationsPerPass(Flows& flows, const std::atomic<long long>& counter)
{
    flows.withBlock->processOne();
    const long long before = counter;
    for (int i = 0; i < passesPerRound; ++i)
        flows.withBlock->processOne();
    const long long withBlock = counter - before;
    const long long middle = counter;
    for (int i = 0; i < passesPerRound; ++i)
        flows.feedersOnly->processOne();
    const long long alone = counter - middle;
    return static_cast<double>(withBlock - alone) / static_cast<double>(passesPerRound);
}

// Reports the block's cost per pass beside the plain expression's.
template <class Plain>
void blockAgainstPlain(benchmark::State& state, const std::string& plugin, const char* type,
                       const std::vector<Input>& inputs, Plain&& plain,
                       const Configure& configure = {})
{
    Flows flows(plugin, type, inputs, configure);
    double block = 0, feeders = 0, expression = 0;
    // Best rounds too: on a loaded machine the means carry other work.
    double bestBoth = 1e300, bestAlone = 1e300, bestExpression = 1e300;
    for (int i = 0; i < 100; ++i)
        flows.withBlock->processOne();
    for (auto _ : state)
    {
        const double both = nanosecondsPerCall([&] { flows.withBlock->processOne(); });
        const double alone = nanosecondsPerCall([&] { flows.feedersOnly->processOne(); });
        const double direct = nanosecondsPerCall(plain);
        block += both - alone;
        feeders += alone;
        expression += direct;
        bestBoth = std::min(bestBoth, both);
        bestAlone = std::min(bestAlone, alone);
        bestExpression = std::min(bestExpression, direct);
        state.SetIterationTime((both - alone) * 1e-9);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["block ns"] = block / rounds;
    state.counters["feeders ns"] = feeders / rounds;
    state.counters["plain ns"] = expression / rounds;
    state.counters["best block ns"] = bestBoth - bestAlone;
    state.counters["best plain ns"] = bestExpression;
    // The goal: at most 1.5 x plain + 100 ns.
    state.counters["goal ns"] = 1.5 * expression / rounds + 100.0;
}

} // namespace BlockPassBench
