/*
 * Turns a float signal into a 0 or 1 output driven by threshold edges, keeping its memory in a
 * caller-owned state that edgeDetectorInit must fill before the first step.
 */
#include "Weft/Blocks/SignalProcessing/EdgeDetector.h"

namespace Weft
{
namespace Blocks
{

void edgeDetectorInit(EdgeDetectorState* state, std::int32_t mode, float threshold,
                      std::uint8_t impulse)
{
    state->mode = mode;
    state->threshold = threshold;
    state->impulse = impulse;
    state->armedRising = 0;
    state->armedFalling = 0;
    state->output = 0;
}

std::uint8_t edgeDetectorStep(EdgeDetectorState* state, float x, std::uint8_t* output,
                              std::uint8_t* valid)
{
    const bool edge =
        applyEdgeRule(state->mode, x, state->threshold, state->armedRising, state->armedFalling);
    // Impulse mode gives 1 just for the step with the edge. Otherwise an edge flips the output, so
    // edges at steps 2 and 5 give 1 from step 2 to 4.
    if (state->impulse)
        state->output = edge ? 1 : 0;
    else if (edge)
        state->output = state->output ? 0 : 1;
    *output = state->output;
    *valid = 1;
    return 0;
}

} // namespace Blocks
} // namespace Weft
