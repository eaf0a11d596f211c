/* Fixed-point vectors and matrices of the sensor-hub algorithms, with the
 * Q16 and rounding Q15 products. */
#ifndef MATH_UTILS_FXP_H
#define MATH_UTILS_FXP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 64-bit product >> 16, low 32 bits. */
int32_t vlt_q16_mult(int32_t a, int32_t b);
/* 64-bit product rounded half up to Q15, low 32 bits. */
int32_t vltn_math_mult_q15_v2_fxp(int32_t a, int32_t b);

#ifdef __cplusplus
}
#endif

#endif
