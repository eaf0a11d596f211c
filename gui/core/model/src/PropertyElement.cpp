#include "Bench/PropertyElement.h"

#include "Bench/ElementEvents.h"
#include "Bench/TypedProperty.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/CommandProperty.h"

#include <Poco/Exception.h>
#include <QVariant>

namespace Bench
{

PropertyElement::PropertyElement(ElementBase* parent, const Weft::Core::AbstractProperty* property)
    : ElementBase(parent), _internal(property), _name(QString::fromStdString(property->getName())),
      _visible(true)
{
    // A command has no value; its text is read from the engine when asked.
    if (!dynamic_cast<const Weft::Core::CommandProperty*>(property))
    {
        try
        {
            _value = property->serialize();
        }
        catch (const std::exception&)
        {
            // The value is read again from the engine on every get().
        }
    }
    _visible = isVisible(getHelpContent("hidden"));
}

PropertyElement::PropertyElement(ElementBase* parent, const QString& name, const std::string& value)
    : ElementBase(parent), _internal(nullptr), _name(name), _value(value), _visible(false)
{
}

std::string PropertyElement::get() const
{
    return _internal ? _internal->serialize() : _value;
}

void PropertyElement::set(const std::string& value)
{
    Change change(*this, value);
    try
    {
        change.apply();
    }
    catch (const std::exception& e)
    {
        change.announce(&e);
        throw;
    }
    change.announce(nullptr);
}

template <class Write> void PropertyElement::apply(Write write)
{
    const std::string previous = _internal->serialize();
    try
    {
        write();
    }
    catch (const std::exception& e)
    {
        // The property may have changed before it refused the value.
        _value = _internal->serialize();
        if (_value != previous)
            sendEvent(PropertyElementEvent(this, previous, &e));
        throw;
    }
    _value = _internal->serialize();
    if (_value != previous)
        sendEvent(PropertyElementEvent(this, previous, nullptr));
}

PropertyElement::Change::Change(PropertyElement& element, const std::string& value)
    : _element(element), _internal(element._internal), _value(value)
{
}

void PropertyElement::Change::apply()
{
    _applied = false;
    if (!_internal || !_internal->isWritable())
        return;
    _element.checkSerializable();
    _previous = _internal->serialize();
    _applied = true;
    _internal->deSerialize(_value);
}

void PropertyElement::Change::announce(const std::exception* failure)
{
    if (!_internal)
    {
        const std::string previous = _element._value;
        _element._value = _value;
        _element.sendEvent(PropertyElementEvent(&_element, previous, nullptr));
        return;
    }
    if (!_applied)
        return;
    // The property may have changed before it refused the text.
    _element._value = _internal->serialize();
    if (_element._value != _previous)
        _element.sendEvent(PropertyElementEvent(&_element, _previous, failure));
}

template <class T> T PropertyElement::getValueChecked() const
{
    if (!_internal)
        throw Poco::IllegalStateException("Cannot get property '" + _name.toStdString() +
                                          "' (not enabled)");
    return typedProperty<T>(*_internal).get();
}

template <class T> void PropertyElement::setValueChecked(const T& value)
{
    if (!_internal)
        throw Poco::IllegalStateException("Cannot set property '" + _name.toStdString() +
                                          "' (not enabled)");
    if (!_internal->isWritable())
        return;
    const Weft::Core::ValueProperty<T>& typed = typedProperty<T>(*_internal);
    apply([&typed, &value] { typed.set(value); });
}

template BENCH_CORE_API int PropertyElement::getValueChecked<int>() const;
template BENCH_CORE_API void PropertyElement::setValueChecked<int>(const int& value);

void PropertyElement::restore(const std::string& value)
{
    if (_internal)
    {
        if (!_internal->isWritable())
            return;
        checkSerializable();
        _internal->deSerialize(value);
    }
    _value = value;
}

void PropertyElement::updateEvent()
{
    sendEvent(PropertyElementEvent(this, nullptr));
}

bool PropertyElement::isWritable() const
{
    return _internal && _internal->isWritable();
}

bool PropertyElement::isSerializable() const
{
    return !_internal || _internal->isSerializable();
}

bool PropertyElement::isCommand() const
{
    return dynamic_cast<const Weft::Core::CommandProperty*>(_internal) != nullptr;
}

bool PropertyElement::isVisible(const QString& hidden)
{
    return hidden.isEmpty() || !QVariant(hidden).toBool();
}

QString PropertyElement::translateHelpPath(const QString& key) const
{
    return "properties.property[@dynamicname=" + _name + "]." + key;
}

void PropertyElement::checkSerializable() const
{
    if (!_internal->isSerializable())
        throw Poco::IllegalStateException("The property '" + _name.toStdString() +
                                          "' is not serializable!");
}

} // namespace Bench
