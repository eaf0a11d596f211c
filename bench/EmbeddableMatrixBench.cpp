// Cost of the float determinant and inverse blocks in a pass, against Eigen's
// float PartialPivLU of the same matrix, and their heap allocations per pass
// at unchanged shapes.
#include "BlockPassBench.h"

#include <Eigen/LU>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"

namespace
{

using namespace BlockPassBench;

const std::string plugin = "WeftPluginAlgebraMatrixEmbeddable-1.2.4";

// Well conditioned, so the inverse stays finite.
CvxMatrixXd square(Eigen::Index n)
{
    return CvxMatrixXd::Random(n, n) + CvxMatrixXd::Identity(n, n) * static_cast<double>(n);
}

void blockAgainstLU(benchmark::State& state, const char* type, Eigen::Index n, bool inverse)
{
    const CvxMatrixXd a = square(n);
    const Eigen::MatrixXf af = a.cast<float>();
    Eigen::PartialPivLU<Eigen::MatrixXf> lu(n);
    Eigen::MatrixXf out(n, n);
    float det = 0.0f;
    blockAgainstPlain(state, plugin, type, {{"matrix", a}},
                      [&]
                      {
                          lu.compute(af);
                          if (inverse)
                              out = lu.inverse();
                          else
                              det = lu.determinant();
                          benchmark::DoNotOptimize(out.data());
                          benchmark::DoNotOptimize(det);
                          benchmark::ClobberMemory();
                      });
    state.counters["goal ns"] = 3.0 * state.counters["plain ns"] + 100.0;

    Flows flows(plugin, type, {{"matrix", a}});
    state.counters["block allocs/pass"] = blockAllocationsPerPass(flows, allocations);
}

void BM_BlockMatrixDeterminant(benchmark::State& state)
{
    blockAgainstLU(state, "BlockMatrixDeterminant", 12, false);
}

void BM_BlockMatrixInverse(benchmark::State& state)
{
    blockAgainstLU(state, "BlockMatrixInverse", 13, true);
}

BENCHMARK(BM_BlockMatrixDeterminant)->UseManualTime()->Iterations(20);
BENCHMARK(BM_BlockMatrixInverse)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
