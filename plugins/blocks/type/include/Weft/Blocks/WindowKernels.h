// Single-precision window kernels of the embeddable window blocks: plain
// functions over caller-owned float arrays that never allocate. A window holds
// N frames of n floats in a caller-owned buffer of N * n floats; an output is
// N frames, the oldest first. Updates return a status (0 = success) and set
// *ready to 1 when the output holds a window.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Weft
{
namespace Blocks
{

// The last N frames, output at every frame.
struct SlidingWindowState
{
    std::ptrdiff_t size = 0;
    std::ptrdiff_t frameLength = 0;
    bool waitFull = false;
    std::ptrdiff_t count = 0; // frames stored, at most size
    std::ptrdiff_t start = 0; // slot of the oldest frame once full
    float* buffer = nullptr;
};

// N frames output at every N-th frame, then a new window.
struct BlockWindowState
{
    std::ptrdiff_t size = 0;
    std::ptrdiff_t frameLength = 0;
    std::ptrdiff_t count = 0;
    float* buffer = nullptr;
};

// Empties the window.
void sliding_window_init(SlidingWindowState* state, std::ptrdiff_t size, std::ptrdiff_t frameLength,
                         float* buffer, bool waitFull);
// Until the window is full the output has zero frames on top, or, with
// waitFull, no output. The frame length is the state's; n is not used.
std::uint8_t sliding_window_update(SlidingWindowState* state, const float* frame, std::ptrdiff_t n,
                                   float* output, std::uint8_t* ready);

void block_window_init(BlockWindowState* state, std::ptrdiff_t size, std::ptrdiff_t frameLength,
                       float* buffer);
std::uint8_t block_window_update(BlockWindowState* state, const float* frame, std::ptrdiff_t n,
                                 float* output, std::uint8_t* ready);

} // namespace Blocks
} // namespace Weft
