/* The orientation fusion's output record. Quaternions are Q30 (w, x, y, z),
 * heading accuracies Q27 radians. */
#ifndef INTERFACE_ORIENTATION_FXP_H
#define INTERFACE_ORIENTATION_FXP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define INTERFACE_ORIENTATION_GEOMAGNETIC 1
#define INTERFACE_ORIENTATION_GAME 2
#define INTERFACE_ORIENTATION_FULL 4

    typedef struct InterfaceOrientation
    {
        int32_t enableMask;
        /* 1: accelerometer noise from the motion magnitude; otherwise from the
         * acceleration variance. One byte in a word of its own. */
        uint8_t accNoiseModel;
        uint8_t reserved[3];
        int32_t base[4];
        int32_t geomagnetic[4];
        int32_t geomagneticAccuracy;
        int32_t game[4];
        int32_t full[4];
        int32_t fullAccuracy;
    } InterfaceOrientation;

    typedef char InterfaceOrientationSizeCheck[sizeof(InterfaceOrientation) == 20 * 4 ? 1 : -1];

    /* All outputs enabled, model 0, identity quaternions, accuracies pi. */
    void InterfaceOrientation_Reset(InterfaceOrientation* output);

#ifdef __cplusplus
}
#endif

#endif
