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

/* Per-axis exponential-forgetting mean and variance, all Q30. */
void fxpRecursiveVariance3_q30(const int32_t sample[3], int32_t mean[3], int32_t variance[3],
                               int32_t alpha);

/* Logarithms of *x read as Qn, results in Qn (n from 1 to 30); x = 0 gives the
 * logarithm of 1e-20 for n = 15 and 20, x < 0 gives 1.0. */
int32_t vlt_log2_fix(const int32_t* x, int32_t n);
int32_t vlt_logn_fix(const int32_t* x, int32_t n);
int32_t vlt_log10_fix(const int32_t* x, int32_t n);
/* e^x in Q15; 0 below -10.0 and 0x40000000 above 10.0. */
int32_t vltn_exp_q15(int32_t x);

/* Four-parameter recursive least-squares measurement updates of theta from
 * the regressor h and measurement y, with process noise q added to the
 * factor's diagonal and measurement noise r. Bierman: P = U D U^T with U's
 * off-diagonal entries U01, U02, U12, U03, U13, U23, all Q15. Carlson:
 * P = S S^T with S upper triangular packed by columns (S00; S01, S11; S02,
 * S12, S22; S03, S13, S23, S33), Q15 or Q30. Each returns |y - h.theta| with
 * theta before the update. */
int32_t rls_core_Bierman4_fxp(int32_t theta[4], const int32_t h[4], int32_t y, int32_t D[4],
                              int32_t U[6], int32_t q, int32_t r);
int32_t rls_core_Carlson4_fxp(int32_t theta[4], const int32_t h[4], int32_t y, int32_t S[10],
                              int32_t q, int32_t r);
int32_t rls_core_Carlson4_fxp_Q30(int32_t theta[4], const int32_t h[4], int32_t y,
                                  int32_t S[10], int32_t q, int32_t r);

#ifdef __cplusplus
}
#endif

#endif
