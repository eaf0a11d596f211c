/*
 * Turns rotation increments into attitude quaternions, and accelerometer and magnetometer vectors
 * into rotation matrices or attitude corrections. Quaternions are Q30 with the scalar first. An
 * increment g has half the rotation angle as its length, so it can serve as the vector part of the
 * factor multiplied on the right of q. The integrators differ in how they approximate that factor
 * and in how they bring q back to unit length. The angle functions cross a measured direction with
 * the one q predicts; the 6x and 9x corrections halve that error and pass it to the sine and
 * cosine integrator.
 */
#include "orientation_utils_fxp.h"

#include "fxp_internal.h"
#include "fxp_wrap.h"
#include "math_utils_fxp.h"
#include "vltn_geometry_fxp.h"
#include "vltn_quaternion_fxp.h"
#include "vltn_scalar_algebra_fxp.h"

#define MUL29 vltn_math_mult_q29_fxp
/* |g| <= 0.05: the increment's vector part is g itself. */
#define SMALL_INCREMENT_ENERGY 2684353
/* 0.0625 rad as a Q29 angle: the polynomial sine and cosine are exact enough below. */
#define DIRECT_TRIGO_ANGLE 0x2000000
/* |g|^2 / 2 at which one second-order sub-step is still accurate. */
#define LOOP_STEP_ENERGY 0x40000

/* g.g as a wrapping 64-bit sum; three squares of 32-bit values fit unsigned. */
static uint64_t squares3(const int32_t g[3])
{
    return (uint64_t)((int64_t)g[0] * g[0]) + (uint64_t)((int64_t)g[1] * g[1]) +
           (uint64_t)((int64_t)g[2] * g[2]);
}

/* (a + b + c) >> 30 of three products, summed wrapping in 64 bits. */
static int32_t sum30(int64_t a, int64_t b, int64_t c)
{
    return fxp_low32((int64_t)((uint64_t)a + (uint64_t)b + (uint64_t)c) >> 30);
}

static int64_t product(int32_t a, int32_t b)
{
    return (int64_t)a * b;
}

int32_t* vltn_reset_quat_q30(int32_t q[4])
{
    q[0] = FXP_ONE_Q30;
    q[1] = q[2] = q[3] = 0;
    return q;
}

/* q + q * (0, g), each product component one 64-bit sum. */
static void firstOrderStep(const int32_t g[3], int32_t q[4])
{
    /* q is overwritten component by component, so the old values are copied first. The step
       lengthens q by sqrt(1 + |g|^2), about 1.005 for |g| = 0.1, which the callers have to
       normalise away. */
    int32_t w = q[0];
    int32_t x = q[1];
    int32_t y = q[2];
    int32_t z = q[3];
    q[0] = fxp_add32(w, sum30(-product(x, g[0]), -product(y, g[1]), -product(z, g[2])));
    q[1] = fxp_add32(x, sum30(product(w, g[0]), product(y, g[2]), -product(z, g[1])));
    q[2] = fxp_add32(y, sum30(product(w, g[1]), product(z, g[0]), -product(x, g[2])));
    q[3] = fxp_add32(z, sum30(product(w, g[2]), product(x, g[1]), -product(y, g[0])));
}

void vltn_integrate_gyro_approx1_fxp(const int32_t g[3], int32_t q[4])
{
    firstOrderStep(g, q);
    fxp_newton_normalise_q30(q);
}

void vltn_integrate_gyro_approx2_fxp(const int32_t g[3], int32_t q[4])
{
    firstOrderStep(g, q);
    vltn_normalize_quaternion_q30(q);
}

/* q = q * (scalar, g). */
static void multiplyIncrement(int32_t scalar, const int32_t g[3], int32_t q[4])
{
    const int32_t dq[4] = {scalar, g[0], g[1], g[2]};
    vltn_math_quat_mult_fxp(q, dq, q);
}

static int32_t halfEnergy(const int32_t g[3])
{
    /* The squares are in Q60, so a shift by 31 gives |g|^2 / 2 in Q30. From |g|^2 = 4 on, the
       value no longer fits a positive 32-bit word. */
    return fxp_low32((int64_t)(squares3(g) >> 31));
}

void vltn_integrate_gyro_approx3_fxp(const int32_t g[3], int32_t q[4])
{
    /* 1 - |g|^2 / 2 is the cosine of |g| to second order. */
    multiplyIncrement(fxp_sub32(FXP_ONE_Q30, halfEnergy(g)), g, q);
    fxp_newton_normalise_q30(q);
}

void vltn_integrate_gyro_approx4_fxp(const int32_t g[3], int32_t q[4])
{
    int32_t s = halfEnergy(g);
    /* A half energy from 2 up to 4 reads as negative. The scalar then stays at 0xC0000001, just
       above -1.0, which is what the subtraction yields for the largest positive s. */
    multiplyIncrement(s < 0 ? (int32_t)0xC0000001 : fxp_sub32(FXP_ONE_Q30, s), g, q);
    vltn_normalize_quaternion_q30(q);
}

void vltn_integrate_gyro_fast_trigo_fxp(const int32_t g[3], int32_t q[4])
{
    uint64_t energy64 = squares3(g) >> 30;
    /* Saturated rather than wrapped: a wrapped energy would be a small angle. */
    int32_t energy = energy64 > INT32_MAX ? INT32_MAX : (int32_t)energy64;
    int32_t dq[4];
    if (energy <= SMALL_INCREMENT_ENERGY)
    {
        dq[0] = FXP_ONE_Q30;
        dq[1] = g[0];
        dq[2] = g[1];
        dq[3] = g[2];
    }
    else
    {
        int16_t e;
        int32_t m = vltn_math_inv_sqrt_q30_fxp(energy, &e);
        /* |g| is found as |g|^2 times 1 / |g|. Shifting by 31 instead of 30 leaves it in Q29, the
           scale of DIRECT_TRIGO_ANGLE. */
        int32_t angle = fxp_low32(fxp_shift64(product(energy, m), 31 - e));
        int halvings = 0;
        int32_t c;
        int32_t s;
        int i;
        /* The angle is halved into the range of the polynomials, and as many double-angle steps
           undo it below: 0.2 rad goes to 0.1 and 0.05, then two doublings bring back the sine and
           cosine of 0.2. */
        while (angle > DIRECT_TRIGO_ANGLE)
        {
            angle >>= 1;
            ++halvings;
        }
        c = vltn_math_cos_q30_fxp(angle);
        s = vltn_math_sin_q30_fxp(angle);
        for (; halvings > 0; --halvings)
        {
            /* Both 2cs and c^2 - s^2 need the old pair, so the new sine waits in a temporary until
               c is done. The shift by 29 supplies the factor 2. */
            int32_t doubledSine = fxp_low32(product(c, s) >> 29);
            c = fxp_low32((product(c, c) - product(s, s)) >> 30);
            s = doubledSine;
        }
        dq[0] = c;
        for (i = 0; i < 3; ++i)
            dq[1 + i] = vltn_math_mult_q30_fxp(s, fxp_low32(fxp_shift64(product(g[i], m), 30 - e)));
    }
    vltn_math_quat_mult_fxp(q, dq, q);
    vltn_normalize_quaternion_q30(q);
}

void vltn_integrate_gyro_loop_fxp(const int32_t g[3], int32_t q[4])
{
    uint64_t s = squares3(g) >> 31;
    int32_t part[3];
    uint32_t steps = 1;
    int i;
    /* With nothing to turn, q is left exactly as it is, not even normalised. */
    if (s == 0)
        return;
    for (i = 0; i < 3; ++i)
        part[i] = g[i];
    /* Each halving of the increment doubles the number of steps, so the parts still add up to g
       apart from the bits shifted out. */
    while (s > LOOP_STEP_ENERGY)
    {
        for (i = 0; i < 3; ++i)
            part[i] >>= 1;
        s >>= 1;
        steps <<= 1;
    }
    for (; steps > 0; --steps)
    {
        multiplyIncrement(fxp_sub32(FXP_ONE_Q30, (int32_t)s), part, q);
        fxp_newton_normalise_q30(q);
    }
}

/* out = v / |v|; 0 when v has no length to normalise, out then untouched. */
static int normaliseOrKeep(const int32_t v[3], int32_t out[3])
{
    int64_t squares = (int64_t)squares3(v) >> 30;
    int16_t e;
    int32_t m;
    int i;
    if (fxp_low32(squares) < 1)
        return 0;
    m = vltn_math_inv_sqrt_q30_fxp(fxp_low32(squares), &e);
    for (i = 0; i < 3; ++i)
        out[i] = fxp_low32(fxp_shift64(product(v[i], m), 30 - e));
    return 1;
}

/* The rows of r are the inertial axes seen from the body: z along acc, y along z x mag, and x = y
   x z, the direction of the horizontal part of mag. When acc and mag are parallel, y keeps the
   caller's row and x is built from it, so r has to arrive with a usable y row. */
void vltn_triad_fxp(const int32_t acc[3], const int32_t mag[3], int32_t r[9])
{
    int32_t y[3];
    vltn_normalize_vector_q30(acc, r + 6);
    vltn_cross_product_q30(r + 6, mag, y);
    normaliseOrKeep(y, r + 3);
    vltn_cross_product_q30(r + 3, r + 6, r);
}

/* Here x lies along mag x z and y = z x x, so it is y that points along the horizontal part of
   mag. A mag parallel to acc leaves the caller's x row in place. */
void vltn_android_triad_fxp(const int32_t acc[3], const int32_t mag[3], int32_t r[9])
{
    int32_t h[3];
    vltn_normalize_vector_q30(acc, r + 6);
    vltn_cross_product_q30(mag, r + 6, h);
    normaliseOrKeep(h, r);
    vltn_cross_product_q30(r + 6, r, r + 3);
}

/* Computes the third row of the rotation matrix of q, the inertial z axis in body coordinates.
   MUL29 on Q30 factors carries the 2 of 2(xz - yw). The form 2(w^2 + z^2) - 1 holds only for a
   unit q. */
void vltn_quat_to_gravity_fxp(const int32_t q[4], int32_t v[3])
{
    int32_t w = q[0];
    int32_t x = q[1];
    int32_t y = q[2];
    int32_t z = q[3];
    int32_t gx = fxp_sub32(MUL29(x, z), MUL29(y, w));
    int32_t gy = fxp_add32(MUL29(y, z), MUL29(x, w));
    int32_t gz = fxp_sub32(fxp_add32(MUL29(w, w), MUL29(z, z)), FXP_ONE_Q30);
    v[0] = gx;
    v[1] = gy;
    v[2] = gz;
}

/* The length of the error is the sine of the angle between measured and predicted vertical, so it
   vanishes when q already agrees with acc. */
void vltn_angle_from_acc_correction_fxp(const int32_t acc[3], const int32_t q[4], int32_t error[3])
{
    int32_t v[3];
    int32_t a[3];
    vltn_quat_to_gravity_fxp(q, v);
    vltn_normalize_vector_q30(acc, a);
    vltn_cross_product_q30(a, v, error);
}

void vltn_angle_from_mag_correction_fxp(const int32_t mag[3], const int32_t q[4], int32_t error[3])
{
    int32_t w = q[0];
    int32_t x = q[1];
    int32_t y = q[2];
    int32_t z = q[3];
    int32_t v[3];
    int32_t h[3];
    int32_t n[3];
    vltn_quat_to_gravity_fxp(q, v);
    /* Crossing with the predicted vertical removes the vertical part of mag, so the dip of the
       field does not enter the heading error. */
    vltn_cross_product_q30(v, mag, h);
    vltn_normalize_vector_q30(h, h);
    /* The body image of the inertial -x axis. */
    n[0] = fxp_sub32(FXP_ONE_Q30, fxp_add32(MUL29(x, x), MUL29(w, w)));
    n[1] = fxp_sub32(MUL29(z, w), MUL29(x, y));
    n[2] = fxp_neg32(fxp_add32(MUL29(x, z), MUL29(y, w)));
    vltn_cross_product_q30(h, n, error);
}

void vltn_quat_6x_correction_fxp(const int32_t acc[3], int32_t q[4], int32_t increment[3],
                                 int32_t gravity[3])
{
    int32_t v[3];
    int32_t a[3];
    int32_t e[3];
    int i;
    vltn_quat_to_gravity_fxp(q, v);
    vltn_normalize_vector_q30(acc, a);
    vltn_cross_product_q30(a, v, e);
    for (i = 0; i < 3; ++i)
    {
        /* The integrator expects half angles, hence the shift. gravity reports the prediction of q
           from before the correction. */
        increment[i] = e[i] >> 1;
        gravity[i] = v[i];
    }
    vltn_integrate_gyro_fast_trigo_fxp(increment, q);
}

void vltn_quat_9x_correction_fxp(const int32_t acc[3], const int32_t mag[3], int32_t q[4],
                                 int32_t increment[3], int32_t threshold)
{
    int32_t c1[3];
    int32_t c2[3];
    int i;
    /* Both errors have to come from the same q, before the integrator changes it. */
    vltn_angle_from_acc_correction_fxp(acc, q, c1);
    vltn_angle_from_mag_correction_fxp(mag, q, c2);
    for (i = 0; i < 3; ++i)
    {
        /* Widened before negation, since INT32_MIN has no positive counterpart in 32 bits. One
           component under the threshold drops the whole magnetic part and leaves acc alone to
           correct q; a threshold of 0 drops nothing. */
        int64_t magnitude = c2[i] < 0 ? -(int64_t)c2[i] : c2[i];
        if (magnitude < threshold)
        {
            c2[0] = c2[1] = c2[2] = 0;
            break;
        }
    }
    for (i = 0; i < 3; ++i)
        increment[i] = fxp_low32(((int64_t)c1[i] + c2[i]) >> 1);
    vltn_integrate_gyro_fast_trigo_fxp(increment, q);
}
