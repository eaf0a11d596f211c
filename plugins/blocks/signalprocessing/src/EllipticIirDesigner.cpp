/*
 * Designs elliptic recursive filters from band edges, pass ripple and stop level. design first
 * finds the stop edge that the order can reach, then places the analog prototype's poles and
 * zeros, maps them to the z-plane, expands them into polynomials and scales the result. The steps
 * pass values through fields: findEdges sets the edge, ripple and band terms that the later steps
 * read, so their order is fixed. The setter does no design work itself; it marks the object dirty.
 */
#include "Weft/Blocks/SignalProcessing/EllipticIirDesigner.h"

#include "Weft/Blocks/SignalProcessing/EllipticFunctions.h"

#include "Pi.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

using Root = PoleZeroSet::Root;

// The product of (1 - root w) over the first count roots, w = 1 / z, leading
// coefficient (of w^0) first; real parts only.
std::vector<double> expandInverse(const std::vector<Root>& roots, std::size_t count)
{
    const std::vector<Root> ascending = expandRoots(roots, count);
    std::vector<double> real(ascending.size());
    // The expansion comes lowest power first, so it is read backwards; roots in conjugate pairs
    // leave no imaginary part to keep.
    for (std::size_t i = 0; i < ascending.size(); ++i)
        real[i] = ascending[ascending.size() - 1 - i].real();
    return real;
}

// Horner from the leading coefficient: the polynomial in z at a.
double evaluateAt(const std::vector<double>& polynomial, double a)
{
    double value = 0.0;
    for (double coefficient : polynomial)
        value = value * a + coefficient;
    return value;
}

} // namespace

EllipticIirDesigner::EllipticIirDesigner(std::uint32_t bandType, std::uint32_t order,
                                         double lowFrequency, double passRipple, double stopLevel,
                                         double highFrequency)
    : IirDesigner(IirRecurrence::Recursion::Subtracted)
{
    setParameters(bandType, order, lowFrequency, passRipple, stopLevel, highFrequency);
}

void EllipticIirDesigner::setParameters(std::uint32_t bandType, std::uint32_t order,
                                        double lowFrequency, double passRipple, double stopLevel,
                                        double highFrequency)
{
    // Checked before the fields are written, so if this throws, the earlier specification stays
    // whole.
    checkIirSpecification(bandType, order);
    _bandType = bandType;
    _order = order;
    _lowFrequency = lowFrequency;
    _passRipple = passRipple;
    _stopLevel = stopLevel;
    _highFrequency = highFrequency;
    setDirty();
}

std::size_t EllipticIirDesigner::getInputHistoryLength() const
{
    return getZOrder() + 1;
}

std::size_t EllipticIirDesigner::getOutputHistoryLength() const
{
    return getZOrder() + 1;
}

void EllipticIirDesigner::design()
{
    _sPlane.clear();
    _zPlane.clear();
    findEdges();
    addAnalogRoots();
    for (const Root& entry : _sPlane.poles())
        addDigitalRoots(entry, true);
    for (const Root& entry : _sPlane.zeros())
        addDigitalRoots(entry, false);

    const std::size_t zOrder = _zPlane.getPoleCount();
    // Zeros the prototype has at infinity land at z = -1, or at both -1 and 1 for a band type. A
    // low-pass of order 3 has three poles and one zero pair, so one zero is added.
    while (_zPlane.getZeroCount() < zOrder)
    {
        _zPlane.addZero(Root(-1.0, 0.0));
        if (isBand())
            _zPlane.addZero(Root(1.0, 0.0));
    }
    const std::vector<double> numerator = expandInverse(_zPlane.zeros(), zOrder);
    const std::vector<double> denominator = expandInverse(_zPlane.poles(), zOrder);
    _gain = normalisingGain(numerator, denominator);
    _xCoefficients.resize(zOrder + 1);
    _yCoefficients.resize(zOrder + 1);
    // Stored in reverse: index 0 weights the oldest sample and index zOrder the newest. The
    // denominator keeps its own signs, which is why the constructor selects the subtracted
    // recursion.
    for (std::size_t k = 0; k <= zOrder; ++k)
    {
        _xCoefficients[k] = _gain * numerator[zOrder - k];
        _yCoefficients[k] = denominator[zOrder - k];
    }
}

void EllipticIirDesigner::findEdges()
{
    const double n = _order;
    const double e = std::pow(10.0, _passRipple / 10.0);
    // An even order sits at the bottom of the ripple at the reference frequency. With 1 dB, e is
    // about 1.259 and the gain is divided by about 1.122.
    _scale = _order % 2 == 1 ? 1.0 : std::sqrt(e);
    _eps = std::sqrt(e - 1.0);
    if (!isBand())
        _c = std::tan(pi * _lowFrequency / 2.0);
    else
    {
        _c = std::tan(pi * (_highFrequency - _lowFrequency) / 2.0);
        // The cosine of the band's centre angle: edges 0.2 and 0.4 give 0.588 / 0.951, about
        // 0.618.
        _cgam = std::cos(pi * (_lowFrequency + _highFrequency) / 2.0) /
                std::cos(pi * (_highFrequency - _lowFrequency) / 2.0);
    }
    // The stop-band edge the stop level asks for.
    const double a = std::pow(10.0, -_stopLevel / 10.0);
    // The stop level is expected as a negative number of decibels: -40 makes a = 10000. A level of
    // 0 would make the divisor 0.
    const double m1 = _eps * _eps / (a - 1.0);
    // The nth root of the nome belonging to m1; its modulus is the ratio of pass edge to stop edge
    // that order n can achieve.
    const double q = std::exp(-pi * ellipticK(1.0 - m1) / (n * ellipticK(m1)));
    const double k = ellipticModulus(q);
    _wr = isInverted() ? k : 1.0 / k;
    double t = 0.0;
    if (!isBand())
        t = std::atan(_c * _wr);
    else
    {
        const double cw = _c * _wr;
        // b is the cosine of the stop edge's angle. The plus sign picks the root above _cgam, that
        // is the edge below the centre, where the difference taken further down is negative; the
        // final abs removes that sign.
        const double b = (_cgam + std::sqrt(std::pow(cw, 4) + (1.0 - _cgam * _cgam) * cw * cw)) /
                         (1.0 + cw * cw);
        t = (pi / 2.0 - std::asin(b)) / 2.0;
    }
    if (!isBand())
        _wr = std::sin(t) / (std::cos(t) * _c);
    else
        _wr = (_cgam - std::cos(2.0 * t)) / (std::sin(2.0 * t) * _c);
    if (isInverted())
        _wr = 1.0 / _wr;
    _wr = std::abs(_wr);
}

void EllipticIirDesigner::addAnalogRoots()
{
    const int n = static_cast<int>(_order);
    const double k = 1.0 / _wr;
    const double m = k * k;
    const double kk = ellipticK(m);
    const double kpk = ellipticK(1.0 - m);
    // Raising the nome to the power n leads back from the edge ratio to the ripple modulus, so the
    // roots below agree with the edge from findEdges.
    const double q = std::exp(-pi * n * kpk / kk);
    const double k1 = ellipticModulus(q);
    const double m1 = k1 * k1;
    const double kk1 = ellipticK(m1);
    // The one imaginary shift that moves all poles off the axis; it depends on the ripple through
    // _eps.
    const double u = ellipticF(std::atan(1.0 / _eps), 1.0 - m1) * kk / (n * kk1);
    const JacobiElliptic at = jacobiElliptic(u, 1.0 - m);

    // One entry stands for a conjugate pair. For an odd order the last i makes the argument
    // exactly 0, which gives the single real pole.
    for (int i = 0; i < (n + 1) / 2; ++i)
    {
        const JacobiElliptic f = jacobiElliptic((n - 1 - 2 * i) * kk / n, m);
        const double r = k * f.sn * at.sn;
        const double d = at.cn * at.cn + r * r;
        _sPlane.addPole(Root(-f.cn * f.dn * at.sn * at.cn / d, f.sn * at.dn / d));
    }
    // Stops before the middle root of an odd order, where f.sn is 0 and the zero lies at infinity.
    for (int i = 0; i < n / 2; ++i)
    {
        const JacobiElliptic f = jacobiElliptic((n - 1 - 2 * i) * kk / n, m);
        _sPlane.addZero(Root(0.0, 1.0 / (k * f.sn)));
    }
    if (!isInverted())
        return;
    // Maps s to 1 / conj(s), which swaps low and high frequencies and keeps the root in the same
    // half plane.
    auto invert = [](Root& s)
    {
        const double norm = s.real() * s.real() + s.imag() * s.imag();
        s = Root(s.real() / norm, s.imag() / norm);
    };
    for (Root& pole : _sPlane.poles())
        invert(pole);
    for (Root& zero : _sPlane.zeros())
        invert(zero);
    // The zero that an odd order has at infinity moves to the origin under the inversion.
    while (_sPlane.getZeroCount() < _sPlane.getPoleCount())
        _sPlane.addZero(Root(0.0, 0.0));
}

void EllipticIirDesigner::addDigitalRoots(const Root& entry, bool pole)
{
    auto add = [&](const Root& z)
    {
        if (pole)
            _zPlane.addPole(z);
        else
            _zPlane.addZero(z);
    };
    const Root s = entry;
    if (!isBand())
    {
        // Bilinear transform, with the pass edge already warped into _c.
        const Root z = (1.0 + _c * s) / (1.0 - _c * s);
        add(z);
        if (s.imag() != 0.0)
            add(std::conj(z));
        return;
    }
    const Root w = _c * s;
    // For a band type z solves (1 - w) z^2 - 2 _cgam z + (1 + w) = 0, so each s gives two roots
    // and the digital order is twice the analog one.
    const Root r = principalSqrt(4.0 * _cgam * _cgam - 4.0 * (1.0 - w * w));
    const Root z1 = (2.0 * _cgam + r) / (2.0 * (1.0 - w));
    const Root z2 = (2.0 * _cgam - r) / (2.0 * (1.0 - w));
    add(z1);
    if (z1.imag() != 0.0)
        add(std::conj(z1));
    // For a real s with a complex z1, z2 is the conjugate just added; adding it again would double
    // the pair.
    if (s.imag() != 0.0 || z1.imag() == 0.0)
    {
        add(z2);
        if (z2.imag() != 0.0)
            add(std::conj(z2));
    }
}

double EllipticIirDesigner::normalisingGain(const std::vector<double>& numerator,
                                            const std::vector<double>& denominator) const
{
    double pn = 0.0;
    double an = 0.0;
    if (_bandType != IirBandPass)
    {
        // The gain is fixed at z = -1, the highest frequency, for a high-pass, and at z = 1, zero
        // frequency, for the low-pass and band-stop.
        const double a = _bandType == IirHighPass ? -1.0 : 1.0;
        pn = evaluateAt(numerator, a);
        an = evaluateAt(denominator, a);
    }
    else
    {
        // The response at the band's centre, from the symmetry of the two polynomials.
        const double gam = pi / 2.0 - std::asin(_cgam);
        const std::size_t mh = (numerator.size() - 1) / 2;
        // An odd order makes the numerator antisymmetric, so its middle term drops out and the
        // sums use sines and differences. Order 4 has 9 coefficients, mh = 4, and uses cosines and
        // sums.
        const int ai = mh % 2 == 1 ? 1 : 0;
        if (ai == 0)
        {
            pn = numerator[mh];
            an = denominator[mh];
        }
        for (std::size_t j = 1; j <= mh; ++j)
        {
            const double weight = std::cos(j * gam - ai * pi / 2.0);
            pn += weight * (numerator[mh + j] + (1 - 2 * ai) * numerator[mh - j]);
            an += weight * (denominator[mh + j] + (1 - 2 * ai) * denominator[mh - j]);
        }
    }
    return an / (pn * _scale);
}

} // namespace Blocks
} // namespace Weft
