// Cost of an element-wise array block in a pass, against the plain matrix
// expression written into a preallocated matrix.
#include "BlockPassBench.h"

namespace
{

using namespace BlockPassBench;

const Eigen::Index columns = 1000;
const std::string plugin = "WeftPluginArrayMathInternal-1.2.4";

CvxMatrixXd ramp()
{
    return Eigen::RowVectorXd::LinSpaced(columns, -1.0, 1.0);
}

void BM_FilterCWiseAbs(benchmark::State& state)
{
    const CvxMatrixXd in = ramp();
    CvxMatrixXd out(1, columns);
    blockAgainstPlain(state, plugin, "FilterCWiseAbs", {{"arrayIn", in}},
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
    blockAgainstPlain(state, plugin, "FilterCWisePlus", {{"arrayA", a}, {"arrayB", b}},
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
