// Sets an engine property only when its value differs, so that reading the
// same value again announces nothing and disturbs no running flow.
#pragma once

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

namespace Bench
{

// The value is read under the property's synchronizer lock; a property that
// does not hold a T raises Poco::BadCastException.
template <class T>
void setPropertyIfChanged(const Weft::Core::AbstractProperty& property, const T& value)
{
    const auto* typed = dynamic_cast<const Weft::Core::ValueProperty<T>*>(&property);
    if (!typed)
        throw Poco::BadCastException("The property '" + property.getName() +
                                     "' does not hold a value of that type");
    if (!(typed->get() == value))
        typed->set(value);
}

} // namespace Bench
