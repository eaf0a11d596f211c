// Cost of one filtering step of the IIR designers on a matrix whose shape
// stays, and the heap allocations of such a step (none: the histories are
// rings of matrices of that shape).
#include "Weft/Blocks/SignalProcessing/EllipticIirDesigner.h"
#include "Weft/Blocks/SignalProcessing/PrototypeIirDesigner.h"

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

namespace
{

using namespace Weft::Blocks;

void runSteps(benchmark::State& state, IirDesigner& designer)
{
    const auto side = static_cast<Eigen::Index>(state.range(0));
    const CvxMatrixXd input = CvxMatrixXd::Random(side, side);
    designer.filter(input); // designs and sizes the histories
    for (auto _ : state)
        benchmark::DoNotOptimize(designer.filter(input).data());
    const long long before = allocations.load();
    constexpr int steps = 1000;
    for (int i = 0; i < steps; ++i)
        benchmark::DoNotOptimize(designer.filter(input).data());
    state.counters["allocs/step"] = static_cast<double>(allocations.load() - before) / steps;
    state.counters["elements"] = static_cast<double>(input.size());
}

void BM_ButterworthBandPassOrder4(benchmark::State& state)
{
    PrototypeIirDesigner designer(IirPrototype::Butterworth, IirBandPass, 4, false, 0.1, 0.3);
    runSteps(state, designer);
}

void BM_EllipticLowPassOrder6(benchmark::State& state)
{
    EllipticIirDesigner designer(IirLowPass, 6, 0.2, 0.5, -40.0, 0.0);
    runSteps(state, designer);
}

} // namespace

BENCHMARK(BM_ButterworthBandPassOrder4)->Arg(1)->Arg(3)->Arg(32);
BENCHMARK(BM_EllipticLowPassOrder6)->Arg(1)->Arg(3)->Arg(32);
BENCHMARK_MAIN();
