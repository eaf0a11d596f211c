// The real forward transform in double and single precision against FFTW's
// in-place real-to-half-complex plan of the same length, and a pass of the
// double-precision transform block on 1024 rows with its heap allocations
// per pass once running.
#include "BlockPassBench.h"

#include "Weft/Blocks/SignalProcessing/FFTPack.h"
#include "Weft/Blocks/SignalProcessing/FftSingle.h"

#include <fftw3.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"

namespace
{

std::vector<double> signal(int n)
{
    std::vector<double> x(n);
    for (int j = 0; j < n; ++j)
        x[j] = std::sin(0.37 * j + 0.2) + 0.5 * std::cos(1.71 * j);
    return x;
}

void BM_FFTPackForward(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> input = signal(n);
    std::vector<double> data = input;
    Weft::Blocks::FFTPack fft;
    fft.init(n);
    for (auto _ : state)
    {
        // Unnormalised: every run restarts from the input (the copy is timed
        // for all three engines alike), so the values stay bounded.
        std::copy(input.begin(), input.end(), data.begin());
        fft.forward(data.data());
        benchmark::DoNotOptimize(data.data());
    }
}

void BM_FftForwardSingle(benchmark::State& state)
{
    const auto n = static_cast<std::uint16_t>(state.range(0));
    const std::vector<double> input = signal(n);
    std::vector<float> data(input.begin(), input.end());
    const std::vector<float> start = data;
    std::vector<float> work(3 * n + 15);
    std::vector<std::int32_t> factors(n + 15);
    FftState fftState;
    fftInit(&fftState, n, work.data(), factors.data());
    for (auto _ : state)
    {
        std::copy(start.begin(), start.end(), data.begin());
        fftForward(n, data.data(), work.data(), factors.data());
        benchmark::DoNotOptimize(data.data());
    }
}

void BM_FftwRealToHalfComplex(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> input = signal(n);
    double* data = fftw_alloc_real(n);
    fftw_plan plan = fftw_plan_r2r_1d(n, data, data, FFTW_R2HC, FFTW_MEASURE);
    for (auto _ : state)
    {
        std::copy(input.begin(), input.end(), data);
        fftw_execute(plan);
        benchmark::DoNotOptimize(data);
    }
    fftw_destroy_plan(plan);
    fftw_free(data);
}

void BM_FilterFastFourierTransformPass(benchmark::State& state)
{
    using namespace BlockPassBench;
    const std::vector<double> x = signal(1024);
    CvxMatrixXd input(1024, 1);
    for (int i = 0; i < 1024; ++i)
        input(i, 0) = x[i];
    Weft::Blocks::FFTPack fft;
    std::vector<double> work(1024);
    blockAgainstPlain(state, "WeftPluginSignalProcessingInternal-1.3.3",
                      "FilterFastFourierTransform", {{"in", input}},
                      [&]
                      {
                          fft.init(1024);
                          std::copy(x.begin(), x.end(), work.begin());
                          fft.forward(work.data());
                          benchmark::DoNotOptimize(work.data());
                      });
    Flows flows("WeftPluginSignalProcessingInternal-1.3.3", "FilterFastFourierTransform",
                {{"in", input}});
    state.counters["block allocs/pass"] = blockAllocationsPerPass(flows, allocations);
}

} // namespace

BENCHMARK(BM_FFTPackForward)->RangeMultiplier(2)->Range(64, 65536);
// Its lengths are 16 bits wide: 32768 is the largest power of two.
BENCHMARK(BM_FftForwardSingle)->RangeMultiplier(2)->Range(64, 32768);
BENCHMARK(BM_FftwRealToHalfComplex)->RangeMultiplier(2)->Range(64, 65536);
BENCHMARK(BM_FilterFastFourierTransformPass)->UseManualTime()->Iterations(20);

BENCHMARK_MAIN();
