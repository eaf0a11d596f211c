// Cost of one Merayo calibration against its floor, three column-pivoting QR
// solves of the same j x 9 design matrix (one per refinement of the fit):
// both grow linearly with the sample count.
#include "Weft/Blocks/Calibration/MerayoComputer.h"

#include <Eigen/QR>
#include <benchmark/benchmark.h>

#include <random>

namespace
{

// Noisy samples of an ellipsoid about (12, -25, 8).
CvxMatrixXd ellipsoidSamples(Eigen::Index n)
{
    std::mt19937 random(7);
    std::normal_distribution<double> normal;
    Eigen::Matrix3d softIron;
    softIron << 44, 2, -0.8, 4, 36, 1.2, -1.6, 2.4, 40;
    CvxMatrixXd samples(n, 3);
    for (Eigen::Index i = 0; i < n; ++i)
    {
        Eigen::Vector3d u(normal(random), normal(random), normal(random));
        u.normalize();
        u += 0.01 * Eigen::Vector3d(normal(random), normal(random), normal(random));
        samples.row(i) = (softIron * u + Eigen::Vector3d(12, -25, 8)).transpose();
    }
    return samples;
}

void BM_MerayoCompute(benchmark::State& state)
{
    const CvxMatrixXd samples = ellipsoidSamples(state.range(0));
    Weft::Blocks::MerayoComputer computer;
    computer.setStdNormTol(0.15);
    CvxMatrixXd gain, offset;
    double noise = 0;
    if (computer.compute(samples, gain, offset, noise) != Weft::Blocks::MerayoComputer::Success)
        state.SkipWithError("the calibration failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(computer.compute(samples, gain, offset, noise));
    state.SetComplexityN(state.range(0));
}

void BM_ThreeQrSolves(benchmark::State& state)
{
    const CvxMatrixXd samples = ellipsoidSamples(state.range(0));
    Eigen::MatrixXd design(samples.rows(), 9);
    for (Eigen::Index i = 0; i < samples.rows(); ++i)
    {
        const double x = samples(i, 0), y = samples(i, 1), z = samples(i, 2);
        design.row(i) << x * x, x, y * y, y, z * z, z, x * y, y * z, x * z;
    }
    const Eigen::VectorXd ones = Eigen::VectorXd::Ones(samples.rows());
    for (auto _ : state)
        for (int k = 0; k < 3; ++k)
            benchmark::DoNotOptimize(design.colPivHouseholderQr().solve(ones).eval());
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_MerayoCompute)->Arg(1000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK(BM_ThreeQrSolves)->Arg(1000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK_MAIN();
