/* Functions shared between the library's objects but not part of its
 * interface. */
#ifndef FXP_INTERNAL_H
#define FXP_INTERNAL_H

#include <stdint.h>

/* 1/sqrt(x) of a positive Q15 value as a Q15 mantissa and a power of two. */
int32_t fxp_inv_sqrt_q15_parts(int32_t x, int16_t* halfExponent);

#endif
