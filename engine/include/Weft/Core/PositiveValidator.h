// The validator of a number property that only takes values above 0.
//
//   timeout.setValidator(PositiveValidator<double>::validator());
#pragma once

#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Core
{

template <typename T> class PositiveValidator
{
public:
    // Poco::DataFormatException unless value is greater than 0; NaN is refused too.
    static void check(const T& value)
    {
        if (!(value > T(0)))
            throw Poco::DataFormatException("Must be a positive value");
    }

    static typename ValueProperty<T>::Validator validator()
    {
        return typename ValueProperty<T>::Validator(&PositiveValidator::check);
    }
};

} // namespace Core
} // namespace Weft
