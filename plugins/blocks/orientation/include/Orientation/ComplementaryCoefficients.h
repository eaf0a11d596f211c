// Keeps two coefficient properties summing to 1: setting one sets the other
// to its complement, clamped to [0, 1], without the other's observer bouncing
// the change back. Both observers run in the setting thread.
#pragma once

#include "Weft/Core/RangeProperty.h"

class ComplementaryCoefficients
{
public:
    ComplementaryCoefficients(const Weft::Core::RangeProperty<double>& first,
                              const Weft::Core::RangeProperty<double>& second);

    // To be called by the observer of the first, respectively the second.
    void onFirstChanged();
    void onSecondChanged();

private:
    void complement(const Weft::Core::RangeProperty<double>& changed,
                    const Weft::Core::RangeProperty<double>& other);

    const Weft::Core::RangeProperty<double>& _first;
    const Weft::Core::RangeProperty<double>& _second;
    // Set while one observer sets the other coefficient.
    bool _adjusting = false;
};
