// The engine property behind an abstract one, as the value type a caller
// expects.
#pragma once

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

namespace Bench
{

// Poco::BadCastException when the property does not hold a T.
template <class T>
const Weft::Core::ValueProperty<T>& typedProperty(const Weft::Core::AbstractProperty& property)
{
    const auto* typed = dynamic_cast<const Weft::Core::ValueProperty<T>*>(&property);
    if (!typed)
        throw Poco::BadCastException("The property '" + property.getName() +
                                     "' does not hold a value of that type");
    return *typed;
}

} // namespace Bench
