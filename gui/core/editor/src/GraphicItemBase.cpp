#include "Bench/GraphicItemBase.h"

#include "Bench/ElementBase.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/GraphicItemObserver.h"
#include "Bench/ResizeableItem.h"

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
        GraphicItemBase::sendEvent(&event);
    }
    _handler.setNotifier(nullptr);
}

void GraphicItemBase::sendEvent(QEvent* event)
{
    if (QGraphicsScene* itemScene = scene())
        QCoreApplication::sendEvent(itemScene, event);
    GraphicItemNotifier::sendEvent(event);
}

bool GraphicItemBase::sceneEvent(QEvent* event)
{
    if (event->type() == QEvent::GraphicsSceneHelp)
        updateTooltip();
    return QGraphicsItem::sceneEvent(event);
}

namespace
{

// Shift alone on a selectable item toggles it like Ctrl.
void shiftAsControl(const QGraphicsItem& item, QGraphicsSceneMouseEvent* event)
{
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
    shiftAsControl(*this, event);
    QGraphicsItem::mouseReleaseEvent(event);
}

QVariant GraphicItemBase::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged && value.value<QGraphicsScene*>())
        reset();
    return value;
}

void GraphicItemBase::updateTooltip() {}

} // namespace Bench
