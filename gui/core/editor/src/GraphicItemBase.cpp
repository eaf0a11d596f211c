/*
 * Gives graphic items their link to an element and passes their events on to the scene and to
 * registered observers. Joining a scene triggers reset(), and a move is announced to the whole
 * subtree of child items. syncPosition() carries a position from item to element and
 * followPosition() the other way, and the shared guard flag stops one from setting off the other.
 */
#include "Bench/GraphicItemBase.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementEvents.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/GraphicItemObserver.h"
#include "Bench/MoveableElement.h"
#include "Bench/ResizeableItem.h"
#include "Bench/ScopedModifier.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

namespace Bench
{

GraphicItemObserver::~GraphicItemObserver() = default;

ResizeableItem::~ResizeableItem() = default;

GraphicItemNotifier::~GraphicItemNotifier() = default;

void GraphicItemNotifier::registerObserver(GraphicItemObserver* observer)
{
    _observers.insert(observer);
}

void GraphicItemNotifier::unregisterObserver(GraphicItemObserver* observer)
{
    _observers.remove(observer);
}

void GraphicItemNotifier::sendEvent(QEvent* event)
{
    // Iterating over a copy lets observers register or unregister while they are being told. Such
    // changes take effect with the next event.
    const QSet<GraphicItemObserver*> observers = _observers;
    for (GraphicItemObserver* observer : observers)
        observer->graphicItemEvent(this, event);
}

GraphicItemBase::GraphicItemBase(ElementBase* element)
    : _pElement(element), _handler(*this, element)
{
}

GraphicItemBase::~GraphicItemBase()
{
    if (_pElement)
    {
        DestroyItemEvent event(_pElement);
        // Observers and the scene hear of the removal while the item is still registered. The
        // qualified call makes plain that no override of a derived class can run at this point.
        GraphicItemBase::sendEvent(&event);
    }
    _handler.setNotifier(nullptr);
}

void GraphicItemBase::sendEvent(QEvent* event)
{
    // Delivery is synchronous, which is why callers can pass events that live on the stack.
    if (QGraphicsScene* itemScene = scene())
        QCoreApplication::sendEvent(itemScene, event);
    GraphicItemNotifier::sendEvent(event);
}

bool GraphicItemBase::sceneEvent(QEvent* event)
{
    // Tooltips are refreshed only when help is requested, so subclasses can build the text lazily.
    if (event->type() == QEvent::GraphicsSceneHelp)
        updateTooltip();
    return QGraphicsItem::sceneEvent(event);
}

namespace
{

// Shift alone on a selectable item toggles it like Ctrl.
void shiftAsControl(const QGraphicsItem& item, QGraphicsSceneMouseEvent* event)
{
    // Shift must be the only modifier, so Ctrl+Shift passes through unchanged.
    if (event->button() == Qt::LeftButton && (item.flags() & QGraphicsItem::ItemIsSelectable) &&
        event->modifiers() == Qt::ShiftModifier)
        event->setModifiers(Qt::ControlModifier);
}

} // namespace

void GraphicItemBase::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    shiftAsControl(*this, event);
    QGraphicsItem::mousePressEvent(event);
}

void GraphicItemBase::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Converted on release as well, because Qt looks at Ctrl in both handlers when it settles the
    // selection.
    shiftAsControl(*this, event);
    QGraphicsItem::mouseReleaseEvent(event);
}

QVariant GraphicItemBase::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Leaving a scene reports a null scene and causes no reset.
    if (change == ItemSceneHasChanged && value.value<QGraphicsScene*>())
        reset();
    else if (change == ItemPositionHasChanged && scene())
        sendScenePositionChange(this);
    return value;
}

void GraphicItemBase::scenePositionChanged() {}

void GraphicItemBase::sendScenePositionChange(QGraphicsItem* item)
{
    // Children of other types are not told themselves, but the walk still goes through them to
    // reach deeper items.
    if (auto* told = dynamic_cast<GraphicItemBase*>(item))
        told->scenePositionChanged();
    for (QGraphicsItem* child : item->childItems())
        sendScenePositionChange(child);
}

void GraphicItemBase::updateTooltip() {}

QVariant GraphicItemBase::syncPosition(GraphicsItemChange change, const QVariant& value,
                                       MoveableElement* moveable, bool& guard)
{
    // The returned value replaces the proposed position, so items snap to whole units: (10.6, 4.2)
    // becomes (11, 4).
    if (change == ItemPositionChange)
        return QPointF(value.toPointF().toPoint());
    if (change == ItemPositionHasChanged && !guard && moveable)
    {
        // With the guard set, the element's own move event makes followPosition() return at once.
        // The move event is sent before the element takes its new position.
        ScopedModifier<1> updating(guard);
        MoveItemEvent event(moveable);
        sendEvent(&event);
        moveable->setPosition(value.toPointF().toPoint());
    }
    return value;
}

void GraphicItemBase::followPosition(MoveableElement* moveable, bool& guard)
{
    if (guard || !moveable)
        return;
    // Set during setPos() so that syncPosition(), given the same flag, does not write the position
    // back to the element.
    ScopedModifier<1> updating(guard);
    setPos(moveable->getPosition());
}

bool GraphicItemBase::isPropertyChangeOf(const ElementEvent& event, const ElementBase* owner)
{
    // The event comes from the property, whose parent is the owner. Testing owner first keeps a
    // property without a parent from matching a null owner.
    return owner && isPropertyChange(event) && event.getElement()->tryGetParent() == owner;
}

bool GraphicItemBase::isPropertyChange(const ElementEvent& event)
{
    // The type test has to come first, since it is what makes the cast valid.
    return event.type() == ChangeEventType &&
           static_cast<const ChangeElementEvent&>(event).hint() == PropertyChangeHint;
}

} // namespace Bench
