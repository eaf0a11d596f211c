/* Quaternion blocks of generated flows, shared with the desktop blocks:
 * arrays of (w, x, y, z) in, four floats out, "valid" set to 1 when a result
 * was written and 0 when there is none (a zero quaternion has no inverse or
 * logarithm), and a status, 0 on success. C99, no allocation. */
#ifndef VLTN_BLOCKS_QUATERNION_H
#define VLTN_BLOCKS_QUATERNION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    int quatConjugateKernel(const float* q, float* out, uint8_t* valid);
    int quatExponentialKernel(const float* q, float* out, uint8_t* valid);
    int quatInverseKernel(const float* q, float* out, uint8_t* valid);
    /* The arc cosine is not clamped. */
    int quatLogarithmKernel(const float* q, float* out, uint8_t* valid);
    int quatProductKernel(const float* a, const float* b, float* out, uint8_t* valid);
    int quatPowerKernel(const float* q, float t, float* out, uint8_t* valid);

#ifdef __cplusplus
}
#endif

#endif
