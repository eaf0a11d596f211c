// A value a block sets on one of its own properties that users may not
// change: the writable flag is on for that one set only.
#pragma once

#include "Weft/Core/ValueProperty.h"

#include <type_traits>

namespace Weft
{
namespace Blocks
{

template <class T>
void setReadOnly(const Core::ValueProperty<T>& property, const std::common_type_t<T>& value)
{
    property.setIsWritable(true);
    property.set(value);
    property.setIsWritable(false);
}

} // namespace Blocks
} // namespace Weft
