/* The record through which the accelerometer and magnetometer calibrations
 * take their samples and publish offset, magnitude and accuracy. */
#ifndef INTERFACE_CALIBRATION_ACC_MAG_FXP_H
#define INTERFACE_CALIBRATION_ACC_MAG_FXP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct InterfaceCalibrationAccMagFxp
{
    int32_t reserved0[4];
    /* input: the quantity whose change invalidates a calibration */
    int32_t reference;
    /* input: the uncalibrated sample */
    int32_t sample[3];
    int32_t reserved8[3];
    /* outputs, input scale */
    int32_t offset[3];
    int32_t magnitude;
    /* 0 to 3 */
    int32_t accuracy;
    int32_t reserved16;
} InterfaceCalibrationAccMagFxp;

typedef char InterfaceCalibrationAccMagFxpSizeCheck
    [sizeof(InterfaceCalibrationAccMagFxp) == 17 * 4 ? 1 : -1];

void InterfaceCalibrationAccMagFxp_Reset(InterfaceCalibrationAccMagFxp* record);

#ifdef __cplusplus
}
#endif

#endif
