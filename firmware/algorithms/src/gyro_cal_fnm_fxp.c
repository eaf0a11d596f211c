/*
 * Estimates a gyroscope's zero-rate bias while it lies still and subtracts it from each sample.
 * GyroCalFnmFxp_UpdateData stores a sample in the record and runs GyroCalFnmFxp_Update, where
 * record->status selects the step: open a window, go on collecting, or hold a found bias.
 * Collected samples feed power sums per axis, and a full window is accepted when its fourth-order
 * statistic and its mean are small on all three axes. Motion, a rejected window or a temperature
 * change returns the status to start, and the old bias stays in use until a new one is accepted.
 */
#include "gyro_cal_fnm_fxp.h"

#include "fxp_wrap.h"

#include <string.h>

/* The parameter sets, in word order. */
static const int32_t defaultParam[GYRO_CAL_PARAM_COUNT] = {500000,   0,       6,  6,  3,
                                                           21474836, 0xA0000, 64, 320};
static const int32_t lowPowerParam[GYRO_CAL_PARAM_COUNT] = {500000,   0,       6,  6,  3,
                                                            21474836, 0xA0000, 64, 320};
/* Differs from the default set in two words: 2 in place of 3 and 128 in place of 320. */
static const int32_t lowNoiseParam[GYRO_CAL_PARAM_COUNT] = {500000,   0,       6,  6,  2,
                                                            21474836, 0xA0000, 64, 128};
static const int32_t hmdParam[GYRO_CAL_PARAM_COUNT] = {2000000,  0,       8,   8,  50,
                                                       21474836, 0xA0000, 256, 608};

static void copyParam(int32_t* param, const int32_t* set)
{
    memcpy(param, set, GYRO_CAL_PARAM_COUNT * sizeof(int32_t));
}

/* Overwrites the parameters too, so a custom set or a sampling period has to be applied
   afterwards. */
int32_t GyroCalFnmFxp_Init(GyroCalFnmFxp* calibration)
{
    InterfaceCalibrationGyrFxp_Reset(&calibration->record);
    GyroCalFnmFxp_ResetState(&calibration->state);
    GyroCalFnmFxp_SetDefaultParam(calibration->param);
    return 3;
}

void GyroCalFnmFxp_ResetState(GyroCalFnmFxpState* state)
{
    memset(state, 0, sizeof(*state));
}

/* Changes the status alone: the next processed sample opens a window, while the bias keeps its
   value until that window is accepted. */
void GyroCalFnmFxp_Recalibrate(InterfaceCalibrationGyrFxp* record)
{
    record->status = GYRO_CAL_STATUS_START;
}

void GyroCalFnmFxp_SetDefaultParam(int32_t* param)
{
    copyParam(param, defaultParam);
}

void GyroCalFnmFxp_SetMobileLowPowerParam(int32_t* param)
{
    copyParam(param, lowPowerParam);
}

void GyroCalFnmFxp_SetMobileLowNoiseParam(int32_t* param)
{
    copyParam(param, lowNoiseParam);
}

void GyroCalFnmFxp_SetHMDParam(int32_t* param)
{
    copyParam(param, hmdParam);
}

void GyroCalFnmFxp_SetCustomParam(int32_t* param, int32_t p0, int32_t p1, int32_t p2, int32_t p8,
                                  int32_t p3, int32_t p4, int32_t p5, int32_t p6)
{
    param[GYRO_CAL_PARAM_WINDOW_SPAN] = p0;
    param[GYRO_CAL_PARAM_SKIP] = p1;
    param[GYRO_CAL_PARAM_LOG2_LENGTH] = p2;
    param[GYRO_CAL_PARAM_MOTION_THRESHOLD] = p8;
    param[GYRO_CAL_PARAM_LOG2_N] = p3;
    param[GYRO_CAL_PARAM_CUMULANT_THRESHOLD] = p4;
    param[GYRO_CAL_PARAM_MAX_BIAS] = p5;
    param[GYRO_CAL_PARAM_MAX_TEMPERATURE_CHANGE] = p6;
    /* Derived from p2 so that the mean can be taken with a shift: p2 = 6 gives 64, and a p2
       outside 0 to 31 gives 0. */
    param[GYRO_CAL_PARAM_WINDOW_LENGTH] = p2 >= 0 && p2 < 32 ? fxp_shl32(1, (unsigned)p2) : 0;
}

void GyroCalFnmFxp_GetCustomParam(const int32_t* param, int32_t* p0, int32_t* p1, int32_t* p2,
                                  int32_t* p8, int32_t* p3, int32_t* p4, int32_t* p5, int32_t* p6)
{
    *p0 = param[GYRO_CAL_PARAM_WINDOW_SPAN];
    *p1 = param[GYRO_CAL_PARAM_SKIP];
    *p2 = param[GYRO_CAL_PARAM_LOG2_LENGTH];
    *p8 = param[GYRO_CAL_PARAM_MOTION_THRESHOLD];
    *p3 = param[GYRO_CAL_PARAM_LOG2_N];
    *p4 = param[GYRO_CAL_PARAM_CUMULANT_THRESHOLD];
    *p5 = param[GYRO_CAL_PARAM_MAX_BIAS];
    *p6 = param[GYRO_CAL_PARAM_MAX_TEMPERATURE_CHANGE];
}

/* Derives how many samples to skip between used ones so that a window lasts roughly the configured
   span or longer. With a span of 500000, 64 samples and a period of 2000, window is 129000 and
   span 501000, so the skip is 500999 / 129000 = 3 and every fourth sample is used. Call it after
   loading a parameter set, which overwrites the skip. A period of 0 or less changes nothing. */
void GyroCalFnmFxp_SetSamplingPeriod(int32_t* param, int32_t period)
{
    int64_t window;
    int64_t span;
    int32_t log2Length = param[GYRO_CAL_PARAM_LOG2_LENGTH];
    if (period <= 0)
        return;
    /* In 64 bits: a long period shifted by the window length leaves 32. */
    window = fxp_shift64(period, -(log2Length < 0    ? 0
                                   : log2Length > 31 ? 31
                                                     : log2Length)) +
             period / 2;
    span = (int64_t)param[GYRO_CAL_PARAM_WINDOW_SPAN] + period / 2;
    if (span <= window)
        param[GYRO_CAL_PARAM_SKIP] = 0;
    else
        /* The smallest k >= 1 with (k + 1) W >= span, that is ceil(span / W) - 1;
         * both fit 32 bits unsigned here, so no 64-bit division is needed. */
        param[GYRO_CAL_PARAM_SKIP] = (int32_t)((uint32_t)(span - 1) / (uint32_t)window);
}

static int64_t sum4(const GyroCalFnmAxisMoments* axis)
{
    return (int64_t)(((uint64_t)(uint32_t)axis->sum4High << 32) | axis->sum4Low);
}

/* Adds the first four powers of d to the sums; the first three wrap at 32 bits, the fourth is kept
   in 64 as two words. With a motion threshold of 320, gyro_cal_fnm passes d from -20 to 19, and
   -20 adds 400, -8000 and 160000. */
void gyro_cal_record_perAxis(GyroCalFnmAxisMoments* axis, int32_t d)
{
    int32_t square = fxp_low32((int64_t)d * d);
    uint64_t fourth = (uint64_t)sum4(axis) + (uint64_t)((int64_t)square * square);
    axis->sum1 = fxp_add32(axis->sum1, d);
    axis->sum2 = fxp_add32(axis->sum2, square);
    axis->sum3 = fxp_add32(axis->sum3, fxp_low32((int64_t)square * d));
    axis->sum4Low = (uint32_t)fourth;
    axis->sum4High = (int32_t)(uint32_t)(fourth >> 32);
}

/* Computes N^4 times the fourth cumulant for N = 2^n, which is 0 for equal deviations and tends to
   0 for Gaussian noise. The shift rescales the sums from the window length to N samples. With n =
   6, shift 0 and 32 deviations each of +20 and -20, the moment is -5368709120000 / 2^31 = -2500. n
   must lie in 0 to 21, because 3 * n shifts a 64-bit value. */
int32_t gyro_cal_computeMoment(GyroCalFnmAxisMoments* axis, int32_t n, int32_t threshold,
                               int32_t shift)
{
    int32_t s1 = fxp_shift32(axis->sum1, -shift);
    int32_t s2 = fxp_shift32(axis->sum2, -shift);
    int32_t s3 = fxp_shift32(axis->sum3, -shift);
    int64_t s4 = fxp_shift64(sum4(axis), -shift);
    int32_t s1Squared = fxp_low32((int64_t)s1 * s1);
    /* N^3 S4 - 4 N^2 S1 S3 + 12 N S1^2 S2 - 6 S1^4 - 3 N^2 S2^2, wrapping */
    uint64_t m = (uint64_t)fxp_shl64(s4, (unsigned)(3 * n));
    m -= (uint64_t)fxp_shl64((int64_t)s1 * s3, (unsigned)(2 * n + 2));
    m += 12u * (uint64_t)((int64_t)s1Squared * fxp_shl64(s2, (unsigned)n));
    m -= 6u * (uint64_t)((int64_t)s1Squared * s1Squared);
    m -= 3u * (uint64_t)fxp_shl64((int64_t)s2 * s2, (unsigned)(2 * n));
    axis->moment = fxp_low32((int64_t)m >> 31);
    return fxp_distance64(axis->moment, 0) < threshold ? 1 : 0;
}

/* The current sample becomes the reference of the motion test. The skip countdown, the bias and
   its temperature are kept. */
void gyro_cal_reset(GyroCalFnmFxpState* state, InterfaceCalibrationGyrFxp* record)
{
    int i;
    state->count = 0;
    for (i = 0; i < 3; ++i)
    {
        state->sums[i] = 0;
        state->reference[i] = record->shifted[i];
    }
    memset(state->axes, 0, sizeof(state->axes));
    record->status = GYRO_CAL_STATUS_COLLECTING;
}

/* The complete window: every axis passes the moment test and every mean is
 * a plausible bias. */
static void judgeWindow(GyroCalFnmFxpState* state, const int32_t* param,
                        InterfaceCalibrationGyrFxp* record)
{
    int32_t log2N = param[GYRO_CAL_PARAM_LOG2_N];
    int32_t means[3];
    int i;
    for (i = 0; i < 3; ++i)
        if (!gyro_cal_computeMoment(&state->axes[i], log2N,
                                    param[GYRO_CAL_PARAM_CUMULANT_THRESHOLD],
                                    log2N - param[GYRO_CAL_PARAM_LOG2_LENGTH]))
        {
            record->status = GYRO_CAL_STATUS_START;
            return;
        }
    for (i = 0; i < 3; ++i)
    {
        /* One shift both divides by the window length and undoes the >> 10 of
           GyroCalFnmFxp_UpdateData, which keeps fraction bits: 64 samples of 5 sum to 320, and 320
           << 4 = 5120 = 5 << 10. */
        means[i] = fxp_shift32(state->sums[i], param[GYRO_CAL_PARAM_LOG2_LENGTH] - 10);
        if (fxp_distance64(means[i], 0) >= param[GYRO_CAL_PARAM_MAX_BIAS])
        {
            record->status = GYRO_CAL_STATUS_START;
            return;
        }
    }
    /* Stored only after all axes have passed, so a rejected window leaves the old bias whole. */
    for (i = 0; i < 3; ++i)
        record->bias[i] = means[i];
    record->accuracy = 3;
    record->status = GYRO_CAL_STATUS_BIAS_FOUND;
    state->biasTemperature = record->temperature;
}

/* A sample that differs from the reference by the threshold or more ends the window without being
   added; the next processed sample becomes the new reference. */
void gyro_cal_fnm(GyroCalFnmFxpState* state, const int32_t* param,
                  InterfaceCalibrationGyrFxp* record)
{
    int i;
    for (i = 0; i < 3; ++i)
        if (fxp_distance64(record->shifted[i], state->reference[i]) >=
            param[GYRO_CAL_PARAM_MOTION_THRESHOLD])
        {
            record->status = GYRO_CAL_STATUS_START;
            return;
        }
    for (i = 0; i < 3; ++i)
    {
        /* The deviation, divided by 16, keeps the powers small, and a constant offset cancels in
           the cumulant. The plain sums take the full value because they yield the bias. */
        gyro_cal_record_perAxis(&state->axes[i],
                                fxp_sub32(record->shifted[i], state->reference[i]) >> 4);
        state->sums[i] = fxp_add32(state->sums[i], record->shifted[i]);
    }
    ++state->count;
    /* At or past the length: a length lowered mid-window still ends it. */
    if (state->count < param[GYRO_CAL_PARAM_WINDOW_LENGTH])
        record->status = GYRO_CAL_STATUS_COLLECTING;
    else
        judgeWindow(state, param, record);
}

void GyroCalFnmFxp_Update(GyroCalFnmFxpState* state, const int32_t* param,
                          InterfaceCalibrationGyrFxp* record)
{
    int i;
    /* The countdown is 0 after a state reset, so the first sample is used and then one in SKIP +
       1. */
    if (--state->skipCountdown < 0)
    {
        state->skipCountdown = param[GYRO_CAL_PARAM_SKIP];
        switch (record->status)
        {
        case GYRO_CAL_STATUS_BIAS_FOUND:
            /* Nothing is collected until the temperature has moved by more than the limit. */
            if (fxp_distance64(record->temperature, state->biasTemperature) >
                param[GYRO_CAL_PARAM_MAX_TEMPERATURE_CHANGE])
            {
                record->accuracy = 2;
                record->status = GYRO_CAL_STATUS_START;
            }
            else
                record->accuracy = 3;
            break;
        case GYRO_CAL_STATUS_START:
            gyro_cal_reset(state, record);
            gyro_cal_fnm(state, param, record);
            break;
        default:
            gyro_cal_fnm(state, param, record);
        }
    }
    /* Runs for skipped samples as well, so every input gets a calibrated output. */
    for (i = 0; i < 3; ++i)
        record->calibrated[i] = fxp_sub32(record->sample[i], record->bias[i]);
}

void GyroCalFnmFxp_UpdateData(GyroCalFnmFxp* calibration, const int32_t sample[3],
                              int32_t temperature)
{
    InterfaceCalibrationGyrFxp* record = &calibration->record;
    int i;
    record->temperature = temperature;
    for (i = 0; i < 3; ++i)
    {
        record->sample[i] = sample[i];
        record->shifted[i] = sample[i] >> 10;
    }
    GyroCalFnmFxp_Update(&calibration->state, calibration->param, record);
}
