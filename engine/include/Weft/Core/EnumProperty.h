// A choice among labels, stored and saved as the index of the selected one.
// An empty list of choices accepts any index.
#pragma once

#include "Weft/Core/AbstractCallback.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Core
{

template <typename T> class WEFT_CORE_API EnumProperty : public ValueProperty<unsigned int>
{
public:
    typedef std::vector<T> Choices;

    explicit EnumProperty(const std::string& name, PropertyBag* bag = nullptr)
        : ValueProperty<unsigned int>(name, bag)
    {
    }

    void accept(Util::System::AbstractVisitor& visitor) const override
    {
        if (!AbstractProperty::visitIfHandled(*this, visitor))
            AbstractProperty::accept(visitor);
    }

    // Runs the enum-changed callback, then tells the observers.
    virtual void notifyEnumChanged() const
    {
        if (_enumChangedCallback)
            (*_enumChangedCallback)();
        notifyAttributeChanged();
    }

    // Choice operations are for the owner's constructor, or for code that holds
    // the property's lock.
    void addChoice(const T& label) const
    {
        _choices.push_back(label);
        notifyEnumChanged();
    }
    const Choices& getChoices() const { return _choices; }

    void setEnumChangedCallback(std::unique_ptr<AbstractCallback> callback) const
    {
        Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
        _enumChangedCallback = std::move(callback);
    }

protected:
    // The index is tested before writability.
    void validate(const unsigned int& index) const override
    {
        checkIndex(index);
        ValueProperty<unsigned int>::validate(index);
    }

    void checkIndex(unsigned int index) const
    {
        if (!_choices.empty() && index >= _choices.size())
            throw Poco::RangeException();
    }

    mutable Choices _choices;

private:
    mutable std::unique_ptr<AbstractCallback> _enumChangedCallback;
};

} // namespace Core
} // namespace Weft
