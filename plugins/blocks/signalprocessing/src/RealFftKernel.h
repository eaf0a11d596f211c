// The mixed-radix real forward transform shared by the double and the single
// precision engines: factorisation, twiddle table and the radix-2, radix-4 and
// general odd-radix butterflies, in the classic half-complex layout. Real is
// the precision every intermediate value is held in.
//
// The butterflies index their arrays as the classic three-dimensional
// column-major arrays, 1-based, so that each step can be checked against the
// textbook form.
#pragma once

#include <cmath>

namespace Weft
{
namespace Blocks
{
namespace RealFft
{

// 2 pi rounded once to the working precision, double or float.
template <class Real> constexpr Real fullTurn = static_cast<Real>(6.283185307179586);

// factors[0] = n, factors[1] = nf, factors[2 .. nf + 1] the factors: 4 first,
// then 2, 3, 5, 7, 9, ...; a 2 found after another factor moves to the front.
// n must be at least 2.
inline void factorize(int n, int* factors)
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

// The twiddles of every stage but the last, from w[0] on.
template <class Real> void fillTwiddles(int n, Real* w, const int* factors, Real twoPi)
{
    const Real argh = twoPi / static_cast<Real>(n);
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
            const Real argld = static_cast<Real>(ld) * argh;
            for (int m = 1; m <= (ido - 1) / 2; ++m)
            {
                const Real arg = static_cast<Real>(m) * argld;
                w[is + 2 * m - 2] = std::cos(arg);
                w[is + 2 * m - 1] = std::sin(arg);
            }
            is += ido;
        }
        l1 = l2;
    }
}

template <class Real> void radix2(int ido, int l1, const Real* cc, Real* ch, const Real* wa1)
{
    auto CC = [&](int i, int k, int j) -> const Real&
    { return cc[(i - 1) + ido * ((k - 1) + l1 * (j - 1))]; };
    auto CH = [&](int i, int j, int k) -> Real&
    { return ch[(i - 1) + ido * ((j - 1) + 2 * (k - 1))]; };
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
                const Real tr2 = wa1[i - 3] * CC(i - 1, k, 2) + wa1[i - 2] * CC(i, k, 2);
                const Real ti2 = wa1[i - 3] * CC(i, k, 2) - wa1[i - 2] * CC(i - 1, k, 2);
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

template <class Real>
void radix4(int ido, int l1, const Real* cc, Real* ch, const Real* wa1, const Real* wa2,
            const Real* wa3)
{
    const Real halfSqrt2 = static_cast<Real>(0.7071067811865476);
    auto CC = [&](int i, int k, int j) -> const Real&
    { return cc[(i - 1) + ido * ((k - 1) + l1 * (j - 1))]; };
    auto CH = [&](int i, int j, int k) -> Real&
    { return ch[(i - 1) + ido * ((j - 1) + 4 * (k - 1))]; };
    for (int k = 1; k <= l1; ++k)
    {
        const Real tr1 = CC(1, k, 2) + CC(1, k, 4);
        const Real tr2 = CC(1, k, 1) + CC(1, k, 3);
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
                const Real cr2 = wa1[i - 3] * CC(i - 1, k, 2) + wa1[i - 2] * CC(i, k, 2);
                const Real ci2 = wa1[i - 3] * CC(i, k, 2) - wa1[i - 2] * CC(i - 1, k, 2);
                const Real cr3 = wa2[i - 3] * CC(i - 1, k, 3) + wa2[i - 2] * CC(i, k, 3);
                const Real ci3 = wa2[i - 3] * CC(i, k, 3) - wa2[i - 2] * CC(i - 1, k, 3);
                const Real cr4 = wa3[i - 3] * CC(i - 1, k, 4) + wa3[i - 2] * CC(i, k, 4);
                const Real ci4 = wa3[i - 3] * CC(i, k, 4) - wa3[i - 2] * CC(i - 1, k, 4);
                const Real tr1 = cr2 + cr4;
                const Real tr4 = cr4 - cr2;
                const Real ti1 = ci2 + ci4;
                const Real ti4 = ci2 - ci4;
                const Real ti2 = CC(i, k, 1) + ci3;
                const Real ti3 = CC(i, k, 1) - ci3;
                const Real tr2 = CC(i - 1, k, 1) + cr3;
                const Real tr3 = CC(i - 1, k, 1) - cr3;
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
        const Real ti1 = -halfSqrt2 * (CC(ido, k, 2) + CC(ido, k, 4));
        const Real tr1 = halfSqrt2 * (CC(ido, k, 2) - CC(ido, k, 4));
        CH(ido, 1, k) = tr1 + CC(ido, k, 1);
        CH(ido, 3, k) = CC(ido, k, 1) - tr1;
        CH(1, 2, k) = ti1 - CC(ido, k, 3);
        CH(1, 4, k) = ti1 + CC(ido, k, 3);
    }
}

// The general odd-radix butterfly: reads c (as cc, c1 and c2) with ch as
// scratch, and leaves its result in c; with ido = 1 the roles start swapped,
// which the caller accounts for.
template <class Real>
void radixGeneral(int ido, int ip, int l1, int idl1, Real* c, Real* ch, const Real* wa, Real twoPi)
{
    auto CC = [&](int i, int j, int k) -> Real&
    { return c[(i - 1) + ido * ((j - 1) + ip * (k - 1))]; };
    auto C1 = [&](int i, int k, int j) -> Real&
    { return c[(i - 1) + ido * ((k - 1) + l1 * (j - 1))]; };
    auto C2 = [&](int ik, int j) -> Real& { return c[(ik - 1) + idl1 * (j - 1)]; };
    auto CH = [&](int i, int k, int j) -> Real&
    { return ch[(i - 1) + ido * ((k - 1) + l1 * (j - 1))]; };
    auto CH2 = [&](int ik, int j) -> Real& { return ch[(ik - 1) + idl1 * (j - 1)]; };
    auto WA = [&](int i) { return wa[i - 1]; };

    const Real arg = twoPi / static_cast<Real>(ip);
    const Real dcp = std::cos(arg);
    const Real dsp = std::sin(arg);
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

    Real ar1 = 1;
    Real ai1 = 0;
    for (int l = 2; l <= ipph; ++l)
    {
        const int lc = ipp2 - l;
        const Real ar1h = dcp * ar1 - dsp * ai1;
        ai1 = dcp * ai1 + dsp * ar1;
        ar1 = ar1h;
        for (int ik = 1; ik <= idl1; ++ik)
        {
            CH2(ik, l) = C2(ik, 1) + ar1 * C2(ik, 2);
            CH2(ik, lc) = ai1 * C2(ik, ip);
        }
        const Real dc2 = ar1;
        const Real ds2 = ai1;
        Real ar2 = ar1;
        Real ai2 = ai1;
        for (int j = 3; j <= ipph; ++j)
        {
            const int jc = ipp2 - j;
            const Real ar2h = dc2 * ar2 - ds2 * ai2;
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

// Transforms c[0 .. n-1] in place; ch holds n scratch values, w the twiddles.
template <class Real>
void forward(int n, Real* c, Real* ch, const Real* w, const int* factors, Real twoPi)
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
        const Real* stage = w + iw - 1;
        if (p == 4)
        {
            if (na != 0)
                radix4(ido, l1, ch, c, stage, stage + ido, stage + 2 * ido);
            else
                radix4(ido, l1, c, ch, stage, stage + ido, stage + 2 * ido);
        }
        else if (p == 2)
        {
            if (na != 0)
                radix2(ido, l1, ch, c, stage);
            else
                radix2(ido, l1, c, ch, stage);
        }
        else
        {
            if (ido == 1)
                na = 1 - na;
            if (na == 0)
            {
                radixGeneral(ido, p, l1, idl1, c, ch, stage, twoPi);
                na = 1;
            }
            else
            {
                radixGeneral(ido, p, l1, idl1, ch, c, stage, twoPi);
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

// The amplitude spectrum of the half-complex transform r of n values (n even)
// into n / 2 values: the zero-frequency and Nyquist terms combined as one
// magnitude over n, then |X[j]| / (n / 2). rStride and outStride step through
// a column of a row-major matrix.
template <class Real>
void amplitudeSpectrum(const Real* r, int n, Real* out, int rStride = 1, int outStride = 1)
{
    auto R = [&](int i) { return r[static_cast<long>(i) * rStride]; };
    const Real zero = std::sqrt(R(0) * R(0) + R(n - 1) * R(n - 1));
    out[0] = zero / static_cast<Real>(n);
    const Real half = static_cast<Real>(n / 2);
    for (int j = 1; j < n / 2; ++j)
    {
        const Real magnitude = std::sqrt(R(2 * j - 1) * R(2 * j - 1) + R(2 * j) * R(2 * j));
        out[static_cast<long>(j) * outStride] = magnitude / half;
    }
}

} // namespace RealFft
} // namespace Blocks
} // namespace Weft
