/*
 * Helpers for fixed-point properties and whole-number powers.
 */
#include "MathInternal/FixedPoint.h"

void addDecimalBinaryChoices(const Weft::Core::EnumProperty<std::string>& mode)
{
    mode.addChoice("Decimal");
    mode.addChoice("Binary");
}

double powerBySquaring(double base, int exponent)
{
    double result = 1.0;
    // Exponent 5 is binary 101: base and its fourth power are multiplied in, its square is
    // skipped.
    for (unsigned bits = static_cast<unsigned>(exponent); bits != 0; bits >>= 1)
    {
        if (bits & 1u)
            result *= base;
        base *= base;
    }
    return result;
}
