/* Window blocks of generated flows, shared with the desktop blocks: a window
 * holds N frames of n floats in a caller-owned buffer of N * n floats; an
 * output is N frames, the oldest first. Updates return a status (0 =
 * success) and set *ready to 1 when the output holds a window. C99, no
 * allocation. */
#ifndef VLTN_BLOCKS_WINDOW_H
#define VLTN_BLOCKS_WINDOW_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    /* The last N frames, output at every frame. */
    typedef struct SlidingWindowState
    {
        ptrdiff_t size;
        ptrdiff_t frameLength;
        bool waitFull;
        ptrdiff_t count; /* frames stored, at most size */
        ptrdiff_t start; /* slot of the oldest frame once full */
        float* buffer;
    } SlidingWindowState;

    /* N frames output at every N-th frame, then a new window. */
    typedef struct BlockWindowState
    {
        ptrdiff_t size;
        ptrdiff_t frameLength;
        ptrdiff_t count;
        float* buffer;
    } BlockWindowState;

    /* Empties the window. */
    void sliding_window_init(SlidingWindowState* state, ptrdiff_t size, ptrdiff_t frameLength,
                             float* buffer, bool waitFull);
    /* Until the window is full the output has zero frames on top, or, with
     * waitFull, no output. The frame length is the state's; n is not used. */
    uint8_t sliding_window_update(SlidingWindowState* state, const float* frame, ptrdiff_t n,
                                  float* output, uint8_t* ready);
    void block_window_init(BlockWindowState* state, ptrdiff_t size, ptrdiff_t frameLength,
                           float* buffer);
    uint8_t block_window_update(BlockWindowState* state, const float* frame, ptrdiff_t n,
                                float* output, uint8_t* ready);

#ifdef __cplusplus
}
#endif

#endif
