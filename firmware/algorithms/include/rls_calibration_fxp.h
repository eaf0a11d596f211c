/* Accelerometer and magnetometer offset calibration by recursive least squares. */
#ifndef RLS_CALIBRATION_FXP_H
#define RLS_CALIBRATION_FXP_H

#include <stdint.h>

#endif
