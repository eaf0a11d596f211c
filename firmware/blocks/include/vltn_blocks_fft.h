/* The FFT block of generated flows, shared with the desktop block: the
 * single-precision real forward transform of a block of samples and its
 * amplitude spectrum, over caller-owned arrays. Lengths are 16 bits wide.
 * C99, no allocation. */
#ifndef VLTN_BLOCKS_FFT_H
#define VLTN_BLOCKS_FFT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

/* Entries of the factor table: n, the factor count and at most
 * floor(log2 65535) factors. */
#define kFftFactorCount 18

/* Status of fft_update for a count that is odd or below 2. */
#define kFftSizeError 255

    /* The arrays stay the caller's: work holds 3n + 15 floats (scratch, then
     * twiddles), factors kFftFactorCount. */
    typedef struct FftState
    {
        float* work;
        int32_t* factors;
        int32_t length;
    } FftState;

    /* Stores the arrays and the length; prepares the tables when n != 1.
     * 1 <= n <= 65535. */
    void fft_init(FftState* state, int32_t n, float* work, int32_t* factors);
    /* Transforms data[0 .. n-1] in place; nothing when n = 1. */
    void fft_forward(int32_t n, float* data, float* work, const int32_t* factors);
    /* Copies count values of data into transform and transforms them with the
     * state's length, then fills spectrum (count / 2 values) with the
     * amplitude spectrum. Returns 0, or kFftSizeError (touching nothing but
     * the flags). */
    int fft_update(const FftState* state, const float* data, ptrdiff_t count, float* transform,
                   uint8_t* transformReady, float* spectrum, uint8_t* spectrumReady);

#ifdef __cplusplus
}
#endif

#endif
