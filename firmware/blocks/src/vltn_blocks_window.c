/*
 * Collects frames into windows, either sliding through a ring buffer or in separate blocks. The
 * init functions keep the caller's buffer by pointer, so it must outlive the state. size must be
 * at least 1.
 */
#include "vltn_blocks_window.h"

#include <string.h>

void sliding_window_init(SlidingWindowState* state, ptrdiff_t size, ptrdiff_t frameLength,
                         float* buffer, bool waitFull)
{
    state->size = size;
    state->frameLength = frameLength;
    state->waitFull = waitFull;
    state->buffer = buffer;
    state->count = 0;
    state->start = 0;
}

uint8_t sliding_window_update(SlidingWindowState* state, const float* frame, ptrdiff_t unused,
                              float* output, uint8_t* ready)
{
    const ptrdiff_t n = state->frameLength;
    const ptrdiff_t size = state->size;
    float* const buffer = state->buffer;
    ptrdiff_t k;
    (void)unused;
    *ready = 0;
    /* While filling, start is 0 and the slot is count. Once full, count equals size and the slot
       is start, so the oldest frame is overwritten: size 3 and start 1 give (3 + 1) % 3 = 1, then
       start moves to 2. */
    memcpy(buffer + ((state->count + state->start) % size) * n, frame, (size_t)n * sizeof *frame);
    if (state->count == size)
        state->start = (state->start + 1) % size;
    else
        ++state->count;

    if (state->count == size)
    {
        /* Oldest first: the slots from start to the end, then those before it. */
        const ptrdiff_t split = state->start * n;
        /* With size 3, n 2 and start 2, split is 4: floats 4 and 5 go first, then 0 to 3. */
        memcpy(output, buffer + split, (size_t)(size * n - split) * sizeof *output);
        memcpy(output + (size * n - split), buffer, (size_t)split * sizeof *output);
        *ready = 1;
        return 0;
    }
    if (state->waitFull)
        return 0;
    for (k = 0; k < (size - state->count) * n; ++k)
        output[k] = 0.0f;
    /* k still holds the length of the zero padding. The stored frames are in order, as start has
       not moved yet. */
    memcpy(output + k, buffer, (size_t)(state->count * n) * sizeof *output);
    *ready = 1;
    return 0;
}

void block_window_init(BlockWindowState* state, ptrdiff_t size, ptrdiff_t frameLength,
                       float* buffer)
{
    state->size = size;
    state->frameLength = frameLength;
    state->buffer = buffer;
    state->count = 0;
}

uint8_t block_window_update(BlockWindowState* state, const float* frame, ptrdiff_t unused,
                            float* output, uint8_t* ready)
{
    const ptrdiff_t n = state->frameLength;
    (void)unused;
    *ready = 0;
    memcpy(state->buffer + state->count * n, frame, (size_t)n * sizeof *frame);
    if (++state->count < state->size)
        return 0;
    memcpy(output, state->buffer, (size_t)(state->size * n) * sizeof *output);
    /* The next frame starts again at slot 0, so no frame belongs to two windows. */
    state->count = 0;
    *ready = 1;
    return 0;
}
