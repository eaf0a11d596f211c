/* The sample update of the offset calibration. */
#include "fxp_wrap.h"
#include "math_utils_fxp.h"
#include "rls_calibration_fxp.h"
#include "rls_calibration_internal.h"
#include "vltn_quaternion_fxp.h"
#include "vltn_scalar_algebra_fxp.h"

#include <string.h>

/* The value of RLS_CAL_PARAM_MODEL that selects the accelerometer rules; the magnetometer defaults
   store 0. */
#define ACCELEROMETER 1
#define REJECTIONS_BEFORE_RESTART 6
/* Q15 weights of a new magnitude against the accepted one. */
#define NEW_MAGNITUDE_WEIGHT 6554
/* The two weights add up to 32768, exactly 1.0, so a steady magnitude is kept. An accepted 50000
   and a new 60000 blend to about 52000. */
#define OLD_MAGNITUDE_WEIGHT 26214

/* sqrt of the sum of the Q15 squares. */
static int32_t magnitudeQ15(const int32_t v[3])
{
    /* The Q15 sum stays within a positive 32-bit word only while the vector is shorter than 256.0,
       a raw length of 8388608. */
    int32_t sum = 0;
    int i;
    for (i = 0; i < 3; ++i)
        sum = fxp_add32(sum, fxp_mul15(v[i], v[i]));
    return vltn_math_sqrt_q15_fxp(sum);
}

/* The coarse offset restarts (at 0 for the accelerometer, where the sample
 * mean is gravity, not an offset) and the fit is cleared. */
static void restartFit(RlsCalibrationFxpState* state, const int32_t* param)
{
    /* Centring on the mean keeps the positions given to the fit small. The saved fit is not
       touched, so publishAccuracy goes on judging samples by the last accepted offset. */
    int i;
    for (i = 0; i < 3; ++i)
        state->coarseOffset[i] =
            param[RLS_CAL_PARAM_MODEL] == ACCELEROMETER ? 0 : state->meanSample[i];
    RlsCalibrationFxp_RLS_Reset0(state);
}

/* The published offset stays in use; only the confidence in it drops. The threshold passed in sits
   just inside the new level, so varianceThreshold sets the next candidate the limit of that level. */
static void lowerAccuracy(RlsCalibrationFxpState* state, int32_t accuracy, int32_t threshold)
{
    state->accuracy = accuracy;
    state->thresholdState = threshold;
    RlsCalibrationFxp_RLS_Reset0(state);
}

/* A reference quantity (temperature, field strength) that moved since the
 * acceptance lowers the accuracy. */
static void checkReference(RlsCalibrationFxpState* state, const int32_t* param,
                           const InterfaceCalibrationAccMagFxp* record)
{
    /* With a tolerance of 100, a change of 150 takes accuracy 3 to 2, 250 takes 3 or 2 to 1, and
       450 takes any level to 0. The reference of the acceptance is kept, so the same change does
       not lower the level again on the next sample. */
    int64_t change = fxp_distance64(state->referenceAtAcceptance, record->reference);
    int64_t tolerance = param[RLS_CAL_PARAM_REFERENCE_TOLERANCE];
    if (state->accuracy < 1)
        return;
    if (change > 4 * tolerance)
        lowerAccuracy(state, 0, RLS_CAL_D_RESET);
    else if (state->accuracy > 1 && change > 2 * tolerance)
        lowerAccuracy(state, 1, param[RLS_CAL_PARAM_VARIANCE_1] - 1);
    else if (state->accuracy == 3 && change > tolerance)
        lowerAccuracy(state, 2, param[RLS_CAL_PARAM_VARIANCE_2] - 1);
}

static void publishAccuracy(RlsCalibrationFxpState* state, const int32_t* param,
                            InterfaceCalibrationAccMagFxp* record, int32_t magnitude)
{
    int64_t change = fxp_distance64(state->acceptedMagnitude, magnitude);
    int64_t allowed = param[RLS_CAL_PARAM_MAX_MAGNITUDE_CHANGE];
    /* At accuracy 3 only the reported value moves, with hysteresis against the accepted magnitude;
       the state keeps its 3. With allowed = 1000, a magnetometer falls to 2 at a change of 2000
       and returns to 3 below 1000. Between the two the record keeps what the previous call left,
       so callers must pass the same record each time. */
    if (state->accuracy == 3 && state->restartTimer != 0)
    {
        if (record->accuracy == 2 && change < allowed)
            record->accuracy = 3;
        if (param[RLS_CAL_PARAM_MODEL] != ACCELEROMETER && change >= 2 * allowed &&
            !state->neverCalibrated)
            record->accuracy = 2;
        return;
    }
    /* Until settling has begun, the reference follows the input, so checkReference finds no change
       right after a reset. */
    record->accuracy = state->accuracy;
    if (state->restartTimer == 0)
        state->referenceAtAcceptance = record->reference;
}

/* 0 to go on, 1 when the update stops here. */
static int checkMagnitude(RlsCalibrationFxpState* state, const int32_t* param)
{
    int32_t second = param[RLS_CAL_PARAM_SECOND];
    /* No alarm without an accepted magnitude to compare with, or while the fit is too uncertain to
       contradict it. A running check is not ended here: magnitudeCheck is cleared by an acceptance
       or by giving up below. */
    if (state->neverCalibrated || state->largestOffsetVariance > param[RLS_CAL_PARAM_VARIANCE_1] ||
        fxp_distance64(state->acceptedMagnitude, state->currentMagnitude) <=
            param[RLS_CAL_PARAM_MAX_MAGNITUDE_CHANGE])
    {
        state->status = RLS_CAL_STATUS_NORMAL;
        return 0;
    }
    if (!state->magnitudeCheck)
    {
        state->status = state->status == RLS_CAL_STATUS_CHECK_ABANDONED
                            ? RLS_CAL_STATUS_MAGNITUDE_CHANGED_AGAIN
                            : RLS_CAL_STATUS_MAGNITUDE_CHANGED;
        state->magnitudeCheck = 1;
        state->positionTimer = 0;
        /* One period instead of 0, because publishAccuracy reads 0 as a state that has not
           started. Being below a second, it also sends the next samples through settling. */
        state->restartTimer = param[RLS_CAL_PARAM_PERIOD];
        restartFit(state, param);
        return 1;
    }
    /* The new fit gets up to a second of quiet measurements to produce a candidate, 100 samples at
       a period of 10000. A large residual ends the wait early. */
    if (state->largestResidual < param[RLS_CAL_PARAM_MAX_RESIDUAL] && state->positionTimer < second)
    {
        state->status = RLS_CAL_STATUS_CHECK_WAITING;
        state->positionTimer = fxp_add32(state->positionTimer, param[RLS_CAL_PARAM_PERIOD]);
        return 0;
    }
    state->status = RLS_CAL_STATUS_CHECK_ABANDONED;
    state->positionTimer = param[RLS_CAL_PARAM_PERIOD];
    state->restartRequest = 1;
    /* Clearing the flag lets the next deviating sample start a new check, which the status then
       reports as changed again. */
    state->magnitudeCheck = 0;
    return 1;
}

/* Takes a new reference position when the sensor moved enough; 1 when the
 * rotation measurements are to run. */
static int selectPosition(RlsCalibrationFxpState* state, const int32_t* param, int fresh)
{
    int accelerometer = param[RLS_CAL_PARAM_MODEL] == ACCELEROMETER;
    int32_t step = fresh ? param[RLS_CAL_PARAM_TURNING_STEP] : param[RLS_CAL_PARAM_STILL_STEP];
    int moved = 0;
    int i;
    /* For unit quaternions the dot product is the cosine of half the turn since the last rotation
       measurement: a turn of 24 degrees gives cos 12 degrees, about 0.978. Smaller values mean
       larger turns. */
    state->quaternionDot =
        fxp_low32(((int64_t)state->previousQuaternion[0] * state->quaternion[0] +
                   (int64_t)state->previousQuaternion[1] * state->quaternion[1] +
                   (int64_t)state->previousQuaternion[2] * state->quaternion[2] +
                   (int64_t)state->previousQuaternion[3] * state->quaternion[3]) >>
                  30);
    for (i = 0; i < 3; ++i)
        if (fxp_distance64(state->currentPosition[i], state->referencePosition[i]) > step)
            moved = 1;
    /* With current orientation the sensor must have turned, and either moved as well or have a
       gyroscope of accuracy 3. Without it, movement alone decides. countdown is the number of
       samples to be measured at the new position; returning early leaves a running count alone. */
    if (fresh)
    {
        if (state->quaternionDot >= param[RLS_CAL_PARAM_STILL_DOT] ||
            !(moved || state->gyroAccuracy == 3))
            return 0;
        state->countdown = accelerometer ? 10 : 1;
    }
    else
    {
        if (!moved)
            return 0;
        state->countdown = accelerometer ? 10 : 2;
    }
    /* Replaced only when a position is taken, so slow drift adds up until it exceeds the step. */
    memcpy(state->referencePosition, state->currentPosition, sizeof(state->currentPosition));
    return fresh;
}

static void keepLargest(RlsCalibrationFxpState* state, int32_t residual)
{
    if (residual > state->largestResidual)
        state->largestResidual = residual;
}

static void sphereMeasurement(RlsCalibrationFxpState* state, const int32_t* param, int fresh)
{
    const int32_t* p = state->currentPosition;
    int32_t h[4];
    int32_t q = param[RLS_CAL_PARAM_SPHERE_Q];
    int32_t r = param[RLS_CAL_PARAM_SPHERE_R];
    uint64_t squares = 0;
    int i;
    /* The sphere |p - o|^2 = R^2 is made linear as |p|^2 = 2p . o - (|o|^2 - R^2). Hence h = (-1,
       2p), theta[0] is |o|^2 - R^2 and theta[1] to theta[3] are the offset. With o = (1, 0, 0) and
       R = 2, theta[0] is -3, and p = (3, 0, 0) gives 9 = 3 + 6. */
    h[0] = -32768;
    for (i = 0; i < 3; ++i)
    {
        h[1 + i] = fxp_shl32(p[i], 1);
        squares += (uint64_t)((int64_t)p[i] * p[i]);
    }
    if (fresh)
    {
        /* 2q / 3 without a 64-bit product or division */
        int32_t third = q / 3;
        /* Splitting off the multiple of 3 keeps the doubling in range: q = 5000 gives third = 1666
           and 3332 + 4 / 3 = 3333. */
        q = 2 * third + 2 * (q - 3 * third) / 3;
        /* A third of the noise gives the sample more weight while the orientation is current. */
        r /= 3;
    }
    keepLargest(state, rls_core_Bierman4_fxp(state->theta, h, fxp_low32((int64_t)(squares >> 15)),
                                             state->D, state->U, q, r));
}

/* The offset-corrected vector stays fixed in the inertial frame between the
 * previous and the current attitude. */
static void rotationMeasurements(RlsCalibrationFxpState* state, const int32_t* param)
{
    int32_t r = param[RLS_CAL_PARAM_ROTATION_R];
    int axis;
    int i;
    /* The less accurate the gyroscope, the less the turn counts: r grows by a quarter at accuracy
       1 and by a half at 0. */
    if (state->gyroAccuracy == 1)
        r = fxp_add32(r, r / 4);
    else if (state->gyroAccuracy == 0)
        r = fxp_add32(r, r / 2);
    /* For each inertial axis, u and v are its images in the previous and the current body frame.
       From u . (p1 - o) = v . (p2 - o) follows (u - v) . o = u . p1 - v . p2, which is h and y
       here. h[0] stays 0 because the radius plays no part. Without a turn u equals v and the row
       says nothing about the offset. */
    for (axis = 0; axis < 3; ++axis)
    {
        int32_t e[3] = {0, 0, 0};
        int32_t u[3];
        int32_t v[3];
        int32_t h[4] = {0, 0, 0, 0};
        int32_t y = 0;
        e[axis] = 0x40000000;
        vltn_math_quat_rotate_ItoB_fxp(state->previousQuaternion, e, u);
        vltn_math_quat_rotate_ItoB_fxp(state->quaternion, e, v);
        for (i = 0; i < 3; ++i)
        {
            h[1 + i] = fxp_sub32(u[i], v[i]) >> 15;
            y = fxp_add32(y, fxp_sub32(fxp_mul30(u[i], state->previousPosition[i]),
                                       fxp_mul30(v[i], state->currentPosition[i])));
        }
        keepLargest(state, rls_core_Bierman4_fxp(state->theta, h, y, state->D, state->U,
                                                 param[RLS_CAL_PARAM_ROTATION_Q], r));
    }
    /* Stored after all three axes, since each of them needs the old pair. Position and attitude
       must change together or the next equation would mix two moments. */
    memcpy(state->previousPosition, state->currentPosition, sizeof(state->currentPosition));
    memcpy(state->previousQuaternion, state->quaternion, sizeof(state->quaternion));
}

static int32_t largestOffsetVariance(const RlsCalibrationFxpState* state, const int32_t* param)
{
    const int32_t* D = state->D;
    const int32_t* U = state->U;
    int32_t a;
    int32_t b;
    /* D[0] belongs to the radius term and is left out in both cases. The accelerometer branch
       ignores the correlations held in U. */
    if (param[RLS_CAL_PARAM_MODEL] == ACCELEROMETER)
    {
        a = D[1] > D[2] ? D[1] : D[2];
        return a > D[3] ? a : D[3];
    }
    /* P11, P22, P33 of P = U D U^T; U12 = U[2], U13 = U[4], U23 = U[5]. */
    a = fxp_add32(fxp_add32(D[1], fxp_mul15(fxp_mul15(U[2], U[2]), D[2])),
                  fxp_mul15(fxp_mul15(U[4], U[4]), D[3]));
    b = fxp_add32(D[2], fxp_mul15(fxp_mul15(U[5], U[5]), D[3]));
    a = a > b ? a : b;
    return a > D[3] ? a : D[3];
}

static int32_t varianceThreshold(int32_t s, const int32_t* param)
{
    /* Returns the limit the next candidate must stay under, given the variance s of the last
       accepted one; 0 means none since the reset. For limits of 10000, 5000 and 2500, s = 7000
       asks for 10000, 4000 for 5000, 2000 for 2500 and 1000 for 1250. Stopping at t3 / 2 lets a
       very good fit still be replaced by a later one that is slightly worse. */
    int32_t t1 = param[RLS_CAL_PARAM_VARIANCE_1];
    int32_t t2 = param[RLS_CAL_PARAM_VARIANCE_2];
    int32_t t3 = param[RLS_CAL_PARAM_VARIANCE_3];
    if (s == 0)
        return t1;
    if (s < t3 / 2)
        return t3 / 2;
    if (s < t3)
        return t3;
    if (s < t2)
        return t2;
    return t1;
}

/* A candidate whose variance beat the threshold is accepted unless its fit
 * residual or its magnitude is implausible; six rejected fits in a row
 * restart the fit. */
static int32_t tryCandidate(RlsCalibrationFxpState* state, const int32_t* param,
                            InterfaceCalibrationAccMagFxp* record, int32_t variance)
{
    int32_t shift = param[RLS_CAL_PARAM_SHIFT];
    int32_t offset[3];
    int32_t v[3];
    int32_t magnitude;
    int i;
    if (state->largestResidual >= param[RLS_CAL_PARAM_MAX_RESIDUAL])
    {
        if (++state->rejections >= REJECTIONS_BEFORE_RESTART)
        {
            restartFit(state, param);
            state->rejections = 0;
        }
        return 0;
    }
    /* A candidate refused for its magnitude further down does not count as a rejection; the fit
       simply goes on. */
    state->rejections = 0;
    for (i = 0; i < 3; ++i)
    {
        /* The fit works relative to the coarse offset, so the two are added before scaling back to
           sample units. v uses that same scaled-back offset, so the magnitude is tested with the
           value that would be published. */
        offset[i] = fxp_shift32(fxp_add32(state->coarseOffset[i], state->theta[1 + i]), -shift);
        v[i] = fxp_shift32(fxp_sub32(record->sample[i], offset[i]), shift);
    }
    magnitude = magnitudeQ15(v);
    if ((!state->neverCalibrated &&
         fxp_distance64(state->acceptedMagnitude, magnitude) >= param[RLS_CAL_PARAM_MAX_JUMP]) ||
        magnitude <= param[RLS_CAL_PARAM_MIN_MAGNITUDE] ||
        magnitude >= param[RLS_CAL_PARAM_MAX_MAGNITUDE])
        return 0;
    /* Nothing in the state is committed before this point, so a refused magnitude leaves the
       previous calibration in force. */
    state->thresholdState = variance;
    if (!state->neverCalibrated)
        magnitude = fxp_add32(fxp_mul15(NEW_MAGNITUDE_WEIGHT, magnitude),
                              fxp_mul15(OLD_MAGNITUDE_WEIGHT, state->acceptedMagnitude));
    /* savedTheta and savedCoarseOffset have to be stored together: the update subtracts their sum
       from later samples, also after the running fit has restarted. */
    memcpy(state->savedTheta, state->theta, sizeof(state->theta));
    memcpy(state->savedD, state->D, sizeof(state->D));
    memcpy(state->savedU, state->U, sizeof(state->U));
    memcpy(state->savedCoarseOffset, state->coarseOffset, sizeof(state->coarseOffset));
    state->acceptedMagnitude = magnitude;
    memcpy(state->publishedOffset, offset, sizeof(offset));
    state->referenceAtAcceptance = record->reference;
    state->accuracy = variance < param[RLS_CAL_PARAM_VARIANCE_3]   ? 3
                      : variance < param[RLS_CAL_PARAM_VARIANCE_2] ? 2
                                                                   : 1;
    record->accuracy = state->accuracy;
    record->magnitude = fxp_shift32(magnitude, -shift);
    memcpy(record->offset, offset, sizeof(offset));
    /* Cleared last, because the jump test and the blend above both depend on it. */
    state->neverCalibrated = 0;
    state->magnitudeCheck = 0;
    return 2;
}

/* Runs one sample through a chain of gates, then through the measurements, and finally offers the
   fit as a candidate. Returns 2 when a new offset was accepted, 1 when the last measurement of a
   position ended without one, and 0 otherwise. */
int32_t RlsCalibrationFxp_UpdateUncalibrated(RlsCalibrationFxpState* state, const int32_t* param,
                                             InterfaceCalibrationAccMagFxp* record)
{
    int32_t shift = param[RLS_CAL_PARAM_SHIFT];
    int32_t second = param[RLS_CAL_PARAM_SECOND];
    int32_t period = param[RLS_CAL_PARAM_PERIOD];
    int32_t v[3];
    int fresh;
    int rotation;
    int ended;
    int i;
    /* Done first, so that each early return below still hands back the last published offset. */
    memcpy(record->offset, state->publishedOffset, sizeof(record->offset));
    fxpRecursiveVariance3_q30(record->sample, state->inputMean, state->inputVariance,
                              param[RLS_CAL_PARAM_MEAN_WEIGHT]);
    for (i = 0; i < 3; ++i)
    {
        /* The mean feeds the fit, while v corrects the raw sample with the saved fit, since the
           running one may be in the middle of a restart. */
        state->meanSample[i] = fxp_shift32(state->inputMean[i], shift);
        v[i] = fxp_sub32(fxp_sub32(fxp_shift32(record->sample[i], shift), state->savedTheta[1 + i]),
                         state->savedCoarseOffset[i]);
    }
    /* Runs before checkReference, so an accuracy lowered there reaches the record with the next
       sample. */
    publishAccuracy(state, param, record, magnitudeQ15(v));
    checkReference(state, param, record);

    /* Counting stops at one second, which keeps the age from overflowing; takeOrientation sets it
       back to 0. */
    if (state->sinceOrientation < second)
        state->sinceOrientation = fxp_add32(state->sinceOrientation, period);
    /* An unsteady sample stops here without touching the fit. The third axis may vary twice as
       much, doubled in 64 bits because the limit can be as large as INT32_MAX. */
    for (i = 0; i < 3; ++i)
        if (state->inputVariance[i] > (i == 2 ? 2 * (int64_t)param[RLS_CAL_PARAM_MAX_VARIANCE]
                                              : param[RLS_CAL_PARAM_MAX_VARIANCE]))
            return 0;

    for (i = 0; i < 3; ++i)
        if (fxp_distance64(state->meanSample[i], state->coarseOffset[i]) >
            param[RLS_CAL_PARAM_MAX_DISTANCE])
        {
            /* Setting the timer below a second makes the settling branch further down run in this
               same call, which moves the coarse offset. */
            state->restartTimer = period;
            state->neverCalibrated = 1;
            state->accuracy = 0;
            state->thresholdState = RLS_CAL_D_RESET;
            state->status = RLS_CAL_STATUS_FAR_FROM_COARSE;
            break;
        }
    if (state->largestResidual >= param[RLS_CAL_PARAM_RESIDUAL_PERIOD])
    {
        /* Cleared here because no measurement runs during settling; left standing, the same
           residual would restart the timer with each sample. */
        state->largestResidual = 0;
        state->restartTimer = period;
        state->status = RLS_CAL_STATUS_RESIDUAL_RESTART;
    }
    /* For one second each sample moves the coarse offset to the current mean, or to 0 for the
       accelerometer, and clears the fit. At a period of 10000 that takes 100 samples from a timer
       of 0 and 99 from a timer of one period. */
    if (state->restartTimer < second)
    {
        state->restartTimer = fxp_add32(state->restartTimer, period);
        restartFit(state, param);
        state->mode = 2;
        state->restartRequest = 1;
        return 0;
    }

    for (i = 0; i < 3; ++i)
    {
        /* Positions are relative to the coarse offset; subtracting theta as well gives the vector
           whose length checkMagnitude compares with the accepted one. */
        state->currentPosition[i] = fxp_sub32(state->meanSample[i], state->coarseOffset[i]);
        v[i] = fxp_sub32(state->currentPosition[i], state->theta[1 + i]);
    }
    state->currentMagnitude = magnitudeQ15(v);
    if (checkMagnitude(state, param))
        return 0;

    fresh = state->sinceOrientation < second;
    rotation = selectPosition(state, param, fresh);
    /* This position has had all its measurements, and more samples from the same spot would only
       shrink the variance without new information. */
    if (state->countdown == 0)
        return 0;
    /* The first sample after a restart only supplies the starting pair for the rotation equations.
       countdown is not used up, so the sphere measurements of this position follow with the next
       samples. */
    if (state->restartRequest)
    {
        memcpy(state->previousQuaternion, state->quaternion, sizeof(state->quaternion));
        memcpy(state->previousPosition, state->currentPosition, sizeof(state->currentPosition));
        state->restartRequest = 0;
        return 0;
    }
    /* Cleared for each measured sample, so tryCandidate judges the residuals of this sample alone:
       one from the sphere and, after a turn, three from the rotation. */
    state->largestResidual = 0;
    --state->countdown;
    sphereMeasurement(state, param, fresh);
    if (rotation)
        rotationMeasurements(state, param);
    ended = state->countdown == 0;

    state->largestOffsetVariance = largestOffsetVariance(state, param);
    /* Not beating the threshold is the normal case while the fit converges; it does not count as a
       rejection. */
    if (state->largestOffsetVariance >= varianceThreshold(state->thresholdState, param))
        return ended;
    return tryCandidate(state, param, record, state->largestOffsetVariance) == 2 ? 2 : ended;
}
