/*
 * Runs timestamped samples through a fusion that lives only for the length of the call. Each
 * sample goes in as gyroscope, accelerometer, then magnetometer, and the sink sees the output
 * after all three.
 */
#include "FusionStream.h"

#include "spherical_fxp.h"

static void set_periods(SphericalFxp* fusion, const FxpFusionStream* stream, int32_t period)
{
    SphericalFxp_SetCustomParamGyr(&fusion->params, period, 1073742);
    SphericalFxp_SetCustomParamAcc(&fusion->params, period, 6710886, 20, 32768,
                                   stream->accStillBound);
    SphericalFxp_SetCustomParamMag(&fusion->params, period, 6710886, 20, 0x10000, 0x40000000, 2,
                                   stream->magStillBound, 5000, -1, -1, -1);
}

void fxp_run_fusion_stream(const FxpFusionStream* stream, FxpFusionSink sink, void* context)
{
    SphericalFxp fusion;
    int32_t applied = -1;
    int32_t n;
    SphericalFxp_Init(&fusion);
    for (n = 0; n < stream->count; ++n)
    {
        const FxpFusionSample* s = &stream->samples[n];
        int32_t period = 10000;
        /* The 10000 us above is left only for a stream of one sample. */
        if (n > 0)
            period = s->time - stream->samples[n - 1].time;
        else if (stream->count > 1)
            period = stream->samples[1].time - s->time;
        /* Starting at -1, applied forces a setup before the first update; times 0, 10000, 20000
           then need no second one. */
        if (period != applied)
        {
            set_periods(&fusion, stream, period);
            applied = period;
        }
        SphericalFxp_UpdateGyrData(&fusion, s->gyro, 3);
        SphericalFxp_UpdateAccData(&fusion, s->acc, 3);
        SphericalFxp_UpdateMagData(&fusion, s->mag, 3, stream->fieldStrength);
        sink(context, n, &fusion.output);
    }
}
