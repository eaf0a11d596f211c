/*
 * Wraps a property change in an object that can be tested for need, run directly, or split into a
 * worker step and a later announcement. In the base class the worker step is plain set and the
 * announcement does nothing. The text setters prepare a Change at construction, so that
 * setOnWorker applies it and announce reports its outcome.
 */
#include "Bench/PropertySetters.h"

#include <Poco/Exception.h>

#include <utility>

namespace Bench
{

PropertySetterBase::~PropertySetterBase() = default;

bool PropertySetterBase::shouldSerialize() const
{
    return true;
}

void PropertySetterBase::setOnWorker() const
{
    set();
}

void PropertySetterBase::announce(const std::exception*) const {}

const Weft::Core::AbstractProperty* PropertySetterBase::getInternalProperty() const
{
    return _property.getInternal();
}

void CommandPropertySetter::set() const
{
    const Weft::Core::CommandProperty* command = getInternalProperty();
    if (!command)
        throw Poco::IllegalStateException("The property '" +
                                          getProperty().getElementName().toStdString() +
                                          "' has no command to execute");
    command->execute();
}

AnyPropertySetter::AnyPropertySetter(PropertyElement& property, const std::string& text)
    : PropertySetterImpl(property), _text(text), _change(property, text)
{
}

AnyPropertySetter::AnyPropertySetter(PropertyElement& property, const std::string& text,
                                     PropertyElement::Change change)
    : PropertySetterImpl(property), _text(text), _change(std::move(change))
{
}

bool AnyPropertySetter::shouldSet() const
{
    // Compares texts, not values: against a current "1", the text "1.0" counts as a change.
    return getProperty().get() != _text;
}

void AnyPropertySetter::set() const
{
    getProperty().set(_text);
}

void AnyPropertySetter::setOnWorker() const
{
    _change.apply();
}

void AnyPropertySetter::announce(const std::exception* failure) const
{
    _change.announce(failure);
}

UnsavedPropertySetter::UnsavedPropertySetter(PropertyElement& property, const std::string& text)
    : AnyPropertySetter(property, text, PropertyElement::Change::unsaved(property, text))
{
}

void UnsavedPropertySetter::set() const
{
    // Runs the unsaved change prepared by the constructor; the inherited set would go through the
    // property's ordinary set instead.
    getChange().run();
}

} // namespace Bench
