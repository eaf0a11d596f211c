// Cost of one Merayo calibration against its floor, three column-pivoting QR
// solves of the same j x 9 design matrix (one per refinement of the fit):
// both grow linearly with the sample count. Then one evaluation of the
// magnetometer spread criterion beside the same arithmetic on plain arrays,
// and one MultiCube gain search over a recording.
#include "Weft/Blocks/Calibration/GainCriteria.h"
#include "Weft/Blocks/Calibration/GainSearch.h"
#include "Weft/Blocks/Calibration/MerayoComputer.h"

#include <Eigen/QR>
#include <benchmark/benchmark.h>

#include <cmath>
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

// n rows at 100 Hz turning about a tilted axis, with a field that follows.
struct Recording
{
    CvxMatrixXd mag;
    CvxMatrixXd gyro;
    CvxMatrixXd time;
};

Recording turning(Eigen::Index n)
{
    Recording r{CvxMatrixXd(n, 3), CvxMatrixXd(n, 3), CvxMatrixXd(n, 1)};
    for (Eigen::Index i = 0; i < n; ++i)
    {
        const double t = i * 0.01;
        r.time(i, 0) = t;
        r.gyro.row(i) << 0.3, -0.2, 1.0;
        r.mag.row(i) << std::cos(t), std::sin(t), 0.5;
    }
    return r;
}

// The same per-row work written out on 3 x 3 arrays.
double plainSpread(const Recording& r)
{
    double rot[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
    long count = 0;
    double previous = r.time(0, 0);
    for (Eigen::Index i = 0; i < r.gyro.rows(); ++i)
    {
        const double dt = r.time(i, 0) - previous;
        previous = r.time(i, 0);
        const double w[3] = {r.gyro(i, 0), r.gyro(i, 1), r.gyro(i, 2)};
        const double a = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        const double k[3] = {w[0] / a, w[1] / a, w[2] / a};
        const double c = std::cos(dt * a), s = std::sin(dt * a), g = 1 - c;
        const double step[3][3] = {
            {c + g * k[0] * k[0], g * k[0] * k[1] - s * k[2], g * k[0] * k[2] + s * k[1]},
            {g * k[0] * k[1] + s * k[2], c + g * k[1] * k[1], g * k[1] * k[2] - s * k[0]},
            {g * k[0] * k[2] - s * k[1], g * k[1] * k[2] + s * k[0], c + g * k[2] * k[2]}};
        double next[3][3];
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q)
                next[p][q] =
                    step[0][p] * rot[0][q] + step[1][p] * rot[1][q] + step[2][p] * rot[2][q];
        std::copy(&next[0][0], &next[0][0] + 9, &rot[0][0]);
        const double m[3] = {r.mag(i, 0), r.mag(i, 1), r.mag(i, 2)};
        const double norm = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
        if (norm <= 0.81 || norm >= 1.1 * 1.1)
            continue;
        for (int q = 0; q < 3; ++q)
        {
            const double v = m[0] * rot[0][q] + m[1] * rot[1][q] + m[2] * rot[2][q];
            sum[q] += v;
            squares[q] += v * v;
        }
        ++count;
    }
    double spread = 0;
    for (int q = 0; q < 3; ++q)
        spread += (squares[q] - sum[q] * sum[q] / count) / (count - 1) * count;
    return spread / 3 / count;
}

void BM_MagnetometerSpreadCriterion(benchmark::State& state)
{
    const Recording r = turning(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Weft::Blocks::magnetometerSpreadCriterion(r.mag, r.gyro, r.time));
}

void BM_PlainSpreadLoop(benchmark::State& state)
{
    const Recording r = turning(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(plainSpread(r));
}

class SpreadProblem : public Weft::Blocks::GainSearchProblem
{
public:
    explicit SpreadProblem(const Recording& r) : _r(r) {}
    double criterion(const Eigen::RowVector3d& gains) const override
    {
        return Weft::Blocks::magnetometerSpreadCriterion(_r.mag, _r.gyro, _r.time, gains);
    }
    double quality(double f) const override { return Weft::Blocks::rootQuality(f); }

private:
    const Recording& _r;
};

void BM_MultiCubeGainSearch(benchmark::State& state)
{
    const Recording r = turning(state.range(0));
    const SpreadProblem problem(r);
    CvxMatrixXd gains;
    double quality = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Weft::Blocks::searchMultiCube(
            problem, Weft::Blocks::MinimizerSettings{}, gains, quality));
}

} // namespace

BENCHMARK(BM_MagnetometerSpreadCriterion)->Arg(10000);
BENCHMARK(BM_PlainSpreadLoop)->Arg(10000);
BENCHMARK(BM_MultiCubeGainSearch)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MerayoCompute)->Arg(1000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK(BM_ThreeQrSolves)->Arg(1000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK_MAIN();
