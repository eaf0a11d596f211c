/*
 * Generates repeatable noise: the same seed gives the same sequence.
 */
#include "CalibrationStreams.h"

void fxp_noise_start(FxpNoise* noise, uint32_t seed)
{
    noise->state = seed;
}

/* Each call advances the state twelve times; results stay within six sigma. */
int32_t fxp_noise_next(FxpNoise* noise, int32_t sigma)
{
    int64_t sum = 0;
    int i;
    for (i = 0; i < 12; ++i)
    {
        noise->state = noise->state * 1664525u + 1013904223u;
        sum += (int64_t)(noise->state >> 16);
    }
    /* Twelve uniforms on [0, 65536): mean 12 * 32767.5, deviation 65536. */
    return (int32_t)(((2 * sum - 12 * 65535) * sigma) >> 17);
}
