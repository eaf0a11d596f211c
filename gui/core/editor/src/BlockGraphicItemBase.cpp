/*
 * Keeps a block-like item's body and its two pin bags in step. When a pin item appears or goes,
 * the bag's event leads to updateLayout(), which gives the painter a height that fits both sides
 * and then places the bags along the resulting body. Painting and bounds come from the painter,
 * which this item owns and deletes.
 */
#include "Bench/BlockGraphicItemBase.h"

#include "Bench/GraphicItemEvents.h"
#include "Bench/GraphicItemPainter.h"
#include "Bench/PinBagGraphicItem.h"

#include <QCursor>
#include <QPainterPath>

#include <algorithm>

namespace Bench
{

namespace
{

const qreal BlockRestingZ = 2;
const qreal BlockSelectedZ = 6;
const double PinSpacing = 5;

} // namespace

BlockGraphicItemBase::BlockGraphicItemBase(ElementBase* element, MoveableElement* moveable,
                                           PinManager* pins, ElementNotifier* flow,
                                           GraphicItemPainter* painter)
    : GraphicItemBase(element), _pPainter(painter),
      _pInputBag(new PinBagGraphicItem(pins, PinBagGraphicItem::InputSide)),
      _pOutputBag(new PinBagGraphicItem(pins, PinBagGraphicItem::OutputSide)),
      _flowObserver(*this, flow, ElementNotifier::Scope::Near), _pMoveable(moveable)
{
    setFlag(ItemIsSelectable);
    setFlag(ItemIsMovable);
    // Without this flag Qt does not report position changes to itemChange(), so syncPosition()
    // would not see a drag.
    setFlag(ItemSendsGeometryChanges);
    setZValue(BlockRestingZ);
    setCursor(Qt::PointingHandCursor);
    for (PinBagGraphicItem* bag : {_pInputBag, _pOutputBag})
    {
        bag->setFlag(ItemStacksBehindParent);
        bag->registerObserver(this);
        bag->setParentItem(this);
    }
}

BlockGraphicItemBase::~BlockGraphicItemBase()
{
    // Both bags stop reporting before either is deleted, as updateLayout() reads both of them and
    // the painter.
    _pInputBag->unregisterObserver(this);
    _pOutputBag->unregisterObserver(this);
    delete _pInputBag;
    delete _pOutputBag;
    delete _pPainter;
    _flowObserver.setNotifier(nullptr);
}

QRectF BlockGraphicItemBase::boundingRect() const
{
    return _pPainter->boundingRect();
}

QPainterPath BlockGraphicItemBase::shape() const
{
    // Only the body takes clicks, not the margin that the painter's bounds add around it.
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), _pPainter->size()));
    return path;
}

void BlockGraphicItemBase::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                 QWidget* widget)
{
    _pPainter->paint(painter, option, widget);
}

void BlockGraphicItemBase::updateLayout()
{
    _pPainter->setMinimumHeight(
        std::max(_pInputBag->requiredHeight(PinSpacing), _pOutputBag->requiredHeight(PinSpacing)));
    // Qt has to be told before boundingRect() returns new bounds, so this precedes the size()
    // read.
    if (_pPainter->isGeometryStale())
        prepareGeometryChange();
    const QRectF body(QPointF(0, 0), _pPainter->size());
    _pInputBag->placeInRect(body);
    _pOutputBag->placeInRect(body);
}

void BlockGraphicItemBase::graphicItemEvent(GraphicItemNotifier* sender, QEvent* event)
{
    const bool fromBag = sender == _pInputBag || sender == _pOutputBag;
    const int type = int(event->type());
    if (fromBag && (type == CreateItemEvent::EventType || type == DestroyItemEvent::EventType))
        updateLayout();
}

QVariant BlockGraphicItemBase::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // A selected block rises from 2 to 6, above the unselected ones.
    if (change == ItemSelectedHasChanged)
        setZValue(value.toBool() ? BlockSelectedZ : BlockRestingZ);
    const QVariant result = syncPosition(change, value, _pMoveable, _bUpdating);
    return GraphicItemBase::itemChange(change, result);
}

} // namespace Bench
