/* Interface of the gyroscope calibration. */
#ifndef INTERFACE_CALIBRATION_GYR_FXP_H
#define INTERFACE_CALIBRATION_GYR_FXP_H

#include <stdint.h>

#endif
