// A number with bounds. The step is shown to users and quoted in the message;
// values are not tested against it.
#pragma once

#include "Weft/Core/PropertyTextForm.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

#include <limits>
#include <string>

namespace Weft
{
namespace Core
{

template <typename T> class WEFT_CORE_API RangeProperty : public ValueProperty<T>
{
public:
    // Bounds start at the largest value negated within T (which wraps to 1 for
    // unsigned types) and the largest value; the step at 0.
    explicit RangeProperty(const std::string& name, PropertyBag* bag = nullptr)
        : ValueProperty<T>(name, bag), _minimum(static_cast<T>(-std::numeric_limits<T>::max())),
          _maximum(std::numeric_limits<T>::max()), _step(static_cast<T>(0))
    {
    }

    void accept(Util::System::AbstractVisitor& visitor) const override
    {
        if (!AbstractProperty::visitIfHandled(*this, visitor))
            AbstractProperty::accept(visitor);
    }

    void setMinimum(const T& minimum) const { this->setAttribute(_minimum, minimum); }
    T getMinimum() const { return _minimum; }
    void setMaximum(const T& maximum) const { this->setAttribute(_maximum, maximum); }
    T getMaximum() const { return _maximum; }
    void setStep(const T& step) const { this->setAttribute(_step, step); }
    T getStep() const { return _step; }

protected:
    void validate(const T& value) const override
    {
        ValueProperty<T>::validate(value);
        if (value < _minimum || value > _maximum)
            throw Poco::RangeException(text(value) + " does not fit in [" + text(_minimum) + ";" +
                                       text(_maximum) + "], (step : " + text(_step) + ")");
    }

private:
    static std::string text(const T& value)
    {
        std::string written;
        PropertyTextForm<T>::write(value, written);
        return written;
    }

    mutable T _minimum;
    mutable T _maximum;
    mutable T _step;
};

} // namespace Core
} // namespace Weft
