/* Gyroscope bias calibration. */
#ifndef GYRO_CAL_FNM_FXP_H
#define GYRO_CAL_FNM_FXP_H

#include <stdint.h>

#endif
