// Cost of the product and inverse blocks in a pass, against Eigen's A * B and
// A.inverse() written into a ready matrix.
#include "BlockPassBench.h"

#include <Eigen/LU>

namespace
{

using namespace BlockPassBench;

const std::string plugin = "WeftPluginAlgebraMatrixInternal-1.2.4";

// Well conditioned, so the inverse stays finite however long it runs.
CvxMatrixXd square(Eigen::Index n)
{
    return CvxMatrixXd::Random(n, n) + CvxMatrixXd::Identity(n, n) * static_cast<double>(n);
}

void BM_FilterMatrixProduct(benchmark::State& state)
{
    const Eigen::Index n = state.range(0);
    const CvxMatrixXd a = square(n);
    const CvxMatrixXd b = square(n);
    CvxMatrixXd out(n, n);
    blockAgainstPlain(state, plugin, "FilterMatrixProduct", {{"A", a}, {"B", b}},
                      [&]
                      {
                          out.noalias() = a * b;
                          benchmark::DoNotOptimize(out.data());
                          benchmark::ClobberMemory();
                      });
}

void BM_FilterMatrixInv(benchmark::State& state)
{
    const Eigen::Index n = state.range(0);
    const CvxMatrixXd a = square(n);
    CvxMatrixXd out(n, n);
    blockAgainstPlain(state, plugin, "FilterMatrixInv", {{"Input", a}},
                      [&]
                      {
                          out = a.inverse();
                          benchmark::DoNotOptimize(out.data());
                          benchmark::ClobberMemory();
                      });
}

BENCHMARK(BM_FilterMatrixProduct)->Arg(3)->Arg(100)->UseManualTime()->Iterations(20);
BENCHMARK(BM_FilterMatrixInv)->Arg(3)->Arg(100)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
