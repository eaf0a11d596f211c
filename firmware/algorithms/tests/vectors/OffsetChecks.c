#include "VectorChecks.h"

#include "CalibrationStreams.h"
#include "VectorTables.h"
#include "orientation_utils_fxp.h"
#include "rls_calibration_fxp.h"
#include "vltn_geometry_fxp.h"
#include "vltn_quaternion_fxp.h"

#include <string.h>

static const char table[] = "fxpOffsetRows";

#define MAG_PERIOD 40000
#define ACC_PERIOD 10000
#define STATE_WORDS 85

static void startMagnetometer(RlsCalibrationFxp* calibration)
{
    memset(calibration, 0, sizeof(*calibration));
    RlsCalibrationFxp_Init(calibration, 0, MAG_PERIOD);
    RlsCalibrationFxp_SetDefaultParamMag(calibration->param, MAG_PERIOD);
}

static void startAccelerometer(RlsCalibrationFxp* calibration)
{
    memset(calibration, 0, sizeof(*calibration));
    RlsCalibrationFxp_Init(calibration, 0, ACC_PERIOD);
    RlsCalibrationFxp_SetDefaultParamAcc(calibration->param, ACC_PERIOD);
}

static int32_t update(RlsCalibrationFxp* calibration, const int32_t sample[3], int32_t reference)
{
    int32_t offset[3];
    int32_t accuracy;
    return RlsCalibrationFxp_UpdateUncalibratedData(calibration, sample, reference, 0, offset,
                                                    &accuracy);
}

/* A valid custom set (the magnetometer's defaults) with one word spoilt;
 * out: the return code, then the number of words written wrongly. */
static int customParam(const int32_t* in, int32_t* out)
{
    int32_t w[RLS_CAL_PARAM_COUNT];
    int32_t param[RLS_CAL_PARAM_COUNT];
    int32_t wrong = 0;
    int k;
    RlsCalibrationFxp_SetDefaultParamMag(w, MAG_PERIOD);
    for (k = 0; k < RLS_CAL_PARAM_COUNT; ++k)
        param[k] = 1000 + k;
    w[in[0]] = in[1];
    out[0] = RlsCalibrationFxp_SetCustomParam(
        param, w[0], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12], w[13],
        w[14], w[16], w[17], w[18], w[19], w[20], w[21], w[22], w[23], w[24], w[25]);
    for (k = 0; k < RLS_CAL_PARAM_COUNT; ++k)
    {
        int32_t want = w[k];
        if (out[0] != 0 || k == RLS_CAL_PARAM_UNUSED || (k == 0 && w[0] == 0))
            want = 1000 + k;
        else if (k == RLS_CAL_PARAM_SECOND)
            want = 1000000;
        if (param[k] != want)
            ++wrong;
    }
    out[1] = wrong;
    return 2;
}

static int fieldNormBefore(int32_t* out)
{
    RlsCalibrationFxp calibration;
    int32_t magnitude = 12345;
    startMagnetometer(&calibration);
    out[0] = RlsCalibrationFxp_GetFieldNorm(&calibration, &magnitude);
    out[1] = magnitude != 12345;
    return 2;
}

/* out: the state words other than the input means, variances, mean sample
 * and orientation timer that changed, and the sum of the returns. */
static int highVariance(const int32_t* in, int32_t* out)
{
    RlsCalibrationFxp calibration;
    int32_t before[STATE_WORDS];
    const int32_t* words = (const int32_t*)&calibration.state;
    const RlsCalibrationFxpState* s = &calibration.state;
    int32_t results = 0;
    int32_t i;
    int changed = 0;
    startAccelerometer(&calibration);
    memcpy(before, words, sizeof(before));
    for (i = 0; i < in[0]; ++i)
    {
        const int32_t sample[3] = {i & 1 ? in[1] : -in[1], 0, 1 << 25};
        results += update(&calibration, sample, 0);
    }
    for (i = 0; i < STATE_WORDS; ++i)
    {
        const int32_t* word = words + i;
        int allowed = (word >= s->inputVariance && word < s->inputMean + 3) ||
                      (word >= s->meanSample && word < s->meanSample + 3) ||
                      word == &s->sinceOrientation;
        if (!allowed && words[i] != before[i])
            ++changed;
    }
    out[0] = changed;
    out[1] = results;
    return 2;
}

/* Counts published accuracy changes that are not one step up. */
static void watchAccuracy(int32_t accuracy, int32_t* last, int32_t* badSteps)
{
    if (accuracy != *last && accuracy != *last + 1)
        ++*badSteps;
    *last = accuracy;
}

/* out: offset, final accuracy, bad accuracy steps. */
static int magSphere(const int32_t* in, int32_t* out)
{
    RlsCalibrationFxp calibration;
    int32_t last = 0;
    int32_t badSteps = 0;
    int32_t offset[3] = {0, 0, 0};
    int32_t accuracy = 0;
    int32_t i;
    startMagnetometer(&calibration);
    for (i = 0; i < in[0] && i < fxpMagSphereStreamCount; ++i)
    {
        RlsCalibrationFxp_UpdateUncalibratedData(&calibration, fxpMagSphereStream[i], 0, 0, offset,
                                                 &accuracy);
        watchAccuracy(accuracy, &last, &badSteps);
    }
    memcpy(out, offset, sizeof(offset));
    out[3] = accuracy;
    out[4] = badSteps;
    return 5;
}

/* Rests of 2 s in every direction of the table, twice over, on a sphere of
 * the given radius; out: the accuracy reached. */
static int accRest(const int32_t* in, int32_t* out)
{
    RlsCalibrationFxp calibration;
    FxpNoise noise;
    int32_t best = 0;
    int32_t turn;
    startAccelerometer(&calibration);
    fxp_noise_start(&noise, 27106);
    for (turn = 0; turn < 2 * fxpRestDirectionsCount; ++turn)
    {
        const int32_t* direction = fxpRestDirections[turn % fxpRestDirectionsCount];
        int32_t i;
        for (i = 0; i < 200; ++i)
        {
            int32_t sample[3];
            int32_t offset[3];
            int32_t accuracy;
            int k;
            for (k = 0; k < 3; ++k)
                sample[k] = in[1 + k] + (int32_t)(((int64_t)direction[k] * in[0]) >> 20) +
                            fxp_noise_next(&noise, 1 << 16);
            RlsCalibrationFxp_UpdateUncalibratedData(&calibration, sample, 0, 0, offset, &accuracy);
            if (accuracy > best)
                best = accuracy;
        }
    }
    out[0] = best;
    return 1;
}

/* Accuracy 3 held for a second at one reference, then one sample at another. */
static int referenceChange(const int32_t* in, int32_t* out)
{
    RlsCalibrationFxp calibration;
    const int32_t sample[3] = {20 << 16, 30 << 16, -(40 << 16)};
    const int32_t reference = 100000;
    int i;
    startMagnetometer(&calibration);
    RlsCalibrationFxp_SetAccuracy(&calibration.state, calibration.param, 3);
    for (i = 0; i < 30; ++i)
        update(&calibration, sample, reference);
    update(&calibration, sample, reference + in[0]);
    out[0] = calibration.state.accuracy;
    return 1;
}

/* Accuracy 2 held for a second at one point, then a sample far off on x. */
static int farSample(const int32_t* in, int32_t* out)
{
    RlsCalibrationFxp calibration;
    int32_t sample[3] = {20 << 16, 30 << 16, -(40 << 16)};
    int i;
    startMagnetometer(&calibration);
    RlsCalibrationFxp_SetAccuracy(&calibration.state, calibration.param, 2);
    for (i = 0; i < 30; ++i)
        update(&calibration, sample, 0);
    sample[0] += in[0];
    update(&calibration, sample, 0);
    out[0] = calibration.state.status;
    out[1] = calibration.state.accuracy;
    return 2;
}

/* 48 uT in the inertial y-z plane turned at 40 deg/s about a wandering
 * axis, 25 Hz, with the offset (20, -15, 35) uT and 0.3 uT of noise; with
 * orientation input the true quaternion comes before every sample. Returns
 * the sample at which accuracy 3 was first published (samples when never). */
static int32_t runTurning(int32_t samples, int withOrientation, int32_t offset[3],
                          int32_t* accuracy)
{
    static const int32_t field[3] = {0, 1572864, -2724394};
    static const int32_t truth[3] = {20 << 16, -(15 << 16), 35 << 16};
    const int32_t half = 14990967; /* 40 deg/s * 0.04 s / 2 in Q30 */
    RlsCalibrationFxp calibration;
    FxpNoise noise;
    int32_t q[4] = {0x40000000, 0, 0, 0};
    int32_t reached = samples;
    int32_t i;
    startMagnetometer(&calibration);
    fxp_noise_start(&noise, 27108);
    for (i = 0; i < samples; ++i)
    {
        int32_t angle = (i * 300) % 205888;
        int32_t axis[3];
        int32_t g[3];
        int32_t body[3];
        int32_t sample[3];
        int k;
        axis[0] = vltn_math_cos_q15_fxp(angle);
        axis[1] = vltn_math_sin_q15_fxp(angle);
        axis[2] = vltn_math_sin_q15_fxp(angle * 7 / 10) / 2;
        for (k = 0; k < 3; ++k)
            g[k] = (int32_t)(((int64_t)axis[k] * half) >> 15);
        vltn_integrate_gyro_fast_trigo_fxp(g, q);
        if (withOrientation)
            RlsCalibrationFxp_UpdateQuatData(&calibration, q, 3);
        vltn_math_quat_rotate_ItoB_fxp(q, field, body);
        for (k = 0; k < 3; ++k)
            sample[k] = body[k] + truth[k] + fxp_noise_next(&noise, 19661);
        RlsCalibrationFxp_UpdateUncalibratedData(&calibration, sample, 0, 0, offset, accuracy);
        if (*accuracy == 3 && reached == samples)
            reached = i;
    }
    return reached;
}

/* out: offset and accuracy with orientation input, then 1 when that run
 * reached accuracy 3 before the run without. */
static int magTurning(const int32_t* in, int32_t* out)
{
    int32_t offset[3];
    int32_t accuracy;
    int32_t without = runTurning(in[0], 0, offset, &accuracy);
    int32_t with = runTurning(in[0], 1, out, &out[3]);
    out[4] = with < without;
    return 5;
}

/* A fit in progress, then one gyroscope input; out: D0, restart request,
 * rotation hold. */
static int fastTurn(const int32_t* in, int32_t* out)
{
    RlsCalibrationFxp calibration;
    const int32_t rate[3] = {0, in[1], -1};
    int k;
    startMagnetometer(&calibration);
    calibration.param[RLS_CAL_PARAM_MODEL] = in[0];
    for (k = 0; k < 4; ++k)
        calibration.state.D[k] = 1000;
    calibration.state.restartRequest = 0;
    RlsCalibrationFxp_UpdateGyrData(&calibration, rate, in[2], 3);
    out[0] = calibration.state.D[0];
    out[1] = calibration.state.restartRequest;
    out[2] = calibration.state.rotationHold;
    return 3;
}

int fxp_check_offsets(FxpReport* report)
{
    int32_t failuresBefore = report->failures;
    int32_t i;
    for (i = 0; i < fxpOffsetRowsCount; ++i)
    {
        const FxpCalibrationRow* row = &fxpOffsetRows[i];
        int32_t out[16];
        int count = 0;
        int tolerant = 0;
        switch ((FxpCalibrationOp)row->op)
        {
        case FXP_C_CUSTOM_PARAM:
            count = customParam(row->in, out);
            break;
        case FXP_C_FIELD_NORM_BEFORE:
            count = fieldNormBefore(out);
            break;
        case FXP_C_HIGH_VARIANCE:
            count = highVariance(row->in, out);
            break;
        case FXP_C_MAG_SPHERE:
            count = magSphere(row->in, out);
            tolerant = 3;
            break;
        case FXP_C_ACC_REST:
            count = accRest(row->in, out);
            break;
        case FXP_C_REFERENCE_CHANGE:
            count = referenceChange(row->in, out);
            break;
        case FXP_C_FAR_SAMPLE:
            count = farSample(row->in, out);
            break;
        case FXP_C_MAG_TURNING:
            count = magTurning(row->in, out);
            tolerant = 3;
            break;
        case FXP_C_FAST_TURN:
            count = fastTurn(row->in, out);
            break;
        default:
            fxp_report_equal(report, table, i, row->op, -1);
        }
        /* The first tolerant words within the row's tolerance, the rest exact. */
        fxp_report_words(report, table, i, out, row->want, tolerant, row->tolerance);
        if (count > tolerant)
            fxp_report_words(report, table, i, out + tolerant, row->want + tolerant,
                             count - tolerant, 0);
    }
    return (int)(report->failures - failuresBefore);
}
