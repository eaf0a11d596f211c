// The events graphic items report to their scene and to the items that watch
// them. Built on the stack and delivered synchronously, never posted.
#pragma once

#include "Bench/Export.h"

#include <QEvent>
#include <QGraphicsItem>

namespace Bench
{

class ElementBase;
class MoveableElement;
class PinElement;
class PinGraphicItem;

// type() of the graphic items, by which the scenes tell them apart.
namespace GraphicItemType
{
enum : int
{
    Link = QGraphicsItem::UserType + 1,
    Filter = QGraphicsItem::UserType + 2,
    FilterGroup = QGraphicsItem::UserType + 3,
    Panel = QGraphicsItem::UserType + 4,
    PanelSlideBuilder = QGraphicsItem::UserType + 5,
    Pin = QGraphicsItem::UserType + 6
};
} // namespace GraphicItemType

// A movable item's position changed; sent before the element takes it.
class BENCH_CORE_API MoveItemEvent : public QEvent
{
public:
    static const QEvent::Type EventType = QEvent::Type(1000);
    explicit MoveItemEvent(MoveableElement* element) : QEvent(EventType), _element(element) {}
    MoveableElement* getElement() const { return _element; }

private:
    MoveableElement* _element;
};

// A pin item's scene position changed.
class BENCH_CORE_API MovePinItemEvent : public QEvent
{
public:
    static const QEvent::Type EventType = QEvent::Type(1001);
    explicit MovePinItemEvent(ElementBase* pin) : QEvent(EventType), _pin(pin) {}
    ElementBase* getPin() const { return _pin; }

private:
    ElementBase* _pin;
};

// A pin item's selection state changed.
class BENCH_CORE_API SelectPinItemEvent : public QEvent
{
public:
    static const QEvent::Type EventType = QEvent::Type(1003);
    explicit SelectPinItemEvent(PinGraphicItem* item) : QEvent(EventType), _item(item) {}
    PinGraphicItem* getItem() const { return _item; }

private:
    PinGraphicItem* _item;
};

// A pin bag created the item of one of its pins.
class BENCH_CORE_API CreateItemEvent : public QEvent
{
public:
    static const QEvent::Type EventType = QEvent::Type(1004);
    CreateItemEvent(PinElement* pin, QGraphicsItem* item)
        : QEvent(EventType), _pin(pin), _item(item)
    {
    }
    PinElement* getPin() const { return _pin; }
    QGraphicsItem* getItem() const { return _item; }

private:
    PinElement* _pin;
    QGraphicsItem* _item;
};

// An item bound to an element is being destroyed.
class BENCH_CORE_API DestroyItemEvent : public QEvent
{
public:
    static const QEvent::Type EventType = QEvent::Type(1005);
    explicit DestroyItemEvent(ElementBase* element) : QEvent(EventType), _element(element) {}
    ElementBase* getElement() const { return _element; }

private:
    ElementBase* _element;
};

} // namespace Bench
