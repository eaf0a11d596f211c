/*
 * Provides fixed-point multiply, divide, inverse and square root functions in Q30 and Q15. Most
 * roots and inverses first scale the input by powers of two to a mantissa near 1.0, run a few
 * Newton steps from a linear first guess, and then put the power of two back or return it through
 * an exponent pointer. The true result is then the returned mantissa times 2^exponent. One family
 * uses a fixed number of steps, while the other picks the count from how close the mantissa is to
 * 1.0. The abacus functions instead find the root bit by bit.
 */
#include "vltn_scalar_algebra_fxp.h"

#include "fxp_internal.h"
#include "fxp_wrap.h"
#include "vltn_binary.h"

#define ONE_AND_HALF_Q30 ((int32_t)0x60000000)
#define TWO_Q30_UNSIGNED 0x80000000u
#define INV_SQRT2_Q30 ((int32_t)759250125)
#define SQRT2_Q30 ((int32_t)1518500250)
#define LN2_Q30 ((int32_t)0x2C5C85FE)
#define TWO_LN2_Q30 ((int32_t)0x58B90BFB)

#define INV_SQRT2_Q15 ((int32_t)23170)
#define LOW_BOUND_Q15 ((int32_t)22713)
#define HIGH_BOUND_Q15 ((int32_t)45426)

int32_t vltn_math_mult_qfix_fxp(int32_t a, int32_t b, uint32_t shift)
{
    /* The right shift of the 64-bit product rounds towards minus infinity, so a tiny negative
       product gives -1 and not 0. */
    return fxp_low32(((int64_t)a * b) >> shift);
}

int32_t vltn_math_shift_mult_fxp(int32_t a, int32_t b, uint32_t shift)
{
    return vltn_math_mult_qfix_fxp(a, b, shift);
}

int32_t vltn_math_mult_q15_fxp(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b) >> 15);
}

int32_t vltn_math_mult_q29_fxp(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b) >> 29);
}

int32_t vltn_math_mult_q30_fxp(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b) >> 30);
}

/* The library's one 64-bit division, kept out of interprocedural analysis:
 * given operands it can prove positive, the compiler would call the unsigned
 * run-time helper instead, which the firmware does not link. */
__attribute__((noipa)) static int64_t divide64(int64_t a, int64_t b)
{
    return a / b;
}

int32_t vltn_math_fast_divide_q30_fxp(int32_t a, int32_t b)
{
    /* The run-time helper traps on a zero divisor; answer as the exact division does. */
    if (b == 0)
        return 0;
    /* The quotient is truncated towards zero and must fit 32 bits in Q30. Equal operands give
       exactly 0x40000000. */
    return fxp_low32(divide64((int64_t)a * FXP_ONE_Q30, b));
}

/* The fixed-step normalisation of a positive value into [ln 2, 2 ln 2]:
 * *count is the number of doublings, -1 for one halving. */
static int32_t normaliseFixed(int32_t x, int16_t* count)
{
    int16_t n = 0;
    if (x > TWO_LN2_Q30 + 1)
    {
        x >>= 1;
        n = -1;
    }
    else
    {
        while (x < LN2_Q30)
        {
            x <<= 1;
            ++n;
        }
    }
    *count = n;
    return x;
}

/* The variable-precision normalisation: highest bit to bit 30, then one more
 * halving above 2 ln 2. */
static uint32_t normaliseVariable(uint32_t x, int16_t* count)
{
    int16_t n = vltn_get_highest_bit_position(&x);
    if (x > (uint32_t)TWO_LN2_Q30)
    {
        x >>= 1;
        --n;
    }
    *count = n;
    return x;
}

/* Class 1 is within 1 percent of 1.0, class 2 within 10 percent, and class 3 covers the rest.
   Callers turn the class into a number of refinements. */
static int32_t precisionClass(int32_t m)
{
    if (m >= 0x3F5C28F6 && m <= 0x40A3D70A)
        return 1;
    if (m >= 0x3999999A && m <= 0x46666666)
        return 2;
    return 3;
}

/* Replaces *value with its mantissa, stores the count of doublings, and returns the precision
   class of that mantissa. */
int32_t vltn_math_test_limits_and_scale_fxp(int32_t* value, int16_t* exponent)
{
    uint32_t m = normaliseVariable((uint32_t)*value, exponent);
    *value = (int32_t)m;
    return precisionClass((int32_t)m);
}

/* 1/sqrt(m) by Newton from 1.5 - m/2 in Q30 or Q15. */
static int32_t invSqrtNewton(int32_t m, int steps, uint32_t fractionBits)
{
    const int32_t oneAndHalf = 3 << (fractionBits - 1);
    int32_t half = m >> 1;
    /* This guess is itself a Newton step from y = 1, which is why m has to be near 1.0. For m =
       1.21 it gives 0.895, one step gives 0.9088, and the exact root is 0.9091. */
    int32_t y = oneAndHalf - half;
    int i;
    for (i = 0; i < steps; ++i)
    {
        int32_t square = vltn_math_mult_qfix_fxp(y, y, fractionBits);
        y = vltn_math_mult_qfix_fxp(
            y, oneAndHalf - vltn_math_mult_qfix_fxp(half, square, fractionBits), fractionBits);
    }
    return y;
}

static int32_t invSqrtNewtonQ30(int32_t m, int steps)
{
    return invSqrtNewton(m, steps, 30);
}

/* Turns 2^(count/2) into an even power: an odd count moves 1/sqrt(2) into the
 * mantissa. */
static int32_t halveCount(int32_t y, int16_t count, int32_t invSqrt2, int32_t fractionBits,
                          int16_t* halfExponent)
{
    /* A count of 3 means 2^1.5, written as 2^2 / sqrt(2). A count of -1 gives exponent 0 with the
       same factor, since the right shift rounds down. */
    if (count & 1)
    {
        *halfExponent = (int16_t)((count >> 1) + 1);
        return fxp_low32(((int64_t)y * invSqrt2) >> fractionBits);
    }
    *halfExponent = (int16_t)(count >> 1);
    return y;
}

/* For 0.25 two doublings reach 1.0, so the mantissa is 1.0 with exponent 1, meaning 2.0.
   Non-positive input gives 1.0 with exponent 0. */
int32_t vltn_math_inv_sqrt_q30_fxp(int32_t x, int16_t* exponent)
{
    int16_t count;
    int32_t m;
    if (x <= 0)
    {
        *exponent = 0;
        return FXP_ONE_Q30;
    }
    m = normaliseFixed(x, &count);
    return halveCount(invSqrtNewtonQ30(m, 2), count, INV_SQRT2_Q30, 30, exponent);
}

int32_t vltn_math_sqrt_q30_fxp(int32_t x)
{
    int16_t halfExponent;
    int32_t r;
    if (x <= 0)
        return 0;
    r = vltn_math_inv_sqrt_q30_fxp(x, &halfExponent);
    /* sqrt(x) is x / sqrt(x). The count is at least -1, so the half exponent is never negative and
       the left shift is valid. */
    return fxp_shl32(vltn_math_mult_q30_fxp(r, x), (unsigned)halfExponent);
}

/* 1/m for a positive magnitude m * 2^-extraCount, as the squared inverse root. */
static int32_t inverseMagnitude(int32_t magnitude, int16_t extraCount, int16_t* exponent)
{
    int16_t count;
    int16_t halfExponent;
    int32_t y = invSqrtNewtonQ30(normaliseFixed(magnitude, &count), 2);
    /* extraCount carries the factor of two that magnitudeOf took out of 0x80000000. */
    count = (int16_t)(count + extraCount);
    /* The square of y must stay below 2.0, the limit of Q30, so a y from sqrt(2) up gives the
       largest value instead. */
    if (!(count & 1) && y > SQRT2_Q30 - 1)
    {
        *exponent = (int16_t)(count & ~1);
        return 0x7FFFFFFF;
    }
    y = halveCount(y, count, INV_SQRT2_Q30, 30, &halfExponent);
    *exponent = (int16_t)(2 * halfExponent);
    return vltn_math_mult_q30_fxp(y, y);
}

/* |x| with 0x80000000 taken as 0x3FFFFFFF * 2. */
static int32_t magnitudeOf(int32_t x, int16_t* extraCount)
{
    *extraCount = 0;
    if (x == INT32_MIN)
    {
        *extraCount = -1;
        return 0x3FFFFFFF;
    }
    return x < 0 ? -x : x;
}

/* The exponent is even, because a squared root doubles it. For 0.5 the count is 1, the root is
   0.7071 with half exponent 1, and the result is 0.5 with exponent 2, that is 2.0. */
int32_t vltn_math_inverse_q30_fxp(int32_t x, int16_t* exponent)
{
    int16_t extraCount;
    int32_t magnitude;
    int32_t r;
    if (x == 0)
    {
        *exponent = 0;
        return 0;
    }
    magnitude = magnitudeOf(x, &extraCount);
    r = inverseMagnitude(magnitude, extraCount, exponent);
    return x < 0 ? -r : r;
}

int32_t vltn_math_divide_q30_fxp(int32_t a, int32_t b, int16_t* exponent)
{
    int negative = (a < 0) != (b < 0);
    int32_t dividend;
    int32_t divisor;
    int32_t inverse;
    int16_t extraCount;
    int16_t shift = 0;
    int32_t r;
    *exponent = 0;
    if (a == 0 || b == 0)
        return 0;
    /* -INT32_MIN does not fit, so that dividend is taken as INT32_MAX, one unit less. */
    dividend = a == INT32_MIN ? INT32_MAX : (a < 0 ? -a : a);
    divisor = magnitudeOf(b, &extraCount);
    /* Dividing by exactly 1.0 returns the dividend unrounded with exponent 0. */
    if (divisor == FXP_ONE_Q30)
        return negative ? -dividend : dividend;
    inverse = inverseMagnitude(divisor, extraCount, exponent);
    /* Together the two loops bring the dividend into (0.25, 0.5], so its product with an inverse
       mantissa below 2.0 stays in range. The first loop overshoots 0.5 and the second steps back:
       0.5 goes to 1.0 and returns to 0.5 with shift 0. */
    while (dividend <= 0x20000000)
    {
        dividend <<= 1;
        --shift;
    }
    while (dividend > 0x20000000)
    {
        dividend >>= 1;
        ++shift;
    }
    *exponent = (int16_t)(*exponent + shift);
    r = vltn_math_mult_q30_fxp(dividend, inverse);
    return negative ? -r : r;
}

int32_t vltn_math_inv_sqrt_fxp(int32_t x, int16_t* exponent)
{
    /* Indexed by precision class, which starts at 1, so entry 0 is only a filler. */
    static const int stepsOfClass[4] = {0, 0, 1, 2};
    int16_t count;
    int32_t m;
    if (x <= 0)
    {
        *exponent = 0;
        return FXP_ONE_Q30;
    }
    m = (int32_t)normaliseVariable((uint32_t)x, &count);
    return halveCount(invSqrtNewtonQ30(m, stepsOfClass[precisionClass(m)]), count, INV_SQRT2_Q30,
                      30, exponent);
}

/* sqrt(m) = m / sqrt(m) with the Newton steps of the inverse root written as
 * a series in e = m - 1. */
static int32_t sqrtSeries(int32_t m, int32_t precision)
{
    int32_t e = m - FXP_ONE_Q30;
    /* This is m times the first guess 1.5 - m/2. For m = 1.21, e is 0.21 and s is 1.0830, against
       a true root of 1.1. */
    int32_t s = m - (vltn_math_mult_q30_fxp(e, m) >> 1);
    int32_t w;
    int32_t k;
    int32_t c;
    if (precision == 1)
        return s;
    w = vltn_math_mult_q30_fxp(vltn_math_mult_q30_fxp((e >> 1) - ONE_AND_HALF_Q30, e), e);
    /* k is the relative error of s squared, s * s / m - 1, so subtracting k * s / 2 is the next
       Newton step. For m = 1.21, k is -0.0308 and s becomes 1.0996. */
    k = w >> 1;
    s -= vltn_math_mult_q30_fxp(k, s) >> 1;
    if (precision == 2)
        return s;
    /* The same error formula applied to k gives the error left after that step, so the third
       refinement needs no new square of s. */
    c = vltn_math_mult_q30_fxp(k, vltn_math_mult_q30_fxp((w >> 2) - ONE_AND_HALF_Q30, k)) >> 1;
    return s - (vltn_math_mult_q30_fxp(c, s) >> 1);
}

int32_t vltn_math_fast_sqrt_fxp(int32_t x)
{
    int16_t count;
    int32_t m;
    int32_t s;
    if (x <= 0)
        return 0;
    m = (int32_t)normaliseVariable((uint32_t)x, &count);
    s = sqrtSeries(m, precisionClass(m));
    /* A positive x gives a count of at least -1. Here x is twice m, so the root needs a factor of
       sqrt(2). */
    if (count < 0)
        return vltn_math_mult_q30_fxp(s, SQRT2_Q30);
    /* For a count of 3 the root is divided by sqrt(2) here and shifted right by one below, 2^-1.5
       in all. */
    if (count & 1)
        s = vltn_math_mult_q30_fxp(s, INV_SQRT2_Q30);
    return s >> (count >> 1);
}

int32_t vltn_math_inverse_fxp(int32_t x, int16_t* exponent)
{
    int16_t extraCount;
    int16_t count;
    int32_t m;
    int32_t scale = 0;
    int32_t precision;
    int32_t y;
    int i;
    *exponent = 0;
    if (x == 0)
        return 0;
    m = (int32_t)normaliseVariable((uint32_t)magnitudeOf(x, &extraCount), &count);
    /* Scaling towards one saves a Newton step for mantissas far from it. */
    if (m < 0x3999999A && m <= 873697834)
        scale = 1425155444;
    else if (m >= 1268000423)
        scale = 836504283;
    if (scale)
    {
        m = vltn_math_mult_q30_fxp(m, scale);
        precision = (m >= 1067299374 && m <= 1080184274) ? 1 : 2;
    }
    else
    {
        precision = precisionClass(m);
    }
    /* 2.0 in Q30 is 0x80000000, which has no signed form, so the subtraction is unsigned. The
       difference fits again because m is positive. */
    y = (int32_t)(TWO_Q30_UNSIGNED - (uint32_t)m);
    for (i = 0; i < precision; ++i)
        y = vltn_math_mult_q30_fxp(
            y, (int32_t)(TWO_Q30_UNSIGNED - (uint32_t)vltn_math_mult_q30_fxp(m, y)));
    /* y is the inverse of m * scale, so multiplying by scale again gives 1/m: 1.00456 * 1.32728 is
       about 1.3333 for 0.75. */
    if (scale)
        y = vltn_math_mult_q30_fxp(y, scale);
    *exponent = (int16_t)(count + extraCount);
    return x < 0 ? -y : y;
}

/* x must be positive, or the second loop does not end. Halving needs a loop here because Q15
   values reach far above 2.0. 4.0 is halved twice to 1.0, giving 1.0 with half exponent -1, that
   is 0.5. */
int32_t fxp_inv_sqrt_q15_parts(int32_t x, int16_t* halfExponent)
{
    int16_t count = 0;
    while (x > HIGH_BOUND_Q15)
    {
        x >>= 1;
        --count;
    }
    while (x < LOW_BOUND_Q15)
    {
        x <<= 1;
        ++count;
    }
    return halveCount(invSqrtNewton(x, 2, 15), count, INV_SQRT2_Q15, 15, halfExponent);
}

/* y * 2^shift; shifts of 32 or more leave 0 or the sign. */
static int32_t scaleByPowerOfTwo(int32_t y, int16_t shift)
{
    if (shift >= 0)
        return shift >= 32 ? 0 : fxp_shl32(y, (unsigned)shift);
    if (shift <= -32)
        return y < 0 ? -1 : 0;
    return y >> -shift;
}

int32_t vltn_math_inv_sqrt_q15_fxp(int32_t x)
{
    int16_t halfExponent;
    int32_t y;
    if (x <= 0)
        return 0;
    y = fxp_inv_sqrt_q15_parts(x, &halfExponent);
    return scaleByPowerOfTwo(y, halfExponent);
}

int32_t vltn_math_sqrt_q15_fxp(int32_t x)
{
    if (x <= 0)
        return 0;
    return vltn_math_mult_q15_fxp(vltn_math_inv_sqrt_q15_fxp(x), x);
}

int32_t vltn_math_inverse_q15_fxp(int32_t x)
{
    int32_t r;
    if (x == 0)
        return 0;
    /* From 0x40000000, which is 32768.0, the inverse is at most one unit of Q15. Returning that
       unit keeps the sign, and the negative test also keeps INT32_MIN away from the negation
       below. */
    if (x >= 0x40000000)
        return 1;
    if (x < -0x3FFFFFFF)
        return -1;
    r = vltn_math_inv_sqrt_q15_fxp(x < 0 ? -x : x);
    r = vltn_math_mult_q15_fxp(r, r);
    return x < 0 ? -r : r;
}

/* Digit-by-digit root with Q30 input and output, where x is unsigned and may reach just under 4.0.
   Each round tries one lower bit of the result and doubles the remainder instead of shifting the
   trial down. */
int32_t vltn_math_abacus_sqrt_fxp(uint32_t x)
{
    uint32_t remainder;
    uint32_t bit;
    uint32_t result = 0;
    if (x >= 0x40000000u)
    {
        /* Halving the input keeps the first trial in range: 1.0 leaves 0x20000000, which equals
           bit, so the result is at once 0x40000000. */
        remainder = x >> 1;
        bit = 0x20000000u;
    }
    else
    {
        uint32_t b = 0x40000000u;
        remainder = x;
        /* Skips leading zero bits of the result: each step doubles the remainder and lowers the
           first trial bit by one. Zero input runs b down to 1, so bit is 0 and the function
           returns. */
        while ((b >> 1) > (remainder << 1))
        {
            b >>= 1;
            remainder <<= 1;
        }
        bit = b >> 2;
        if (bit == 0)
            return 0;
    }
    while (bit != 0)
    {
        if (result + bit <= remainder)
        {
            remainder -= result + bit;
            result += 2 * bit;
        }
        bit >>= 1;
        remainder <<= 1;
    }
    return (int32_t)result;
}

int32_t vltn_math_abacus_inv_sqrt_q15_fxp(uint32_t x)
{
    int64_t root;
    if (x == 0)
        return 0;
    root = (int64_t)(uint32_t)vltn_math_abacus_sqrt_fxp(x);
    if (root == 0)
        return 0;
    /* The input is Q30 and the result Q15. For 1.0 the root is 2^30, the quotient 2^30, and the
       shift leaves 32768. */
    return fxp_low32(divide64((int64_t)1 << 60, root) >> 15);
}

int32_t vltn_math_gyro_square_norm_fxp(int32_t x, int32_t y, int32_t z)
{
    /* Each square is shifted by 13 before the sum, so 8192 on one axis contributes 8192. */
    int32_t sum = vltn_math_mult_qfix_fxp(x, x, 13);
    sum = fxp_add32(sum, vltn_math_mult_qfix_fxp(y, y, 13));
    return fxp_add32(sum, vltn_math_mult_qfix_fxp(z, z, 13));
}

/* Packs an axis matrix into three bits per row: the column of the first non-zero entry, plus 4 if
   it is negative, or 7 for an empty row. Row 0 takes the lowest bits, so the identity gives 0 + (1
   << 3) + (2 << 6) = 136. Only the sign of an entry counts, not its size. */
int32_t vltn_math_matrix_to_scalar_fxp(const int8_t matrix[9])
{
    int32_t code = 0;
    int row;
    for (row = 0; row < 3; ++row)
    {
        int32_t rowCode = 7;
        int column;
        for (column = 0; column < 3; ++column)
        {
            int8_t entry = matrix[3 * row + column];
            if (entry != 0)
            {
                rowCode = column + (entry < 0 ? 4 : 0);
                break;
            }
        }
        code |= rowCode << (3 * row);
    }
    return code;
}
