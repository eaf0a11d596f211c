/* Threshold crossings of generated flows, shared with the desktop blocks:
 * the rule itself over doubles (a float caller's promoted values compare
 * alike, and the compiler compares them as floats), and the edge detector
 * block, one float sample per update. C99, no allocation. */
#ifndef VLTN_BLOCKS_EDGE_H
#define VLTN_BLOCKS_EDGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

/* Keys of the "mode" choice. */
#define kRisingEdge 0
#define kFallingEdge 1
#define kBothEdges 2

    /* Whether x makes an edge, the flags telling from which side the signal
     * comes. A value equal to the threshold counts as above it; a NaN makes
     * no edge and leaves the flags as they are. */
    static inline uint8_t applyEdgeRule(int32_t mode, double x, double threshold,
                                        uint8_t* armedRising, uint8_t* armedFalling)
    {
        uint8_t edge = 0;
        const int number = x == x;
        if (mode == kRisingEdge || mode == kBothEdges)
        {
            if (*armedRising && x >= threshold)
                edge = 1;
            if (number)
                *armedRising = x < threshold;
        }
        if (mode == kFallingEdge || mode == kBothEdges)
        {
            if (*armedFalling && x < threshold)
                edge = 1;
            if (number)
                *armedFalling = x >= threshold;
        }
        return edge;
    }

    typedef struct EdgeDetectorState
    {
        int32_t mode;
        float threshold;
        uint8_t impulse;
        uint8_t armedRising;
        uint8_t armedFalling;
        uint8_t output;
    } EdgeDetectorState;

    /* Stores the settings and disarms, with the output 0. */
    void edgeDetectorInit(EdgeDetectorState* state, int32_t mode, float threshold, uint8_t impulse);
    /* One sample: with impulse the output is 1 for an edge only, otherwise it
     * toggles at each edge. Sets valid to 1; returns 0 (success). */
    uint8_t edgeDetectorStep(EdgeDetectorState* state, float x, uint8_t* output, uint8_t* valid);

#ifdef __cplusplus
}
#endif

#endif
