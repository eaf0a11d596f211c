// Sets a range property's bounds, step and value together, as a block's
// constructor does: bounds first, so that the value is checked against them.
#pragma once

#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

template <class T>
void setRange(const Core::RangeProperty<T>& property, T minimum, T maximum, T step, T value)
{
    property.setMinimum(minimum);
    property.setMaximum(maximum);
    property.setStep(step);
    property.set(value);
}

} // namespace Blocks
} // namespace Weft
