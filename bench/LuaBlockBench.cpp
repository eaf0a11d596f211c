// Cost of a Lua block's pass: the number block passing a value through, and
// the matrix block copying its input to its output, against a plain copy.
#include "BlockPassBench.h"

#include <cstring>

namespace
{

using namespace BlockPassBench;

// Each benchmark passes blockAgainstPlain a Lua block's type, the matrix for its input pin and a
// lambda that does the same work in plain C++ as the yardstick. The matrix case is shared by two
// sizes, so fixed cost per pass and cost per element can be told apart.
const std::string plugin = "WeftPluginLua-1.2.0";

void BM_FilterLuaNumber(benchmark::State& state)
{
    const CvxMatrixXd in = CvxMatrixXd::Constant(1, 1, 2.0);
    CvxMatrixXd out(1, 1);
    blockAgainstPlain(state, plugin, "FilterLuaNumber", {{"inData[0]", in}},
                      [&]
                      {
                          out(0, 0) = in(0, 0);
                          benchmark::DoNotOptimize(out.data());
                          benchmark::ClobberMemory();
                      });
}

void copyThrough(benchmark::State& state, Eigen::Index size)
{
    const CvxMatrixXd in = CvxMatrixXd::Random(size, size);
    CvxMatrixXd out(size, size);
    blockAgainstPlain(state, plugin, "FilterLuaArray", {{"inData[0]", in}},
                      [&]
                      {
                          // Copies 72 bytes for size 3 and 8,000,000 for size 1000.
                          std::memcpy(out.data(), in.data(), sizeof(double) * in.size());
                          benchmark::DoNotOptimize(out.data());
                          benchmark::ClobberMemory();
                      });
}

void BM_FilterLuaArray3x3(benchmark::State& state)
{
    copyThrough(state, 3);
}

void BM_FilterLuaArray1000x1000(benchmark::State& state)
{
    copyThrough(state, 1000);
}

// The time is the one reported by hand for each iteration, and the fixed counts keep the large
// matrix down to two.
BENCHMARK(BM_FilterLuaNumber)->UseManualTime()->Iterations(50);
BENCHMARK(BM_FilterLuaArray3x3)->UseManualTime()->Iterations(50);
BENCHMARK(BM_FilterLuaArray1000x1000)->UseManualTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
