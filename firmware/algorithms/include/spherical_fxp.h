/* Orientation fusion of accelerometer, gyroscope and magnetometer samples. */
#ifndef SPHERICAL_FXP_H
#define SPHERICAL_FXP_H

#include <stdint.h>

#endif
