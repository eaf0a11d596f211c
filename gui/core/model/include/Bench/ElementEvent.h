// Base of the element events: small values built on the sender's stack and
// passed by const reference to every interested observer, synchronously, on
// the GUI thread. Receivers read them during the call only: the pointers they
// carry are valid only for the duration of the delivery.
#pragma once

#include "Bench/Export.h"

namespace Bench
{

class ElementBase;

// The fixed type id of each event class.
enum ElementEventType : unsigned
{
    CreateEventType = 0,
    DestroyingEventType = 1,
    DestroyEventType = 2,
    ChangeParentEventType = 3,
    ChangeEventType = 4,
    RenameEventType = 5,
    ChangeIndexEventType = 6,
    ResetEventType = 7,
    ChangeStyleSheetEventType = 8,
    DisablingEventType = 9,
    EnabledEventType = 10,
    ChangeFactoryEventType = 11,
    BeginBatchEventType = 12,
    EndBatchEventType = 13,
    EnablingEventType = 14
};

// What changed, for events of type ChangeEventType.
enum ChangeEventHint : unsigned
{
    ContentChangeHint = 0,
    MoveChangeHint = 1,
    ResizeChangeHint = 2,
    PropertyChangeHint = 3,
    ScopeLinkChangeHint = 4
};

class BENCH_CORE_API ElementEvent
{
public:
    explicit ElementEvent(ElementBase* element) : _element(element) {}
    ElementEvent(const ElementEvent&) = default;
    ElementEvent& operator=(const ElementEvent&) = default;
    virtual ~ElementEvent();

    virtual unsigned type() const = 0;

    ElementBase* getElement() const { return _element; }

private:
    ElementBase* _element;
};

} // namespace Bench
