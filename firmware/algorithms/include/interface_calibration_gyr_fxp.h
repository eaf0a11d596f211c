/* The record through which the gyroscope calibration publishes its bias and
 * the calibrated rate, and the integration of that rate into a quaternion. */
#ifndef INTERFACE_CALIBRATION_GYR_FXP_H
#define INTERFACE_CALIBRATION_GYR_FXP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status values of the gyroscope calibration. */
enum
{
    GYRO_CAL_STATUS_START = 0,
    GYRO_CAL_STATUS_COLLECTING = 1,
    GYRO_CAL_STATUS_BIAS_FOUND = 2
};

typedef struct InterfaceCalibrationGyrFxp
{
    int32_t reserved0;
    int32_t temperature;
    /* The sample shifted right by 10. */
    int32_t shifted[3];
    int32_t status;
    int32_t reserved6[2];
    int32_t sample[3];
    /* sample - bias */
    int32_t calibrated[3];
    int32_t bias[3];
    /* 3 after a bias was found, 2 after a temperature change */
    int32_t accuracy;
    /* Q30 factor from the calibrated rate to the rotation increment */
    int32_t scale;
    int32_t increment[3];
    int32_t quaternion[4];
} InterfaceCalibrationGyrFxp;

typedef char
    InterfaceCalibrationGyrFxpSizeCheck[sizeof(InterfaceCalibrationGyrFxp) == 26 * 4 ? 1 : -1];

void InterfaceCalibrationGyrFxp_Reset(InterfaceCalibrationGyrFxp* record);
/* scale = T * 1000 * pi / 180 for a period T. */
void InterfaceCalibrationGyrFxp_SetParam(InterfaceCalibrationGyrFxp* record, int32_t period);
/* Propagates the quaternion by (scale * calibrated rate) >> 30. */
void InterfaceCalibrationGyrFxp_UpdateQuaternion(InterfaceCalibrationGyrFxp* record);
void InterfaceCalibrationGyrFxp_ResetQuaternion(InterfaceCalibrationGyrFxp* record);

#ifdef __cplusplus
}
#endif

#endif
