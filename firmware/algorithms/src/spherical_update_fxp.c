/* The gyroscope and accelerometer steps of the fusion. */
#include "fxp_wrap.h"
#include "orientation_utils_fxp.h"
#include "spherical_fxp.h"
#include "spherical_internal.h"
#include "vltn_quaternion_fxp.h"
#include "vltn_signal_processing_fxp.h"

#include <string.h>

#define MOVING_VARIANCE 32000
#define TRUSTED_RATE 697932185
#define FAST_RATE 1060320051
#define FAST_VARIANCE 0x3999999A

static int32_t anyAbove(const int32_t v[3], int32_t bound)
{
    int i;
    for (i = 0; i < 3; ++i)
        if (fxp_abs32(v[i]) > bound)
            return 1;
    return 0;
}

/* Advances the base orientation by the gyroscope alone. Corrections from the other sensors go into
   separate offsets and do not touch it, so the integration stays smooth. The flags set here steer
   noise, learning and field correction in the other steps. */
void SphericalFxp_UpdateGyr(SphericalFxpState* state, const SphericalFxpParams* params,
                            InterfaceOrientation* output, const SphericalFxpInput* input)
{
    int32_t* s = state->word;
    const int32_t* p = params->word;
    const int32_t* rate = &input->word[SPI_RATE];
    int32_t g[3];
    uint64_t squared = 0;
    int32_t flags;
    int i;
    for (i = 0; i < 3; ++i)
    {
        /* The half angle of this step. The unscaled rate is kept beside it for the limit in
           fieldError. */
        g[i] = fxp_low32(((int64_t)rate[i] * p[SPP_GYR_SCALE]) >> 30);
        s[SPH_RATE + i] = rate[i];
        squared += (uint64_t)((int64_t)g[i] * g[i]);
    }
    vltn_integrate_gyro_fast_trigo_fxp(g, output->base);
    fxpScaleAndSaturate(g, &s[SPH_INCREMENT_X8], 3, 3);
    fxpRecursiveVariance(&s[SPH_INCREMENT_X8], &s[SPH_INCREMENT_MEAN], &s[SPH_INCREMENT_VARIANCE],
                         p[SPP_GYR_MEAN_WEIGHT], 3);
    s[SPH_INCREMENT_SQUARED] = fxp_low32((int64_t)(squared >> 30));

    /* Bits 0 to 3 start clear on each sample, while bits 4 to 15 carry over, so a flag held there
       lasts until the state is reset. */
    flags = s[SPH_FLAGS] & 0xFFF0;
    if (s[SPH_INCREMENT_VARIANCE] > MOVING_VARIANCE)
        flags |= SPH_FLAG_MOVING;
    if (input->word[SPI_GYR_ACCURACY] == 3)
    {
        flags |= SPH_FLAG_GYR_TRUSTED | SPH_FLAG_GYR_ACCURATE;
        /* One axis above the bound withdraws the trust for this sample but leaves the gyroscope
           marked accurate. */
        if (anyAbove(rate, TRUSTED_RATE))
            flags &= ~SPH_FLAG_GYR_TRUSTED;
    }
    if (anyAbove(rate, FAST_RATE))
        flags |= SPH_FLAG_FAST;
    if (anyAbove(rate, p[SPP_RATE_BOUND]))
        flags |= SPH_FLAG_ABOVE_BOUND;
    s[SPH_FLAGS] = flags;
    /* The value is 0.9 in Q30. A high variance makes both filters lean on new samples again after
       a fast turn. */
    if (flags & SPH_FLAG_FAST)
        s[SPH_ACC_P] = s[SPH_MAG_P] = FAST_VARIANCE;

    memcpy(&s[SPH_INCREMENT], g, sizeof(g));
    s[SPH_GYR_TIME] = fxp_add32(s[SPH_GYR_TIME], p[SPP_GYR_MS]);
    /* Between accelerometer samples the output follows the gyroscope by reusing the last offset.
       Before the first one, no offset has been estimated yet. */
    if ((output->enableMask & INTERFACE_ORIENTATION_GAME) && s[SPH_GAME_TIME] > 0)
        vltn_math_quat_mult_fxp(&s[SPH_ACC_OFFSET], output->base, output->game);
    if ((output->enableMask & INTERFACE_ORIENTATION_FULL) && s[SPH_GAME_TIME] > 0 &&
        s[SPH_FULL_TIME] > 0)
        vltn_math_quat_mult_fxp(&s[SPH_MAG_OFFSET], output->base, output->full);
}

/* Finds the tilt offset between the base orientation and gravity. Samples are rotated into the
   base frame first: gravity stays nearly constant there while the device turns, so it can be
   filtered without lagging behind the rotation. */
void SphericalFxp_UpdateAcc(SphericalFxpState* state, const SphericalFxpParams* params,
                            InterfaceOrientation* output, const SphericalFxpInput* input)
{
    int32_t* s = state->word;
    const int32_t* p = params->word;
    const int32_t* a = &input->word[SPI_SAMPLE];
    const int32_t varianceShare = s[SPH_INCREMENT_VARIANCE] >> 10;
    if (input->word[SPI_ACCURACY] == 3)
        s[SPH_FLAGS] |= SPH_FLAG_ACC_ACCURATE;
    if (s[SPH_ACC_TIME] == 0)
        memcpy(&s[SPH_ACC_MEAN], a, 3 * sizeof(int32_t));
    fxpRecursiveVariance(a, &s[SPH_ACC_MEAN], &s[SPH_ACC_VARIANCE], p[SPP_ACC_MEAN_WEIGHT], 3);
    s[SPH_ACC_TIME] = fxp_add32(s[SPH_ACC_TIME], p[SPP_ACC_MS]);
    /* The geomagnetic orientation uses only the mean and variance, so nothing further is needed
       for it. */
    if (!(output->enableMask & (INTERFACE_ORIENTATION_GAME | INTERFACE_ORIENTATION_FULL)))
        return;

    vltn_math_quat_rotate_BtoI_fxp(output->base, a, &s[SPH_ACC_BASE]);
    /* At the default 10 ms the first term is 200 with an accurate gyroscope and 2000 * 200 =
       400000 without; the gyroscope's variance is added to either. */
    s[SPH_ACC_Q] =
        (s[SPH_FLAGS] & SPH_FLAG_GYR_ACCURATE)
            ? fxp_add32(p[SPP_ACC_PROCESS_NOISE], varianceShare)
            : fxp_add32(fxp_low32((int64_t)2000 * p[SPP_ACC_PROCESS_NOISE]), varianceShare);
    /* Model 1 raises the noise with the size of the last rotation step, the other models with the
       variance of the acceleration itself. */
    if (output->accNoiseModel == 1)
        s[SPH_ACC_R] = fxp_add32(p[SPP_ACC_NOISE_FLOOR], s[SPH_INCREMENT_SQUARED] >> 4);
    else
    {
        fxpRecursiveVariance(a, &s[SPH_ACC_MEAN2], &s[SPH_ACC_VARIANCE2],
                             p[SPP_ACC_VARIANCE_WEIGHT], 3);
        s[SPH_ACC_R] = fxp_add32(p[SPP_ACC_NOISE_FLOOR], s[SPH_ACC_VARIANCE2]);
    }
    if (s[SPH_GAME_TIME] > 0)
        fxpAdaptiveFilter(&s[SPH_ACC_BASE], &s[SPH_ACC_FILTERED], &s[SPH_ACC_GAIN], &s[SPH_ACC_P],
                          s[SPH_ACC_Q], s[SPH_ACC_R], 3, 1);
    else
    {
        memcpy(&s[SPH_ACC_FILTERED], &s[SPH_ACC_BASE], 3 * sizeof(int32_t));
        /* Upside down: start from a half turn about y. */
        if (s[SPH_ACC_FILTERED + 2] < 0)
        {
            s[SPH_ACC_OFFSET] = 0;
            s[SPH_ACC_OFFSET + 1] = 0;
            s[SPH_ACC_OFFSET + 2] = FXP_ONE_Q30;
            s[SPH_ACC_OFFSET + 3] = 0;
        }
    }
    if (output->enableMask & INTERFACE_ORIENTATION_GAME)
    {
        /* The passes have their own counter, so a game orientation enabled after the full one has
           been running still gets its five first passes. */
        do
        {
            vltn_quat_6x_correction_fxp(&s[SPH_ACC_FILTERED], &s[SPH_ACC_OFFSET],
                                        &s[SPH_ACC_INCREMENT], &s[SPH_ACC_GRAVITY]);
            sphericalCountIteration(&s[SPH_GAME_COUNT]);
        } while (s[SPH_GAME_COUNT] < SPHERICAL_FIRST_ITERATIONS);
        vltn_math_quat_mult_fxp(&s[SPH_ACC_OFFSET], output->base, output->game);
    }
    /* Advanced last, because zero marks the first sample up to here. The gyroscope and
       magnetometer steps take a positive value as the sign that a filtered acceleration exists. */
    s[SPH_GAME_TIME] = fxp_add32(s[SPH_GAME_TIME], p[SPP_ACC_MS]);
}

void SphericalFxp_UpdateGyrData(SphericalFxp* fusion, const int32_t rate[3], int32_t accuracy)
{
    SphericalFxpInput input;
    memset(&input, 0, sizeof(input));
    memcpy(&input.word[SPI_RATE], rate, 3 * sizeof(int32_t));
    input.word[SPI_GYR_ACCURACY] = accuracy;
    SphericalFxp_UpdateGyr(&fusion->state, &fusion->params, &fusion->output, &input);
}

void SphericalFxp_UpdateAccData(SphericalFxp* fusion, const int32_t acc[3], int32_t accuracy)
{
    SphericalFxpInput input;
    memset(&input, 0, sizeof(input));
    memcpy(&input.word[SPI_SAMPLE], acc, 3 * sizeof(int32_t));
    input.word[SPI_ACCURACY] = accuracy;
    SphericalFxp_UpdateAcc(&fusion->state, &fusion->params, &fusion->output, &input);
}
