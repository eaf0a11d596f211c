/* The FFT block of generated flows, shared with the desktop block: the
 * single-precision real forward transform of a block of samples and its
 * amplitude spectrum, over caller-owned arrays. Lengths are 16 bits wide.
 * C99, no allocation. */
#ifndef VLTN_BLOCKS_FFT_H
#define VLTN_BLOCKS_FFT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

/* Status of fftProcess for a count that is odd or below 2. */
#define kFftSizeError 255

    /* The arrays stay the caller's: work holds 3n + 15 floats (scratch, then
     * twiddles), factors n + 15 entries. */
    typedef struct FftState
    {
        float* work;
        int32_t* factors;
        uint16_t length;
    } FftState;

    /* Stores the arrays and the length; prepares the tables when n != 1.
     * n >= 1. */
    void fftInit(FftState* state, uint16_t n, float* work, int32_t* factors);
    /* Transforms data[0 .. n-1] in place; nothing when n = 1. */
    void fftForward(uint16_t n, float* data, float* work, int32_t* factors);
    /* Copies count values of data into transform and transforms them with the
     * state's length, then fills spectrum (count / 2 values) with the
     * amplitude spectrum. Returns 0, or kFftSizeError (touching nothing but
     * the flags). */
    uint8_t fftProcess(const FftState* state, const float* data, uint32_t count, float* transform,
                       uint8_t* transformReady, float* spectrum, uint8_t* spectrumReady);

#ifdef __cplusplus
}
#endif

#endif
