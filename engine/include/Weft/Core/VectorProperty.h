// A list value whose length must stay within [minimum, maximum]. Saved as the
// element forms joined by "," (no escaping).
#pragma once

#include "Weft/Core/Synchronizer.h"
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

// The element a list grows by when its minimum size rises above its length.
// A library whose element type has a better default than T() specialises it.
template <typename T> struct VectorElementDefault
{
    static T make() { return T(); }
};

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

    // Sets both bounds at once and fits the list into them: it grows to the
    // minimum with default elements, or shrinks to the maximum. The stored
    // list changes even while the property is not writable.
    void setSizeRange(std::uint32_t minSize, std::uint32_t maxSize) const
    {
        if (maxSize < minSize)
            throw Poco::RangeException("Invalid size range");
        {
            Synchronizer::DisablerLocker lock(this->getSynchronizer(), nullptr);
            _minSize = minSize;
            _maxSize = maxSize;
            if (this->_value.size() < minSize)
                this->_value.resize(minSize, VectorElementDefault<T>::make());
            else if (this->_value.size() > maxSize)
                this->_value.resize(maxSize);
        }
        this->notifyAttributeChanged();
    }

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
