#include "vltn_blocks_edge.h"

void edge_detector_init(EdgeDetectorState* state, int32_t mode, float threshold, uint8_t impulse)
{
    state->mode = mode;
    state->threshold = threshold;
    state->impulse = impulse;
    state->armedRising = 0;
    state->armedFalling = 0;
    state->output = 0;
}

int edge_detector_update(EdgeDetectorState* state, float x, uint8_t* output)
{
    const uint8_t edge =
        vltn_edge_rule(state->mode, x, state->threshold, &state->armedRising, &state->armedFalling);
    if (state->impulse)
        state->output = edge;
    else if (edge)
        state->output = !state->output;
    *output = state->output;
    return 0;
}
