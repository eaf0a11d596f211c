// Sets up a ranged setting of a panel: bounds, step 1, then its default.
#pragma once

#include "Weft/Core/RangeProperty.h"

namespace Bench
{

template <typename T>
void initRange(const Weft::Core::RangeProperty<T>& property, T minimum, T maximum, T value)
{
    property.setMinimum(minimum);
    property.setMaximum(maximum);
    property.setStep(T(1));
    property.set(value);
}

} // namespace Bench
