/* Scalar fixed-point arithmetic of the sensor-hub algorithms: products,
 * division, roots and reciprocals, mounting codes. Integer only and
 * stateless; a result with an exponent means mantissa * 2^exponent. */
#ifndef VLTN_SCALAR_ALGEBRA_FXP_H
#define VLTN_SCALAR_ALGEBRA_FXP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Products: 64-bit product shifted right arithmetically, low 32 bits kept. */
int32_t vltn_math_mult_q15_fxp(int32_t a, int32_t b);
int32_t vltn_math_mult_q29_fxp(int32_t a, int32_t b);
int32_t vltn_math_mult_q30_fxp(int32_t a, int32_t b);
/* shift: 0 to 63 */
int32_t vltn_math_mult_qfix_fxp(int32_t a, int32_t b, uint32_t shift);
int32_t vltn_math_shift_mult_fxp(int32_t a, int32_t b, uint32_t shift);

/* (a * 2^30) / b truncated toward zero; a zero divisor gives 0. */
int32_t vltn_math_fast_divide_q30_fxp(int32_t a, int32_t b);
int32_t vltn_math_divide_q30_fxp(int32_t a, int32_t b, int16_t* exponent);

int32_t vltn_math_inverse_q30_fxp(int32_t x, int16_t* exponent);
int32_t vltn_math_inv_sqrt_q30_fxp(int32_t x, int16_t* exponent);
int32_t vltn_math_sqrt_q30_fxp(int32_t x);

/* Newton step counts chosen by the precision class of the mantissa. */
int32_t vltn_math_inv_sqrt_fxp(int32_t x, int16_t* exponent);
int32_t vltn_math_fast_sqrt_fxp(int32_t x);
int32_t vltn_math_inverse_fxp(int32_t x, int16_t* exponent);

int32_t vltn_math_inv_sqrt_q15_fxp(int32_t x);
int32_t vltn_math_sqrt_q15_fxp(int32_t x);
int32_t vltn_math_inverse_q15_fxp(int32_t x);

/* Digit by digit on an unsigned Q30 operand. */
int32_t vltn_math_abacus_sqrt_fxp(uint32_t x);
int32_t vltn_math_abacus_inv_sqrt_q15_fxp(uint32_t x);

/* Normalises *value into [ln 2, 2 ln 2] and returns the precision class:
 * 1 within 1 % of one, 2 within 10 %, 3 otherwise. */
int32_t vltn_math_test_limits_and_scale_fxp(int32_t* value, int16_t* exponent);

int32_t vltn_math_gyro_square_norm_fxp(int32_t x, int32_t y, int32_t z);

/* Nine entries -1, 0 or +1, row-major; 3 bits per row, the identity is 0x88. */
int32_t vltn_math_matrix_to_scalar_fxp(const int8_t matrix[9]);

#ifdef __cplusplus
}
#endif

#endif
