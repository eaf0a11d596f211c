/*
 * Holds two coefficients to a sum of 1 by setting the one that did not change to 1 minus the
 * other, limited to the range 0 to 1.
 */
#include "Orientation/ComplementaryCoefficients.h"

ComplementaryCoefficients::ComplementaryCoefficients(
    const Weft::Core::RangeProperty<double>& first, const Weft::Core::RangeProperty<double>& second)
    : _first(first), _second(second)
{
}

void ComplementaryCoefficients::onFirstChanged()
{
    complement(_first, _second);
}

void ComplementaryCoefficients::onSecondChanged()
{
    complement(_second, _first);
}

void ComplementaryCoefficients::complement(const Weft::Core::RangeProperty<double>& changed,
                                           const Weft::Core::RangeProperty<double>& other)
{
    if (_adjusting)
    {
        _adjusting = false;
        return;
    }
    const double v = changed.get();
    if (v + other.get() == 1.0)
        return;
    // Raised before set() because the other property's callback leads back here, where the nested
    // call clears it and returns.
    _adjusting = true;
    other.set(v >= 1.0 ? 0.0 : v <= 0.0 ? 1.0 : 1.0 - v);
}
