// The elliptic integrals and functions of the elliptic filter design, in
// terms of the parameter m (the square of the modulus).
#pragma once

namespace Weft
{
namespace Blocks
{

// K(m), the complete integral of the first kind, by its polynomial
// approximation in 1 - m; the largest finite double for m = 1.
double ellipticK(double m);

// The modulus k whose nome is q, from the theta series.
double ellipticModulus(double q);

// F(phi | m), the incomplete integral of the first kind.
double ellipticF(double phi, double m);

struct JacobiElliptic
{
    double sn;
    double cn;
    double dn;
};

// sn, cn and dn of u for the parameter m.
JacobiElliptic jacobiElliptic(double u, double m);

} // namespace Blocks
} // namespace Weft
