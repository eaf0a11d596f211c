/*
 * Vector, matrix and quaternion helpers, mostly in Q30. Products are summed in 64 bits and shifted
 * down once where precision matters, and results wrap unless a function saturates them. Roots and
 * reciprocals come from the scalar algebra as a mantissa and a power of two, and the callers fold
 * that exponent into a final shift. The matrix functions and the cross product finish reading
 * their operands before they write, so the output may be an input.
 */
#include "math_utils_fxp.h"

#include "fxp_internal.h"
#include "fxp_wrap.h"
#include "vltn_scalar_algebra_fxp.h"

int32_t vlt_q16_mult(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b) >> 16);
}

/* Adding half of the last place rounds to nearest: 1 * 0x4000 gives 1, where plain truncation
   gives 0. */
int32_t vltn_math_mult_q15_v2_fxp(int32_t a, int32_t b)
{
    return fxp_low32(((int64_t)a * b + 0x4000) >> 15);
}

/* Sums of 64-bit products wrap like the 32-bit results they become. */
static int64_t add64(int64_t a, int64_t b)
{
    return (int64_t)((uint64_t)a + (uint64_t)b);
}

static int64_t sub64(int64_t a, int64_t b)
{
    return (int64_t)((uint64_t)a - (uint64_t)b);
}

static int64_t product64(int32_t a, int32_t b)
{
    return (int64_t)a * b;
}

/* A Q30 square length for the root functions; lengths of 2.0 and more saturate. */
static int32_t squareLengthQ30(uint64_t squares)
{
    uint64_t shifted = squares >> 30;
    return shifted > INT32_MAX ? INT32_MAX : (int32_t)shifted;
}

static uint64_t squares64(const int32_t* v, int count)
{
    /* Unsigned because three squares can reach 3 * 2^62, beyond the signed range. */
    uint64_t sum = 0;
    int i;
    for (i = 0; i < count; ++i)
        sum += (uint64_t)product64(v[i], v[i]);
    return sum;
}

/* value << exponent, 0 for an exponent outside 0 to 31. */
static int32_t shiftOrZero(int32_t value, int16_t exponent)
{
    if (exponent < 0 || exponent > 31)
        return 0;
    return fxp_shl32(value, (unsigned)exponent);
}

static int32_t q30Product64(int32_t a, int32_t b)
{
    return fxp_low32(product64(a, b) >> 30);
}

void vltn_cross_product_q30(const int32_t a[3], const int32_t b[3], int32_t c[3])
{
    int32_t x = fxp_low32(sub64(product64(a[1], b[2]), product64(a[2], b[1])) >> 30);
    int32_t y = fxp_low32(sub64(product64(a[2], b[0]), product64(a[0], b[2])) >> 30);
    int32_t z = fxp_low32(sub64(product64(a[0], b[1]), product64(a[1], b[0])) >> 30);
    c[0] = x;
    c[1] = y;
    c[2] = z;
}

static int64_t dot64(const int32_t* a, const int32_t* b, int count)
{
    int64_t sum = 0;
    int i;
    for (i = 0; i < count; ++i)
        sum = add64(sum, product64(a[i], b[i]));
    return sum;
}

int32_t vltn_dot_product_q30(const int32_t a[3], const int32_t b[3])
{
    return fxp_low32(dot64(a, b, 3) >> 30);
}

/* Scales count components by 1/sqrt(their squared length). */
static void normalise(const int32_t* v, int32_t* u, int count)
{
    int16_t exponent;
    /* The Q30 square length is kept in 32 bits, so it has to be below 2.0. A mantissa of 1.0 with
       exponent 1 means a factor of 2, applied by shifting 29 instead of 30. */
    int32_t m = vltn_math_inv_sqrt_q30_fxp(fxp_low32(dot64(v, v, count) >> 30), &exponent);
    int i;
    for (i = 0; i < count; ++i)
        u[i] = fxp_low32((product64(v[i], m)) >> (30 - exponent));
}

void vltn_normalize_vector_q30(const int32_t v[3], int32_t u[3])
{
    normalise(v, u, 3);
}

void vltn_normalize_quaternion_q30(int32_t q[4])
{
    normalise(q, q, 4);
}

/* Quartering first keeps the sum of squares at or below 0.75, so it fits Q30 for all inputs, at
   the cost of two low bits. For (0.6, 0.8, 0) the sum is 0.0625, the root 0.25 and the result 1.0.
   Lengths near 2.0 and above saturate. */
static int32_t lengthOfQuarters(int32_t x, int32_t y, int32_t z)
{
    int32_t quarters[3] = {x >> 2, y >> 2, z >> 2};
    int32_t root = vltn_math_sqrt_q30_fxp(fxp_low32(dot64(quarters, quarters, 3) >> 30));
    return root >= 0x1FFFFFFF ? 0x7FFFFFFE : 4 * root;
}

int32_t vlt_vector3_norm_Q30(const int32_t v[3])
{
    return lengthOfQuarters(v[0], v[1], v[2]);
}

/* Differences wrap, so each pair of components must be less than 2.0 apart. */
int32_t vlt_vector3_err_Q30(const int32_t a[3], const int32_t b[3])
{
    return lengthOfQuarters(fxp_sub32(a[0], b[0]), fxp_sub32(a[1], b[1]), fxp_sub32(a[2], b[2]));
}

void vlt_vector3_normalize_Q30(const int32_t v[3], int32_t u[3])
{
    int32_t halves[3] = {v[0] >> 1, v[1] >> 1, v[2] >> 1};
    /* Halving and the shift by 32 leave the square length divided by 16 in Q30, which fits for all
       inputs. The inverse root is therefore four times too large, and the shift by 32 - exponent
       below removes that factor. Vectors so short that this value is 0 give a zero vector. */
    int32_t upper = fxp_low32(dot64(halves, halves, 3) >> 32);
    int16_t exponent;
    int32_t m;
    int i;
    if (upper == 0)
    {
        u[0] = u[1] = u[2] = 0;
        return;
    }
    m = vltn_math_inv_sqrt_q30_fxp(upper, &exponent);
    for (i = 0; i < 3; ++i)
        u[i] = fxp_low32(product64(v[i], m) >> (32 - exponent));
}

void MatrixMult2_fxp(const int32_t a[9], const int32_t b[9], int32_t product[9])
{
    int32_t p[9];
    int r;
    int c;
    for (r = 0; r < 3; ++r)
        for (c = 0; c < 3; ++c)
        {
            int32_t sum = vltn_math_mult_q30_fxp(a[3 * r], b[c]);
            sum = fxp_add32(sum, vltn_math_mult_q30_fxp(a[3 * r + 1], b[3 + c]));
            p[3 * r + c] = fxp_add32(sum, vltn_math_mult_q30_fxp(a[3 * r + 2], b[6 + c]));
        }
    for (r = 0; r < 9; ++r)
        product[r] = p[r];
}

void MatrixVectorMult_fxp(const int32_t m[9], const int32_t v[3], int32_t w[3])
{
    int32_t out[3];
    int r;
    for (r = 0; r < 3; ++r)
    {
        /* Three 32-bit terms sum exactly in 64 bits, as in a double; the
         * saturation replaces an undefined conversion. */
        int64_t sum = (int64_t)vltn_math_mult_q30_fxp(m[3 * r], v[0]) +
                      vltn_math_mult_q30_fxp(m[3 * r + 1], v[1]) +
                      vltn_math_mult_q30_fxp(m[3 * r + 2], v[2]);
        out[r] = sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : (int32_t)sum;
    }
    w[0] = out[0];
    w[1] = out[1];
    w[2] = out[2];
}

void MatrixTranspose_fxp(const int32_t m[9], int32_t t[9])
{
    int32_t copy[9];
    int r;
    int c;
    for (r = 0; r < 9; ++r)
        copy[r] = m[r];
    for (r = 0; r < 3; ++r)
        for (c = 0; c < 3; ++c)
            t[3 * r + c] = copy[3 * c + r];
}

static int32_t cofactor(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return fxp_low32(sub64(product64(a, b), product64(c, d)) >> 30);
}

/* Divides the cofactors by the determinant, expanded along the first row. Only the upper triangle
   of m is read, so an asymmetric matrix is treated as its upper half mirrored. An exponent outside
   0 to 31 makes the whole inverse zero. */
void MatrixSymm3DInverse_fxp(const int32_t m[9], int32_t inverse[9])
{
    int32_t c[6];
    int64_t det;
    int32_t mantissa;
    int16_t exponent;
    int i;
    c[0] = cofactor(m[4], m[8], m[5], m[5]);
    c[1] = cofactor(m[2], m[5], m[1], m[8]);
    c[2] = cofactor(m[1], m[5], m[2], m[4]);
    c[3] = cofactor(m[0], m[8], m[2], m[2]);
    c[4] = cofactor(m[1], m[2], m[0], m[5]);
    c[5] = cofactor(m[0], m[4], m[1], m[1]);
    det = add64(add64(product64(m[0], c[0]), product64(m[1], c[1])), product64(m[2], c[2]));
    mantissa = vltn_math_inverse_q30_fxp(fxp_low32(det >> 30), &exponent);
    for (i = 0; i < 6; ++i)
        c[i] = shiftOrZero(q30Product64(c[i], mantissa), exponent);
    inverse[0] = c[0];
    inverse[1] = inverse[3] = c[1];
    inverse[2] = inverse[6] = c[2];
    inverse[4] = c[3];
    inverse[5] = inverse[7] = c[4];
    inverse[8] = c[5];
}

void vlt_quaternion_to_rotation_R_ItoB(const int32_t q[4], int32_t r[9])
{
    int32_t w = q[0];
    int32_t x = q[1];
    int32_t y = q[2];
    int32_t z = q[3];
    /* A Q29 shift of Q30 factors yields twice the product. For w = 1.0 this is 2^31, which wraps
       to a negative value; subtracting 1.0 wraps back to 0x40000000, so the diagonal needs the
       wrapping helpers. The quaternion must have unit length. */
    int32_t ww = vltn_math_mult_q29_fxp(w, w);
    r[0] = fxp_sub32(fxp_add32(ww, vltn_math_mult_q29_fxp(x, x)), FXP_ONE_Q30);
    r[1] = fxp_add32(vltn_math_mult_q29_fxp(x, y), vltn_math_mult_q29_fxp(z, w));
    r[2] = fxp_sub32(vltn_math_mult_q29_fxp(x, z), vltn_math_mult_q29_fxp(y, w));
    r[3] = fxp_sub32(vltn_math_mult_q29_fxp(x, y), vltn_math_mult_q29_fxp(z, w));
    r[4] = fxp_sub32(fxp_add32(ww, vltn_math_mult_q29_fxp(y, y)), FXP_ONE_Q30);
    r[5] = fxp_add32(vltn_math_mult_q29_fxp(y, z), vltn_math_mult_q29_fxp(x, w));
    r[6] = fxp_add32(vltn_math_mult_q29_fxp(x, z), vltn_math_mult_q29_fxp(y, w));
    r[7] = fxp_sub32(vltn_math_mult_q29_fxp(y, z), vltn_math_mult_q29_fxp(x, w));
    r[8] = fxp_sub32(fxp_add32(ww, vltn_math_mult_q29_fxp(z, z)), FXP_ONE_Q30);
}

static void identity(int32_t q[4])
{
    q[0] = FXP_ONE_Q30;
    q[1] = q[2] = q[3] = 0;
}

/* Builds the tilt rotation, without heading, that takes the inertial z axis onto the direction of
   a. c is the cosine of the tilt, k and s are the cosine and sine of half of it by the half-angle
   formulas, and the axis (a[1], -a[0]) / h is horizontal. For a = (0, 1.0, 0), c is 0 and q is
   (0.7071, 0.7071, 0, 0). A vector of almost no length gives the identity. */
void vlt_compute_quat_from_accel_q30(const int32_t a[3], int32_t q[4])
{
    uint64_t squares = squares64(a, 3);
    int16_t e;
    int32_t m;
    int32_t c;
    int32_t s;
    int32_t k;
    int32_t h;
    int32_t x;
    int32_t y;
    if ((squares >> 30) <= 1)
    {
        identity(q);
        return;
    }
    m = vltn_math_inv_sqrt_q30_fxp(squareLengthQ30(squares), &e);
    c = shiftOrZero(q30Product64(a[2], m), e);
    /* Rounding can push c past 1.0, so the bounds keep the root operands from going negative. The
       difference is formed in 64 bits because it reaches 2.0 at c = -1.0. */
    s = vltn_math_sqrt_q30_fxp(c >= FXP_ONE_Q30 ? 0 : (int32_t)(((int64_t)FXP_ONE_Q30 - c) >> 1));
    k = vltn_math_sqrt_q30_fxp(c < -0x3FFFFFFF ? 0 : (int32_t)(((int64_t)FXP_ONE_Q30 + c) >> 1));
    h = vltn_math_sqrt_q30_fxp(squareLengthQ30(squares64(a, 2)));
    /* Without a horizontal part the tilt axis has no direction, and h could not serve as a
       divisor. */
    if (h <= 1)
    {
        identity(q);
        return;
    }
    m = vltn_math_inverse_q30_fxp(h, &e);
    x = shiftOrZero(vltn_math_mult_q30_fxp(s, q30Product64(a[1], m)), e);
    y = shiftOrZero(vltn_math_mult_q30_fxp(fxp_neg32(s), q30Product64(a[0], m)), e);
    q[0] = k;
    q[1] = x;
    q[2] = y;
    q[3] = 0;
}

int32_t inverse_sqrt_q15_with_pow(int32_t x, int16_t* exponent)
{
    /* *exponent is left unwritten here, so callers must check for 0 first. */
    if (x < 1)
        return 0;
    return fxp_inv_sqrt_q15_parts(x, exponent);
}
