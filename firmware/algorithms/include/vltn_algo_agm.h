/* Entry points of the accelerometer, gyroscope and magnetometer algorithm. */
#ifndef VLTN_ALGO_AGM_H
#define VLTN_ALGO_AGM_H

#include <stdint.h>

#endif
