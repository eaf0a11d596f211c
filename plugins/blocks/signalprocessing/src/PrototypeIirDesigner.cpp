#include "Weft/Blocks/SignalProcessing/PrototypeIirDesigner.h"

#include "Pi.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

using Root = std::complex<double>;

// Normalised Bessel poles with a -3 dB magnitude at 1 rad/s, one of each
// conjugate pair, orders 1 to 10; order n starts at n * n / 4.
const Root besselPoles[30] = {
    {-1.00000000000, 0},
    {-1.10160133059, 0.636009824757},
    {-1.32267579991, 0},
    {-1.04740916101, 0.999264436281},
    {-1.37006783055, 0.410249717494},
    {-0.99520876435, 1.25710573945},
    {-1.50231627145, 0},
    {-1.38087732586, 0.717909587627},
    {-0.957676548563, 1.47112432073},
    {-1.57149040362, 0.320896374221},
    {-1.3818580976, 0.971471890712},
    {-0.930656522947, 1.66186326894},
    {-1.68436817927, 0},
    {-1.61203876622, 0.589244506931},
    {-1.3789032168, 1.1915667778},
    {-0.909867780623, 1.83645135304},
    {-1.7574084004, 0.272867575103},
    {-1.63693941813, 0.822795625139},
    {-1.37384121764, 1.38835657588},
    {-0.892869718847, 1.99832584364},
    {-1.85660050123, 0},
    {-1.80717053496, 0.512383730575},
    {-1.65239648458, 1.03138956698},
    {-1.36758830979, 1.56773371224},
    {-0.878399276161, 2.14980052431},
    {-1.92761969145, 0.241623471082},
    {-1.84219624443, 0.727257597722},
    {-1.6618102414, 1.22110021857},
    {-1.36069227838, 1.73350574267},
    {-0.865756901707, 2.29260483098},
};

Root evaluate(const std::vector<Root>& polynomial, const Root& z)
{
    Root value(0.0, 0.0);
    for (std::size_t i = polynomial.size(); i > 0; --i)
        value = value * z + polynomial[i - 1];
    return value;
}

} // namespace

PrototypeIirDesigner::PrototypeIirDesigner(IirPrototype prototype, std::uint32_t bandType,
                                           std::uint32_t order, bool matchedZ, double lowFrequency,
                                           double highFrequency, double ripple)
    : IirDesigner(IirRecurrence::Recursion::Added), _prototype(prototype)
{
    setParameters(bandType, order, matchedZ, lowFrequency, highFrequency, ripple);
}

void PrototypeIirDesigner::setParameters(std::uint32_t bandType, std::uint32_t order, bool matchedZ,
                                         double lowFrequency, double highFrequency)
{
    setParameters(bandType, order, matchedZ, lowFrequency, highFrequency, _ripple);
}

void PrototypeIirDesigner::setParameters(std::uint32_t bandType, std::uint32_t order, bool matchedZ,
                                         double lowFrequency, double highFrequency, double ripple)
{
    checkIirSpecification(bandType, order);
    _bandType = bandType;
    _order = order;
    _matchedZ = matchedZ;
    _lowFrequency = lowFrequency;
    _highFrequency = highFrequency;
    _ripple = ripple;
    setDirty();
}

std::size_t PrototypeIirDesigner::getInputHistoryLength() const
{
    const bool band = _bandType == IirBandPass || _bandType == IirBandStop;
    if (_bandType == IirLowPass && _matchedZ)
        return 1;
    if (!band || (_bandType == IirBandPass && _matchedZ))
        return _order + 1;
    return 2 * _order + 1;
}

std::size_t PrototypeIirDesigner::getOutputHistoryLength() const
{
    const bool band = _bandType == IirBandPass || _bandType == IirBandStop;
    return band ? 2 * _order + 1 : _order + 1;
}

void PrototypeIirDesigner::design()
{
    _sPlane.clear();
    _zPlane.clear();
    addPrototypePoles();
    double w1 = pi * _lowFrequency;
    double w2 = pi * _highFrequency;
    if (!_matchedZ)
    {
        // Pre-warping, so that the bilinear transform keeps the edges in place.
        w1 = 2.0 * std::tan(w1 * 0.5);
        w2 = 2.0 * std::tan(w2 * 0.5);
    }
    transformBand(w1, w2);
    discretise();
    expand();
}

void PrototypeIirDesigner::addPrototypePoles()
{
    const int n = static_cast<int>(_order);
    if (_prototype == IirPrototype::Bessel)
    {
        std::size_t entry = static_cast<std::size_t>(n * n / 4);
        if (n % 2 == 1)
            _sPlane.addPole(besselPoles[entry++]);
        for (int i = 0; i < n / 2; ++i, ++entry)
        {
            const Root pole = besselPoles[entry];
            if (pole.real() < 0.0)
            {
                _sPlane.addPole(pole);
                _sPlane.addPole(std::conj(pole));
            }
        }
        return;
    }
    for (int i = 0; i < 2 * n; ++i)
    {
        const double theta = (n % 2 == 1 ? i : i + 0.5) * pi / n;
        if (std::cos(theta) < 0.0)
            _sPlane.addPole(Root(std::cos(theta), std::sin(theta)));
    }
    if (_prototype == IirPrototype::Chebyshev)
    {
        const double e = std::pow(10.0, -_ripple / 10.0);
        const double x = 1.0 / std::sqrt(e - 1.0);
        const double y = std::log(x + std::sqrt(1.0 + x * x)) / n;
        for (Root& pole : _sPlane.poles())
            pole = Root(pole.real() * std::sinh(y), pole.imag() * std::cosh(y));
    }
}

void PrototypeIirDesigner::transformBand(double w1, double w2)
{
    std::vector<Root>& poles = _sPlane.poles();
    const std::size_t count = poles.size();
    switch (_bandType)
    {
    case IirLowPass:
        for (Root& pole : poles)
            pole *= w1;
        return;
    case IirHighPass:
        for (Root& pole : poles)
        {
            pole = w1 / pole;
            _sPlane.addZero(Root(0.0, 0.0));
        }
        return;
    default:
        break;
    }
    const double w0 = std::sqrt(w1 * w2);
    const double bandwidth = w2 - w1;
    const std::vector<Root> prototype(poles.begin(), poles.end());
    poles.clear();
    std::vector<Root> lower(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const Root h = _bandType == IirBandPass ? 0.5 * prototype[i] * bandwidth
                                                : 0.5 * bandwidth / prototype[i];
        const Root t = principalSqrt(1.0 - (w0 / h) * (w0 / h));
        _sPlane.addPole(h * (1.0 + t));
        lower[i] = h * (1.0 - t);
    }
    for (const Root& pole : lower)
        _sPlane.addPole(pole);
    if (_bandType == IirBandPass)
    {
        for (std::size_t i = 0; i < count; ++i)
            _sPlane.addZero(Root(0.0, 0.0));
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        _sPlane.addZero(Root(0.0, w0));
    for (std::size_t i = 0; i < count; ++i)
        _sPlane.addZero(Root(0.0, -w0));
}

void PrototypeIirDesigner::discretise()
{
    auto map = [this](const Root& s)
    {
        if (_matchedZ)
            return std::exp(s.real()) * Root(std::cos(s.imag()), std::sin(s.imag()));
        return (2.0 + s) / (2.0 - s);
    };
    for (const Root& pole : _sPlane.poles())
        _zPlane.addPole(map(pole));
    for (const Root& zero : _sPlane.zeros())
        _zPlane.addZero(map(zero));
    if (!_matchedZ)
        while (_zPlane.getZeroCount() < _zPlane.getPoleCount())
            _zPlane.addZero(Root(-1.0, 0.0));
}

void PrototypeIirDesigner::expand()
{
    const std::vector<Root> numerator = expandRoots(_zPlane.zeros(), _zPlane.getZeroCount());
    const std::vector<Root> denominator = expandRoots(_zPlane.poles(), _zPlane.getPoleCount());
    auto response = [&](const Root& z)
    { return evaluate(numerator, z) / evaluate(denominator, z); };
    Root reference;
    switch (_bandType)
    {
    case IirLowPass:
        reference = response(Root(1.0, 0.0));
        break;
    case IirHighPass:
        reference = response(Root(-1.0, 0.0));
        break;
    case IirBandPass:
    {
        const double theta = pi * (_lowFrequency + _highFrequency) * 0.5;
        reference = response(Root(std::cos(theta), std::sin(theta)));
        break;
    }
    default:
        reference = principalSqrt(response(Root(1.0, 0.0)) * response(Root(-1.0, 0.0)));
        break;
    }
    _gain = std::abs(reference);
    const double leading = denominator.back().real();
    _xCoefficients.resize(numerator.size());
    for (std::size_t i = 0; i < numerator.size(); ++i)
        _xCoefficients[i] = numerator[i].real() / leading;
    _yCoefficients.resize(denominator.size());
    for (std::size_t i = 0; i < denominator.size(); ++i)
        _yCoefficients[i] = -denominator[i].real() / leading;
}

} // namespace Blocks
} // namespace Weft
