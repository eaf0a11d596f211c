#include "Weft/Blocks/SignalProcessing/PoleZeroSet.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cmath>

namespace Weft
{
namespace Blocks
{

namespace
{

void append(std::vector<PoleZeroSet::Root>& roots, const PoleZeroSet::Root& root, const char* what)
{
    if (roots.size() >= PoleZeroSet::sCapacity)
        throw Poco::RangeException(std::string("More than 512 ") + what);
    roots.push_back(root);
}

} // namespace

PoleZeroSet::PoleZeroSet()
{
    _poles.reserve(sCapacity);
    _zeros.reserve(sCapacity);
}

void PoleZeroSet::addPole(const Root& pole)
{
    append(_poles, pole, "poles");
}

void PoleZeroSet::addZero(const Root& zero)
{
    append(_zeros, zero, "zeros");
}

void PoleZeroSet::clear()
{
    _poles.clear();
    _zeros.clear();
}

std::vector<PoleZeroSet::Root> expandRoots(const std::vector<PoleZeroSet::Root>& roots,
                                           std::size_t count)
{
    using Root = PoleZeroSet::Root;
    std::vector<Root> polynomial(1, Root(1.0, 0.0));
    for (std::size_t r = 0; r < count; ++r)
    {
        polynomial.push_back(Root(0.0, 0.0));
        for (std::size_t i = polynomial.size() - 1; i > 0; --i)
            polynomial[i] = polynomial[i - 1] - roots[r] * polynomial[i];
        polynomial[0] = -roots[r] * polynomial[0];
    }
    return polynomial;
}

PoleZeroSet::Root principalSqrt(const PoleZeroSet::Root& z)
{
    const double r = std::abs(z);
    const double x = z.real();
    const double re = std::sqrt(std::max(0.0, (r + x) * 0.5));
    double im = std::sqrt(std::max(0.0, (r - x) * 0.5));
    if (z.imag() < 0.0)
        im = -im;
    return {re, im};
}

} // namespace Blocks
} // namespace Weft
