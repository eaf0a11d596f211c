/*
 * Drives the gyroscope bias calibration through short scenarios and compares the results with a
 * table. Each scenario builds its own calibration or record on the stack, reads its parameters
 * from the row's input words, and returns how many result words it wrote. No state passes between
 * rows, so their order does not matter. The check at the end picks the scenario by operation and
 * decides which words must be exact.
 */
#include "VectorChecks.h"

#include "CalibrationStreams.h"
#include "VectorTables.h"
#include "gyro_cal_fnm_fxp.h"

static const char table[] = "fxpGyroRows";
/* An expected value that can be passed by address, for a flag whose success value is the same in
   every row. */
static const int32_t one = 1;

static void start(GyroCalFnmFxp* calibration)
{
    GyroCalFnmFxp_Init(calibration);
}

static void feed(GyroCalFnmFxp* calibration, const int32_t sample[3], int32_t temperature,
                 int32_t count)
{
    int32_t i;
    for (i = 0; i < count; ++i)
        GyroCalFnmFxp_UpdateData(calibration, sample, temperature);
}

/* The first three input words are the sample, the fourth is how often it is repeated. */
static int constant(const int32_t* in, int32_t* out)
{
    GyroCalFnmFxp calibration;
    start(&calibration);
    feed(&calibration, in, 0, in[3]);
    out[0] = calibration.record.bias[0];
    out[1] = calibration.record.bias[1];
    out[2] = calibration.record.bias[2];
    out[3] = calibration.record.accuracy;
    out[4] = calibration.record.status;
    return 5;
}

/* Thirty still samples, then one that departs on one axis. */
static int jump(const int32_t* in, int32_t* out)
{
    GyroCalFnmFxp calibration;
    const int32_t still[3] = {5 << 10, 7 << 10, -(3 << 10)};
    int32_t moved[3];
    int k;
    start(&calibration);
    feed(&calibration, still, 0, 30);
    /* The first input word picks the axis, the second gives the step in units of 1024. With 1 and
       2, y goes from 7168 to 9216 while x and z stay put. */
    for (k = 0; k < 3; ++k)
        moved[k] = still[k] + (k == in[0] ? in[1] * 1024 : 0);
    feed(&calibration, moved, 0, 1);
    /* The bias reported is that of x, whichever axis moved. */
    out[0] = calibration.record.status;
    out[1] = calibration.record.bias[0];
    return 2;
}

/* A bias found at 25 C, then one sample at 25 C plus the change. */
static int temperature(const int32_t* in, int32_t* out)
{
    GyroCalFnmFxp calibration;
    const int32_t still[3] = {1 << 12, 0, 0};
    const int32_t base = 25 << 16;
    start(&calibration);
    feed(&calibration, still, base, 64);
    /* The change is in 1/65536 of a degree, like the base: 65536 means one degree warmer. The
       sample itself stays the same, so temperature is the only thing that differs. */
    feed(&calibration, still, base + in[0], 1);
    out[0] = calibration.record.accuracy;
    out[1] = calibration.record.status;
    return 2;
}

static int sampling(const int32_t* in, int32_t* out)
{
    int32_t param[GYRO_CAL_PARAM_COUNT];
    GyroCalFnmFxp_SetDefaultParam(param);
    /* A marker set beforehand: the result shows whether the call replaced the skip count or left
       it at 7. */
    param[GYRO_CAL_PARAM_SKIP] = 7;
    GyroCalFnmFxp_SetSamplingPeriod(param, in[0]);
    out[0] = param[GYRO_CAL_PARAM_SKIP];
    return 1;
}

/* Feeds one stored window of 64 samples to a single axis, starting from zeroed sums, and returns
   the moment computed from them. */
static int cumulant(const int32_t* in, int32_t* out)
{
    GyroCalFnmAxisMoments axis = {0, 0, 0, 0, 0, 0};
    int k;
    for (k = 0; k < 64; ++k)
        gyro_cal_record_perAxis(&axis, fxpGyroWindows[in[0]][k]);
    gyro_cal_computeMoment(&axis, in[1], 0, 0);
    out[0] = axis.moment;
    return 1;
}

/* A still stream with a bias and noise at 200 Hz, the window chosen for
 * that period. */
static int still(const int32_t* in, int32_t* out)
{
    GyroCalFnmFxp calibration;
    FxpNoise noise;
    int32_t i;
    start(&calibration);
    GyroCalFnmFxp_SetSamplingPeriod(calibration.param, 5000);
    fxp_noise_start(&noise, (uint32_t)in[5]);
    for (i = 0; i < in[4]; ++i)
    {
        int32_t sample[3];
        int k;
        /* Each axis takes its own draw, in x, y, z order, from one generator. The seed comes from
           the row, so a row gives the same stream on each run. */
        for (k = 0; k < 3; ++k)
            sample[k] = in[k] + fxp_noise_next(&noise, in[3]);
        GyroCalFnmFxp_UpdateData(&calibration, sample, 0);
    }
    out[0] = calibration.record.bias[0];
    out[1] = calibration.record.bias[1];
    out[2] = calibration.record.bias[2];
    out[3] = calibration.record.accuracy;
    return 4;
}

/* out: scale, increment x, quaternion after the updates, then 1 when the
 * reset brought back the identity. */
static int gyrInterface(const int32_t* in, int32_t* out)
{
    InterfaceCalibrationGyrFxp record;
    int32_t i;
    InterfaceCalibrationGyrFxp_Reset(&record);
    InterfaceCalibrationGyrFxp_ResetQuaternion(&record);
    InterfaceCalibrationGyrFxp_SetParam(&record, in[0]);
    /* Only the x rate is set here, after the reset and the scale, and the same rate is used for
       every update. */
    record.calibrated[0] = in[1];
    for (i = 0; i < in[2]; ++i)
        InterfaceCalibrationGyrFxp_UpdateQuaternion(&record);
    out[0] = record.scale;
    out[1] = record.increment[0];
    /* Copied out before the second reset, which would otherwise overwrite the integrated result. */
    for (i = 0; i < 4; ++i)
        out[2 + i] = record.quaternion[i];
    InterfaceCalibrationGyrFxp_ResetQuaternion(&record);
    /* 0x40000000 is 1.0 in Q30, so this is the exact identity quaternion. */
    out[6] = record.quaternion[0] == 0x40000000 && !record.quaternion[1] && !record.quaternion[2] &&
             !record.quaternion[3];
    return 7;
}

int fxp_check_gyroscope_bias(FxpReport* report)
{
    int32_t failuresBefore = report->failures;
    int32_t i;
    for (i = 0; i < fxpGyroRowsCount; ++i)
    {
        const FxpCalibrationRow* row = &fxpGyroRows[i];
        int32_t out[16];
        int count = 0;
        switch ((FxpCalibrationOp)row->op)
        {
        case FXP_C_GYRO_CONSTANT:
            count = constant(row->in, out);
            break;
        case FXP_C_GYRO_JUMP:
            count = jump(row->in, out);
            break;
        case FXP_C_GYRO_TEMPERATURE:
            count = temperature(row->in, out);
            break;
        case FXP_C_GYRO_SAMPLING:
            count = sampling(row->in, out);
            break;
        case FXP_C_GYRO_CUMULANT:
            count = cumulant(row->in, out);
            break;
        case FXP_C_GYRO_STILL:
            count = still(row->in, out);
            break;
        case FXP_C_GYR_INTERFACE:
            count = gyrInterface(row->in, out);
            break;
        default:
            /* The count stays 0 here, so none of the unset output words is asked for in the
               comparison below. */
            fxp_report_equal(report, table, i, row->op, -1);
        }
        /* The accuracy of a still stream is exact, its bias within tolerance;
         * the integration's scale and increment exact, its quaternion within. */
        if (row->op == FXP_C_GYRO_STILL)
        {
            fxp_report_words(report, table, i, out, row->want, 3, row->tolerance);
            fxp_report_words(report, table, i, out + 3, row->want + 3, 1, 0);
        }
        else if (row->op == FXP_C_GYR_INTERFACE)
        {
            fxp_report_words(report, table, i, out, row->want, 2, 0);
            fxp_report_words(report, table, i, out + 2, row->want + 2, 4, row->tolerance);
            fxp_report_words(report, table, i, out + 6, &one, 1, 0);
        }
        else
            fxp_report_words(report, table, i, out, row->want, count, row->tolerance);
    }
    return (int)(report->failures - failuresBefore);
}
