/* The sensor ids of the hub, for the designer tests. */
#ifndef VSENSOR_ID_H
#define VSENSOR_ID_H

enum
{
    VSENSOR_ID_ACCELEROMETER = 1,
    VSENSOR_ID_MAGNETOMETER = 2,
    VSENSOR_ID_GYROSCOPE = 4,
    VSENSOR_ID_CUSTOM0 = 49
};

#endif
