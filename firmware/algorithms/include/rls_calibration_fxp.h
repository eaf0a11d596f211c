/* Offset and field magnitude of a three-axis sensor whose readings lie on a
 * sphere (magnetometer or accelerometer): a four-parameter recursive
 * least-squares sphere fit, tightened by orientation input when there is
 * some, whose estimate is published only when its variance beats the next
 * accuracy level's threshold and its magnitude is plausible. An object is
 * the state, the parameters and the record laid end to end. */
#ifndef RLS_CALIBRATION_FXP_H
#define RLS_CALIBRATION_FXP_H

#include "interface_calibration_acc_mag_fxp.h"
#include "interface_calibration_gyr_fxp.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Parameter words; the internal scale is the input >> word 3, read as Q15. */
enum
{
    RLS_CAL_PARAM_PERIOD = 0, /* us */
    RLS_CAL_PARAM_SECOND = 1, /* one second in us */
    RLS_CAL_PARAM_MODEL = 2,  /* 1 accelerometer, else magnetometer */
    RLS_CAL_PARAM_SHIFT = 3,
    RLS_CAL_PARAM_MAX_VARIANCE = 4, /* of the input, for an update (z: twice) */
    RLS_CAL_PARAM_MEAN_WEIGHT = 5,  /* Q30 */
    RLS_CAL_PARAM_MAX_DISTANCE = 6, /* of the sample from the coarse offset */
    RLS_CAL_PARAM_MAX_MAGNITUDE_CHANGE = 7,
    RLS_CAL_PARAM_RESIDUAL_PERIOD = 8,
    RLS_CAL_PARAM_REFERENCE_TOLERANCE = 9,
    RLS_CAL_PARAM_STILL_DOT = 10, /* Q30 */
    RLS_CAL_PARAM_TURNING_STEP = 11,
    RLS_CAL_PARAM_STILL_STEP = 12,
    RLS_CAL_PARAM_SPHERE_Q = 13,
    RLS_CAL_PARAM_SPHERE_R = 14,
    RLS_CAL_PARAM_UNUSED = 15,
    RLS_CAL_PARAM_ROTATION_Q = 16,
    RLS_CAL_PARAM_ROTATION_R = 17,
    RLS_CAL_PARAM_MAX_RESIDUAL = 18,
    RLS_CAL_PARAM_MAX_JUMP = 19,
    RLS_CAL_PARAM_STORED = 20,
    RLS_CAL_PARAM_MAX_MAGNITUDE = 21,
    RLS_CAL_PARAM_MIN_MAGNITUDE = 22,
    RLS_CAL_PARAM_VARIANCE_1 = 23,
    RLS_CAL_PARAM_VARIANCE_2 = 24,
    RLS_CAL_PARAM_VARIANCE_3 = 25,
    RLS_CAL_PARAM_COUNT = 26
};

/* Status codes of the update. */
enum
{
    RLS_CAL_STATUS_MAGNITUDE_CHANGED = 1,
    RLS_CAL_STATUS_MAGNITUDE_CHANGED_AGAIN = 2,
    RLS_CAL_STATUS_NORMAL = 4,
    RLS_CAL_STATUS_CHECK_ABANDONED = 6,
    RLS_CAL_STATUS_CHECK_WAITING = 7,
    RLS_CAL_STATUS_RESIDUAL_RESTART = 10,
    RLS_CAL_STATUS_FAR_FROM_COARSE = 16
};

/* Returned by the calls that refuse their input. */
#define RLS_CAL_REFUSED 32

typedef struct RlsCalibrationFxpState
{
    /* fit theta = (c, bx, by, bz) and its U-D factors, with the accepted copies */
    int32_t savedTheta[4];
    int32_t theta[4];
    int32_t savedD[4];
    int32_t D[4];
    int32_t savedU[6];
    int32_t U[6];
    int32_t acceptedMagnitude;
    int32_t currentMagnitude;
    int32_t largestOffsetVariance;
    /* variance at the last acceptance */
    int32_t thresholdState;
    int32_t accuracy;
    int32_t referenceAtAcceptance;
    int32_t publishedOffset[3];
    int32_t coarseOffset[3];
    int32_t savedCoarseOffset[3];
    /* internal scale */
    int32_t meanSample[3];
    int32_t previousPosition[3];
    int32_t currentPosition[3];
    int32_t referencePosition[3];
    int32_t quaternion[4];
    int32_t previousQuaternion[4];
    int32_t quaternionDot;
    int32_t gyroAccuracy;
    int32_t restartTimer;
    int32_t neverCalibrated;
    int32_t magnitudeCheck;
    int32_t status;
    int32_t largestResidual;
    int32_t updateInProgress;
    int32_t restartRequest;
    int32_t mode;
    int32_t positionTimer;
    int32_t inputVariance[3];
    int32_t inputMean[3];
    /* capped at one second */
    int32_t sinceOrientation;
    int32_t orientationTime;
    int32_t countdown;
    int32_t rejections;
    int32_t rotationHold;
} RlsCalibrationFxpState;

typedef struct RlsCalibrationFxp
{
    RlsCalibrationFxpState state;
    int32_t param[RLS_CAL_PARAM_COUNT];
    InterfaceCalibrationAccMagFxp record;
} RlsCalibrationFxp;

typedef char RlsCalibrationFxpStateSizeCheck[sizeof(RlsCalibrationFxpState) == 85 * 4 ? 1 : -1];
typedef char
    RlsCalibrationFxpSizeCheck[sizeof(RlsCalibrationFxp) == (85 + 26 + 17) * 4 ? 1 : -1];

/* Clears and presets the state, publishes offset (or none) and writes
 * parameters 0 and 1 when the period is at least 1. */
void RlsCalibrationFxp_Init(RlsCalibrationFxp* calibration, const int32_t offset[3],
                            int32_t period);
void RlsCalibrationFxp_ResetState(RlsCalibrationFxpState* state, const int32_t offset[3]);
/* Clears the fit. */
void RlsCalibrationFxp_RLS_Reset0(RlsCalibrationFxpState* state);
void RlsCalibrationFxp_SetTimeStamp(int32_t* param, int32_t period);
/* Accuracy 1 to 3 with its threshold; anything else is 0. Clears the fit. */
void RlsCalibrationFxp_SetAccuracy(RlsCalibrationFxpState* state, const int32_t* param,
                                   int32_t accuracy);
void RlsCalibrationFxp_SetDefaultParamMag(int32_t* param, int32_t period);
void RlsCalibrationFxp_SetDefaultParamAcc(int32_t* param, int32_t period);
/* Every word but 1 (one second) and 15; word 0 only when p0 is not 0.
 * Returns RLS_CAL_REFUSED, writing nothing, for an inconsistent set. */
int32_t RlsCalibrationFxp_SetCustomParam(int32_t* param, int32_t p0, int32_t p2, int32_t p3,
                                         int32_t p4, int32_t p5, int32_t p6, int32_t p7,
                                         int32_t p8, int32_t p9, int32_t p10, int32_t p11,
                                         int32_t p12, int32_t p13, int32_t p14, int32_t p16,
                                         int32_t p17, int32_t p18, int32_t p19, int32_t p20,
                                         int32_t p21, int32_t p22, int32_t p23, int32_t p24,
                                         int32_t p25);
/* RLS_CAL_REFUSED before the first calibration, else 0 and the accepted
 * magnitude in input scale. */
int32_t RlsCalibrationFxp_GetFieldNorm(const RlsCalibrationFxp* calibration,
                                       int32_t* magnitude);

/* 2 when a calibration was published, 1 when an update countdown ended
 * without one, 0 otherwise. */
int32_t RlsCalibrationFxp_UpdateUncalibrated(RlsCalibrationFxpState* state,
                                             const int32_t* param,
                                             InterfaceCalibrationAccMagFxp* record);
int32_t RlsCalibrationFxp_UpdateUncalibratedData(RlsCalibrationFxp* calibration,
                                                 const int32_t sample[3], int32_t reference,
                                                 int32_t unused, int32_t offset[3],
                                                 int32_t* accuracy);

/* Orientation input: the record's quaternion integrated first, or taken as
 * it is; period in us, the gyroscope accuracy from the record. */
void RlsCalibrationFxp_UpdateGyr(RlsCalibrationFxpState* state, const int32_t* param,
                                 InterfaceCalibrationGyrFxp* record, int32_t period);
void RlsCalibrationFxp_UpdateQuat(RlsCalibrationFxpState* state, const int32_t* param,
                                  const InterfaceCalibrationGyrFxp* record, int32_t period);
/* The state's own quaternion propagated by ((factor >> 1) * rate) >> 16. */
void RlsCalibrationFxp_UpdateGyrData(RlsCalibrationFxp* calibration, const int32_t rate[3],
                                     int32_t factor, int32_t gyroAccuracy);
void RlsCalibrationFxp_UpdateQuatData(RlsCalibrationFxp* calibration,
                                      const int32_t quaternion[4], int32_t gyroAccuracy);

#ifdef __cplusplus
}
#endif

#endif
