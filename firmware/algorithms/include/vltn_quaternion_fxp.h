/* Quaternion algebra and rotations on Q30 quaternions (w, x, y, z). Outputs
 * are caller-owned and may be the inputs. */
#ifndef VLTN_QUATERNION_FXP_H
#define VLTN_QUATERNION_FXP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Hamilton product c = a * b. */
void vltn_math_quat_mult_fxp(const int32_t a[4], const int32_t b[4], int32_t c[4]);
void vltn_math_quat_add_fxp(const int32_t a[4], const int32_t b[4], int32_t c[4]);
/* The conjugate, not normalised. */
void vltn_math_quat_invert_fxp(const int32_t q[4], int32_t c[4]);
/* Vector part of q * (0, v) * conjugate(q): a body vector into the inertial frame. */
void vltn_math_quat_rotate_BtoI_fxp(const int32_t q[4], const int32_t v[3], int32_t out[3]);
void vltn_math_quat_rotate_fxp(const int32_t q[4], const int32_t v[3], int32_t out[3]);
/* Vector part of conjugate(q) * (0, v) * q. */
void vltn_math_quat_rotate_ItoB_fxp(const int32_t q[4], const int32_t v[3], int32_t out[3]);
/* q = (sqrt(1 - |v|^2), v); returns 0. */
int32_t vltn_math_compute_scalar_part_fxp(const int32_t v[3], int32_t q[4]);
/* The unit quaternion of a Q30 rotation matrix (inertial to body). */
void vltn_math_matrix_to_quat_fxp(const int32_t r[9], int32_t q[4]);

#ifdef __cplusplus
}
#endif

#endif
