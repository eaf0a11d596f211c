/* Scalar product, rotation vector and trigonometry in fixed point. Q15
 * angles are radians * 2^15 (pi = 102944); the Q30 sine and cosine take
 * radians * 2^29 within [-pi, pi]. */
#ifndef VLTN_GEOMETRY_FXP_H
#define VLTN_GEOMETRY_FXP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The sum of three truncated Q30 products. */
int32_t vltn_math_scalar_product_fxp(const int32_t a[3], const int32_t b[3]);
/* v = (x, y, z) of q, negated when w < 0; returns 1 when it negated. */
int32_t vltn_math_quat_to_rotation_vector_fxp(const int32_t q[4], int32_t v[3]);

/* Q15 angle in [-pi, pi] of (x, y) in any common scale; 0 for (0, 0). */
int32_t vltn_math_atan2_q15_fxp(int32_t y, int32_t x);
int32_t vltn_math_sin_q15_fxp(int32_t angle);
int32_t vltn_math_cos_q15_fxp(int32_t angle);
int32_t vltn_math_sin_q30_fxp(int32_t angle);
int32_t vltn_math_cos_q30_fxp(int32_t angle);

#ifdef __cplusplus
}
#endif

#endif
