#include "Weft/Blocks/SignalProcessing/EllipticFunctions.h"

#include <boost/math/special_functions/jacobi_elliptic.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

const double machineEpsilon = 1.1102230246251565e-16;
const double ln4 = 1.3862943611198906;

// Coefficients from the highest power (p^10) down to p^0.
const double kP[11] = {1.3798286460627325e-4, 2.280257240058756e-3,  7.974040132204152e-3,
                       9.85821379021226e-3,   6.874896874499499e-3,  6.189010336376876e-3,
                       8.790782739527438e-3,  1.4938044891680526e-2, 3.08851465246712e-2,
                       9.657359028116902e-2,  1.3862943611198906};
const double kQ[11] = {2.940789550485985e-5,
                       9.141847238659173e-4,
                       5.940583037531678e-3,
                       1.548505166497624e-2,
                       2.3908960271592488e-2,
                       3.0120471522760404e-2,
                       3.7377431417382326e-2,
                       4.882803475709983e-2,
                       7.031249969639575e-2,
                       0.12499999999987083,
                       0.5};

double horner(const double (&coefficients)[11], double x)
{
    double value = 0.0;
    for (double coefficient : coefficients)
        value = value * x + coefficient;
    return value;
}

} // namespace

double ellipticK(double m)
{
    const double p = 1.0 - m;
    if (p > machineEpsilon)
        return horner(kP, p) - std::log(p) * horner(kQ, p);
    if (p == 0.0)
        return std::numeric_limits<double>::max();
    return ln4 - 0.5 * std::log(p);
}

double ellipticModulus(double q)
{
    // A = 1 + 2 (q + q^4 + q^9 + ...), B = 1 + q^2 + q^6 + q^12 + ...
    double a = 1.0;
    double b = 1.0;
    // The terms fall as q^(i*i); the bound only ends the loop for a q that
    // is no nome (NaN, 1 or more), whose modulus then comes out non-finite.
    for (int i = 1; i < 64; ++i)
    {
        const double aTerm = 2.0 * std::pow(q, i * i);
        const double bTerm = std::pow(q, i * (i + 1));
        a += aTerm;
        b += bTerm;
        if (std::max(aTerm / a, bTerm / b) <= machineEpsilon)
            break;
    }
    return 4.0 * std::sqrt(q) * (b / a) * (b / a);
}

// A degenerate design (an edge at 0 or 1) reaches here with a parameter
// outside [0, 1] or NaN: it gives NaN, which reaches the coefficients, rather
// than an exception.
double ellipticF(double phi, double m)
{
    if (!(m >= 0.0 && m <= 1.0) || std::isnan(phi))
        return std::numeric_limits<double>::quiet_NaN();
    return std::ellint_1(std::sqrt(m), phi);
}

JacobiElliptic jacobiElliptic(double u, double m)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!(m >= 0.0 && m <= 1.0) || !std::isfinite(u))
        return {nan, nan, nan};
    using namespace boost::math::policies;
    using Quiet = policy<domain_error<errno_on_error>, pole_error<errno_on_error>,
                         overflow_error<errno_on_error>, evaluation_error<errno_on_error>>;
    JacobiElliptic values{};
    values.sn = boost::math::jacobi_elliptic(std::sqrt(m), u, &values.cn, &values.dn, Quiet());
    return values;
}

} // namespace Blocks
} // namespace Weft
