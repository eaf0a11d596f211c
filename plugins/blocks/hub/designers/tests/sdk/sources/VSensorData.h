/* The data records of the hub's sensor events, for the designer tests. */
#ifndef VSENSOR_DATA_H
#define VSENSOR_DATA_H

#include <stdint.h>

typedef int32_t intq16_t;
typedef int32_t intq30_t;

typedef struct
{
    intq16_t x, y, z;
} accelerometer_data_t;

typedef accelerometer_data_t magnetometer_data_t;
typedef accelerometer_data_t gyroscope_data_t;

#endif
