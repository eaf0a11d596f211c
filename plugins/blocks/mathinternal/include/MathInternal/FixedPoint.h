// What the fixed-point blocks share: their two scaling modes and rounding.
#pragma once

#include "Weft/Core/EnumProperty.h"

#include <cmath>
#include <cstdint>
#include <string>

// Index 0 "Decimal" (powers of ten), index 1 "Binary" (powers of two).
void addDecimalBinaryChoices(const Weft::Core::EnumProperty<std::string>& mode);

// Halves away from zero.
inline double cvx_round(double x)
{
    return std::round(x);
}

// base^exponent by squaring, exact for 10^n up to n = 22; +inf once too large.
double powerBySquaring(double base, int exponent);
