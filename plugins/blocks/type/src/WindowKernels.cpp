/*
 * Gathers frames of floats into windows, either sliding by one frame or in separate blocks. The
 * caller provides the state and a buffer of size times frameLength floats, calls init once and
 * then update per frame. The output is valid only when ready is 1; the return value is 0 in both
 * cases.
 */
#include "Weft/Blocks/WindowKernels.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

void sliding_window_init(SlidingWindowState* state, std::ptrdiff_t size, std::ptrdiff_t frameLength,
                         float* buffer, bool waitFull)
{
    state->size = size;
    state->frameLength = frameLength;
    state->waitFull = waitFull;
    state->buffer = buffer;
    state->count = 0;
    state->start = 0;
}

std::uint8_t sliding_window_update(SlidingWindowState* state, const float* frame, std::ptrdiff_t,
                                   float* output, std::uint8_t* ready)
{
    *ready = 0;
    const std::ptrdiff_t n = state->frameLength;
    const std::ptrdiff_t size = state->size;
    float* const buffer = state->buffer;
    // Once full, this is the slot of the oldest frame. With size 3, a fourth frame D overwrites A
    // in slot 0, start moves to 1, and the output is B C D.
    std::copy(frame, frame + n, buffer + ((state->count + state->start) % size) * n);
    if (state->count == size)
        state->start = (state->start + 1) % size;
    else
        ++state->count;

    if (state->count == size)
    {
        // Oldest first: the slots from start to the end, then those before it.
        const std::ptrdiff_t split = state->start * n;
        float* next = std::copy(buffer + split, buffer + size * n, output);
        std::copy(buffer, buffer + split, next);
        *ready = 1;
        return 0;
    }
    if (state->waitFull)
        return 0;
    // A partial window is padded in front: one frame A of three gives 0 0 A.
    float* next = std::fill_n(output, (size - state->count) * n, 0.0f);
    std::copy(buffer, buffer + state->count * n, next);
    *ready = 1;
    return 0;
}

void block_window_init(BlockWindowState* state, std::ptrdiff_t size, std::ptrdiff_t frameLength,
                       float* buffer)
{
    state->size = size;
    state->frameLength = frameLength;
    state->buffer = buffer;
    state->count = 0;
}

std::uint8_t block_window_update(BlockWindowState* state, const float* frame, std::ptrdiff_t,
                                 float* output, std::uint8_t* ready)
{
    *ready = 0;
    const std::ptrdiff_t n = state->frameLength;
    std::copy(frame, frame + n, state->buffer + state->count * n);
    // With size 3, a window comes out on calls 3, 6 and 9, and no frame appears in two windows.
    if (++state->count < state->size)
        return 0;
    std::copy(state->buffer, state->buffer + state->size * n, output);
    state->count = 0;
    *ready = 1;
    return 0;
}

} // namespace Blocks
} // namespace Weft
