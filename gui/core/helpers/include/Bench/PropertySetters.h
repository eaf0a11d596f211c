// One property change described as an object, for the asynchronous property
// updater: whether to make it, whether the property is saved, and the change
// itself. A change the updater runs on its worker thread is made in two
// halves: setOnWorker() touches only the engine side; announce() then tells
// the element and its observers on the GUI thread.
#pragma once

#include "Bench/Export.h"
#include "Bench/PropertyElement.h"
#include "Bench/TypedProperty.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/CommandProperty.h"

#include <exception>
#include <string>

namespace Bench
{

class BENCH_CORE_API PropertySetterBase
{
public:
    explicit PropertySetterBase(PropertyElement& property) : _property(property) {}
    PropertySetterBase(const PropertySetterBase&) = default;
    virtual ~PropertySetterBase();

    virtual bool shouldSet() const = 0;
    virtual bool shouldSerialize() const;
    // The whole change, on the calling thread.
    virtual void set() const = 0;

    // The worker half; set() in the base. A setter whose set() tells the
    // element must split it.
    virtual void setOnWorker() const;
    // The GUI-thread half, once the worker half has ended; failure is what it
    // raised, or null. Nothing in the base.
    virtual void announce(const std::exception* failure) const;

    PropertyElement& getProperty() const { return _property; }
    // Null when the element has no engine property.
    const Weft::Core::AbstractProperty* getInternalProperty() const;

private:
    PropertyElement& _property; // not owned
};

template <class T> class PropertySetterImpl : public PropertySetterBase
{
public:
    using PropertySetterBase::PropertySetterBase;

    // Null when the element has no engine property of that class.
    const T* getInternalProperty() const
    {
        return dynamic_cast<const T*>(PropertySetterBase::getInternalProperty());
    }
};

// Executes a command property; a command is never saved.
class BENCH_CORE_API CommandPropertySetter : public PropertySetterImpl<Weft::Core::CommandProperty>
{
public:
    using PropertySetterImpl::PropertySetterImpl;

    bool shouldSet() const override { return true; }
    bool shouldSerialize() const override { return false; }
    // Poco::IllegalStateException when the element has no engine command.
    void set() const override;
};

// Sets a property from its text form. The text is kept by reference, so it
// must outlive the setter. One setter serves one change at a time.
class BENCH_CORE_API AnyPropertySetter : public PropertySetterImpl<Weft::Core::AbstractProperty>
{
public:
    AnyPropertySetter(PropertyElement& property, const std::string& text);

    // Whether the text differs from the property's current text.
    bool shouldSet() const override;
    void set() const override;
    void setOnWorker() const override;
    void announce(const std::exception* failure) const override;

protected:
    AnyPropertySetter(PropertyElement& property, const std::string& text,
                      PropertyElement::Change change);
    PropertyElement::Change& getChange() const { return _change; }

private:
    const std::string& _text;
    mutable PropertyElement::Change _change; // the two halves of an asynchronous change
};

// Sets a property that is not saved (a switch such as "open") from its text
// form: the same change as AnyPropertySetter, without the saved-text check
// that PropertyElement::set makes, and never an undo step.
class BENCH_CORE_API UnsavedPropertySetter : public AnyPropertySetter
{
public:
    UnsavedPropertySetter(PropertyElement& property, const std::string& text);

    bool shouldSerialize() const override { return false; }
    void set() const override;
};

// Sets a typed value property (T is a Weft::Core::ValueProperty<V>) to a
// value, only when it differs. The value is kept by reference, so it must
// outlive the setter. One setter serves one change at a time.
template <class T> class ValuePropertySetter : public PropertySetterImpl<T>
{
public:
    using Value = typename T::ValueType;

    ValuePropertySetter(PropertyElement& property, const Value& value)
        : PropertySetterImpl<T>(property), _value(value),
          _enabled(property.getInternal() != nullptr),
          _change(PropertyElement::Change::typed(property, [this] { write(); }))
    {
    }
    // The change writes through this setter.
    ValuePropertySetter(const ValuePropertySetter&) = delete;
    ValuePropertySetter& operator=(const ValuePropertySetter&) = delete;

    // Poco::IllegalStateException "Cannot get property '<name>' (not
    // enabled)" without an engine property.
    bool shouldSet() const override
    {
        const Weft::Core::AbstractProperty& internal =
            this->getProperty().getEnabledInternal("get");
        return !(typedProperty<Value>(internal).get() == _value);
    }
    void set() const override { this->getProperty().template setValueChecked<Value>(_value); }
    void setOnWorker() const override
    {
        // The refusals of setValueChecked: none without an engine property,
        // nothing for a read-only one.
        if (!this->getProperty().getEnabledInternal("set").isWritable())
            return;
        _change.apply();
    }
    void announce(const std::exception* failure) const override
    {
        // A change begun without an engine property wrote nothing to tell.
        if (_enabled)
            _change.announce(failure);
    }

private:
    void write() const
    {
        typedProperty<Value>(this->getProperty().getEnabledInternal("set")).set(_value);
    }

    const Value& _value;
    const bool _enabled;
    mutable PropertyElement::Change _change; // the two halves of an asynchronous change
};

} // namespace Bench
