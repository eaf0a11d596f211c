/*
 * Real FFT on floats, built by including a kernel header under the names and math functions set by
 * the macros. fftInit must run before fftProcess, which reuses its factors and twiddles.
 */
#include "vltn_blocks_fft.h"

#include <math.h>
#include <string.h>

#define VLTN_FFT_REAL float
#define VLTN_FFT_NAME(name) vltn_fft_##name##_f
#define VLTN_FFT_COS cosf
#define VLTN_FFT_SIN sinf
#define VLTN_FFT_SQRT sqrtf
#include "vltn_blocks_fft_kernel.h"

void fftInit(FftState* state, uint16_t n, float* work, int32_t* factors)
{
    state->work = work;
    state->factors = factors;
    state->length = n;
    /* Length 1 returns before factors and twiddles are written. */
    if (n == 1)
        return;
    vltn_fft_factorize_f(n, factors);
    /* The first n floats of work are scratch for the transform; the twiddles start at work + n. */
    vltn_fft_twiddles_f(n, work + n, factors);
}

void fftForward(uint16_t n, float* data, float* work, int32_t* factors)
{
    vltn_fft_forward_f(n, data, work, work + n, factors);
}

uint8_t fftProcess(const FftState* state, const float* data, uint32_t count, float* transform,
                   uint8_t* transformReady, float* spectrum, uint8_t* spectrumReady)
{
    *transformReady = 0;
    *spectrumReady = 0;
    if (count < 2 || count % 2 != 0)
        return kFftSizeError;
    /* The transform runs in place, so the copy keeps data unchanged. */
    memcpy(transform, data, (size_t)count * sizeof *transform);
    fftForward(state->length, transform, state->work, state->factors);
    vltn_fft_spectrum_f(transform, (int)count, spectrum, 1, 1);
    *transformReady = 1;
    *spectrumReady = 1;
    return 0;
}
