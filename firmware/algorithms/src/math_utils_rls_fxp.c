/* The four-parameter recursive least-squares cores of math_utils_fxp,
 * unrolled and with their temporaries on the stack. */
#include "fxp_wrap.h"
#include "math_utils_fxp.h"
#include "vltn_scalar_algebra_fxp.h"

/* Index of S_ij (i <= j) in the column-packed upper triangle. */
#define PACKED(i, j) ((j) * ((j) + 1) / 2 + (i))

/* 1/x of a Qm value in Qm, for m = 15 or 30. */
static int32_t reciprocal(int32_t x, int fractionBits)
{
    /* Read as Q30, a word X has the reciprocal 2^60 / X, while Qm needs 2^(2m) / X; the gap of 60
       - 2m bits is shifted out together with the returned exponent. In Q15, X = 65536 (2.0) gives
       2^30 / 2^16 = 16384 (0.5). */
    int16_t exponent;
    int32_t m = vltn_math_inverse_q30_fxp(x, &exponent);
    return fxp_low32(fxp_shift64(m, 60 - 2 * fractionBits - exponent));
}

/* The four products are added at full width and shifted once, so the result is rounded down once
   and not per term. */
static int32_t dot4(const int32_t a[4], const int32_t b[4], int shift)
{
    int64_t sum =
        (int64_t)a[0] * b[0] + (int64_t)a[1] * b[1] + (int64_t)a[2] * b[2] + (int64_t)a[3] * b[3];
    return fxp_low32(sum >> shift);
}

/* Folds one measurement y = h . theta into a Q15 fit whose covariance is U D U^T, U having an
   implied unit diagonal. q widens D first; r is the measurement noise. The return value is the
   size of the error before theta moves. With h = (1, 0, 0, 0), U = 0, q = 0 and D[0] = r = 1.0,
   alpha ends at 2.0, D[0] drops to about 0.5 and theta[0] takes about half the error. */
int32_t rls_core_Bierman4_fxp(int32_t theta[4], const int32_t h[4], int32_t y, int32_t D[4],
                              int32_t U[6], int32_t q, int32_t r)
{
    /* Column j of U starts at word j (j - 1) / 2. */
    static const int columnStart[4] = {0, 0, 1, 3};
    int32_t f[4];
    int32_t g[4];
    int32_t b[4];
    int32_t e;
    int32_t alpha = r;
    int32_t c;
    int i;
    int j;
    for (i = 0; i < 4; ++i)
        D[i] = fxp_add32(D[i], q);
    /* f = U^T h has to be complete before the loop, which overwrites U column by column. */
    f[0] = h[0];
    f[1] = fxp_add32(h[1], fxp_mul15(U[0], h[0]));
    f[2] = fxp_add32(h[2], fxp_low32(((int64_t)h[0] * U[1] + (int64_t)h[1] * U[2]) >> 15));
    f[3] = fxp_add32(
        h[3],
        fxp_low32(((int64_t)h[0] * U[3] + (int64_t)h[1] * U[4] + (int64_t)h[2] * U[5]) >> 15));
    for (i = 0; i < 4; ++i)
        g[i] = fxp_mul15(D[i], f[i]);
    e = fxp_sub32(y, dot4(theta, h, 15));
    for (j = 0; j < 4; ++j)
    {
        /* p divides by alpha as it stood before column j, and D[j] needs both the old and the new
           value, so alpha moves on only at the end of the pass. */
        int32_t p = fxp_neg32(fxp_mul15(f[j], reciprocal(alpha, 15)));
        int32_t next = fxp_add32(alpha, fxp_mul15(f[j], g[j]));
        D[j] = fxp_mul15(alpha, fxp_mul15(reciprocal(next, 15), D[j]));
        b[j] = g[j];
        for (i = 0; i < j; ++i)
        {
            int32_t* u = &U[columnStart[j] + i];
            /* b[i] grows by the entry as it was before this update, hence the copy; the entry in
               turn takes b[i] before it grows. */
            int32_t old = *u;
            *u = fxp_add32(old, fxp_mul15(b[i], p));
            b[i] = fxp_add32(b[i], fxp_mul15(old, g[j]));
        }
        alpha = next;
    }
    c = fxp_mul15(reciprocal(alpha, 15), e);
    for (i = 0; i < 4; ++i)
        theta[i] = fxp_add32(theta[i], fxp_mul15(c, b[i]));
    return fxp_abs32(e);
}

/* The Carlson update in Qm, m = 15 or 30; the two forms differ only in the
 * inverse square root and the gain division. */
static int32_t carlson4(int32_t theta[4], const int32_t h[4], int32_t y, int32_t S[10], int32_t q,
                        int32_t r, int fractionBits)
{
    /* The covariance is S S^T with S upper triangular; k builds up the gain S S^T h, still
       undivided, one column at a time. */
    int32_t k[4] = {0, 0, 0, 0};
    int32_t residual = y;
    int32_t alpha = r;
    int32_t absResidual = fxp_abs32(fxp_sub32(y, dot4(h, theta, fractionBits)));
    int32_t factor;
    int i;
    int j;
    /* Words 0, 2, 5 and 9 are the diagonal: PACKED(3, 3) = 6 + 3 = 9. q is added to the square
       root here, not to the variance. */
    S[0] = fxp_add32(S[0], q);
    S[2] = fxp_add32(S[2], q);
    S[5] = fxp_add32(S[5], q);
    S[9] = fxp_add32(S[9], q);
    for (j = 0; j < 4; ++j)
    {
        int64_t sum = 0;
        int32_t f;
        int32_t next;
        int32_t c;
        int16_t exponent = 0;
        int32_t b;
        int32_t gamma;
        residual = fxp_sub32(residual, fxp_low32(((int64_t)h[j] * theta[j]) >> fractionBits));
        k[j] = 0;
        for (i = 0; i <= j; ++i)
            sum += (int64_t)S[PACKED(i, j)] * h[i];
        f = fxp_low32(sum >> fractionBits);
        next = fxp_add32(alpha, fxp_low32(((int64_t)f * f) >> fractionBits));
        /* c = 1 / sqrt(next * alpha), which makes b = sqrt(alpha / next) and gamma = f / sqrt(next
           * alpha). For alpha = 1 and f = 1, next is 2 and both are about 0.707. */
        if (fractionBits == 15)
            c = inverse_sqrt_q15_with_pow(fxp_mul15(next, alpha), &exponent);
        else
            c = vltn_math_inv_sqrt_q30_fxp(fxp_mul30(next, alpha), &exponent);
        b = fxp_low32(fxp_shift64((int64_t)alpha * c, fractionBits - exponent));
        gamma = fxp_low32(fxp_shift64((int64_t)f * c, fractionBits - exponent));
        for (i = 0; i <= j; ++i)
        {
            /* S takes k[i] from before this column. For i = j that is still 0, so the diagonal
               element is only scaled by b. */
            int32_t* s = &S[PACKED(i, j)];
            int32_t old = *s;
            *s = fxp_sub32(fxp_low32(((int64_t)b * old) >> fractionBits),
                           fxp_low32(((int64_t)gamma * k[i]) >> fractionBits));
            k[i] = fxp_add32(k[i], fxp_low32(((int64_t)old * f) >> fractionBits));
        }
        alpha = next;
    }
    if (fractionBits == 15)
        factor = fxp_mul15(residual, reciprocal(alpha, 15));
    else
    {
        int16_t exponent;
        int32_t m = vltn_math_divide_q30_fxp(residual, alpha, &exponent);
        factor = fxp_low32(fxp_shift64(m, -exponent));
    }
    for (i = 0; i < 4; ++i)
        theta[i] = fxp_add32(theta[i], fxp_low32(((int64_t)factor * k[i]) >> fractionBits));
    return absResidual;
}

int32_t rls_core_Carlson4_fxp(int32_t theta[4], const int32_t h[4], int32_t y, int32_t S[10],
                              int32_t q, int32_t r)
{
    return carlson4(theta, h, y, S, q, r, 15);
}

int32_t rls_core_Carlson4_fxp_Q30(int32_t theta[4], const int32_t h[4], int32_t y, int32_t S[10],
                                  int32_t q, int32_t r)
{
    return carlson4(theta, h, y, S, q, r, 30);
}
