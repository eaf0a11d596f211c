// Sets up an integer range property: bounds, a step of 1, then the value.
#pragma once

#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

inline void setIntRange(const Core::RangeProperty<int>& property, int minimum, int maximum,
                        int value)
{
    property.setMinimum(minimum);
    property.setMaximum(maximum);
    property.setStep(1);
    property.set(value);
}

} // namespace Blocks
} // namespace Weft
