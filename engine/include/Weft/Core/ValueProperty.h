// A property holding a value of type T, with an optional validator and the
// text form of PropertyTextForm<T>. Every library instantiates its own value
// types; the engine library carries the std::string instance.
#pragma once

#include "Util/System/Functor.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/Export.h"
#include "Weft/Core/PropertyTextForm.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Any.h>
#include <Poco/Exception.h>

#include <atomic>
#include <memory>
#include <string>

namespace Weft
{
namespace Core
{

template <typename T> class WEFT_CORE_API ValueProperty : public AbstractProperty
{
public:
    typedef T ValueType;
    typedef Util::System::Functor<void, Util::System::Seq<const T&>> Validator;

    explicit ValueProperty(const std::string& name, PropertyBag* bag = nullptr)
        : AbstractProperty(name, bag), _value()
    {
    }

    void accept(Util::System::AbstractVisitor& visitor) const override
    {
        if (!visitIfHandled(*this, visitor))
            AbstractProperty::accept(visitor);
    }

    bool isWritable() const override { return _writable; }
    bool isSerializable() const override { return _serializable; }

    void serialize(std::string& text) const override
    {
        Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
        PropertyTextForm<T>::write(_value, text);
    }

    // A text that does not parse leaves the value as it was.
    void deSerialize(const std::string& text) const override
    {
        T value{};
        PropertyTextForm<T>::read(text, value);
        set(value);
    }

    using AbstractProperty::serialize;
    using AbstractProperty::set;

    T get() const
    {
        Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
        return _value;
    }

    // For code that already holds the lock, such as a block's processing step.
    const T& unsafeGet() const { return _value; }

    void set(const T& value) const
    {
        Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
        unsafeSet(value);
    }

    // Validates, stores, then runs the callback; observers hear only a change.
    void unsafeSet(const T& value) const
    {
        validate(value);
        const bool changed = hasObservers() && !PropertyValueEquality<T>::equal(value, _value);
        ScopedChangeValueNotifier notifier(this, changed);
        _value = value;
    }

    void setValidator(Validator validator) const
    {
        Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
        _validator = validator.cloneImpl();
    }

    void callValidator(const T& value) const
    {
        if (_validator)
            (*_validator)(value);
    }

    void validateWritable() const
    {
        if (!_writable)
            throw Poco::NoPermissionException("Property '" + getName() + "' is not writable");
    }

    void setIsWritable(bool writable) const
    {
        _writable = writable;
        notifyAttributeChanged();
    }
    void setWritable(bool writable) const { setIsWritable(writable); }

    void setIsSerializable(bool serializable) const
    {
        _serializable = serializable;
        notifyAttributeChanged();
    }
    void setSerializable(bool serializable) const { setIsSerializable(serializable); }

protected:
    virtual void validate(const T& value) const
    {
        validateWritable();
        callValidator(value);
    }

    void setAny(const Poco::Any& value) const override
    {
        const T* pointer = Poco::AnyCast<const T*>(value);
        if (!pointer)
            throw Poco::NullPointerException("Property '" + getName() + "' set from no value");
        set(*pointer);
    }

    Poco::Any getAny() const override { return Poco::Any(static_cast<const T*>(&_value)); }

    // Stores a shown attribute under the lock, then tells the observers.
    template <typename A> void setAttribute(A& attribute, const A& value) const
    {
        {
            Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
            attribute = value;
        }
        notifyAttributeChanged();
    }

    mutable T _value;

private:
    mutable std::atomic<bool> _serializable{true};
    mutable std::atomic<bool> _writable{true};
    mutable std::unique_ptr<typename Validator::Impl> _validator;
};

extern template class ValueProperty<std::string>;

} // namespace Core
} // namespace Weft
