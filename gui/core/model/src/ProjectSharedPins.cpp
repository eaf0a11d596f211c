// Output pins the project offers to the slides under names of their own, and
// what goes along when an element below the project is destroyed.
#include "Bench/ElementEvents.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ElementNames.h"
#include "Bench/PanelElement.h"
#include "Bench/Project.h"
#include "Bench/SharedOutputPinElement.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Bench
{

namespace
{

const unsigned SharedType = SharedOutputPinElement::Type;

} // namespace

// All checks come before the element is made, so a refusal changes nothing. They keep names and
// source pins unique among the shared pins, which is why the lookups below can stop at the first
// match.
SharedOutputPinElement* Project::createSharedPin(const QString& name, OutputPinElement* pin)
{
    if (!pin)
        throw Poco::NullPointerException(ElementHelpers::nullExceptionText(SharedType));
    ElementHelpers::throwIfWrong(SharedType, name);
    const ElementBase* owner = pin->getParent();
    const QString pinName = pin->getElementName();
    // A pin of a block has the block as owner and the flow as container. A shared pin is owned by
    // the project, which has nothing above it, so null tells that the pin is a shared one.
    const ElementBase* container = owner->tryGetParent();
    if (!container)
        throw Poco::IllegalStateException(
            ElementHelpers::formatText("Cannot share the @ which is itself a shared output pin",
                                       pin->getType(), pinName, nullptr));
    // The owner must sit directly in a flow. The pin of a block inside a group is refused, as its
    // container is the group; a pin of that group passes if the group itself lies in the flow.
    if (!container->is(FilterManagerRole))
        throw Poco::IllegalStateException(ElementHelpers::formatText(
            "Cannot share the @ which is inside a group", pin->getType(), pinName, nullptr));
    if (!owner->is(FilterRole) && !owner->is(FilterGroupRole))
        throw Poco::IllegalStateException(ElementHelpers::formatText(
            QString("Cannot share the @ which has a parent different of ") +
                ElementHelpers::itypeToString(ElementType::Filter) + " or " +
                ElementHelpers::itypeToString(ElementType::FilterGroup) + " type",
            pin->getType(), pinName, nullptr));
    if (pin->is(SharedType))
        throw Poco::IllegalStateException(ElementHelpers::formatText(
            "Cannot share with slides the @", SharedType, name, nullptr));
    if (hasSharedPin(name))
        throw Poco::ExistsException(ElementHelpers::existExceptionText(SharedType, name, nullptr));
    if (hasSharedPin(pin))
        throw Poco::ExistsException(ElementHelpers::formatText("@ is already shared with slides",
                                                               pin->getType(), pinName, nullptr));
    auto* shared = new SharedOutputPinElement(name, pin, this);
    // Kept in two lists, as one of the project's output pins and as a shared pin; removeSharedPin
    // has to clear both. Observers are told after both are filled.
    _outputPins.append(shared);
    _sharedPins.append(shared);
    notifyChildAdded(shared);
    return shared;
}

void Project::removeSharedPin(SharedOutputPinElement* pin)
{
    if (!pin)
        throw Poco::NullPointerException(ElementHelpers::nullExceptionText(SharedType));
    // Only the project's own: anything else is not ours to delete.
    if (!_sharedPins.contains(pin))
        throw Poco::NotFoundException(
            ElementHelpers::notFoundExceptionText(SharedType, pin->getDisplayName(), nullptr));
    // Begins the destruction while the pin is still listed; both lists drop it before the guard
    // goes out of scope.
    ScopedDestroyChild destroy(pin);
    _outputPins.removeOne(pin);
    _sharedPins.removeOne(pin);
}

// Having no shared pin for this source is normal and does nothing; childEvent relies on that,
// since it calls here for output pins whether they are shared or not.
void Project::removeSharedPin(OutputPinElement* source)
{
    for (SharedOutputPinElement* shared : _sharedPins)
    {
        // Must leave the loop right after the removal, which changes the list being walked.
        if (shared->getSharedPin() == source)
            return removeSharedPin(shared);
    }
}

bool Project::hasSharedPin(const OutputPinElement* source) const
{
    return std::any_of(_sharedPins.begin(), _sharedPins.end(),
                       [source](const SharedOutputPinElement* shared)
                       { return shared->getSharedPin() == source; });
}

bool Project::hasSharedPin(const QString& name) const
{
    return std::any_of(_sharedPins.begin(), _sharedPins.end(),
                       [&name](const SharedOutputPinElement* shared)
                       { return shared->getElementName() == name; });
}

// The source must not be null: it is asked for its type and name when nothing matches.
SharedOutputPinElement* Project::getSharedPin(const OutputPinElement* source) const
{
    for (SharedOutputPinElement* shared : _sharedPins)
    {
        if (shared->getSharedPin() == source)
            return shared;
    }
    throw Poco::NotFoundException(ElementHelpers::notFoundExceptionText(
        source->getType(), source->getDisplayName(), nullptr));
}

SharedOutputPinElement* Project::getSharedPin(const QString& name) const
{
    for (SharedOutputPinElement* shared : _sharedPins)
    {
        if (shared->getElementName() == name)
            return shared;
    }
    throw Poco::NotFoundException(ElementHelpers::notFoundExceptionText(SharedType, name, nullptr));
}

void Project::removeSharedPins()
{
    // Ends because each removal shortens the list, and takes the pins in the reverse order of
    // their creation.
    while (!_sharedPins.isEmpty())
        removeSharedPin(_sharedPins.last());
}

// Acts only on the announcement of a destruction, while the element can still be asked for its
// type and its panel factory.
void Project::childEvent(const ElementEvent& event)
{
    if (event.type() != DestroyingEventType)
        return;
    ElementBase* element = event.getElement();
    if (element->is(ElementType::Panel))
    {
        // A panel moving to another container stays enabled.
        if (!static_cast<const DestroyingElementEvent&>(event).isChangingParent())
            onPanelDestroying(static_cast<PanelElement*>(element));
    }
    else if (element->is(ElementType::OutputPin))
    {
        // A shared pin must not outlive its source. The cast selects the overload that takes a
        // source; given a shared pin it finds nothing, because createSharedPin does not accept one
        // as source.
        removeSharedPin(static_cast<OutputPinElement*>(element));
    }
}

} // namespace Bench
