// Cost of an element-wise array block in a pass, against the plain matrix
// expression written into a preallocated matrix. A block's cost is a pass of
// [feeders -> block] minus a pass of the feeders alone, both run on the
// calling thread with processOne. The blocks come from the real plug-in.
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
#include <vector>

namespace
{

using namespace Weft::Core;

const Eigen::Index columns = 1000;

CvxMatrixXd ramp()
{
    return Eigen::RowVectorXd::LinSpaced(columns, -1.0, 1.0);
}
using Clock = std::chrono::steady_clock;

const int passesPerRound = 2000;

// Sends its 1 x 1000 value in every pass, changed in place.
class Feeder : public Filter
{
public:
    explicit Feeder(const std::string& name) : Filter(name, true), out("out", this)
    {
        out.data() = ramp();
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

class Flows
{
public:
    Flows(const char* type, const std::vector<std::string>& inputs)
    {
        const std::string path = Util::System::getApplicationDirectory() + "/" +
                                 "WeftPluginArrayMathInternal-1.2.4" +
                                 Util::System::getModuleSuffix();
        _flows.getPluginManager().loadPlugin(path);
        std::vector<PluginManager::ComponentIndex> installed;
        _flows.getPluginManager().enumerateDynamicPlugins(path, installed);
        withBlock = &_flows.createFilterManager("withBlock");
        feedersOnly = &_flows.createFilterManager("feedersOnly");
        Filter& block =
            withBlock->createFilter("block", type, installed.at(0).name,
                                    installed.at(0).version.toString(), FactoryResolver::Exact);
        for (const std::string& input : inputs)
        {
            _feeders.push_back(std::make_unique<Feeder>("feed." + input));
            withBlock->injectFilter(*_feeders.back());
            _feeders.back()->out.addTarget(block.getInputPin(input));
            _feeders.push_back(std::make_unique<Feeder>("alone." + input));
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
void blockAgainstPlain(benchmark::State& state, const char* type,
                       const std::vector<std::string>& inputs, Plain&& plain)
{
    Flows flows(type, inputs);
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

void BM_FilterCWiseAbs(benchmark::State& state)
{
    const CvxMatrixXd in = ramp();
    CvxMatrixXd out(1, columns);
    blockAgainstPlain(state, "FilterCWiseAbs", {"arrayIn"},
                      [&]
                      {
                          out = in.cwiseAbs();
                          benchmark::DoNotOptimize(out.data());
                          benchmark::ClobberMemory();
                      });
}

void BM_FilterCWisePlus(benchmark::State& state)
{
    const CvxMatrixXd a = ramp();
    const CvxMatrixXd b = a.reverse().eval();
    CvxMatrixXd out(1, columns);
    blockAgainstPlain(state, "FilterCWisePlus", {"arrayA", "arrayB"},
                      [&]
                      {
                          out = a + b;
                          benchmark::DoNotOptimize(out.data());
                          benchmark::ClobberMemory();
                      });
}

BENCHMARK(BM_FilterCWiseAbs)->UseManualTime()->Iterations(50);
BENCHMARK(BM_FilterCWisePlus)->UseManualTime()->Iterations(50);

} // namespace

BENCHMARK_MAIN();
