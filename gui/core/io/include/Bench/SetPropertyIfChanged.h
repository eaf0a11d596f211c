// Sets an engine property only when its value differs, so that reading the
// same value again announces nothing and disturbs no running flow.
#pragma once

#include "Bench/TypedProperty.h"

namespace Bench
{

// The value is read under the property's synchronizer lock; a property that
// does not hold a T raises Poco::BadCastException.
template <class T>
void setPropertyIfChanged(const Weft::Core::AbstractProperty& property, const T& value)
{
    const Weft::Core::ValueProperty<T>& typed = typedProperty<T>(property);
    if (!(typed.get() == value))
        typed.set(value);
}

} // namespace Bench
