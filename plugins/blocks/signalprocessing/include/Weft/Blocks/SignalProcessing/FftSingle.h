// The single-precision real forward transform of the embeddable blocks, as
// plain routines over caller-owned arrays: the same algorithm, table layout
// and half-complex output as FFTPack, with every intermediate value held in
// single precision. Lengths are 16 bits wide.
#pragma once

#include <cstdint>

namespace Weft
{
namespace Blocks
{

// The arrays stay the caller's: work holds 3n + 15 floats (scratch, then
// twiddles), factors n + 15 ints.
struct FftState
{
    float* work = nullptr;
    int* factors = nullptr;
    std::uint16_t length = 0;
};

// Stores the arrays and the length; prepares the tables when n != 1. n >= 1.
void fftInit(FftState* state, std::uint16_t n, float* work, int* factors);

// Transforms data[0 .. n-1] in place; nothing when n = 1.
void fftForward(std::uint16_t n, float* data, float* work, int* factors);

// Status of fftProcess for a count that is odd or below 2.
constexpr std::uint8_t FftSizeError = 255;

// Copies count values of data into transform and transforms them with the
// state's length, then fills spectrum (count / 2 values) with the amplitude
// spectrum. Returns 0, or FftSizeError (touching nothing but the flags).
std::uint8_t fftProcess(const FftState* state, const float* data, std::uint32_t count,
                        float* transform, std::uint8_t* transformReady, float* spectrum,
                        std::uint8_t* spectrumReady);

} // namespace Blocks
} // namespace Weft
