/*
 * Sets up the fusion that the gyroscope, accelerometer and magnetometer steps run on: tuning given
 * per millisecond is multiplied by the sampling period, and state, parameters and output get their
 * starting values. The setters fill an array of parameter words, which the update steps read while
 * they keep their results in the state words. Init has to come before the first sample, because
 * the steps recognise a first sample by times and counters that ResetState zeroes. The setters
 * leave the state alone, so a period can change between samples.
 */
#include "spherical_fxp.h"

#include "orientation_utils_fxp.h"

#include <string.h>

#define ONE_Q30 0x40000000
#define ACC_P_RESET 0x6666666
#define MAG_P_RESET 21474800
#define REF_THRESHOLD_RESET 0x20000000
#define PAIR_VARIANCE_RESET 0x10000

/* Wrapping product: the per-millisecond settings times the period. */
static int32_t times(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a * (uint32_t)b);
}

/* Whole milliseconds, at least one, since zero would wipe out each weight and noise scaled by it.
   1073742 / 2^30 lies just above 1/1000, so full milliseconds are not rounded down: 10000 gives
   10, 2500 gives 2 and 500 gives 1. */
static int32_t periodMs(int32_t periodUs)
{
    const int32_t ms = (int32_t)(((int64_t)periodUs * 1073742) >> 30);
    return ms < 1 ? 1 : ms;
}

/* T * (pi / 180) * 2^31 / 10^6: (rate * scale) >> 30 is the half angle of
 * the step. */
static int32_t gyroScale(int32_t periodUs)
{
    /* The two constants are the whole part and the Q30 fraction (about 0.660) of one factor: 10000
       gives 374800000 + 6602 = 374806602. */
    return times(periodUs, 37480) + (int32_t)(((int64_t)periodUs * 0x2A423269) >> 30);
}

static int32_t accVarianceWeight(int32_t ms)
{
    /* A weight of 0.01 per millisecond in Q30: 10 ms give 107374180, about 0.1, and from 101 ms on
       the cap of one holds. */
    const int64_t weight = (int64_t)ms * 10737418;
    return weight > ONE_Q30 ? ONE_Q30 : (int32_t)weight;
}

/* Restarts the learning of the field reference. The zero time makes fieldReference seed its mean
   from the next sample, and the high threshold lets an early mean become the reference. The old
   reference pair and distance stay until then. */
void SphericalFxp_ResetMagRef(SphericalFxpState* state)
{
    state->word[SPH_PAIR_VARIANCE] = PAIR_VARIANCE_RESET;
    state->word[SPH_REF_THRESHOLD] = REF_THRESHOLD_RESET;
    state->word[SPH_REF_TIME] = 0;
    state->word[SPH_MAG_P] = MAG_P_RESET;
}

void SphericalFxp_ResetState(SphericalFxpState* state)
{
    memset(state, 0, sizeof(*state));
    state->word[SPH_ACC_P] = ACC_P_RESET;
    /* The three offsets start as identity quaternions, real part first; the clearing above must
       precede this. */
    state->word[SPH_ACC_OFFSET] = ONE_Q30;
    state->word[SPH_MAG_OFFSET] = ONE_Q30;
    state->word[SPH_FRAME_OFFSET] = ONE_Q30;
    SphericalFxp_ResetMagRef(state);
}

void SphericalFxp_SetCustomParamAcc(SphericalFxpParams* params, int32_t periodUs, int32_t weight,
                                    int32_t noiseBase, int32_t noiseFloor, int32_t stillBound)
{
    const int32_t ms = periodMs(periodUs);
    int32_t* p = params->word;
    p[SPP_ACC_MS] = ms;
    p[SPP_ACC_US] = periodUs;
    p[SPP_ACC_MEAN_WEIGHT] = times(ms, weight);
    p[SPP_ACC_PROCESS_NOISE] = times(ms, noiseBase);
    p[SPP_ACC_NOISE_FLOOR] = noiseFloor;
    p[SPP_ACC_STILL_BOUND] = stillBound;
    p[SPP_ACC_VARIANCE_WEIGHT] = accVarianceWeight(ms);
}

/* A dead zone or rate limit of -1 switches that feature off. A rate bound of -1 is exceeded even
   by a rate of zero, so it keeps SPH_FLAG_ABOVE_BOUND set. */
void SphericalFxp_SetCustomParamMag(SphericalFxpParams* params, int32_t periodUs, int32_t weight,
                                    int32_t noiseBase, int32_t fieldFloor, int32_t fieldGain,
                                    int32_t thresholdGrowth, int32_t stillBound, int32_t stillTime,
                                    int32_t deadZone, int32_t rateBound, int32_t rateLimit)
{
    const int32_t ms = periodMs(periodUs);
    int32_t* p = params->word;
    p[SPP_MAG_MS] = ms;
    p[SPP_MAG_US] = periodUs;
    p[SPP_MAG_MEAN_WEIGHT] = times(ms, weight);
    p[SPP_MAG_PROCESS_NOISE] = times(ms, noiseBase);
    p[SPP_MAG_NOISE_FLOOR] = fieldFloor;
    p[SPP_MAG_NOISE_GAIN] = fieldGain;
    p[SPP_REF_THRESHOLD_GROWTH] = thresholdGrowth;
    p[SPP_MAG_STILL_BOUND] = stillBound;
    p[SPP_STILL_TIME] = stillTime;
    p[SPP_MAG_DEAD_ZONE] = deadZone;
    p[SPP_RATE_BOUND] = rateBound;
    p[SPP_MAG_RATE_LIMIT] = rateLimit;
}

void SphericalFxp_SetCustomParamGyr(SphericalFxpParams* params, int32_t periodUs, int32_t weight)
{
    const int32_t ms = periodMs(periodUs);
    params->word[SPP_GYR_MS] = ms;
    params->word[SPP_GYR_US] = periodUs;
    params->word[SPP_GYR_SCALE] = gyroScale(periodUs);
    params->word[SPP_GYR_MEAN_WEIGHT] = times(ms, weight);
}

/* The defaults write no microsecond period of the accelerometer or
 * magnetometer: those words keep what they held. */
void SphericalFxp_SetDefaultParamAcc(SphericalFxpParams* params, int32_t periodUs)
{
    const int32_t keptUs = params->word[SPP_ACC_US];
    SphericalFxp_SetCustomParamAcc(params, periodUs, 6710886, 20, 32768, 944);
    params->word[SPP_ACC_US] = keptUs;
}

void SphericalFxp_SetDefaultParamMag(SphericalFxpParams* params, int32_t periodUs)
{
    const int32_t keptUs = params->word[SPP_MAG_US];
    SphericalFxp_SetCustomParamMag(params, periodUs, 6710886, 20, 0x10000, ONE_Q30, 2, 900, 5000,
                                   -1, -1, -1);
    params->word[SPP_MAG_US] = keptUs;
}

void SphericalFxp_SetDefaultParamGyr(SphericalFxpParams* params, int32_t periodUs)
{
    SphericalFxp_SetCustomParamGyr(params, periodUs, 1073742);
}

void SphericalFxp_SetDefaultParam(SphericalFxpParams* params, int32_t periodUs)
{
    SphericalFxp_SetDefaultParamGyr(params, periodUs);
    SphericalFxp_SetDefaultParamAcc(params, periodUs);
    SphericalFxp_SetDefaultParamMag(params, periodUs);
}

void SphericalFxp_Init(SphericalFxp* fusion)
{
    SphericalFxp_SetDefaultParam(&fusion->params, 10000);
    SphericalFxp_ResetState(&fusion->state);
    InterfaceOrientation_Reset(&fusion->output);
}

void SphericalFxp_Enable(InterfaceOrientation* output, int32_t bits)
{
    output->enableMask |= bits;
}

void SphericalFxp_Disable(InterfaceOrientation* output, int32_t bits)
{
    output->enableMask &= ~bits;
}

/* Only the low 8 bits are kept. UpdateAcc takes its noise from the rotation for 1 and from the
   acceleration's variance for other values. */
void SphericalFxp_SetProductId(InterfaceOrientation* output, int32_t value)
{
    output->accNoiseModel = (uint8_t)value;
}

void SphericalFxp_IntegrateGyro(const int32_t increment[3], int32_t q[4])
{
    vltn_integrate_gyro_fast_trigo_fxp(increment, q);
}
