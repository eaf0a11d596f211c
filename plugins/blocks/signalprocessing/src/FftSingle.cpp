/*
 * Computes the real transform and amplitude spectrum of single-precision blocks in buffers the
 * caller owns. fftInit must run first: it stores the pointers and fills the tables that fftProcess
 * reads, so the buffers must outlive the state's use.
 */
#include "Weft/Blocks/SignalProcessing/FftSingle.h"

#include "RealFftKernel.h"

namespace Weft
{
namespace Blocks
{

void fftInit(FftState* state, std::uint16_t n, float* work, int* factors)
{
    state->work = work;
    state->factors = factors;
    state->length = n;
    if (n == 1)
        return;
    RealFft::factorize(n, factors);
    // The first n floats of work are scratch space for the transform; the twiddles start after
    // them.
    RealFft::fillTwiddles(n, work + n, factors, RealFft::fullTurn<float>);
}

void fftForward(std::uint16_t n, float* data, float* work, int* factors)
{
    RealFft::forward(n, data, work, work + n, factors, RealFft::fullTurn<float>);
}

std::uint8_t fftProcess(const FftState* state, const float* data, std::uint32_t count,
                        float* transform, std::uint8_t* transformReady, float* spectrum,
                        std::uint8_t* spectrumReady)
{
    *transformReady = 0;
    *spectrumReady = 0;
    // On this path both ready flags stay 0 and the output arrays are left untouched.
    if (count < 2 || count % 2 != 0)
        return FftSizeError;
    for (std::uint32_t i = 0; i < count; ++i)
        transform[i] = data[i];
    // count must equal the length given to fftInit, since the tables fit that length only.
    fftForward(state->length, transform, state->work, state->factors);
    RealFft::amplitudeSpectrum(transform, static_cast<int>(count), spectrum);
    *transformReady = 1;
    *spectrumReady = 1;
    return 0;
}

} // namespace Blocks
} // namespace Weft
