/* Element operations of the embeddable blocks that C has no operator or
 * standard function for, as generated flows call them. C99, no allocation;
 * the float functions come from the toolchain's <math.h>. Each computes what
 * the desktop block computes on one element. */
#ifndef VLTN_BLOCKS_H
#define VLTN_BLOCKS_H

#include <math.h>

/* Remainder with the sign of b (NaN for b = 0). */
static inline double vltn_blocks_mod(double a, double b)
{
    return a - b * floor(a / b);
}

static inline double vltn_blocks_sqr(double x)
{
    return x * x;
}

/* acos and asin with the argument clamped to [-1, 1], so that a value just
 * outside by rounding gives the end of the range; NaN takes the lower end, as
 * on the desktop. */
static inline double vltn_blocks_acos(double x)
{
    return !(x > -1.0) ? 3.141592653589793 : x >= 1.0 ? 0.0 : acos(x);
}

static inline double vltn_blocks_asin(double x)
{
    return !(x > -1.0) ? -1.5707963267948966 : x >= 1.0 ? 1.5707963267948966 : asin(x);
}

/* Fold steps: the running value is replaced only on a strict comparison, so
 * ties and NaN elements keep it. */
static inline double vltn_blocks_min(double running, double x)
{
    return x < running ? x : running;
}

static inline double vltn_blocks_max(double running, double x)
{
    return x > running ? x : running;
}

#endif
