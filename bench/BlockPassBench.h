// Cost of a plug-in block in a pass, against the plain matrix expression
// written into a preallocated matrix. A block's cost is a pass of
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

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace BlockPassBench
{

using namespace Weft::Core;
using Clock = std::chrono::steady_clock;

const int passesPerRound = 2000;

// Sends its value in every pass, changed in place.
class Feeder : public Filter
{
public:
    Feeder(const std::string& name, const CvxMatrixXd& value) : Filter(name, true), out("out", this)
    {
        out.data() = value;
    }
    const char* getType() const override { return "BenchFeeder"; }
    void processData() override
    {
        out.data()(0, 0) += 1e-9;
        out.flush(_time += 1.0);
    }

    OutputPin<CvxMatrixXd> out;

private:
    double _time = 0.0;
};

// An input pin's name and the value fed to it.
using Input = std::pair<std::string, CvxMatrixXd>;

class Flows
{
public:
    Flows(const std::string& plugin, const char* type, const std::vector<Input>& inputs)
    {
        const std::string path = Util::System::getApplicationDirectory() + "/" + plugin +
                                 Util::System::getModuleSuffix();
        _flows.getPluginManager().loadPlugin(path);
        std::vector<PluginManager::ComponentIndex> installed;
        _flows.getPluginManager().enumerateDynamicPlugins(path, installed);
        withBlock = &_flows.createFilterManager("withBlock");
        feedersOnly = &_flows.createFilterManager("feedersOnly");
        Filter& block =
            withBlock->createFilter("block", type, installed.at(0).name,
                                    installed.at(0).version.toString(), FactoryResolver::Exact);
        for (const Input& input : inputs)
        {
            _feeders.push_back(std::make_unique<Feeder>("feed." + input.first, input.second));
            withBlock->injectFilter(*_feeders.back());
            _feeders.back()->out.addTarget(block.getInputPin(input.first));
            _feeders.push_back(std::make_unique<Feeder>("alone." + input.first, input.second));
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
    FlowManager _flows;
    std::vector<std::unique_ptr<Feeder>> _feeders;
};

template <class F> double nanosecondsPerCall(F&& call)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < passesPerRound; ++i)
        call();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / passesPerRound;
}

// Reports the block's cost per pass beside the plain expression's.
template <class Plain>
void blockAgainstPlain(benchmark::State& state, const std::string& plugin, const char* type,
                       const std::vector<Input>& inputs, Plain&& plain)
{
    Flows flows(plugin, type, inputs);
    double block = 0, feeders = 0, expression = 0;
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
        state.SetIterationTime((both - alone) * 1e-9);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["block ns"] = block / rounds;
    state.counters["feeders ns"] = feeders / rounds;
    state.counters["plain ns"] = expression / rounds;
    // The goal: at most 1.5 x plain + 100 ns.
    state.counters["goal ns"] = 1.5 * expression / rounds + 100.0;
}

} // namespace BlockPassBench
