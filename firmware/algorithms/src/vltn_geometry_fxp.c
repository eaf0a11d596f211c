/*
 * Computes dot products, arc tangents, sines and cosines in fixed point on top of the scalar
 * multiply and inverse. The sine and cosine named q15 use Q15 throughout, while the q30 pair takes
 * radians in Q29 and gives Q30. Both cosines pass pi/2 - |angle| to the matching sine, so one
 * polynomial per format serves both. No state is kept between calls.
 */
#include "vltn_geometry_fxp.h"

#include "fxp_wrap.h"
#include "vltn_scalar_algebra_fxp.h"

#define PI_Q15 102944
#define HALF_PI_Q15 51472
#define TWO_PI_Q15 205888
#define HALF_PI_Q29 843314857

int32_t vltn_math_scalar_product_fxp(const int32_t a[3], const int32_t b[3])
{
    int32_t sum = vltn_math_mult_q30_fxp(a[0], b[0]);
    sum = fxp_add32(sum, vltn_math_mult_q30_fxp(a[1], b[1]));
    return fxp_add32(sum, vltn_math_mult_q30_fxp(a[2], b[2]));
}

/* q and -q are the same rotation, so the vector part is written for the sign with a non-negative
   scalar. That lets the scalar be rebuilt later as a positive square root. */
int32_t vltn_math_quat_to_rotation_vector_fxp(const int32_t q[4], int32_t v[3])
{
    int negate = q[0] < 0;
    int i;
    for (i = 0; i < 3; ++i)
        v[i] = negate ? fxp_neg32(q[i + 1]) : q[i + 1];
    return negate;
}

int32_t vltn_math_atan2_q15_fxp(int32_t y, int32_t x)
{
    /* Magnitudes in 64 bits: |0x80000000| does not fit 32. */
    int64_t ay = y < 0 ? -(int64_t)y : y;
    int64_t ax = x < 0 ? -(int64_t)x : x;
    int32_t w;
    int32_t w2;
    int32_t p;
    if (ax == 0 && ay == 0)
        return 0;
    /* Only the ratio matters, so both sides are halved together and may be in any common scale. */
    while ((ax > ay ? ax : ay) > 8192)
    {
        ax /= 2;
        ay /= 2;
    }
    /* Dividing the smaller by the larger keeps w within about [0, 1], where the polynomial holds.
       At w = 1 its terms sum to 25734, against 25736 for pi/4. */
    if (ax < ay)
        w = vltn_math_mult_q15_fxp((int32_t)ax, vltn_math_inverse_q15_fxp((int32_t)ay));
    else
        w = vltn_math_mult_q15_fxp((int32_t)ay, vltn_math_inverse_q15_fxp((int32_t)ax));
    /* atan(w) on [0, 1] by a polynomial in w^2. */
    w2 = vltn_math_mult_q15_fxp(w, w);
    p = vltn_math_mult_q15_fxp(-1254, w2) + 4751;
    p = vltn_math_mult_q15_fxp(p, w2) - 10503;
    p = vltn_math_mult_q15_fxp(p, w2) + 32740;
    p = vltn_math_mult_q15_fxp(w, p);
    if (ax < ay)
    {
        /* Here w was x/y, so the angle is measured back from the y axis. */
        p = x < 0 ? p + HALF_PI_Q15 : HALF_PI_Q15 - p;
        return y < 0 ? -p : p;
    }
    if (x < 0)
        return y < 0 ? p - PI_Q15 : PI_Q15 - p;
    return y < 0 ? -p : p;
}

/* Into [-pi, pi]; the remainder keeps the sign of the angle. */
static int32_t reduceQ15(int32_t angle)
{
    if (angle > PI_Q15 || angle < -PI_Q15)
    {
        angle %= TWO_PI_Q15;
        if (angle > PI_Q15)
            angle -= TWO_PI_Q15;
        else if (angle < -PI_Q15)
            angle += TWO_PI_Q15;
    }
    return angle;
}

/* sin(pi/2 * b) ~ b (2 - |b|) (0.225 |b| + 0.775) after b = angle * 2/pi. */
int32_t vltn_math_sin_q15_fxp(int32_t angle)
{
    int32_t b;
    if (angle < 6131 && angle > -6131)
        return angle;
    /* 20861 is 2/pi in Q15. For 51472 (pi/2) b is 32768, stays 32768 after the parabola, and the
       last line gives 32768, exactly 1.0. */
    b = vltn_math_mult_q15_fxp(reduceQ15(angle), 20861);
    b = vltn_math_mult_q15_fxp(b, 0x10000 - (b < 0 ? -b : b));
    return vltn_math_mult_q15_fxp(b, vltn_math_mult_q15_fxp(7373, b < 0 ? -b : b) + 25395);
}

int32_t vltn_math_cos_q15_fxp(int32_t angle)
{
    int32_t reduced = reduceQ15(angle);
    /* Reducing first keeps the argument within [-pi/2, pi/2], and the subtraction cannot overflow. */
    return vltn_math_sin_q15_fxp(HALF_PI_Q15 - (reduced < 0 ? -reduced : reduced));
}

int32_t vltn_math_sin_q30_fxp(int32_t angle)
{
    int32_t b;
    if (angle <= 100448547 && angle >= -100448547)
        return fxp_shl32(angle, 1);
    /* There is no range reduction here: the fit holds for angles within [-pi, pi]. The cosine
       below stays inside that for every input, as its argument lies between about -2.43 and pi/2. */
    b = vltn_math_mult_q29_fxp(angle, 341782638);
    b = vltn_math_mult_q29_fxp(b, 0x40000000 - (b < 0 ? -b : b));
    b = vltn_math_mult_q29_fxp(b, vltn_math_mult_q29_fxp(120795955, b < 0 ? -b : b) + 416074957);
    return fxp_shl32(b, 1);
}

int32_t vltn_math_cos_q30_fxp(int32_t angle)
{
    /* |angle| in 64 bits before the difference: the operand is any 32-bit value. */
    int64_t magnitude = angle < 0 ? -(int64_t)angle : angle;
    return vltn_math_sin_q30_fxp(fxp_low32(HALF_PI_Q29 - magnitude));
}
