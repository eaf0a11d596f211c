// What the internal math block tests share.
#pragma once

#include <cmath>

namespace MathInternalTest
{

inline const double nan = std::nan("");

} // namespace MathInternalTest
