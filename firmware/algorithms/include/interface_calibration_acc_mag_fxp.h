/* Interface of the accelerometer and magnetometer calibration. */
#ifndef INTERFACE_CALIBRATION_ACC_MAG_FXP_H
#define INTERFACE_CALIBRATION_ACC_MAG_FXP_H

#include <stdint.h>

#endif
