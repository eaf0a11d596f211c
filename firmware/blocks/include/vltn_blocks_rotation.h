/* Rotation conversions of generated flows, shared with the desktop blocks:
 * float arrays in and out, one "valid" flag per output, a status that is 0
 * on success. Nothing is normalised unless the conversion says so. C99, no
 * allocation. */
#ifndef VLTN_BLOCKS_ROTATION_H
#define VLTN_BLOCKS_ROTATION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    /* Keys of the "eulerOrder" and "frame" choices. */
    typedef struct EulerSettings
    {
        int32_t order;
        int32_t frame;
    } EulerSettings;

/* Status of rotMatrixToQuaternionKernel when the matrix has no quaternion. */
#define kUndefinedQuaternion 1

    void euler_settings_init(EulerSettings* settings, int32_t order, int32_t frame);
    int angleAxisToQuaternionKernel(float angle, const float* axis, float* quat, uint8_t* valid);
    int eulerAnglesToRotMatrixKernel(const EulerSettings* settings, const float* angles, float* m,
                                     uint8_t* valid);
    int quaternionToAngleAxisKernel(const float* q, float* angleAxis, uint8_t* valid);
    int quaternionToRotMatrixKernel(const float* q, float* m, uint8_t* valid);
    int rotMatrixToAngleAxisKernel(const float* m, float* angleAxis, uint8_t* valid);
    /* gimbal receives 0 (regular), 1 (close to the lock), 2 or 3 (locked on the
     * positive or negative side of the tested element). */
    int rotMatrixToEulerAnglesKernel(const EulerSettings* settings, const float* m, float* angles,
                                     uint8_t* anglesValid, int32_t* gimbal, uint8_t* gimbalValid);
    int rotMatrixToQuaternionKernel(const float* m, float* quat, uint8_t* valid);

#ifdef __cplusplus
}
#endif

#endif
