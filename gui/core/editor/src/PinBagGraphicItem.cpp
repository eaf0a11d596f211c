/*
 * Holds the pin items of one side of a block, group or panel and spreads them evenly over its
 * height. _items finds an item by its element, _pins keeps the display order, and both hold the
 * same items. Changes to the pins set _bDirty, and layoutPins then places them and refreshes the
 * painted area. Under a block item the bag paints its pins itself; elsewhere the pins paint
 * themselves.
 */
#include "Bench/PinBagGraphicItem.h"

#include "Bench/BlockGraphicItemBase.h"
#include "Bench/ElementEvents.h"
#include "Bench/ElementRole.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/PinElement.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/PinManager.h"
#include "Bench/PinManagerElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include <QPainterPath>

#include <algorithm>

namespace Bench
{

PinBagGraphicItem::PinBagGraphicItem(PinManager* manager, int side)
    : GraphicItemBase(manager->toElement()), _pManager(manager), _side(side)
{
    setFlag(ItemHasNoContents);
    // Its pins hear of its moves.
    setFlag(ItemSendsGeometryChanges);
}

PinBagGraphicItem::~PinBagGraphicItem()
{
    clear();
}

QRectF PinBagGraphicItem::boundingRect() const
{
    return _pinArea;
}

QPainterPath PinBagGraphicItem::shape() const
{
    // An empty shape keeps the bag from being hit by the mouse, so clicks reach the pins or
    // whatever lies below.
    return QPainterPath();
}

void PinBagGraphicItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    for (PinGraphicItem* pin : _pins)
        pin->paintInBag(painter);
}

QVariant PinBagGraphicItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemParentHasChanged)
    {
        // Set before the pins are told, because followBag asks the bag whether it draws them.
        _bDrawsPins = dynamic_cast<BlockGraphicItemBase*>(parentItem()) != nullptr;
        setFlag(ItemHasNoContents, !_bDrawsPins);
        for (PinGraphicItem* pin : _pins)
            pin->followBag();
        updatePinArea();
    }
    return GraphicItemBase::itemChange(change, value);
}

// The area stays empty while the pins draw themselves. It has to be renewed after pins move, come
// or go, or the bag would paint outside its boundingRect.
void PinBagGraphicItem::updatePinArea()
{
    QRectF area;
    if (_bDrawsPins)
        for (const PinGraphicItem* pin : _pins)
            area |= pin->boundingRect().translated(pin->pos());
    if (area == _pinArea)
        return;
    prepareGeometryChange();
    _pinArea = area;
}

void PinBagGraphicItem::updateTooltip() {}

double PinBagGraphicItem::requiredHeight(double spacing) const
{
    const int n = _pins.size();
    // For three pins and a spacing of 5 this is 30 for the pins, 10 for the two gaps, plus both
    // margins.
    return n == 0 ? 0 : 2 * _margin + 10 * n + (n - 1) * spacing;
}

void PinBagGraphicItem::setHeight(double height)
{
    if (height == _height)
        return;
    _height = height;
    _bDirty = true;
    layoutPins();
}

// Pins are 10 wide, so the input bag is shifted left by 10 and its pins touch the rectangle's left
// edge from outside; output pins start at the right edge.
void PinBagGraphicItem::placeInRect(const QRectF& rect)
{
    if (_side == InputSide)
        setPos(rect.x() - 10, rect.y());
    else
        setPos(rect.x() + rect.width(), rect.y());
    setHeight(rect.height());
}

void PinBagGraphicItem::layoutPins()
{
    if (!_bDirty)
        return;
    const int n = _pins.size();
    // If the pins and margins do not fit, the margin shrinks, but not below 5. Three pins in a
    // height of 35 that is too small for the full margin get max(5, 2.5) = 5; their centres fall
    // at 5, 17.5 and 30, so their tops are at 0, 12.5 and 25. A single pin goes in the middle.
    const double needed = n == 0 ? 0 : 10.0 * n + 2 * _margin;
    double margin = _margin;
    if (needed > _height)
        margin = std::max(5.0, (_height - 10.0 * n) / 2);
    for (int i = 0; i < n; ++i)
    {
        PinGraphicItem* item = _pins[i];
        const double t = n == 1 ? 0.5 : double(i) / (n - 1);
        item->setPos(item->x(),
                     (_height - 2 * margin) * t + margin - item->boundingRect().height() / 2);
    }
    _bDirty = false;
    updatePinArea();
    update();
}

void PinBagGraphicItem::clear()
{
    // The containers are emptied before the items are deleted, so neither holds a dying item
    // meanwhile.
    const QList<PinGraphicItem*> items = _items.values();
    _items.clear();
    _pins.clear();
    qDeleteAll(items);
    _bDirty = true;
}

namespace
{

template <class Pin> QList<PinElement*> asPins(const QList<Pin*>& pins)
{
    QList<PinElement*> result;
    for (Pin* pin : pins)
        result.append(pin);
    return result;
}

} // namespace

QList<PinElement*> PinBagGraphicItem::sidePins() const
{
    // A block's look-up list keeps an inserted pin last; the bag shows the
    // block's own order, that of its engine pins.
    if (auto* block = dynamic_cast<PinManagerElement*>(_pManager))
        return _side == InputSide ? asPins(block->getInputPins()) : asPins(block->getOutputPins());
    return _side == InputSide ? asPins(_pManager->getInputPins())
                              : asPins(_pManager->getOutputPins());
}

void PinBagGraphicItem::reset()
{
    clear();
    for (PinElement* pin : sidePins())
        createPinItem(pin);
    // A height that was set earlier is kept; only a bag without one takes the height its pins
    // need.
    if (_height == 0)
        _height = requiredHeight(5);
    layoutPins();
}

// Leaves the placing to the caller, which must run layoutPins afterwards. The event goes out once
// the item is listed and has its parent.
void PinBagGraphicItem::createPinItem(PinElement* pin)
{
    auto* item = new PinGraphicItem(pin);
    _items.insert(pin, item);
    _pins.append(item);
    item->setParentItem(this);
    _bDirty = true;
    CreateItemEvent event(pin, item);
    sendEvent(&event);
}

bool PinBagGraphicItem::isOnSide(const ElementBase* element) const
{
    const unsigned type = _side == InputSide ? ElementType::InputPin : ElementType::OutputPin;
    // All bits of the side's type must be set; sharing some of them is not enough.
    return element && element->getParent() == getElement() && (element->getType() & type) == type;
}

void PinBagGraphicItem::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    switch (event.type())
    {
    case CreateEventType:
        if (isOnSide(element))
        {
            createPinItem(static_cast<PinElement*>(element));
            layoutPins();
        }
        break;
    case DestroyEventType:
    {
        // The side is not tested here: a pin of the other side is simply not found in _items.
        if (!element || element->getParent() != getElement())
            break;
        auto* pin = static_cast<PinElement*>(element);
        PinGraphicItem* item = _items.take(pin);
        if (!item)
            break;
        _pins.removeOne(item);
        item->setParentItem(nullptr);
        delete item;
        _bDirty = true;
        // The item is gone by now, so the event carries the element.
        DestroyItemEvent destroyed(pin);
        sendEvent(&destroyed);
        layoutPins();
        break;
    }
    case ChangeIndexEventType:
        if (isOnSide(element))
        {
            auto* pin = static_cast<PinElement*>(element);
            PinGraphicItem* item = _items.value(pin);
            if (!item)
                break;
            // The target index comes from the element's order, the current one from the bag. If
            // the two lists differ in length, an index past the end is skipped.
            const int to = sidePins().indexOf(pin);
            const int from = _pins.indexOf(item);
            if (from < 0 || to < 0 || to >= _pins.size())
                break;
            _pins.move(from, to);
            _bDirty = true;
            layoutPins();
        }
        break;
    case ResetEventType:
        if (element == getElement())
            reset();
        break;
    default:
        break;
    }
}

} // namespace Bench
