/* The fusion's magnetometer step: the geomagnetic orientation from the means
 * and the full orientation's magnetometer offset, with the field-quality
 * reference and the frame offset held while still. */
#include "fxp_wrap.h"
#include "orientation_utils_fxp.h"
#include "spherical_fxp.h"
#include "spherical_internal.h"
#include "vltn_quaternion_fxp.h"
#include "vltn_signal_processing_fxp.h"

#include <string.h>

#define PI_Q27 421657428
#define BELOW_PI_Q27 409944722 /* 175 degrees */
#define FIVE_DEGREES_Q27 11712706
#define NINETY_DEGREES_Q27 210828714
#define THREE_DEGREES_Q27 7027624
#define FORTY_FIVE_DEGREES_Q27 105414358
#define REF_SETTLED_MS 3000
#define CORRECTED_MS 4999

/* The preset of an attitude from the signs of the field's y and the
 * acceleration's z; other sign pairs keep q. */
static void presetFromSigns(int32_t fieldY, int32_t accZ, int32_t q[4])
{
    /* Components 1, 2 and 3 give half turns about x, y and z, and -1 keeps q, also when y or z is
       zero. A negative field y with a positive acceleration z gives (0, 0, 0, 1). */
    int index = -1;
    if (fieldY < 0 && accZ > 0)
        index = 3;
    else if (fieldY < 0 && accZ < 0)
        index = 1;
    else if (fieldY > 0 && accZ < 0)
        index = 2;
    if (index < 0)
        return;
    memset(q, 0, 4 * sizeof(int32_t));
    q[index] = FXP_ONE_Q30;
}

/* Unsigned: three squares of full-range words exceed the signed range. */
static uint64_t squaredNorm(const int32_t* v, int n)
{
    uint64_t sum = 0;
    int i;
    for (i = 0; i < n; ++i)
        sum += (uint64_t)((int64_t)v[i] * v[i]);
    return sum;
}

/* Squared distance of two vectors of sample units, in Q16 of them. */
static int32_t squaredDrift(const int32_t a[3], const int32_t b[3])
{
    uint64_t sum = 0;
    int i;
    for (i = 0; i < 3; ++i)
    {
        const int64_t d = (int64_t)a[i] - b[i];
        sum += (uint64_t)(d * d);
    }
    /* Shifted only after summing, then saturated: a drift of (3000, 4000, 0) gives 25000000 >> 16
       = 381, which is within the default bounds of 944 and 900. */
    sum >>= 16;
    return sum > 0x7FFFFFFF ? 0x7FFFFFFF : (int32_t)sum;
}

/* Corrects the geomagnetic orientation in place from the two means, without the gyroscope, so each
   call continues from the last result. The accuracy is an angle in Q27 that grows with the field's
   deviation from the expected strength and with both variances. */
static void geomagneticPart(int32_t* s, InterfaceOrientation* output, int32_t fieldStrength)
{
    int32_t accError[3];
    int64_t strength, d;
    uint32_t accuracy;
    int i;
    if (s[SPH_GEO_COUNT] == 0)
        presetFromSigns(s[SPH_MAG_MEAN + 1], s[SPH_ACC_MEAN + 2], output->geomagnetic);
    /* The counter rises inside the loop, so the first call makes five passes; it then rests at 5
       and later calls make one. */
    do
    {
        vltn_angle_from_acc_correction_fxp(&s[SPH_ACC_MEAN], output->geomagnetic, accError);
        vltn_angle_from_mag_correction_fxp(&s[SPH_MAG_MEAN], output->geomagnetic,
                                           &s[SPH_GEO_INCREMENT]);
        for (i = 0; i < 3; ++i)
            s[SPH_GEO_INCREMENT + i] = fxp_add32(accError[i], s[SPH_GEO_INCREMENT + i]) >> 1;
        vltn_integrate_gyro_fast_trigo_fxp(&s[SPH_GEO_INCREMENT], output->geomagnetic);
        sphericalCountIteration(&s[SPH_GEO_COUNT]);
    } while (s[SPH_GEO_COUNT] < SPHERICAL_FIRST_ITERATIONS);

    /* The strength is in the unit of the input samples. The means hold samples times ten, so their
       squares are 100 times larger, which the factor below matches. */
    strength = ((int64_t)fieldStrength * fieldStrength) >> 30;
    d = 100 * strength - (int64_t)(squaredNorm(&s[SPH_MAG_MEAN], 3) >> 30);
    if (d < 0)
        d = -d;
    /* Wrapping sums: an overflow shows as a large unsigned value. */
    accuracy = (uint32_t)50 * (uint32_t)d +
               (uint32_t)100 * ((uint32_t)s[SPH_ACC_VARIANCE] + (uint32_t)s[SPH_MAG_VARIANCE]);
    /* From 175 degrees up to pi the value stays. Below that, 10 degrees become 15 with an accurate
       magnetometer and 100 without, while 120 without one stay 120. Neither addition can pass pi,
       because 175 + 5 and 90 + 90 are the limits. */
    if (accuracy > PI_Q27)
        accuracy = PI_Q27;
    else if (accuracy < BELOW_PI_Q27)
    {
        if (s[SPH_FLAGS] & SPH_FLAG_MAG_ACCURATE)
            accuracy += FIVE_DEGREES_Q27;
        else if (accuracy < NINETY_DEGREES_Q27)
            accuracy += NINETY_DEGREES_Q27;
    }
    output->geomagneticAccuracy = (int32_t)accuracy;
}

/* The squared dot and cross products of the filtered acceleration and the
 * base-frame field track how the field sits against gravity; the reference
 * is their mean while they vary least. */
static void fieldReference(int32_t* s, const int32_t* p)
{
    const int32_t ms = p[SPP_MAG_MS];
    const int32_t* a = &s[SPH_ACC_X16];
    const int32_t* m = &s[SPH_MAG_X16];
    int32_t dot, cross[3];
    int64_t d0, d1;
    uint64_t distance;
    int32_t D;
    const int32_t allAccurate =
        SPH_FLAG_GYR_ACCURATE | SPH_FLAG_ACC_ACCURATE | SPH_FLAG_MAG_ACCURATE;
    fxpScaleAndSaturate(&s[SPH_ACC_FILTERED], &s[SPH_ACC_X16], 4, 3);
    fxpScaleAndSaturate(&s[SPH_MAG_BASE], &s[SPH_MAG_X16], 4, 3);
    dot = fxp_low32(((int64_t)a[0] * m[0] + (int64_t)a[1] * m[1] + (int64_t)a[2] * m[2]) >> 30);
    cross[0] = fxp_low32(((int64_t)a[1] * m[2] - (int64_t)a[2] * m[1]) >> 30);
    cross[1] = fxp_low32(((int64_t)a[2] * m[0] - (int64_t)a[0] * m[2]) >> 30);
    cross[2] = fxp_low32(((int64_t)a[0] * m[1] - (int64_t)a[1] * m[0]) >> 30);
    s[SPH_DOT_SQUARED] = fxp_low32(((int64_t)dot * dot) >> 30);
    s[SPH_CROSS_SQUARED] = fxp_low32((int64_t)(squaredNorm(cross, 3) >> 30));
    fxpScaleAndSaturate(&s[SPH_DOT_SQUARED], &s[SPH_PAIR_X8], 3, 2);
    /* After a reset the mean starts at the pair itself; otherwise the variance would include the
       step from an outdated mean. */
    if (s[SPH_REF_TIME] == 0)
        memcpy(&s[SPH_PAIR_MEAN], &s[SPH_PAIR_X8], 2 * sizeof(int32_t));
    /* Learning runs throughout the first 3000 ms, and afterwards only while the gyroscope is both
       moving and trusted. The reference time advances only along with it. */
    if (!(s[SPH_REF_TIME] >= REF_SETTLED_MS &&
          (s[SPH_FLAGS] & (SPH_FLAG_MOVING | SPH_FLAG_GYR_TRUSTED)) !=
              (SPH_FLAG_MOVING | SPH_FLAG_GYR_TRUSTED)))
    {
        const int32_t growth = fxp_low32((int64_t)ms * p[SPP_REF_THRESHOLD_GROWTH]);
        s[SPH_REF_TIME] = fxp_add32(s[SPH_REF_TIME], ms);
        fxpRecursiveVariance(&s[SPH_PAIR_X8], &s[SPH_PAIR_MEAN], &s[SPH_PAIR_VARIANCE],
                             fxp_low32((int64_t)268435 * ms), 2);
        /* The threshold creeps up so that a later stretch can replace an old reference. With the
           default growth of 2 and 10 ms it gains 20 per sample, or 4000 unless all three sensors
           are flagged accurate. */
        s[SPH_REF_THRESHOLD] =
            fxp_add32(s[SPH_REF_THRESHOLD], (s[SPH_FLAGS] & allAccurate) == allAccurate
                                                ? growth
                                                : fxp_low32((int64_t)200 * growth));
        if (s[SPH_PAIR_VARIANCE] < s[SPH_REF_THRESHOLD])
        {
            s[SPH_REF_THRESHOLD] = s[SPH_PAIR_VARIANCE];
            memcpy(&s[SPH_REF_PAIR], &s[SPH_PAIR_MEAN], 2 * sizeof(int32_t));
        }
    }
    d0 = (int64_t)s[SPH_PAIR_X8] - s[SPH_REF_PAIR];
    d1 = (int64_t)s[SPH_PAIR_X8 + 1] - s[SPH_REF_PAIR + 1];
    distance = (((uint64_t)(d0 * d0) + (uint64_t)(d1 * d1)) >> 32) >> 3;
    D = distance > 0x7FFFFFFF ? 0x7FFFFFFF : (int32_t)distance;
    /* A rise is taken at once and a fall slowly, so the noise stays raised for a while after a
       disturbance. At 10 ms the weight is about 0.0175: going from 1000 towards 0 the step is -18,
       as the shift rounds down, which leaves 982. */
    if (D > s[SPH_REF_DISTANCE])
        s[SPH_REF_DISTANCE] = D;
    else
        s[SPH_REF_DISTANCE] += fxp_low32(
            ((int64_t)(D - s[SPH_REF_DISTANCE]) * fxp_low32((int64_t)1879048 * ms)) >> 30);
}

/* The filter's measurement noise grows with the square of the smoothed distance: 4096 gives 2^24
   >> 18 = 64, and with a gain of one and the default floor of 65536 the result is 65600. */
static void measurementNoise(int32_t* s, const int32_t* p)
{
    const int32_t smoothed = s[SPH_REF_DISTANCE];
    const int32_t squared = fxp_low32(((int64_t)smoothed * smoothed) >> 18);
    const int32_t r = fxp_add32(fxp_low32(((int64_t)squared * p[SPP_MAG_NOISE_GAIN]) >> 30),
                                p[SPP_MAG_NOISE_FLOOR]);
    /* With a gain that is not negative, a value under the floor has wrapped, so a high noise
       replaces it. */
    s[SPH_MAG_R] = r < p[SPP_MAG_NOISE_FLOOR] ? FXP_ONE_Q30 : r;
}

/* While still long enough the field is taken from the geomagnetic
 * orientation's frame: the offset between it and the full orientation is
 * held until the next movement. */
static void stillness(int32_t* s, const int32_t* p, const InterfaceOrientation* output,
                      const int32_t m[3])
{
    const int32_t ms = p[SPP_MAG_MS];
    int32_t body[3], conjugate[4];
    s[SPH_ACC_DRIFT] = squaredDrift(&s[SPH_ACC_MEAN], &s[SPH_STILL_ACC_MEAN]);
    s[SPH_MAG_DRIFT] = squaredDrift(&s[SPH_MAG_MEAN], &s[SPH_STILL_MAG_MEAN]);
    /* Drift is measured from the means stored at the last movement, not from the previous sample,
       so slow creeping ends the stillness too. */
    if (s[SPH_ACC_DRIFT] > p[SPP_ACC_STILL_BOUND] || s[SPH_MAG_DRIFT] > p[SPP_MAG_STILL_BOUND])
    {
        memcpy(&s[SPH_STILL_ACC_MEAN], &s[SPH_ACC_MEAN], 3 * sizeof(int32_t));
        memcpy(&s[SPH_STILL_MAG_MEAN], &s[SPH_MAG_MEAN], 3 * sizeof(int32_t));
        s[SPH_STILL_TIME] = ms;
        if (s[SPH_FRAME_OFFSET_HELD])
        {
            /* The stored field is turned back with the present offset, so changes made to the
               offset during the hold carry over to the filtered field. */
            vltn_math_quat_rotate_BtoI_fxp(&s[SPH_MAG_OFFSET], &s[SPH_HELD_FILTERED],
                                           &s[SPH_MAG_FILTERED]);
            s[SPH_FRAME_OFFSET_HELD] = 0;
        }
        return;
    }
    /* Growth ends at the limit, so the time cannot overflow. With a limit of 5000 and 10 ms per
       sample, the moving sample counts as 10 and the hold begins 499 samples later. */
    if (s[SPH_STILL_TIME] < p[SPP_STILL_TIME])
        s[SPH_STILL_TIME] = fxp_add32(s[SPH_STILL_TIME], ms);
    if (s[SPH_STILL_TIME] >= p[SPP_STILL_TIME] && !s[SPH_FRAME_OFFSET_HELD])
    {
        /* The geomagnetic orientation is already updated for this sample, while the full one is
           still the earlier result, since fullPart writes it after this step. */
        vltn_math_quat_invert_fxp(output->geomagnetic, conjugate);
        vltn_math_quat_mult_fxp(conjugate, output->full, &s[SPH_FRAME_OFFSET]);
        vltn_math_quat_rotate_ItoB_fxp(&s[SPH_MAG_OFFSET], &s[SPH_MAG_FILTERED],
                                       &s[SPH_HELD_FILTERED]);
        vltn_math_quat_rotate_ItoB_fxp(&s[SPH_FRAME_OFFSET], &s[SPH_MAG_MEAN], &s[SPH_HELD_FIELD]);
        vltn_math_quat_rotate_BtoI_fxp(output->base, &s[SPH_HELD_FIELD], &s[SPH_MAG_FILTERED]);
        s[SPH_FRAME_OFFSET_HELD] = 1;
    }
    /* Replaces the field that fullPart rotated without the frame offset, and so must come before
       the filter reads SPH_MAG_BASE. */
    if (s[SPH_FRAME_OFFSET_HELD])
    {
        vltn_math_quat_rotate_ItoB_fxp(&s[SPH_FRAME_OFFSET], m, body);
        vltn_math_quat_rotate_BtoI_fxp(output->base, body, &s[SPH_MAG_BASE]);
    }
}

static void fieldError(int32_t* s, const int32_t* p, int32_t corrected)
{
    int32_t* e = &s[SPH_MAG_ERROR];
    const int32_t held = s[SPH_FRAME_OFFSET_HELD];
    int i;
    /* Once both times have passed 4999 ms, slow rotation outside a hold gets no field correction. */
    if (!(s[SPH_FLAGS] & SPH_FLAG_ABOVE_BOUND) && !held && corrected)
    {
        memset(e, 0, 3 * sizeof(int32_t));
        return;
    }
    vltn_angle_from_mag_correction_fxp(&s[SPH_MAG_FILTERED], &s[SPH_MAG_OFFSET], e);
    /* One axis inside the dead zone drops the correction of all three. */
    for (i = 0; i < 3; ++i)
        if (fxp_abs32(e[i]) < p[SPP_MAG_DEAD_ZONE])
        {
            memset(e, 0, 3 * sizeof(int32_t));
            break;
        }
    /* Limits each axis in proportion to its last gyroscope rate, so the correction acts mainly
       while the device turns. 65 / 65536 is close to 1/1000. Because the limit loses its low 16
       bits, it becomes 0 on an axis that hardly turns, and that axis gets no field correction. */
    if (p[SPP_MAG_RATE_LIMIT] > 0 && !held && s[SPH_GAME_TIME] > 5000 && s[SPH_FULL_TIME] > 5000)
    {
        const int32_t perRate =
            fxp_low32(((int64_t)p[SPP_MAG_MS] * 65 * p[SPP_MAG_RATE_LIMIT]) >> 16);
        for (i = 0; i < 3; ++i)
        {
            /* Compared at 16-bit resolution. */
            const int32_t limit =
                fxp_low32(((int64_t)fxp_abs32(s[SPH_RATE + i]) * perRate) >> 30) >> 16 << 16;
            if (e[i] > limit)
                e[i] = limit;
            else if (e[i] < -limit)
                e[i] = -limit;
        }
    }
}

/* Estimates the slowly changing offset that turns the gyroscope's base orientation into the full
   one. The order matters: the reference yields the distance, the noise follows from the distance,
   stillness may replace the rotated field, and only then does the filter use both. */
static void fullPart(SphericalFxpState* state, const int32_t* p, InterfaceOrientation* output,
                     const int32_t m[3], int32_t accuracy)
{
    int32_t* s = state->word;
    const int32_t ms = p[SPP_MAG_MS];
    int64_t fullAccuracy;
    int i;
    vltn_math_quat_rotate_BtoI_fxp(output->base, m, &s[SPH_MAG_BASE]);
    /* Without an accurate gyroscope the base drifts more, so the process noise is far larger: at
       the default 10 ms it is 5000 * 200 = 1000000 instead of 200, before the rotation's share is
       added. */
    s[SPH_MAG_Q] = (s[SPH_FLAGS] & SPH_FLAG_GYR_ACCURATE)
                       ? fxp_add32(p[SPP_MAG_PROCESS_NOISE], s[SPH_INCREMENT_SQUARED] >> 4)
                       : fxp_add32(s[SPH_INCREMENT_SQUARED] >> 15,
                                   fxp_low32((int64_t)5000 * p[SPP_MAG_PROCESS_NOISE]));
    /* UpdateMag sets the flag only after this function returns. The first sample of accuracy 3
       therefore finds it clear and drops the reference learned from poorer data; later samples
       keep theirs. */
    if (accuracy == 3 && !(s[SPH_FLAGS] & SPH_FLAG_MAG_ACCURATE))
        SphericalFxp_ResetMagRef(state);
    fieldReference(s, p);
    measurementNoise(s, p);
    stillness(s, p, output, m);

    if (s[SPH_FULL_TIME] == 0)
        memcpy(&s[SPH_MAG_FILTERED], &s[SPH_MAG_BASE], 3 * sizeof(int32_t));
    else
        fxpAdaptiveFilter(&s[SPH_MAG_BASE], &s[SPH_MAG_FILTERED], &s[SPH_MAG_GAIN], &s[SPH_MAG_P],
                          s[SPH_MAG_Q], s[SPH_MAG_R], 3, 1);
    s[SPH_FULL_TIME] = fxp_add32(s[SPH_FULL_TIME], ms);

    if (s[SPH_FULL_COUNT] == 0)
    {
        /* Until the accelerometer step has produced a filtered acceleration there is no tilt to
           start from, so the output and the counter are left as they were. */
        if (!(s[SPH_GAME_TIME] > 0 && s[SPH_FULL_TIME] > 0))
            return;
        presetFromSigns(s[SPH_MAG_FILTERED + 1], s[SPH_ACC_FILTERED + 2], &s[SPH_MAG_OFFSET]);
    }
    do
    {
        const int32_t corrected =
            s[SPH_GAME_TIME] > CORRECTED_MS && s[SPH_FULL_TIME] > CORRECTED_MS;
        vltn_angle_from_acc_correction_fxp(&s[SPH_ACC_FILTERED], &s[SPH_MAG_OFFSET],
                                           &s[SPH_ACC_ERROR]);
        fieldError(s, p, corrected);
        for (i = 0; i < 3; ++i)
            s[SPH_FULL_INCREMENT + i] = fxp_add32(s[SPH_ACC_ERROR + i], s[SPH_MAG_ERROR + i]) >> 1;
        vltn_integrate_gyro_fast_trigo_fxp(&s[SPH_FULL_INCREMENT], &s[SPH_MAG_OFFSET]);
        sphericalCountIteration(&s[SPH_FULL_COUNT]);
    } while (s[SPH_FULL_COUNT] < SPHERICAL_FIRST_ITERATIONS);

    vltn_math_quat_mult_fxp(&s[SPH_MAG_OFFSET], output->base, output->full);
    /* Summed in 64 bits before the cap. A threshold still at its reset value of 0x20000000 exceeds
       PI_Q27 by itself, so the result is pi until a reference is found. */
    fullAccuracy = (int64_t)((s[SPH_FLAGS] & SPH_FLAG_MAG_ACCURATE) ? THREE_DEGREES_Q27
                                                                    : FORTY_FIVE_DEGREES_Q27) +
                   s[SPH_REF_THRESHOLD] + (s[SPH_MAG_P] >> 2);
    output->fullAccuracy = fullAccuracy > PI_Q27 ? PI_Q27 : (int32_t)fullAccuracy;
}

void SphericalFxp_UpdateMag(SphericalFxpState* state, const SphericalFxpParams* params,
                            InterfaceOrientation* output, const SphericalFxpInput* input)
{
    int32_t* s = state->word;
    const int32_t* p = params->word;
    const int32_t accuracy = input->word[SPI_ACCURACY];
    int32_t m[3];
    int i;
    /* Samples are dropped until an acceleration has arrived, since both orientations need its
       mean. */
    if (s[SPH_ACC_TIME] == 0)
        return;
    for (i = 0; i < 3; ++i)
        m[i] = fxp_low32((int64_t)input->word[SPI_SAMPLE + i] * 10);
    if (s[SPH_MAG_TIME] == 0)
        memcpy(&s[SPH_MAG_MEAN], m, sizeof(m));
    fxpRecursiveVariance(m, &s[SPH_MAG_MEAN], &s[SPH_MAG_VARIANCE], p[SPP_MAG_MEAN_WEIGHT], 3);
    s[SPH_MAG_TIME] = fxp_add32(s[SPH_MAG_TIME], p[SPP_MAG_MS]);
    /* Runs for the full orientation as well, because stillness derives the frame offset from the
       geomagnetic one. */
    if ((output->enableMask & (INTERFACE_ORIENTATION_GEOMAGNETIC | INTERFACE_ORIENTATION_FULL)) &&
        s[SPH_ACC_TIME] > 0 && s[SPH_MAG_TIME] > 0)
        geomagneticPart(s, output, input->word[SPI_FIELD_STRENGTH]);
    if (output->enableMask & INTERFACE_ORIENTATION_FULL)
        fullPart(state, p, output, m, accuracy);
    if (accuracy == 3)
        s[SPH_FLAGS] |= SPH_FLAG_MAG_ACCURATE;
}

void SphericalFxp_UpdateMagData(SphericalFxp* fusion, const int32_t field[3], int32_t accuracy,
                                int32_t fieldStrength)
{
    SphericalFxpInput input;
    memset(&input, 0, sizeof(input));
    memcpy(&input.word[SPI_SAMPLE], field, 3 * sizeof(int32_t));
    input.word[SPI_ACCURACY] = accuracy;
    input.word[SPI_FIELD_STRENGTH] = fieldStrength;
    SphericalFxp_UpdateMag(&fusion->state, &fusion->params, &fusion->output, &input);
}

/* The gyroscope goes first because it moves the base orientation the other steps rotate by, and
   the accelerometer precedes the magnetometer, whose step returns while no acceleration exists.
   Gyroscope and accelerometer count as accurate, and an expected strength of 0 makes the whole
   field count as deviation in the geomagnetic accuracy. */
void SphericalFxp_UpdateData(SphericalFxp* fusion, const int32_t acc[3], const int32_t field[3],
                             int32_t fieldAccuracy, const int32_t rate[3])
{
    SphericalFxp_UpdateGyrData(fusion, rate, 3);
    SphericalFxp_UpdateAccData(fusion, acc, 3);
    SphericalFxp_UpdateMagData(fusion, field, fieldAccuracy, 0);
}
