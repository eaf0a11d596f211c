/* Gyroscope bias calibration from motionless windows: a window counts when
 * no sample departs from its first by the motion threshold and the fourth
 * cumulant of every axis is close to zero (sensor noise is close to
 * Gaussian, slow motion is not); its mean becomes the bias. Unit-free; an
 * object is the record, the parameters and the state laid end to end. */
#ifndef GYRO_CAL_FNM_FXP_H
#define GYRO_CAL_FNM_FXP_H

#include "interface_calibration_gyr_fxp.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Parameter words. */
enum
{
    GYRO_CAL_PARAM_WINDOW_SPAN = 0, /* us */
    GYRO_CAL_PARAM_SKIP = 1,        /* samples skipped between two processed */
    GYRO_CAL_PARAM_LOG2_LENGTH = 2,
    GYRO_CAL_PARAM_LOG2_N = 3, /* of the moment test */
    GYRO_CAL_PARAM_CUMULANT_THRESHOLD = 4,
    GYRO_CAL_PARAM_MAX_BIAS = 5, /* per axis, input scale */
    GYRO_CAL_PARAM_MAX_TEMPERATURE_CHANGE = 6,
    GYRO_CAL_PARAM_WINDOW_LENGTH = 7,    /* 1 << word 2 */
    GYRO_CAL_PARAM_MOTION_THRESHOLD = 8, /* per axis, on samples >> 10 */
    GYRO_CAL_PARAM_COUNT = 9
};

/* Sums of d = (shifted sample - reference) >> 4 of one axis and its last
 * moment, N^4 times the window's fourth cumulant, >> 31. */
typedef struct GyroCalFnmAxisMoments
{
    int32_t sum1;
    int32_t sum2;
    int32_t sum3;
    uint32_t sum4Low;
    int32_t sum4High;
    int32_t moment;
} GyroCalFnmAxisMoments;

typedef struct GyroCalFnmFxpState
{
    int32_t skipCountdown;
    int32_t biasTemperature;
    int32_t reserved2;
    int32_t count;
    int32_t reserved4[2];
    /* of the shifted samples */
    int32_t sums[3];
    /* the window's first shifted sample */
    int32_t reference[3];
    GyroCalFnmAxisMoments axes[3];
} GyroCalFnmFxpState;

typedef struct GyroCalFnmFxp
{
    InterfaceCalibrationGyrFxp record;
    int32_t param[GYRO_CAL_PARAM_COUNT];
    GyroCalFnmFxpState state;
} GyroCalFnmFxp;

typedef char GyroCalFnmAxisMomentsSizeCheck[sizeof(GyroCalFnmAxisMoments) == 6 * 4 ? 1 : -1];
typedef char GyroCalFnmFxpStateSizeCheck[sizeof(GyroCalFnmFxpState) == 30 * 4 ? 1 : -1];
typedef char GyroCalFnmFxpSizeCheck[sizeof(GyroCalFnmFxp) == (26 + 9 + 30) * 4 ? 1 : -1];

/* Clears the record and the state and writes the default parameters; returns 3. */
int32_t GyroCalFnmFxp_Init(GyroCalFnmFxp* calibration);
void GyroCalFnmFxp_ResetState(GyroCalFnmFxpState* state);
/* A new window starts at the next sample. */
void GyroCalFnmFxp_Recalibrate(InterfaceCalibrationGyrFxp* record);

void GyroCalFnmFxp_SetDefaultParam(int32_t* param);
void GyroCalFnmFxp_SetMobileLowPowerParam(int32_t* param);
void GyroCalFnmFxp_SetMobileLowNoiseParam(int32_t* param);
void GyroCalFnmFxp_SetHMDParam(int32_t* param);
/* Word 7 becomes 1 << p2, 0 for p2 outside 0 to 31. */
void GyroCalFnmFxp_SetCustomParam(int32_t* param, int32_t p0, int32_t p1, int32_t p2,
                                  int32_t p8, int32_t p3, int32_t p4, int32_t p5, int32_t p6);
void GyroCalFnmFxp_GetCustomParam(const int32_t* param, int32_t* p0, int32_t* p1, int32_t* p2,
                                  int32_t* p8, int32_t* p3, int32_t* p4, int32_t* p5,
                                  int32_t* p6);
/* Chooses the skip count so that a window spans about word 0 microseconds
 * at the sample period T (us); T <= 0 changes nothing. */
void GyroCalFnmFxp_SetSamplingPeriod(int32_t* param, int32_t period);

/* One calibration step on the object's own record. */
void GyroCalFnmFxp_UpdateData(GyroCalFnmFxp* calibration, const int32_t sample[3],
                              int32_t temperature);
/* The same on a separate record whose temperature, shifted sample and sample
 * the caller filled. */
void GyroCalFnmFxp_Update(GyroCalFnmFxpState* state, const int32_t* param,
                          InterfaceCalibrationGyrFxp* record);

/* Accumulates the record's sample and judges a complete window. */
void gyro_cal_fnm(GyroCalFnmFxpState* state, const int32_t* param,
                  InterfaceCalibrationGyrFxp* record);
/* Stores the axis moment from sums shifted left by shift (right when
 * negative) and N = 2^n; 1 when its magnitude is below threshold. */
int32_t gyro_cal_computeMoment(GyroCalFnmAxisMoments* axis, int32_t n, int32_t threshold,
                               int32_t shift);
void gyro_cal_record_perAxis(GyroCalFnmAxisMoments* axis, int32_t d);
/* Clears the sums and moments, takes the record's shifted sample as the
 * reference and starts collecting. */
void gyro_cal_reset(GyroCalFnmFxpState* state, InterfaceCalibrationGyrFxp* record);

#ifdef __cplusplus
}
#endif

#endif
