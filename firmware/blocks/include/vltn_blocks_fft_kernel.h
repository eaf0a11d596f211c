/* The mixed-radix real forward transform, written once for the working
 * precision every intermediate value is held in: factorisation, twiddle
 * table, the radix-2, radix-4 and general odd-radix butterflies in the
 * classic half-complex layout, and the amplitude spectrum. The FFT blocks
 * include it for float (the hub's and the embeddable block's) and the
 * desktop transform for double.
 *
 * Before including it, define VLTN_FFT_REAL (the type), VLTN_FFT_NAME(name)
 * (the names of this precision's functions) and VLTN_FFT_COS, VLTN_FFT_SIN,
 * VLTN_FFT_SQRT (its <math.h> functions). Valid C99 and C++; every function
 * is static inline, so a unit uses what it needs. No include guard: one
 * inclusion per precision and unit.
 *
 * The butterflies index their arrays as the classic three-dimensional
 * column-major arrays, 1-based, so that each step can be checked against the
 * textbook form. */

#include <stdint.h>

/* 2 pi rounded once to the working precision. */
#define VLTN_FFT_TWO_PI ((VLTN_FFT_REAL)6.283185307179586)

/* factors[0] = n, factors[1] = nf, factors[2 .. nf + 1] the factors: 4 first,
 * then 2, 3, 5, 7, 9, ...; a 2 found after another factor moves to the front.
 * n must be at least 2. */
static inline void VLTN_FFT_NAME(factorize)(int n, int32_t* factors)
{
    static const int firstTries[4] = {4, 2, 3, 5};
    int rest = n;
    int nf = 0;
    int tries = 0;
    int candidate = 0;
    while (rest != 1)
    {
        candidate = tries < 4 ? firstTries[tries] : candidate + 2;
        ++tries;
        while (rest % candidate == 0)
        {
            ++nf;
            factors[nf + 1] = candidate;
            rest /= candidate;
            if (candidate == 2 && nf != 1)
            {
                for (int i = nf; i >= 2; --i)
                    factors[i + 1] = factors[i];
                factors[2] = 2;
            }
            if (rest == 1)
                break;
        }
    }
    factors[0] = n;
    factors[1] = nf;
}

/* The twiddles of every stage but the last, from w[0] on. */
static inline void VLTN_FFT_NAME(twiddles)(int n, VLTN_FFT_REAL* w, const int32_t* factors)
{
    const VLTN_FFT_REAL argh = VLTN_FFT_TWO_PI / (VLTN_FFT_REAL)n;
    const int nf = factors[1];
    int is = 0;
    int l1 = 1;
    for (int k = 1; k < nf; ++k)
    {
        const int p = factors[k + 1];
        const int l2 = l1 * p;
        const int ido = n / l2;
        int ld = 0;
        for (int j = 1; j < p; ++j)
        {
            ld += l1;
            const VLTN_FFT_REAL argld = (VLTN_FFT_REAL)ld * argh;
            for (int m = 1; m <= (ido - 1) / 2; ++m)
            {
                const VLTN_FFT_REAL arg = (VLTN_FFT_REAL)m * argld;
                w[is + 2 * m - 2] = VLTN_FFT_COS(arg);
                w[is + 2 * m - 1] = VLTN_FFT_SIN(arg);
            }
            is += ido;
        }
        l1 = l2;
    }
}

#define CC(i, k, j) cc[((i)-1) + ido * (((k)-1) + l1 * ((j)-1))]
#define CH(i, j, k) ch[((i)-1) + ido * (((j)-1) + 2 * ((k)-1))]
static inline void VLTN_FFT_NAME(radix2)(int ido, int l1, const VLTN_FFT_REAL* cc,
                                         VLTN_FFT_REAL* ch, const VLTN_FFT_REAL* wa1)
{
    for (int k = 1; k <= l1; ++k)
    {
        CH(1, 1, k) = CC(1, k, 1) + CC(1, k, 2);
        CH(ido, 2, k) = CC(1, k, 1) - CC(1, k, 2);
    }
    if (ido < 2)
        return;
    if (ido > 2)
    {
        for (int k = 1; k <= l1; ++k)
            for (int i = 3; i <= ido; i += 2)
            {
                const int ic = ido + 2 - i;
                const VLTN_FFT_REAL tr2 = wa1[i - 3] * CC(i - 1, k, 2) + wa1[i - 2] * CC(i, k, 2);
                const VLTN_FFT_REAL ti2 = wa1[i - 3] * CC(i, k, 2) - wa1[i - 2] * CC(i - 1, k, 2);
                CH(i, 1, k) = CC(i, k, 1) + ti2;
                CH(ic, 2, k) = ti2 - CC(i, k, 1);
                CH(i - 1, 1, k) = CC(i - 1, k, 1) + tr2;
                CH(ic - 1, 2, k) = CC(i - 1, k, 1) - tr2;
            }
        if (ido % 2 == 1)
            return;
    }
    for (int k = 1; k <= l1; ++k)
    {
        CH(1, 2, k) = -CC(ido, k, 2);
        CH(ido, 1, k) = CC(ido, k, 1);
    }
}
#undef CH

#define CH(i, j, k) ch[((i)-1) + ido * (((j)-1) + 4 * ((k)-1))]
static inline void VLTN_FFT_NAME(radix4)(int ido, int l1, const VLTN_FFT_REAL* cc,
                                         VLTN_FFT_REAL* ch, const VLTN_FFT_REAL* wa1,
                                         const VLTN_FFT_REAL* wa2, const VLTN_FFT_REAL* wa3)
{
    const VLTN_FFT_REAL halfSqrt2 = (VLTN_FFT_REAL)0.7071067811865476;
    for (int k = 1; k <= l1; ++k)
    {
        const VLTN_FFT_REAL tr1 = CC(1, k, 2) + CC(1, k, 4);
        const VLTN_FFT_REAL tr2 = CC(1, k, 1) + CC(1, k, 3);
        CH(1, 1, k) = tr1 + tr2;
        CH(ido, 4, k) = tr2 - tr1;
        CH(ido, 2, k) = CC(1, k, 1) - CC(1, k, 3);
        CH(1, 3, k) = CC(1, k, 4) - CC(1, k, 2);
    }
    if (ido < 2)
        return;
    if (ido > 2)
    {
        for (int k = 1; k <= l1; ++k)
            for (int i = 3; i <= ido; i += 2)
            {
                const int ic = ido + 2 - i;
                const VLTN_FFT_REAL cr2 = wa1[i - 3] * CC(i - 1, k, 2) + wa1[i - 2] * CC(i, k, 2);
                const VLTN_FFT_REAL ci2 = wa1[i - 3] * CC(i, k, 2) - wa1[i - 2] * CC(i - 1, k, 2);
                const VLTN_FFT_REAL cr3 = wa2[i - 3] * CC(i - 1, k, 3) + wa2[i - 2] * CC(i, k, 3);
                const VLTN_FFT_REAL ci3 = wa2[i - 3] * CC(i, k, 3) - wa2[i - 2] * CC(i - 1, k, 3);
                const VLTN_FFT_REAL cr4 = wa3[i - 3] * CC(i - 1, k, 4) + wa3[i - 2] * CC(i, k, 4);
                const VLTN_FFT_REAL ci4 = wa3[i - 3] * CC(i, k, 4) - wa3[i - 2] * CC(i - 1, k, 4);
                const VLTN_FFT_REAL tr1 = cr2 + cr4;
                const VLTN_FFT_REAL tr4 = cr4 - cr2;
                const VLTN_FFT_REAL ti1 = ci2 + ci4;
                const VLTN_FFT_REAL ti4 = ci2 - ci4;
                const VLTN_FFT_REAL ti2 = CC(i, k, 1) + ci3;
                const VLTN_FFT_REAL ti3 = CC(i, k, 1) - ci3;
                const VLTN_FFT_REAL tr2 = CC(i - 1, k, 1) + cr3;
                const VLTN_FFT_REAL tr3 = CC(i - 1, k, 1) - cr3;
                CH(i - 1, 1, k) = tr1 + tr2;
                CH(ic - 1, 4, k) = tr2 - tr1;
                CH(i, 1, k) = ti1 + ti2;
                CH(ic, 4, k) = ti1 - ti2;
                CH(i - 1, 3, k) = ti4 + tr3;
                CH(ic - 1, 2, k) = tr3 - ti4;
                CH(i, 3, k) = tr4 + ti3;
                CH(ic, 2, k) = tr4 - ti3;
            }
        if (ido % 2 == 1)
            return;
    }
    for (int k = 1; k <= l1; ++k)
    {
        const VLTN_FFT_REAL ti1 = -halfSqrt2 * (CC(ido, k, 2) + CC(ido, k, 4));
        const VLTN_FFT_REAL tr1 = halfSqrt2 * (CC(ido, k, 2) - CC(ido, k, 4));
        CH(ido, 1, k) = tr1 + CC(ido, k, 1);
        CH(ido, 3, k) = CC(ido, k, 1) - tr1;
        CH(1, 2, k) = ti1 - CC(ido, k, 3);
        CH(1, 4, k) = ti1 + CC(ido, k, 3);
    }
}
#undef CH
#undef CC

/* The general odd-radix butterfly: reads c (as CC, C1 and C2) with ch as
 * scratch, and leaves its result in c; with ido = 1 the roles start swapped,
 * which the caller accounts for. */
#define CC(i, j, k) c[((i)-1) + ido * (((j)-1) + ip * ((k)-1))]
#define C1(i, k, j) c[((i)-1) + ido * (((k)-1) + l1 * ((j)-1))]
#define C2(ik, j) c[((ik)-1) + idl1 * ((j)-1)]
#define CH(i, k, j) ch[((i)-1) + ido * (((k)-1) + l1 * ((j)-1))]
#define CH2(ik, j) ch[((ik)-1) + idl1 * ((j)-1)]
#define WA(i) wa[(i)-1]
static inline void VLTN_FFT_NAME(radixGeneral)(int ido, int ip, int l1, int idl1, VLTN_FFT_REAL* c,
                                               VLTN_FFT_REAL* ch, const VLTN_FFT_REAL* wa)
{
    const VLTN_FFT_REAL arg = VLTN_FFT_TWO_PI / (VLTN_FFT_REAL)ip;
    const VLTN_FFT_REAL dcp = VLTN_FFT_COS(arg);
    const VLTN_FFT_REAL dsp = VLTN_FFT_SIN(arg);
    const int ipph = (ip + 1) / 2;
    const int ipp2 = ip + 2;
    const int idp2 = ido + 2;

    if (ido == 1)
    {
        for (int ik = 1; ik <= idl1; ++ik)
            C2(ik, 1) = CH2(ik, 1);
    }
    else
    {
        for (int ik = 1; ik <= idl1; ++ik)
            CH2(ik, 1) = C2(ik, 1);
        for (int j = 2; j <= ip; ++j)
            for (int k = 1; k <= l1; ++k)
                CH(1, k, j) = C1(1, k, j);
        int is = -ido;
        for (int j = 2; j <= ip; ++j)
        {
            is += ido;
            int idij = is;
            for (int i = 3; i <= ido; i += 2)
            {
                idij += 2;
                for (int k = 1; k <= l1; ++k)
                {
                    CH(i - 1, k, j) = WA(idij - 1) * C1(i - 1, k, j) + WA(idij) * C1(i, k, j);
                    CH(i, k, j) = WA(idij - 1) * C1(i, k, j) - WA(idij) * C1(i - 1, k, j);
                }
            }
        }
        for (int j = 2; j <= ipph; ++j)
        {
            const int jc = ipp2 - j;
            for (int k = 1; k <= l1; ++k)
                for (int i = 3; i <= ido; i += 2)
                {
                    C1(i - 1, k, j) = CH(i - 1, k, j) + CH(i - 1, k, jc);
                    C1(i - 1, k, jc) = CH(i, k, j) - CH(i, k, jc);
                    C1(i, k, j) = CH(i, k, j) + CH(i, k, jc);
                    C1(i, k, jc) = CH(i - 1, k, jc) - CH(i - 1, k, j);
                }
        }
    }
    for (int j = 2; j <= ipph; ++j)
    {
        const int jc = ipp2 - j;
        for (int k = 1; k <= l1; ++k)
        {
            C1(1, k, j) = CH(1, k, j) + CH(1, k, jc);
            C1(1, k, jc) = CH(1, k, jc) - CH(1, k, j);
        }
    }

    VLTN_FFT_REAL ar1 = 1;
    VLTN_FFT_REAL ai1 = 0;
    for (int l = 2; l <= ipph; ++l)
    {
        const int lc = ipp2 - l;
        const VLTN_FFT_REAL ar1h = dcp * ar1 - dsp * ai1;
        ai1 = dcp * ai1 + dsp * ar1;
        ar1 = ar1h;
        for (int ik = 1; ik <= idl1; ++ik)
        {
            CH2(ik, l) = C2(ik, 1) + ar1 * C2(ik, 2);
            CH2(ik, lc) = ai1 * C2(ik, ip);
        }
        const VLTN_FFT_REAL dc2 = ar1;
        const VLTN_FFT_REAL ds2 = ai1;
        VLTN_FFT_REAL ar2 = ar1;
        VLTN_FFT_REAL ai2 = ai1;
        for (int j = 3; j <= ipph; ++j)
        {
            const int jc = ipp2 - j;
            const VLTN_FFT_REAL ar2h = dc2 * ar2 - ds2 * ai2;
            ai2 = dc2 * ai2 + ds2 * ar2;
            ar2 = ar2h;
            for (int ik = 1; ik <= idl1; ++ik)
            {
                CH2(ik, l) = CH2(ik, l) + ar2 * C2(ik, j);
                CH2(ik, lc) = CH2(ik, lc) + ai2 * C2(ik, jc);
            }
        }
    }
    for (int j = 2; j <= ipph; ++j)
        for (int ik = 1; ik <= idl1; ++ik)
            CH2(ik, 1) = CH2(ik, 1) + C2(ik, j);

    for (int k = 1; k <= l1; ++k)
        for (int i = 1; i <= ido; ++i)
            CC(i, 1, k) = CH(i, k, 1);
    for (int j = 2; j <= ipph; ++j)
    {
        const int jc = ipp2 - j;
        const int j2 = j + j;
        for (int k = 1; k <= l1; ++k)
        {
            CC(ido, j2 - 2, k) = CH(1, k, j);
            CC(1, j2 - 1, k) = CH(1, k, jc);
        }
    }
    if (ido == 1)
        return;
    for (int j = 2; j <= ipph; ++j)
    {
        const int jc = ipp2 - j;
        const int j2 = j + j;
        for (int k = 1; k <= l1; ++k)
            for (int i = 3; i <= ido; i += 2)
            {
                const int ic = idp2 - i;
                CC(i - 1, j2 - 1, k) = CH(i - 1, k, j) + CH(i - 1, k, jc);
                CC(ic - 1, j2 - 2, k) = CH(i - 1, k, j) - CH(i - 1, k, jc);
                CC(i, j2 - 1, k) = CH(i, k, j) + CH(i, k, jc);
                CC(ic, j2 - 2, k) = CH(i, k, jc) - CH(i, k, j);
            }
    }
}
#undef WA
#undef CH2
#undef CH
#undef C2
#undef C1
#undef CC

/* Transforms c[0 .. n-1] in place; ch holds n scratch values, w the
 * twiddles. */
static inline void VLTN_FFT_NAME(forward)(int n, VLTN_FFT_REAL* c, VLTN_FFT_REAL* ch,
                                          const VLTN_FFT_REAL* w, const int32_t* factors)
{
    if (n == 1)
        return;
    const int nf = factors[1];
    int na = 1;
    int l2 = n;
    int iw = n;
    for (int k1 = 1; k1 <= nf; ++k1)
    {
        const int p = factors[nf - k1 + 2];
        const int l1 = l2 / p;
        const int ido = n / l2;
        const int idl1 = ido * l1;
        iw -= (p - 1) * ido;
        na = 1 - na;
        const VLTN_FFT_REAL* stage = w + iw - 1;
        if (p == 4)
        {
            if (na != 0)
                VLTN_FFT_NAME(radix4)(ido, l1, ch, c, stage, stage + ido, stage + 2 * ido);
            else
                VLTN_FFT_NAME(radix4)(ido, l1, c, ch, stage, stage + ido, stage + 2 * ido);
        }
        else if (p == 2)
        {
            if (na != 0)
                VLTN_FFT_NAME(radix2)(ido, l1, ch, c, stage);
            else
                VLTN_FFT_NAME(radix2)(ido, l1, c, ch, stage);
        }
        else
        {
            if (ido == 1)
                na = 1 - na;
            if (na == 0)
            {
                VLTN_FFT_NAME(radixGeneral)(ido, p, l1, idl1, c, ch, stage);
                na = 1;
            }
            else
            {
                VLTN_FFT_NAME(radixGeneral)(ido, p, l1, idl1, ch, c, stage);
                na = 0;
            }
        }
        l2 = l1;
    }
    if (na == 1)
        return;
    for (int i = 0; i < n; ++i)
        c[i] = ch[i];
}

/* The amplitude spectrum of the half-complex transform r of n values (n
 * even) into n / 2 values: the zero-frequency and Nyquist terms combined as
 * one magnitude over n, then |X[j]| / (n / 2). rStride and outStride step
 * through a column of a row-major matrix. */
#define R(i) r[(long)(i)*rStride]
static inline void VLTN_FFT_NAME(spectrum)(const VLTN_FFT_REAL* r, int n, VLTN_FFT_REAL* out,
                                           int rStride, int outStride)
{
    const VLTN_FFT_REAL zero = VLTN_FFT_SQRT(R(0) * R(0) + R(n - 1) * R(n - 1));
    out[0] = zero / (VLTN_FFT_REAL)n;
    const VLTN_FFT_REAL half = (VLTN_FFT_REAL)(n / 2);
    for (int j = 1; j < n / 2; ++j)
    {
        const VLTN_FFT_REAL magnitude =
            VLTN_FFT_SQRT(R(2 * j - 1) * R(2 * j - 1) + R(2 * j) * R(2 * j));
        out[(long)j * outStride] = magnitude / half;
    }
}
#undef R

#undef VLTN_FFT_TWO_PI
