#include "Bench/PropertyElement.h"

#include "Bench/ElementEvents.h"
#include "Bench/TypedProperty.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/CommandProperty.h"

#include "Util/System/ScopeExit.h"

#include <Poco/Exception.h>
#include <QVariant>

namespace Bench
{

namespace
{

// The engine property that a change on this thread is writing, if any.
thread_local const Weft::Core::AbstractProperty* applying = nullptr;

} // namespace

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
    Change(*this, value).run();
}

bool PropertyElement::setIfChanged(const std::string& value)
{
    if (get() == value)
        return false;
    set(value);
    return true;
}

bool PropertyElement::isApplying(const Weft::Core::AbstractProperty& property)
{
    return applying == &property;
}

bool PropertyElement::isApplyingAny()
{
    return applying != nullptr;
}

PropertyElement::Change::Change(PropertyElement& element, const std::string& value)
    : _element(element), _internal(element._internal), _value(value)
{
}

PropertyElement::Change::Change(PropertyElement& element, std::function<void()> write)
    : _element(element), _internal(element._internal), _write(std::move(write))
{
}

PropertyElement::Change PropertyElement::Change::unsaved(PropertyElement& element,
                                                         const std::string& value)
{
    Change change(element, value);
    change._checkSaved = false;
    return change;
}

PropertyElement::Change PropertyElement::Change::typed(PropertyElement& element,
                                                       std::function<void()> write)
{
    return Change(element, std::move(write));
}

void PropertyElement::Change::apply()
{
    _applied = false;
    if (!_internal || !_internal->isWritable())
        return;
    if (_value && _checkSaved)
        _element.checkSerializable();
    _previous = _internal->serialize();
    _applied = true;
    const Weft::Core::AbstractProperty* outer = applying;
    applying = _internal;
    Util::System::ScopeExit restore([outer] { applying = outer; });
    if (_value)
        _internal->deSerialize(*_value);
    else
        _write();
}

void PropertyElement::Change::announce(const std::exception* failure)
{
    if (!_internal)
    {
        const std::string previous = _element._value;
        _element._value = *_value;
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

void PropertyElement::Change::run()
{
    try
    {
        apply();
    }
    catch (const std::exception& e)
    {
        announce(&e);
        throw;
    }
    announce(nullptr);
}

const Weft::Core::AbstractProperty& PropertyElement::getEnabledInternal(const char* verb) const
{
    if (!_internal)
        throw Poco::IllegalStateException(std::string("Cannot ") + verb + " property '" +
                                          _name.toStdString() + "' (not enabled)");
    return *_internal;
}

void PropertyElement::writeChecked(const std::function<void()>& write)
{
    if (!getEnabledInternal("set").isWritable())
        return;
    Change(*this, write).run();
}

template <class T> T PropertyElement::getValueChecked() const
{
    return typedProperty<T>(getEnabledInternal("get")).get();
}

template <class T> void PropertyElement::setValueChecked(const T& value)
{
    if (!getEnabledInternal("set").isWritable())
        return;
    const Weft::Core::ValueProperty<T>& typed = typedProperty<T>(*_internal);
    writeChecked([&typed, &value] { typed.set(value); });
}

template BENCH_CORE_API int PropertyElement::getValueChecked<int>() const;
template BENCH_CORE_API void PropertyElement::setValueChecked<int>(const int& value);
template BENCH_CORE_API bool PropertyElement::getValueChecked<bool>() const;
template BENCH_CORE_API void PropertyElement::setValueChecked<bool>(const bool& value);
template BENCH_CORE_API std::string PropertyElement::getValueChecked<std::string>() const;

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
