/* The logarithms, the exponential and the three-axis variance of
 * math_utils_fxp. */
#include "fxp_wrap.h"
#include "math_utils_fxp.h"

#define LN2_Q31 1488522234
#define LOG10_2_Q31 646456993

void fxpRecursiveVariance3_q30(const int32_t sample[3], int32_t mean[3], int32_t variance[3],
                               int32_t alpha)
{
    int32_t forgetting = fxp_sub32(FXP_ONE_Q30, alpha);
    int i;
    for (i = 0; i < 3; ++i)
    {
        int32_t d = fxp_sub32(sample[i], mean[i]);
        int32_t increment = fxp_mul30(alpha, d);
        mean[i] = fxp_add32(mean[i], increment);
        variance[i] = fxp_mul30(forgetting, fxp_add32(variance[i], fxp_mul30(d, increment)));
    }
}

static int32_t scaleBy(int32_t value, int32_t c)
{
    return fxp_low32(((int64_t)value * c) >> 31);
}

/* log2 of a positive x in Qn: the integer part by doubling or halving into
 * [1, 2), then one fraction bit per squaring. */
static int32_t log2Positive(int32_t x, int32_t n)
{
    const int64_t one = (int64_t)1 << n;
    int64_t y = x;
    uint32_t result = 0;
    uint32_t bit = (uint32_t)1 << (n - 1);
    int32_t i;
    if (n < 1 || n > 30)
        return 0;
    while (y < one)
    {
        y <<= 1;
        result -= (uint32_t)one;
    }
    while (y >= 2 * one)
    {
        y >>= 1;
        result += (uint32_t)one;
    }
    for (i = 0; i < n; ++i)
    {
        y = (int64_t)(((uint64_t)y * (uint64_t)y) >> n);
        if (y >= 2 * one)
        {
            y >>= 1;
            result += bit;
        }
        bit >>= 1;
    }
    return (int32_t)result;
}

/* The value for x <= 0 at other n than 15 and 20, before scaling. */
static int32_t log2Special(int32_t x, int32_t n)
{
    if (n < 0 || n > 31)
        return 0;
    return x < 0 ? fxp_shl32(1, (unsigned)n) : fxp_shl32(-1, (unsigned)n);
}

int32_t vlt_log2_fix(const int32_t* x, int32_t n)
{
    if (*x == 0 && n == 15)
        return -2177058;
    if (*x == 0 && n == 20)
        return (int32_t)0xFBD8FBA7;
    if (*x <= 0)
        return log2Special(*x, n);
    return log2Positive(*x, n);
}

/* log2 times c (Q31), with the fixed values of x = 0 at n = 15 and 20. */
static int32_t scaledLog(const int32_t* x, int32_t n, int32_t zeroQ15, int32_t zeroQ20, int32_t c)
{
    if (*x == 0 && n == 15)
        return zeroQ15;
    if (*x == 0 && n == 20)
        return zeroQ20;
    return scaleBy(*x <= 0 ? log2Special(*x, n) : log2Positive(*x, n), c);
}

int32_t vlt_logn_fix(const int32_t* x, int32_t n)
{
    return scaledLog(x, n, -1509022, (int32_t)0xFD1F2C3B, LN2_Q31);
}

int32_t vlt_log10_fix(const int32_t* x, int32_t n)
{
    return scaledLog(x, n, -655360, (int32_t)0xFEC00000, LOG10_2_Q31);
}

static int32_t mulRoundQ15(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b + 16384) >> 15);
}

int32_t vltn_exp_q15(int32_t x)
{
    static const int32_t coefficients[] = {1381, 5461, 16383, 32768, 32768};
    int32_t k = 0;
    int32_t factor = 0;
    int32_t p = 276;
    int32_t i;
    if (x < -327680)
        return 0;
    if (x > 0x50000)
        return FXP_ONE_Q30;
    /* Reduce into [-0.5, 0.5] and multiply the powers of e back. */
    if (x < -16384)
    {
        k = ((-16385 - x) >> 15) + 1;
        x += 32768 * k;
        factor = 12055;
    }
    else if (x >= 16385)
    {
        k = ((x - 16385) >> 15) + 1;
        x -= 32768 * k;
        factor = 89073;
    }
    for (i = 0; i < 5; ++i)
        p = mulRoundQ15(p, x) + coefficients[i];
    for (i = 0; i < k; ++i)
        p = mulRoundQ15(p, factor);
    return p;
}
