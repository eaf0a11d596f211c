/*
 * Multiplies, inverts and normalises Q30 quaternions, rotates vectors with them and builds them
 * from a vector part or a rotation matrix. Components are ordered scalar first. The rotations
 * expand or reuse the same product, and the two directions differ in which side takes the
 * conjugate. Matrix conversion finds the largest component by square root, derives the others from
 * it, and finishes with one normalising step.
 */
#include "vltn_quaternion_fxp.h"

#include "fxp_internal.h"
#include "fxp_wrap.h"
#include "vltn_scalar_algebra_fxp.h"

#define MUL vltn_math_mult_q30_fxp

void vltn_math_quat_mult_fxp(const int32_t a[4], const int32_t b[4], int32_t c[4])
{
    int32_t w = fxp_sub32(fxp_sub32(fxp_sub32(MUL(a[0], b[0]), MUL(a[1], b[1])), MUL(a[2], b[2])),
                          MUL(a[3], b[3]));
    int32_t x = fxp_sub32(fxp_add32(fxp_add32(MUL(a[0], b[1]), MUL(a[1], b[0])), MUL(a[2], b[3])),
                          MUL(a[3], b[2]));
    int32_t y = fxp_sub32(fxp_add32(fxp_add32(MUL(a[0], b[2]), MUL(a[2], b[0])), MUL(a[3], b[1])),
                          MUL(a[1], b[3]));
    int32_t z = fxp_add32(fxp_sub32(fxp_add32(MUL(a[0], b[3]), MUL(a[1], b[2])), MUL(a[2], b[1])),
                          MUL(a[3], b[0]));
    /* All four results are formed before the first store, so c may be the same array as a or b. */
    c[0] = w;
    c[1] = x;
    c[2] = y;
    c[3] = z;
}

void vltn_math_quat_add_fxp(const int32_t a[4], const int32_t b[4], int32_t c[4])
{
    int i;
    for (i = 0; i < 4; ++i)
        c[i] = fxp_add32(a[i], b[i]);
}

/* The conjugate equals the inverse only for a unit quaternion; no division by the norm is made. */
void vltn_math_quat_invert_fxp(const int32_t q[4], int32_t c[4])
{
    c[0] = q[0];
    c[1] = fxp_neg32(q[1]);
    c[2] = fxp_neg32(q[2]);
    c[3] = fxp_neg32(q[3]);
}

void vltn_math_quat_rotate_BtoI_fxp(const int32_t q[4], const int32_t v[3], int32_t out[3])
{
    /* The copy lets out be the same array as v. It must not overlap q, which is still read after
       out[0] is stored. */
    const int32_t pure[4] = {0, v[0], v[1], v[2]};
    int32_t p[4];
    vltn_math_quat_mult_fxp(q, pure, p);
    /* The vector part of p * conjugate(q). */
    out[0] = fxp_add32(fxp_sub32(fxp_sub32(MUL(p[1], q[0]), MUL(p[0], q[1])), MUL(p[2], q[3])),
                       MUL(p[3], q[2]));
    out[1] = fxp_add32(fxp_sub32(fxp_sub32(MUL(p[2], q[0]), MUL(p[0], q[2])), MUL(p[3], q[1])),
                       MUL(p[1], q[3]));
    out[2] = fxp_add32(fxp_sub32(fxp_sub32(MUL(p[3], q[0]), MUL(p[0], q[3])), MUL(p[1], q[2])),
                       MUL(p[2], q[1]));
}

void vltn_math_quat_rotate_fxp(const int32_t q[4], const int32_t v[3], int32_t out[3])
{
    vltn_math_quat_rotate_BtoI_fxp(q, v, out);
}

/* Forms conjugate(q) * v * q, which undoes the BtoI rotation for a unit q. Output is stored last,
   so out may overlap either input. */
void vltn_math_quat_rotate_ItoB_fxp(const int32_t q[4], const int32_t v[3], int32_t out[3])
{
    int32_t p[4];
    int32_t r[4];
    /* conjugate(q) * (0, v) */
    p[0] = fxp_add32(fxp_add32(MUL(q[1], v[0]), MUL(q[2], v[1])), MUL(q[3], v[2]));
    p[1] = fxp_add32(fxp_sub32(MUL(q[0], v[0]), MUL(q[2], v[2])), MUL(q[3], v[1]));
    p[2] = fxp_add32(fxp_sub32(MUL(q[0], v[1]), MUL(q[3], v[0])), MUL(q[1], v[2]));
    p[3] = fxp_add32(fxp_sub32(MUL(q[0], v[2]), MUL(q[1], v[1])), MUL(q[2], v[0]));
    vltn_math_quat_mult_fxp(p, q, r);
    out[0] = r[1];
    out[1] = r[2];
    out[2] = r[3];
}

/* Rebuilds a unit quaternion from its vector part as sqrt(1 - |v|^2), so the scalar is never
   negative. A vector of 0.5, 0, 0 gives 1 - 0.25 and a scalar near 0.866. If rounding makes the
   rest negative, the root returns 0. */
int32_t vltn_math_compute_scalar_part_fxp(const int32_t v[3], int32_t q[4])
{
    int32_t rest = fxp_sub32(fxp_sub32(fxp_sub32(FXP_ONE_Q30, MUL(v[0], v[0])), MUL(v[1], v[1])),
                             MUL(v[2], v[2]));
    q[1] = v[0];
    q[2] = v[1];
    q[3] = v[2];
    q[0] = vltn_math_fast_sqrt_fxp(rest);
    return 0;
}

/* The half sums of the off-diagonal pairs, each entry halved first. */
static int32_t halfSum(int32_t a, int32_t b)
{
    /* Two entries of 1.0 would sum to 0x80000000, which does not fit; halving first prevents that. */
    return fxp_add32(a >> 1, b >> 1);
}

static int32_t halfDifference(int32_t a, int32_t b)
{
    return fxp_sub32(a >> 1, b >> 1);
}

/* r is row-major and describes the same rotation as the ItoB function, so the signs of the
   differences below depend on that convention. */
void vltn_math_matrix_to_quat_fxp(const int32_t r[9], int32_t q[4])
{
    const int32_t quarter = 0x10000000;
    int32_t d0 = r[0] >> 2;
    int32_t d4 = r[4] >> 2;
    int32_t d8 = r[8] >> 2;
    int32_t t[4];
    int32_t c[4];
    int32_t n[4];
    int pivot = 0;
    int i;
    int16_t e;
    int32_t m;
    /* Each t[i] is the square of one component, (1 +- r0 +- r4 +- r8) / 4. Quartering the entries
       first keeps the sums in Q30 range. The identity gives t[0] = 1.0 and zeros elsewhere. */
    t[0] = fxp_add32(fxp_add32(quarter + d0, d4), d8);
    t[1] = fxp_sub32(fxp_sub32(quarter + d0, d4), d8);
    t[2] = fxp_sub32(fxp_add32(d4, quarter - d0), d8);
    t[3] = fxp_sub32(fxp_add32(quarter - d0, d8), d4);
    for (i = 0; i < 4; ++i)
    {
        /* Rounding can push a square slightly below zero. The largest root becomes the pivot,
           since dividing by a small component would magnify errors; a tie keeps the lower index. */
        c[i] = vltn_math_sqrt_q30_fxp(t[i] < 0 ? 0 : t[i]);
        if (c[i] > c[pivot])
            pivot = i;
    }
    if (c[pivot] == 0)
    {
        q[0] = FXP_ONE_Q30;
        q[1] = q[2] = q[3] = 0;
        return;
    }
    /* Each n[i] is twice the product of the pivot component and component i, which also carries
       the sign relative to the positive pivot. */
    switch (pivot)
    {
    case 0:
        n[1] = halfDifference(r[5], r[7]);
        n[2] = halfDifference(r[6], r[2]);
        n[3] = halfDifference(r[1], r[3]);
        break;
    case 1:
        n[0] = halfDifference(r[5], r[7]);
        n[2] = halfSum(r[1], r[3]);
        n[3] = halfSum(r[2], r[6]);
        break;
    case 2:
        n[0] = halfDifference(r[6], r[2]);
        n[1] = halfSum(r[1], r[3]);
        n[3] = halfSum(r[5], r[7]);
        break;
    default:
        n[0] = halfDifference(r[1], r[3]);
        n[1] = halfSum(r[2], r[6]);
        n[2] = halfSum(r[5], r[7]);
        break;
    }
    m = vltn_math_inverse_q30_fxp(c[pivot], &e);
    for (i = 0; i < 4; ++i)
    {
        int64_t scaled;
        if (i == pivot)
            continue;
        scaled = (int64_t)n[i] * m;
        /* Computes n / (2 * pivot): 30 bits of the shift restore Q30, one more does the halving,
           and e undoes the exponent of the inverse. */
        c[i] = fxp_low32(31 - e >= 0 ? scaled >> (31 - e) : fxp_shl64(scaled, (unsigned)(e - 31)));
    }
    for (i = 0; i < 4; ++i)
        q[i] = c[i];
    fxp_newton_normalise_q30(q);
}

/* One Newton step towards unit length, multiplying by 1.5 - |q|^2 / 2. It corrects small errors
   only: length 0.9 becomes 0.9 * 1.095 = 0.9855. A zero quaternion stays zero. */
void fxp_newton_normalise_q30(int32_t q[4])
{
    uint64_t squares = 0;
    int32_t k;
    int i;
    for (i = 0; i < 4; ++i)
        squares += (uint64_t)((int64_t)q[i] * q[i]);
    /* The squares are summed in Q60; 30 bits of shift return to Q30 and the last one halves. */
    k = fxp_sub32(0x60000000, fxp_low32((int64_t)((squares >> 30) >> 1)));
    for (i = 0; i < 4; ++i)
        q[i] = MUL(q[i], k);
}
