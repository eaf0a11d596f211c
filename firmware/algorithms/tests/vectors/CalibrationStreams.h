/* Seeded integer noise for the calibration checks, the same on the host and
 * the Cortex-M4 and shared with the host's back-to-back tests. */
#ifndef FXP_CALIBRATION_STREAMS_H
#define FXP_CALIBRATION_STREAMS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FxpNoise
{
    uint32_t state;
} FxpNoise;

void fxp_noise_start(FxpNoise* noise, uint32_t seed);
/* Close to Gaussian with the given standard deviation: the centred sum of
 * twelve uniform 16-bit draws. */
int32_t fxp_noise_next(FxpNoise* noise, int32_t sigma);

#ifdef __cplusplus
}
#endif

#endif
