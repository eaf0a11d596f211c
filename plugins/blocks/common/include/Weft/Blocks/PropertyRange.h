// Sets up a whole-number range property in one call.
#pragma once

#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

// Bounds, a step of 1, then the first value.
inline void setRange(const Core::RangeProperty<int>& property, int minimum, int maximum, int value)
{
    property.setMinimum(minimum);
    property.setMaximum(maximum);
    property.setStep(1);
    property.set(value);
}

} // namespace Blocks
} // namespace Weft
