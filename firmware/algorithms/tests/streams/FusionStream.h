/* Recorded sensor streams for the fusion: timestamped calibrated samples in
 * the fusion's units, run through the fusion one record a sample. The same
 * runner is built for the host and the Cortex-M4. */
#ifndef FXP_FUSION_STREAM_H
#define FXP_FUSION_STREAM_H

#include "interface_orientation_fxp.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FxpFusionSample
{
    int32_t time;    /* us */
    int32_t gyro[3]; /* dps * 2^29 / 2000 */
    int32_t acc[3];  /* Q16 g */
    int32_t mag[3];  /* Q16 uT */
} FxpFusionSample;

/* The true attitude at one sample: Q30 (w, x, y, z), body to reference. */
typedef struct FxpFusionCheckpoint
{
    int32_t sample;
    int32_t truth[4];
} FxpFusionCheckpoint;

typedef struct FxpFusionStream
{
    const char* name;
    int32_t fieldStrength; /* Q16 uT */
    int32_t accStillBound;
    int32_t magStillBound;
    const FxpFusionSample* samples;
    int32_t count;
    const FxpFusionCheckpoint* checkpoints;
    int32_t checkpointCount;
} FxpFusionStream;

/* Still, slow turns, fast turns, still; see make_streams.py. */
extern const FxpFusionStream fxpTurnsStream;

typedef void (*FxpFusionSink)(void* context, int32_t index, const InterfaceOrientation* record);

/* Feeds every sample (gyroscope, accelerometer and magnetometer steps, all
 * accurate) and hands the output record after each to the sink. Periods come
 * from the timestamps; the first sample takes the second's. */
void fxp_run_fusion_stream(const FxpFusionStream* stream, FxpFusionSink sink, void* context);

#ifdef __cplusplus
}
#endif

#endif
