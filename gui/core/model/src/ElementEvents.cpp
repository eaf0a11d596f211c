/*
 * Gives events the type and hint by which receivers tell them apart without a dynamic_cast. Move
 * and property events derive from the change event and differ from it by hint, so a receiver
 * checks type() first and hint() after casting.
 */
#include "Bench/ElementEvents.h"

#include "Bench/MoveableElement.h"
#include "Bench/PropertyElement.h"

namespace Bench
{

ElementEvent::~ElementEvent() = default;

unsigned CreateElementEvent::type() const
{
    return CreateEventType;
}

unsigned DestroyingElementEvent::type() const
{
    return DestroyingEventType;
}

unsigned DestroyElementEvent::type() const
{
    return DestroyEventType;
}

unsigned ChangeParentElementEvent::type() const
{
    return ChangeParentEventType;
}

unsigned ChangeElementEvent::type() const
{
    // ElementBase::isNear() casts to ChangeElementEvent on this value alone, so no class outside
    // that branch may return it.
    return ChangeEventType;
}

unsigned ChangeElementEvent::hint() const
{
    return ContentChangeHint;
}

// The base class needs an element, which the moveable supplies through toElement(); it must
// therefore not be null.
MoveElementEvent::MoveElementEvent(MoveableElement* moveable, const QPoint& previousPosition)
    : ChangeElementEvent(moveable->toElement()), _moveable(moveable),
      _previousPosition(previousPosition)
{
}

unsigned MoveElementEvent::hint() const
{
    return MoveChangeHint;
}

// The flag keeps "no previous value given" apart from a previous value that is an empty text.
PropertyElementEvent::PropertyElementEvent(PropertyElement* element,
                                           const std::exception* exception)
    : ChangeElementEvent(element), _exception(exception), _hasPreviousValue(false)
{
}

PropertyElementEvent::PropertyElementEvent(PropertyElement* element,
                                           const std::string& previousValue,
                                           const std::exception* exception)
    : ChangeElementEvent(element), _exception(exception), _previousValue(previousValue),
      _hasPreviousValue(true)
{
}

unsigned PropertyElementEvent::hint() const
{
    return PropertyChangeHint;
}

PropertyElement* PropertyElementEvent::getElement() const
{
    // The downcast holds because both constructors accept only a PropertyElement and hand it to
    // the base.
    return static_cast<PropertyElement*>(ChangeElementEvent::getElement());
}

QString PropertyElementEvent::getPropertyName() const
{
    return getElement()->getElementName();
}

bool PropertyElementEvent::isSerializable() const
{
    return getElement()->isSerializable();
}

unsigned RenameElementEvent::type() const
{
    return RenameEventType;
}

unsigned ChangeIndexElementEvent::type() const
{
    return ChangeIndexEventType;
}

unsigned ResetElementEvent::type() const
{
    // ElementBase::sendEvent() compares with this value: a reset skips childEvent() and does not
    // climb to the parent.
    return ResetEventType;
}

unsigned ChangeStyleSheetEvent::type() const
{
    return ChangeStyleSheetEventType;
}

unsigned BeginBatchElementEvent::type() const
{
    return BeginBatchEventType;
}

unsigned EndBatchElementEvent::type() const
{
    return EndBatchEventType;
}

} // namespace Bench
