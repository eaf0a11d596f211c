/* Fixed-point vectors and matrices of the sensor-hub algorithms, with the
 * Q16 and rounding Q15 products. Vectors are three words, matrices nine
 * words row-major, quaternions four Q30 words (w, x, y, z); outputs are
 * caller-owned and may be the inputs. */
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

void vltn_cross_product_q30(const int32_t a[3], const int32_t b[3], int32_t c[3]);
int32_t vltn_dot_product_q30(const int32_t a[3], const int32_t b[3]);
void vltn_normalize_vector_q30(const int32_t v[3], int32_t u[3]);
void vltn_normalize_quaternion_q30(int32_t q[4]);
/* Lengths in Q30, 0x7FFFFFFE from 2.0 on. */
int32_t vlt_vector3_norm_Q30(const int32_t v[3]);
int32_t vlt_vector3_err_Q30(const int32_t a[3], const int32_t b[3]);
/* The zero vector for lengths below about 2^-13. */
void vlt_vector3_normalize_Q30(const int32_t v[3], int32_t u[3]);

void MatrixMult2_fxp(const int32_t a[9], const int32_t b[9], int32_t product[9]);
/* Row sums beyond the 32-bit range saturate. */
void MatrixVectorMult_fxp(const int32_t m[9], const int32_t v[3], int32_t w[3]);
void MatrixTranspose_fxp(const int32_t m[9], int32_t t[9]);
/* Inverse of a symmetric matrix from its upper triangle; the zero matrix when
 * the determinant's reciprocal cannot be scaled into Q30 (det above 2 ln 2). */
void MatrixSymm3DInverse_fxp(const int32_t m[9], int32_t inverse[9]);

/* Rotation matrix from the inertial to the body frame. */
void vlt_quaternion_to_rotation_R_ItoB(const int32_t q[4], int32_t r[9]);
/* The tilt quaternion of an acceleration; the identity when it is (nearly)
 * zero or vertical. */
void vlt_compute_quat_from_accel_q30(const int32_t a[3], int32_t q[4]);
/* Q15 mantissa of 1/sqrt(x) with 1/sqrt(x) = mantissa * 2^exponent; x < 1
 * gives 0 and leaves the exponent. */
int32_t inverse_sqrt_q15_with_pow(int32_t x, int16_t* exponent);

#ifdef __cplusplus
}
#endif

#endif
