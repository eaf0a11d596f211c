/*
 * Prepares the state and the parameter table of the offset calibration and keeps its orientation
 * input current. The table is filled by one of the setters and the state is reset before samples
 * arrive; RlsCalibrationFxp_UpdateUncalibrated then does the estimation for each sample.
 * Orientation comes in beside the samples, as turn rates integrated here or as a finished
 * quaternion, and each path ends in takeOrientation. The two streams meet in the state, through
 * the quaternion, its age in sinceOrientation, the gyroscope accuracy and restartRequest, which
 * asks the sample update for a new reference attitude.
 */
#include "rls_calibration_fxp.h"

#include "fxp_wrap.h"
#include "orientation_utils_fxp.h"
#include "rls_calibration_internal.h"

#include <string.h>

#define ONE_SECOND_US 1000000
/* The largest |rate| at which the magnetometer fit survives a turn. */
#define FAST_TURN_RATE 819201
#define ROTATION_HOLD 0x10000

/* With U = 0 the covariance is just D, so the four unknowns start uncorrelated, each with a Q15
   variance of 500000 / 32768, about 15.3. The coarse offset, the saved fit and the published
   offset are left alone. */
void RlsCalibrationFxp_RLS_Reset0(RlsCalibrationFxpState* state)
{
    int i;
    for (i = 0; i < 4; ++i)
    {
        state->theta[i] = 0;
        state->D[i] = RLS_CAL_D_RESET;
    }
    memset(state->U, 0, sizeof(state->U));
}

/* Clearing restartTimer to 0 makes the sample update spend its first second settling before it
   measures. A null offset leaves the published offset at zero. */
void RlsCalibrationFxp_ResetState(RlsCalibrationFxpState* state, const int32_t offset[3])
{
    memset(state, 0, sizeof(*state));
    RlsCalibrationFxp_RLS_Reset0(state);
    vltn_reset_quat_q30(state->quaternion);
    state->neverCalibrated = 1;
    state->restartRequest = 1;
    state->mode = 1;
    if (offset)
        memcpy(state->publishedOffset, offset, sizeof(state->publishedOffset));
}

/* A period of 0 or less leaves both timing words as they were. The timers add one period per
   sample and compare with the second, so both must be in microseconds: a period of 10000 makes a
   second 100 samples long. */
void RlsCalibrationFxp_SetTimeStamp(int32_t* param, int32_t period)
{
    if (period <= 0)
        return;
    param[RLS_CAL_PARAM_PERIOD] = period;
    param[RLS_CAL_PARAM_SECOND] = ONE_SECOND_US;
}

/* Of the parameters only the two timing words are written; the others have to come from a default
   setter or SetCustomParam. */
void RlsCalibrationFxp_Init(RlsCalibrationFxp* calibration, const int32_t offset[3], int32_t period)
{
    RlsCalibrationFxp_ResetState(&calibration->state, offset);
    RlsCalibrationFxp_SetTimeStamp(calibration->param, period);
}

void RlsCalibrationFxp_SetAccuracy(RlsCalibrationFxpState* state, const int32_t* param,
                                   int32_t accuracy)
{
    if (accuracy >= 1 && accuracy <= 3)
    {
        state->accuracy = accuracy;
        /* The three variance words must be consecutive for this index. One less than the level's
           own limit makes varianceThreshold place the state in that level: with a first limit of
           10000, accuracy 1 stores 9999. */
        state->thresholdState = param[RLS_CAL_PARAM_VARIANCE_1 + accuracy - 1] - 1;
    }
    else
    {
        state->accuracy = 0;
        state->thresholdState = RLS_CAL_D_RESET;
    }
    RlsCalibrationFxp_RLS_Reset0(state);
}

/* Words 2 to 25 but 15, in order. */
static void writeParam(int32_t* param, const int32_t* words)
{
    /* Words 0 and 1, the period and the second, are left to the callers. */
    int i;
    for (i = RLS_CAL_PARAM_MODEL; i < RLS_CAL_PARAM_COUNT; ++i)
        if (i != RLS_CAL_PARAM_UNUSED)
            param[i] = words[i];
}

void RlsCalibrationFxp_SetDefaultParamMag(int32_t* param, int32_t period)
{
    static const int32_t words[RLS_CAL_PARAM_COUNT] = {
        0,     0,          0,       5,      100000, 0x40000000, 409600, 30720, 600000,
        4000,  1050277989, 10240,   30720,  3,      400000,     0,      1,     5000,
        30000, 40960,      2560000, 256000, 36864,  10000,      5000,   2500};
    /* The leading zeros of the table are not copied, so a period that SetTimeStamp ignores leaves
       the earlier timing in force. */
    writeParam(param, words);
    RlsCalibrationFxp_SetTimeStamp(param, period);
}

void RlsCalibrationFxp_SetDefaultParamAcc(int32_t* param, int32_t period)
{
    static const int32_t words[RLS_CAL_PARAM_COUNT] = {
        0,    0,          1,     10,    157,   0,     0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF,
        1500, 1050277989, 6554,  26214, 3,     32768, 0,          1,          32768,
        1638, 19660,      19660, 34406, 31129, 10000, 5000,       2500};
    writeParam(param, words);
    /* Has to follow writeParam, which would overwrite it. The weight grows with the period and
       stops at 0x20000000, 0.5 in Q30, the value 0x10000 << 13 would give. A period of 10000 gives
       81920000, about 0.076. */
    param[RLS_CAL_PARAM_MEAN_WEIGHT] = period >= 0x10000 ? 0x20000000 : fxp_shl32(period, 13);
    RlsCalibrationFxp_SetTimeStamp(param, period);
}

int32_t RlsCalibrationFxp_SetCustomParam(int32_t* param, int32_t p0, int32_t p2, int32_t p3,
                                         int32_t p4, int32_t p5, int32_t p6, int32_t p7, int32_t p8,
                                         int32_t p9, int32_t p10, int32_t p11, int32_t p12,
                                         int32_t p13, int32_t p14, int32_t p16, int32_t p17,
                                         int32_t p18, int32_t p19, int32_t p20, int32_t p21,
                                         int32_t p22, int32_t p23, int32_t p24, int32_t p25)
{
    const int32_t words[RLS_CAL_PARAM_COUNT] = {
        p0,  ONE_SECOND_US, p2, p3,  p4,  p5,  p6,  p7,  p8,  p9,  p10, p11, p12,
        p13, p14,           0,  p16, p17, p18, p19, p20, p21, p22, p23, p24, p25};
    int i;
    /* Everything is checked before the first write, so a refused call leaves the table unchanged.
       The unsigned comparison refuses a negative p5 along with one above 1.0 in Q30. Equal
       neighbours in the ordered pairs are accepted. */
    if (p0 < 0 || (uint32_t)p5 > 0x40000000u || p23 < p24 || p24 < p25 || p22 > p21 || p8 < p18)
        return RLS_CAL_REFUSED;
    for (i = RLS_CAL_PARAM_SHIFT; i < RLS_CAL_PARAM_COUNT; ++i)
        if (i != RLS_CAL_PARAM_MEAN_WEIGHT && i != RLS_CAL_PARAM_UNUSED && words[i] < 0)
            return RLS_CAL_REFUSED;
    writeParam(param, words);
    param[RLS_CAL_PARAM_SECOND] = ONE_SECOND_US;
    /* A p0 of 0 means that the period already in the table stays. */
    if (p0 != 0)
        param[RLS_CAL_PARAM_PERIOD] = p0;
    return 0;
}

int32_t RlsCalibrationFxp_GetFieldNorm(const RlsCalibrationFxp* calibration, int32_t* magnitude)
{
    const RlsCalibrationFxpState* state = &calibration->state;
    int32_t shift = calibration->param[RLS_CAL_PARAM_SHIFT];
    /* Without an accepted offset there is no magnitude to report, and *magnitude stays unwritten.
       Otherwise the negative shift undoes the scaling that the sample update applied. */
    if (state->accuracy < 1)
        return RLS_CAL_REFUSED;
    *magnitude = fxp_shift32(state->acceptedMagnitude, -shift);
    return 0;
}

int32_t RlsCalibrationFxp_UpdateUncalibratedData(RlsCalibrationFxp* calibration,
                                                 const int32_t sample[3], int32_t reference,
                                                 int32_t unused, int32_t offset[3],
                                                 int32_t* accuracy)
{
    /* The record lives in the calibration because its accuracy carries over: publishAccuracy looks
       at the value left by the previous call. Offset and accuracy are handed out whatever the
       result, since the update fills in the last published offset before anything else. */
    InterfaceCalibrationAccMagFxp* record = &calibration->record;
    int32_t result;
    (void)unused;
    record->reference = reference;
    memcpy(record->sample, sample, sizeof(record->sample));
    result = RlsCalibrationFxp_UpdateUncalibrated(&calibration->state, calibration->param, record);
    memcpy(offset, record->offset, sizeof(record->offset));
    *accuracy = record->accuracy;
    return result;
}

/* Bookkeeping shared by the orientation inputs. */
static void takeOrientation(RlsCalibrationFxpState* state, const int32_t* param,
                            const int32_t quaternion[4], int32_t period, int32_t gyroAccuracy)
{
    int64_t twoSeconds = 2 * (int64_t)param[RLS_CAL_PARAM_SECOND];
    /* Has to be read before sinceOrientation is cleared below. */
    int stale = state->sinceOrientation >= param[RLS_CAL_PARAM_SECOND];
    int64_t running = (int64_t)state->orientationTime + period;
    state->orientationTime = running > INT32_MAX ? INT32_MAX : (int32_t)running;
    /* Without gyroscope accuracy 3, orientation may run for two seconds; after that each call
       requests a new reference. At a period of 10000 the 201st call is the first to exceed
       2000000, and putting the time back to exactly two seconds makes the next call exceed it too.
       A gap of a second or more uses up the two seconds at once. */
    if (stale || (running > twoSeconds && gyroAccuracy != 3))
    {
        state->restartRequest = 1;
        state->orientationTime = (int32_t)twoSeconds;
    }
    state->gyroAccuracy = gyroAccuracy;
    state->sinceOrientation = 0;
    /* UpdateGyrData passes the state's own quaternion, and memcpy must not be given overlapping
       buffers. */
    if (quaternion != state->quaternion)
        memcpy(state->quaternion, quaternion, sizeof(state->quaternion));
}

void RlsCalibrationFxp_UpdateGyr(RlsCalibrationFxpState* state, const int32_t* param,
                                 InterfaceCalibrationGyrFxp* record, int32_t period)
{
    /* The record's quaternion has to be brought up to date before it is copied; UpdateQuat takes
       it as it stands. */
    InterfaceCalibrationGyrFxp_UpdateQuaternion(record);
    takeOrientation(state, param, record->quaternion, period, record->accuracy);
}

void RlsCalibrationFxp_UpdateQuat(RlsCalibrationFxpState* state, const int32_t* param,
                                  const InterfaceCalibrationGyrFxp* record, int32_t period)
{
    takeOrientation(state, param, record->quaternion, period, record->accuracy);
}

void RlsCalibrationFxp_UpdateGyrData(RlsCalibrationFxp* calibration, const int32_t rate[3],
                                     int32_t factor, int32_t gyroAccuracy)
{
    RlsCalibrationFxpState* state = &calibration->state;
    const int32_t* param = calibration->param;
    int32_t g[3];
    int64_t largest = 0;
    int i;
    for (i = 0; i < 3; ++i)
    {
        /* 64 bits, so that the most negative rate has a magnitude. Halving factor in the product
           below gives the half angle the integrator expects. */
        int64_t magnitude = rate[i] < 0 ? -(int64_t)rate[i] : rate[i];
        if (magnitude > largest)
            largest = magnitude;
        g[i] = fxp_low32(((int64_t)(factor >> 1) * rate[i]) >> 16);
    }
    if (largest >= FAST_TURN_RATE && param[RLS_CAL_PARAM_MODEL] != 1)
    {
        RlsCalibrationFxp_RLS_Reset0(state);
        /* The hold outlasts the fast turn, and restartRequest is renewed while it runs. With
           factor = 0x2000000 each call takes off 1024, so it reaches 0 on the 64th call, counting
           the fast one. */
        state->rotationHold = ROTATION_HOLD;
        state->restartRequest = 1;
    }
    /* Held at 0 once run down, so that a long quiet spell cannot wrap it. */
    if (state->rotationHold > 0)
        state->rotationHold = fxp_sub32(state->rotationHold, factor >> 15);
    if (state->rotationHold > 0)
        state->restartRequest = 1;
    else
        state->rotationHold = 0;
    /* Integrated first, so that takeOrientation marks an attitude that already includes this rate
       as current. */
    vltn_integrate_gyro_fast_trigo_fxp(g, state->quaternion);
    takeOrientation(state, param, state->quaternion, param[RLS_CAL_PARAM_PERIOD], gyroAccuracy);
}

void RlsCalibrationFxp_UpdateQuatData(RlsCalibrationFxp* calibration, const int32_t quaternion[4],
                                      int32_t gyroAccuracy)
{
    takeOrientation(&calibration->state, calibration->param, quaternion,
                    calibration->param[RLS_CAL_PARAM_PERIOD], gyroAccuracy);
}
