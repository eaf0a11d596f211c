/*
 * Turns a stream of samples into an edge signal; the state carries the settings, the two armed
 * flags that applyEdgeRule updates through pointers, and the last output.
 */
#include "vltn_blocks_edge.h"

void edgeDetectorInit(EdgeDetectorState* state, int32_t mode, float threshold, uint8_t impulse)
{
    state->mode = mode;
    state->threshold = threshold;
    state->impulse = impulse;
    state->armedRising = 0;
    state->armedFalling = 0;
    state->output = 0;
}

uint8_t edgeDetectorStep(EdgeDetectorState* state, float x, uint8_t* output, uint8_t* valid)
{
    const uint8_t edge =
        applyEdgeRule(state->mode, x, state->threshold, &state->armedRising, &state->armedFalling);
    /* With impulse the output is 1 only on the step of an edge; otherwise each edge toggles it and
       it holds. */
    if (state->impulse)
        state->output = edge;
    else if (edge)
        state->output = !state->output;
    *output = state->output;
    *valid = 1;
    return 0;
}
