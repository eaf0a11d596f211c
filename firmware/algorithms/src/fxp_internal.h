/* Functions shared between the library's objects but not part of its
 * interface. */
#ifndef FXP_INTERNAL_H
#define FXP_INTERNAL_H

#include <stdint.h>

/* 1/sqrt(x) of a positive Q15 value as a Q15 mantissa and a power of two. */
int32_t fxp_inv_sqrt_q15_parts(int32_t x, int16_t* halfExponent);

/* One Newton step of a Q30 quaternion toward unit length, in place. */
void fxp_newton_normalise_q30(int32_t q[4]);

#endif
