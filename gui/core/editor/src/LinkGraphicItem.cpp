#include "Bench/LinkGraphicItem.h"

#include "Bench/ElementEvent.h"
#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/LinkElement.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/Settings.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>

#include <QSet>

#include <cmath>

namespace Bench
{

namespace
{

// Links whose pins moved while a PathBatch is open.
struct PendingPaths
{
    int depth = 0;
    QSet<LinkGraphicItem*> links;
};

PendingPaths& pendingPaths()
{
    static PendingPaths pending;
    return pending;
}

} // namespace

LinkGraphicItem::PathBatch::PathBatch()
{
    ++pendingPaths().depth;
}

LinkGraphicItem::PathBatch::~PathBatch()
{
    PendingPaths& pending = pendingPaths();
    if (--pending.depth > 0)
        return;
    const QSet<LinkGraphicItem*> links = std::move(pending.links);
    pending.links.clear();
    for (LinkGraphicItem* link : links)
        link->updatePath();
}

LinkGraphicItem::LinkGraphicItem() : LinkGraphicItem(nullptr) {}

LinkGraphicItem::LinkGraphicItem(ElementBase* link) : GraphicItemBase(link)
{
    setZValue(3);
    setCursor(Qt::PointingHandCursor);
    setFlag(ItemIsSelectable);
    setFlag(ItemHasNoContents);
}

LinkGraphicItem::~LinkGraphicItem()
{
    pendingPaths().links.remove(this);
    releasePin(_pEndPin);
    releasePin(_pStartPin);
}

void LinkGraphicItem::releasePin(PinGraphicItem* pin)
{
    if (!pin)
        return;
    pin->unregisterObserver(this);
    pin->_links.removeAll(this);
    pin->updateLook();
}

int LinkGraphicItem::type() const
{
    return GraphicItemType::Link;
}

void LinkGraphicItem::setStartPin(PinGraphicItem* pin)
{
    if (pin == _pStartPin)
        return;
    // A replaced pin must not keep this link in its list.
    releasePin(_pStartPin);
    _pStartPin = pin;
    if (!pin)
        return;
    pin->registerObserver(this);
    if (getElement())
        pin->_links.append(this);
    updatePinsOverlap();
}

void LinkGraphicItem::setEndPin(PinGraphicItem* pin)
{
    if (pin == _pEndPin)
        return;
    if (pin && getElement())
        pin->_links.append(this);
    releasePin(_pEndPin);
    _pEndPin = pin;
    if (pin)
        pin->registerObserver(this);
    updatePath();
}

void LinkGraphicItem::setEndPoint(const QPointF& point)
{
    releasePin(_pEndPin);
    _endPoint = point;
    _pEndPin = nullptr;
    updatePath();
}

void LinkGraphicItem::setValid(bool valid)
{
    if (valid == _bValid)
        return;
    _bValid = valid;
    updatePath();
}

PinGraphicItem* LinkGraphicItem::getOutputPin() const
{
    for (PinGraphicItem* pin : {_pStartPin, _pEndPin})
        if (pin && pin->getLinkOrientation() == Qt::AlignRight)
            return pin;
    return nullptr;
}

PinGraphicItem* LinkGraphicItem::getInputPin() const
{
    for (PinGraphicItem* pin : {_pStartPin, _pEndPin})
        if (pin && pin->getLinkOrientation() == Qt::AlignLeft)
            return pin;
    return nullptr;
}

PinGraphicItem* LinkGraphicItem::getRealInputPin() const
{
    for (PinGraphicItem* pin : {_pStartPin, _pEndPin})
        if (pin && !pin->isExportPin() && pin->getPinType() == PinGraphicItem::InputPin)
            return pin;
    return nullptr;
}

PinGraphicItem* LinkGraphicItem::getExportPin() const
{
    for (PinGraphicItem* pin : {_pStartPin, _pEndPin})
        if (pin && pin->isExportPin())
            return pin;
    return nullptr;
}

LinkElement* LinkGraphicItem::tryGetLinkElement() const
{
    ElementBase* element = getElement();
    return element && (element->getType() & ElementType::Link) == ElementType::Link
               ? static_cast<LinkElement*>(element)
               : nullptr;
}

ExportLinkElement* LinkGraphicItem::tryGetExportLinkElement() const
{
    ElementBase* element = getElement();
    return element && (element->getType() & ElementType::ExportLink) == ElementType::ExportLink
               ? static_cast<ExportLinkElement*>(element)
               : nullptr;
}

void LinkGraphicItem::updatePinsOverlap()
{
    _bPinsOverlap = _pStartPin && _pEndPin &&
                    _pStartPin->getLinkSceneArea().intersects(_pEndPin->getLinkSceneArea());
}

void LinkGraphicItem::updatePath()
{
    updatePinsOverlap();
    if (!scene() || (!_pStartPin && !_pEndPin))
        return;
    setFlag(ItemHasNoContents, false);
    prepareGeometryChange();

    QPointF start = _endPoint, end = _endPoint;
    if (PinGraphicItem* output = getOutputPin())
        start = output->mapToScene(output->getLinkPoint());
    if (PinGraphicItem* input = getInputPin())
        end = input->mapToScene(input->getLinkPoint());

    _path.clear();
    QLineF axis;
    if (Settings::instance().get_links_linkShape() == Settings::LineLinkShape)
    {
        _path.moveTo(start);
        _path.lineTo(end);
        axis = QLineF(start, end);
    }
    else
    {
        const double dx = end.x() - start.x();
        double c = 0.7 * std::abs(dx);
        if (std::abs(dx) < 10)
            c = 10;
        if (std::abs(dx) + std::abs(end.y() - start.y()) < 40)
            c = 0;
        _path.moveTo(start);
        _path.cubicTo(QPointF(start.x() + c, start.y()), QPointF(end.x() - c, end.y()), end);
        axis = QLineF(QPointF(start.x() + c / 2, start.y()), QPointF(end.x() - c / 2, end.y()));
    }

    _marker.clear();
    if (_pStartPin && _pEndPin)
    {
        const double pi = 4 * std::atan(1.0);
        const double length = axis.length();
        double alpha = length == 0 ? 0 : std::acos(axis.dx() / length);
        if (axis.dy() >= 0)
            alpha = 2 * pi - alpha;
        const QPointF middle = axis.center();
        auto along = [&](double phi, const QPointF& from)
        { return from + 10 * QPointF(std::sin(alpha + phi), std::cos(alpha + phi)); };
        if (_bValid)
        {
            const QPointF tip(middle.x() + 5 * std::cos(alpha), middle.y() - 5 * std::sin(alpha));
            _marker << tip << along(-2 * pi / 3, tip) << along(-pi / 3, tip) << tip;
        }
        else
        {
            _marker << along(-3 * pi / 4, middle) << along(pi / 4, middle) << middle
                    << along(-pi / 4, middle) << along(3 * pi / 4, middle) << middle;
        }
    }
    _bounds = _marker.boundingRect().united(_path.boundingRect()).adjusted(-2.5, -2.5, 2.5, 2.5);
    update();
}

void LinkGraphicItem::reset()
{
    keepLinkState();
    updatePath();
}

void LinkGraphicItem::keepLinkState()
{
    if (tryGetLinkElement())
        linkState(_bActive, _bSynchronous);
}

QRectF LinkGraphicItem::boundingRect() const
{
    return _bounds;
}

QPainterPath LinkGraphicItem::shape() const
{
    if (!getElement())
        return QGraphicsItem::shape();
    QPainterPathStroker stroker;
    stroker.setWidth(5);
    stroker.setCurveThreshold(1);
    QPainterPath outline = stroker.createStroke(_path);
    if (_bValid)
        outline.addPolygon(_marker.subtracted(outline.toFillPolygon()));
    outline.closeSubpath();
    return outline;
}

void LinkGraphicItem::linkState(bool& active, bool& synchronous) const
{
    active = true;
    synchronous = true;
    if (LinkElement* link = tryGetLinkElement())
    {
        active = link->isActive();
        synchronous = active ? link->isSynchronous() : true;
    }
    else if (ExportLinkElement* exportLink = tryGetExportLinkElement())
    {
        active = exportLink->isActive();
    }
}

void LinkGraphicItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if (_bPinsOverlap && _pStartPin && _pEndPin)
        return;
    bool active = _bActive, synchronous = _bSynchronous;
    // An exported link's state follows the other links of its pin: read anew.
    if (getElement() && !tryGetLinkElement())
        linkState(active, synchronous);

    const Settings& settings = Settings::instance();
    QColor color = settings.get_colors_link();
    if (!active)
        color = settings.get_colors_emptyLink();
    if ((_pStartPin && _pStartPin->isSelected()) || (_pEndPin && _pEndPin->isSelected()))
        color = settings.get_colors_selectionSecondary();
    if (!_bValid)
        color = settings.get_colors_invalidLink();
    if (option && (option->state & QStyle::State_Selected))
        color = settings.get_colors_selection();

    const Look& look = _look.get(qMakePair(color, synchronous),
                                 [&]
                                 {
                                     Look made;
                                     made.line =
                                         QPen(color, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                                     if (!synchronous)
                                         made.line.setDashPattern({3, 3});
                                     made.marker = made.line;
                                     made.marker.setStyle(Qt::SolidLine);
                                     made.fill = QBrush(color);
                                     return made;
                                 });
    painter->setPen(look.line);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(_path);
    painter->setPen(look.marker);
    painter->setBrush(look.fill);
    painter->drawPolygon(_marker, Qt::OddEvenFill);
}

QVariant LinkGraphicItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged)
        setZValue(value.toBool() ? 8 : 3);
    return GraphicItemBase::itemChange(change, value);
}

void LinkGraphicItem::graphicItemEvent(GraphicItemNotifier* sender, QEvent* event)
{
    if (!sender || (sender != _pStartPin && sender != _pEndPin))
        return;
    switch (int(event->type()))
    {
    case MovePinItemEvent::EventType:
        if (pendingPaths().depth > 0)
            pendingPaths().links.insert(this);
        else
            updatePath();
        break;
    case SelectPinItemEvent::EventType:
        for (PinGraphicItem* pin : {_pStartPin, _pEndPin})
            if (pin)
                pin->updateLook();
        update();
        break;
    case DestroyItemEvent::EventType:
        if (sender == _pStartPin)
            _pStartPin = nullptr;
        if (sender == _pEndPin)
            _pEndPin = nullptr;
        for (PinGraphicItem* pin : {_pStartPin, _pEndPin})
            if (pin)
                pin->updateLook();
        update();
        break;
    default:
        break;
    }
}

void LinkGraphicItem::elementEvent(const ElementEvent& event)
{
    if (event.type() == ChangeEventType && event.getElement() == getElement())
    {
        keepLinkState();
        update();
    }
}

void LinkGraphicItem::updateTooltip()
{
    if (!getElement())
    {
        setToolTip("building link");
        return;
    }
    bool active, synchronous;
    linkState(active, synchronous);
    QString text = ElementHelpers::typeToString(getElement());
    if (!active)
        text += "<span style=\"color:#c33\"> (inactive)</span>";
    else
        text += synchronous ? " (synchronous)" : " (asynchronous)";
    setToolTip(text);
}

} // namespace Bench
