/* The hub's sensor ids as far as the tests' designers use them. */
#ifndef VSENSOR_ID_H
#define VSENSOR_ID_H

#define VSENSOR_ID_ACCELEROMETER 1
#define VSENSOR_ID_GYROSCOPE 4
#define VSENSOR_ID_CUSTOM_0 49
#define VSENSOR_ID_CUSTOM_1 50
#define VSENSOR_ID_CUSTOM_2 51
#define VSENSOR_ID_CUSTOM_3 52

#endif
