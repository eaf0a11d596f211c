// A list value whose length must stay within [minimum, maximum]. Saved as the
// element forms joined by "," (no escaping).
#pragma once

#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Weft
{
namespace Core
{

template <typename T> class WEFT_CORE_API VectorProperty : public ValueProperty<std::vector<T>>
{
public:
    explicit VectorProperty(const std::string& name, PropertyBag* bag = nullptr)
        : ValueProperty<std::vector<T>>(name, bag)
    {
    }

    void accept(Util::System::AbstractVisitor& visitor) const override
    {
        if (!AbstractProperty::visitIfHandled(*this, visitor))
            AbstractProperty::accept(visitor);
    }

    void setMinSize(std::uint32_t size) const
    {
        _minSize = size;
        this->notifyAttributeChanged();
    }
    std::uint32_t getMinSize() const { return _minSize; }

    void setMaxSize(std::uint32_t size) const
    {
        _maxSize = size;
        this->notifyAttributeChanged();
    }
    std::uint32_t getMaxSize() const { return _maxSize; }

protected:
    void validate(const std::vector<T>& value) const override
    {
        if (value.size() < _minSize || value.size() > _maxSize)
            throw Poco::RangeException("Property '" + this->getName() +
                                       "' cannot be resized out of bounds");
        ValueProperty<std::vector<T>>::validate(value);
    }

private:
    mutable std::atomic<std::uint32_t> _minSize{0};
    mutable std::atomic<std::uint32_t> _maxSize{4294967295u};
};

} // namespace Core
} // namespace Weft
