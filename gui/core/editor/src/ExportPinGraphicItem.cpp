/*
 * Shows an exported pin as a movable arrow with a label and keeps it in step with its element.
 * Moves of the item go through itemChange to the element, and element events come back through
 * elementEvent, with _bUpdating passed along both ways. The border colour comes from the flow
 * owning the pin's group, which is observed separately. The item's origin is the link point, and
 * the drawing is shifted around it by arrowOrigin.
 */
#include "Bench/ExportPinGraphicItem.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementNames.h"
#include "Bench/ExportPinElements.h"
#include "Bench/ExportPinGraphicItemPainter.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/ItemColors.h"
#include "Bench/ScopedModifier.h"
#include "Bench/Settings.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Bench
{

namespace
{

const qreal ExportPinRestingZ = 2;
const qreal ExportPinSelectedZ = 6;
const double ArrowSize = 36;

// The flow of the group that owns the exported pin.
FilterManagerElement* owningFlow(const PinElement* pin)
{
    // A pin without a parent, or with a parent that is no filter group, has no flow; callers have
    // to cope with null.
    auto* group = dynamic_cast<FilterGroupElementBase*>(pin->tryGetParent());
    return group ? group->getFilterManager() : nullptr;
}

} // namespace

ExportPinGraphicItem::ExportPinGraphicItem(PinElement* exportPin)
    : PinGraphicItem(exportPin), _pPainter(new ExportPinGraphicItemPainter()),
      _flowObserver(*this, owningFlow(exportPin), ElementNotifier::Scope::Near)
{
    _pPainter->setLabelPlacement(getPinType() == InputPin
                                     ? ExportPinGraphicItemPainter::LabelLeft
                                     : ExportPinGraphicItemPainter::LabelRight);
    setFlag(ItemIsMovable);
    // Without it Qt reports no position changes, and the element would never move.
    setFlag(ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setZValue(ExportPinRestingZ);
    setCursor(Qt::PointingHandCursor);
}

ExportPinGraphicItem::~ExportPinGraphicItem()
{
    // The observer is detached first, so that no flow event can reach updateColors once the
    // painter is deleted.
    _flowObserver.setNotifier(nullptr);
    delete _pPainter;
}

// Top left corner of the arrow's square, centred vertically on the link point. An input pin starts
// at (-36, -18) and ends at x = 0; an output pin starts at (0, -18) and extends to x = 36.
QPointF ExportPinGraphicItem::arrowOrigin() const
{
    return QPointF(getPinType() == InputPin ? -ArrowSize : 0, -ArrowSize / 2);
}

QRectF ExportPinGraphicItem::boundingRect() const
{
    return _pPainter->boundingRect().translated(arrowOrigin());
}

// Only the arrow's square reacts to the mouse; the rest of the bounding rectangle, such as the
// label, does not.
QPainterPath ExportPinGraphicItem::shape() const
{
    QPainterPath path;
    path.addRect(QRectF(arrowOrigin(), QSizeF(ArrowSize, ArrowSize)));
    return path;
}

void ExportPinGraphicItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                 QWidget* widget)
{
    painter->save();
    painter->translate(arrowOrigin());
    _pPainter->setFillColor(Settings::instance().get_colors_link());
    _pPainter->paint(painter, option, widget);
    painter->restore();
}

QPointF ExportPinGraphicItem::getLinkPoint() const
{
    return QPointF(0, 0);
}

Qt::Alignment ExportPinGraphicItem::getLinkOrientation() const
{
    return getPinType() == InputPin ? Qt::AlignRight : Qt::AlignLeft;
}

// A 10 by 10 square inside the arrow, touching the link point: x runs from -10 to 0 for an input
// pin and from 0 to 10 for an output pin. Drags starting here build links, and the cursor changes
// over it.
QRectF ExportPinGraphicItem::getLinkArea() const
{
    switch (getPinType())
    {
    case InputPin:
        return QRectF(-10, -5, 10, 10);
    case OutputPin:
        return QRectF(0, -5, 10, 10);
    }
    return QRectF();
}

bool ExportPinGraphicItem::isExportPin() const
{
    return true;
}

bool ExportPinGraphicItem::isAttached() const
{
    auto* exported = dynamic_cast<ExportPinElement*>(getElement());
    return exported && exported->tryGetExportedPin() != nullptr;
}

void ExportPinGraphicItem::updateColors()
{
    _pPainter->setFillColor(Settings::instance().get_colors_link());
    _pPainter->setBorderColor(flowColor(owningFlow(getElement())));
}

// Reloads name, colours and position from the element. setPos triggers itemChange, where the
// raised _bUpdating marks the move as coming from the element rather than the user.
void ExportPinGraphicItem::reset()
{
    ScopedModifier<1> updating(_bUpdating);
    // Has to come before the new name is set, because the scene must learn of the change while the
    // old bounding rectangle still holds.
    prepareGeometryChange();
    _pPainter->setName(getElement()->getElementName().toHtmlEscaped());
    updateColors();
    if (auto* moveable = dynamic_cast<MoveableElement*>(getElement()))
        setPos(moveable->getPosition());
}

void ExportPinGraphicItem::updateTooltip()
{
    setToolTip(ElementHelpers::whatIsIt(getElement(), 0, "."));
}

void ExportPinGraphicItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // Matches the test in mouseMoveEvent, so the cross shows where a drag would build a link
    // instead of moving the pin.
    setCursor(getLinkArea().contains(event->pos()) ? Qt::CrossCursor : Qt::PointingHandCursor);
    PinGraphicItem::hoverMoveEvent(event);
}

void ExportPinGraphicItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // A drag that started on the link point builds a link (the scene does
    // it); the pin stays where it is, also when the pointer leaves the area.
    if ((event->buttons() & Qt::LeftButton) && (flags() & ItemIsMovable) &&
        getLinkArea().contains(event->buttonDownPos(Qt::LeftButton)))
    {
        event->accept();
        return;
    }
    PinGraphicItem::mouseMoveEvent(event);
}

// syncPosition may replace the proposed value, so its result, not the original, is handed to the
// base class.
QVariant ExportPinGraphicItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    auto* moveable = dynamic_cast<MoveableElement*>(getElement());
    QVariant result = syncPosition(change, value, moveable, _bUpdating);
    if (change == ItemPositionHasChanged)
    {
        // Sent only once the position has really changed, so receivers that ask the item for its
        // position get the new one.
        MovePinItemEvent moved(getElement());
        sendEvent(&moved);
    }
    else if (change == ItemSelectedHasChanged)
    {
        // A selected pin is raised from 2 to 6, above the resting pins it overlaps.
        setZValue(value.toBool() ? ExportPinSelectedZ : ExportPinRestingZ);
    }
    return PinGraphicItem::itemChange(change, result);
}

// Events of the pin itself are handled first and also passed to the base class. Other events
// matter only if they change a property of the owning flow, whose colour the border shows.
void ExportPinGraphicItem::elementEvent(const ElementEvent& event)
{
    PinElement* pin = getElement();
    ElementBase* element = event.getElement();
    if (element == pin)
    {
        if (event.type() == RenameEventType)
        {
            prepareGeometryChange();
            _pPainter->setName(pin->getElementName().toHtmlEscaped());
        }
        else if (event.type() == ChangeEventType &&
                 static_cast<const ChangeElementEvent&>(event).hint() == MoveChangeHint)
        {
            // The element was moved from elsewhere, so here the item follows the element.
            followPosition(dynamic_cast<MoveableElement*>(pin), _bUpdating);
        }
        PinGraphicItem::elementEvent(event);
        return;
    }
    if (!isPropertyChange(event))
        return;
    // Looked up for each event, so the comparison uses the group the pin belongs to now.
    const ElementBase* flow = owningFlow(pin);
    if (isPropertyChangeOf(event, flow))
    {
        updateColors();
        update();
    }
}

} // namespace Bench
