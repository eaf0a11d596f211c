// Threshold crossings of a signal, sample by sample: the rule itself, for any
// precision, and the plain single-precision form of the embeddable block (a
// state record and two functions, with no engine type).
#pragma once

#include <cstdint>

namespace Weft
{
namespace Blocks
{

enum EdgeMode : std::int32_t
{
    RisingEdge = 0,
    FallingEdge = 1,
    BothEdges = 2
};

// Whether x makes an edge, the flags telling from which side the signal
// comes. A value equal to the threshold counts as above it; a NaN makes no
// edge and leaves the flags as they are.
template <class T, class Flag>
bool applyEdgeRule(std::int32_t mode, T x, T threshold, Flag& armedRising, Flag& armedFalling)
{
    bool edge = false;
    const bool number = x == x;
    if (mode == RisingEdge || mode == BothEdges)
    {
        if (armedRising && x >= threshold)
            edge = true;
        if (number)
            armedRising = x < threshold;
    }
    if (mode == FallingEdge || mode == BothEdges)
    {
        if (armedFalling && x < threshold)
            edge = true;
        if (number)
            armedFalling = x >= threshold;
    }
    return edge;
}

struct EdgeDetectorState
{
    std::int32_t mode;
    float threshold;
    std::uint8_t impulse;
    std::uint8_t armedRising;
    std::uint8_t armedFalling;
    std::uint8_t output;
};

// Stores the settings and disarms, with the output 0.
void edgeDetectorInit(EdgeDetectorState* state, std::int32_t mode, float threshold,
                      std::uint8_t impulse);
// One sample: with impulse the output is 1 for an edge only, otherwise it
// toggles at each edge. Sets valid to 1; returns 0 (success).
std::uint8_t edgeDetectorStep(EdgeDetectorState* state, float x, std::uint8_t* output,
                              std::uint8_t* valid);

} // namespace Blocks
} // namespace Weft
