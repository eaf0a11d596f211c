#include "Weft/Blocks/MathFunctions.h"

#include <cmath>

namespace
{
const double pi = 4.0 * std::atan(1.0);
}

double clamped_acos(double x)
{
    // Written so that NaN takes the first branch.
    if (!(x > -1.0))
        return pi;
    if (x >= 1.0)
        return 0.0;
    return std::acos(x);
}
