/*
 * Shows a panel in the slide editor as an item that can be selected, moved and resized by eight
 * handles. The panel element holds the real position and size: the handles write to it, and
 * elementEvent brings changes back into the item's cached width and height through updateGeometry.
 * The live view is kept in a PanelViewHost and takes no input, apart from double clicks that a
 * widget asks for through a property and that are passed on by hand. _bUpdating is raised while
 * the item follows its element, and a size event arriving meanwhile is dropped.
 */
#include "Bench/PanelSlideBuilderGraphicItem.h"

#include "PanelViewHost.h"

#include "Bench/ElementEvents.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelView.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/ScopedModifier.h"
#include "Bench/UndoEngine.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Bench
{

namespace
{

const qreal SlidePanelRestingZ = 4;
const qreal SlidePanelSelectedZ = 7;
const int SlideEditorModes = 3;

// Builds a handle's outline with the origin as the marked point on the panel's edge. The shapes
// lie wholly outside the panel: Top adds a rectangle from (-5, 0) to (5, 5) and shifts it up by 5,
// so it spans y from -5 to 0. A corner is an L of two rectangles: TopLeft covers (-5, -5) to (5,
// 0) and (-5, 0) to (0, 5), which leaves the panel's own quadrant free. Another position gives an
// empty path.
QPainterPath handlePath(int position)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    switch (position)
    {
    case ResizerGraphicItem::Top:
        path.addRect(-5, 0, 10, 5);
        return path.translated(0, -5);
    case ResizerGraphicItem::Bottom:
        path.addRect(-5, -5, 10, 5);
        return path.translated(0, 5);
    case ResizerGraphicItem::Left:
        path.addRect(0, -5, 5, 10);
        return path.translated(-5, 0);
    case ResizerGraphicItem::Right:
        path.addRect(-5, -5, 5, 10);
        return path.translated(5, 0);
    case ResizerGraphicItem::TopLeft:
        path.addRect(0, 0, 10, 5);
        path.addRect(0, 5, 5, 5);
        return path.translated(-5, -5);
    case ResizerGraphicItem::TopRight:
        path.addRect(-10, 0, 10, 5);
        path.addRect(-5, 5, 5, 5);
        return path.translated(5, -5);
    case ResizerGraphicItem::BottomLeft:
        path.addRect(0, -5, 10, 5);
        path.addRect(0, -10, 5, 5);
        return path.translated(-5, 5);
    case ResizerGraphicItem::BottomRight:
        path.addRect(-10, -5, 10, 5);
        path.addRect(-5, -10, 5, 5);
        return path.translated(5, 5);
    default:
        return path;
    }
}

} // namespace

PanelSlideBuilderGraphicItem::ResizerGraphic::ResizerGraphic(int position,
                                                             PanelSlideBuilderGraphicItem* item)
    : ResizerGraphicItem(position, item), _path(handlePath(position)), _pItem(item)
{
}

QRectF PanelSlideBuilderGraphicItem::ResizerGraphic::boundingRect() const
{
    // The extra unit leaves room for antialiased edges, while shape() keeps the exact outline for
    // hit tests.
    return _path.boundingRect().adjusted(-1, -1, 1, 1);
}

QPainterPath PanelSlideBuilderGraphicItem::ResizerGraphic::shape() const
{
    return _path;
}

void PanelSlideBuilderGraphicItem::ResizerGraphic::paint(QPainter* painter,
                                                         const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(_color);
    painter->drawPath(_path);
}

// beginResize goes first, while the element still has its old size; endResize later closes the
// recording. Without an undo engine the size still changes, just unrecorded. toSize rounds to
// whole units, so a width of 120.6 becomes 121.
void PanelSlideBuilderGraphicItem::ResizerGraphic::applySize(const QSizeF& size)
{
    if (UndoEngine* undo = UndoEngine::instancePtr())
        undo->beginResize(_pItem->getElement());
    _pItem->getElement()->setSize(size.toSize());
}

void PanelSlideBuilderGraphicItem::ResizerGraphic::applyPosition(const QPointF& position)
{
    if (UndoEngine* undo = UndoEngine::instancePtr())
        undo->beginResize(_pItem->getElement());
    _pItem->getElement()->setPosition(position.toPoint());
}

QSizeF PanelSlideBuilderGraphicItem::ResizerGraphic::currentSize() const
{
    return QSizeF(_pItem->getElement()->getSize());
}

QPointF PanelSlideBuilderGraphicItem::ResizerGraphic::currentPosition() const
{
    return QPointF(_pItem->getElement()->getPosition());
}

void PanelSlideBuilderGraphicItem::ResizerGraphic::endResize()
{
    if (UndoEngine* undo = UndoEngine::instancePtr())
        undo->endMove();
}

PanelSlideBuilderGraphicItem::PanelSlideBuilderGraphicItem(PanelElement* panel)
    : GraphicItemBase(panel), _host(std::make_unique<PanelViewHost>()),
      _pNameLabel(new QGraphicsSimpleTextItem(this)),
      _pInputBag(new PinBagGraphicItem(panel, PinBagGraphicItem::InputSide)),
      _pOutputBag(new PinBagGraphicItem(panel, PinBagGraphicItem::OutputSide))
{
    // Lets sceneEventFilter see the proxy's events before the proxy does.
    setFiltersChildEvents(true);
    setAcceptHoverEvents(true);
    setZValue(SlidePanelRestingZ);
    setFlag(ItemIsSelectable);
    setFlag(ItemIsMovable);
    setFlag(ItemSendsGeometryChanges);
    setCursor(Qt::SizeAllCursor);
    QFont font("Verdana");
    font.setWeight(QFont::Bold);
    _pNameLabel->setFont(font);
    _pNameLabel->setBrush(Qt::white);
    // The label and the handles start hidden; hovering or selecting the item shows them through
    // setDecorationsVisible.
    _pNameLabel->hide();
    for (int position :
         {ResizerGraphicItem::Top, ResizerGraphicItem::Left, ResizerGraphicItem::Bottom,
          ResizerGraphicItem::Right, ResizerGraphicItem::TopLeft, ResizerGraphicItem::TopRight,
          ResizerGraphicItem::BottomLeft, ResizerGraphicItem::BottomRight})
    {
        auto* resizer = new ResizerGraphic(position, this);
        resizer->hide();
        _resizers.append(resizer);
    }
    // The parent is set once the bag is fully built, so that the bag's own itemChange runs for it;
    // a virtual call from a base constructor would not reach that override.
    _pInputBag->setParentItem(this);
    _pOutputBag->setParentItem(this);
}

PanelSlideBuilderGraphicItem::~PanelSlideBuilderGraphicItem()
{
    // Must happen before the base destructor, which deletes child items: the proxy would go as a
    // child and take the embedded widget with it, although the view is still there.
    clearView();
}

int PanelSlideBuilderGraphicItem::type() const
{
    return GraphicItemType::PanelSlideBuilder;
}

PanelElement* PanelSlideBuilderGraphicItem::getElement() const
{
    return static_cast<PanelElement*>(GraphicItemBase::getElement());
}

QGraphicsItem* PanelSlideBuilderGraphicItem::getContentItem() const
{
    return _host->contentItem;
}

QGraphicsProxyWidget* PanelSlideBuilderGraphicItem::getProxy() const
{
    return _host->proxy;
}

PanelView* PanelSlideBuilderGraphicItem::getView() const
{
    return _host->view;
}

QRectF PanelSlideBuilderGraphicItem::contentRect() const
{
    return QRectF(0, 0, _width, _height);
}

QRectF PanelSlideBuilderGraphicItem::boundingRect() const
{
    // The margin of 5 holds the selection band and matches the adjustment in paint. The result
    // depends on _width and _height, so they may change only after prepareGeometryChange.
    return contentRect().adjusted(-5, -5, 5, 5);
}

void PanelSlideBuilderGraphicItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                         QWidget*)
{
    const QRectF r = contentRect();
    const bool selected = option->state & QStyle::State_Selected;
    if (selected)
    {
        // A translucent band around the panel.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 30));
        painter->drawPolygon(QPolygonF(r.adjusted(-5, -5, 5, 5)).subtracted(QPolygonF(r)));
    }
    painter->setPen(QPen(QBrush(Qt::black), 1, selected ? Qt::SolidLine : Qt::DotLine,
                         Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // Half a unit inwards keeps the one-unit outline inside contentRect.
    painter->drawPolygon(QPolygonF(r.adjusted(0.5, 0.5, -0.5, -0.5)));
}

void PanelSlideBuilderGraphicItem::reset()
{
    // Covers the whole method because setPos below leads to itemChange, which hands this flag to
    // syncPosition.
    ScopedModifier<1> updating(_bUpdating);
    PanelElement* panel = getElement();
    _pNameLabel->setText(panel->getElementName());
    if (panel->getInternalPanel())
        createView();
    setPos(panel->getPosition());
    // Forced, because the label's text was just set and needs a new place even when the panel's
    // size is unchanged.
    updateGeometry(true);
}

void PanelSlideBuilderGraphicItem::createView()
{
    // create returns false when a view exists already or the panel has no instance, so a second
    // call changes nothing.
    if (_host->create(getElement(), this, SlideEditorModes, true, nullptr))
    {
        updateGeometry(false);
        update();
    }
}

void PanelSlideBuilderGraphicItem::clearView()
{
    _host->clear();
    update();
}

void PanelSlideBuilderGraphicItem::updateGeometry(bool force)
{
    const QSizeF size(getElement()->getSize());
    const bool changed =
        !qFuzzyCompare(size.width(), _width) || !qFuzzyCompare(size.height(), _height);
    if (changed)
    {
        // Has to come before the new width and height are stored, since boundingRect is computed
        // from them and the scene must first note the old area.
        prepareGeometryChange();
        _width = size.width();
        _height = size.height();
        _pInputBag->placeInRect(contentRect());
        _pOutputBag->placeInRect(contentRect());
    }
    if (changed || force)
    {
        // The label sits above the panel, right-aligned with a gap of 5 if it fits, otherwise
        // centred. On a panel 100 wide, a label of 60 goes to x = 35, while one of 120 goes to x =
        // -10 and sticks out equally on both sides.
        const QRectF label = _pNameLabel->boundingRect();
        const double x =
            label.width() + 5 <= _width ? _width - label.width() - 5 : (_width - label.width()) / 2;
        _pNameLabel->setPos(x, -label.height());
    }
    for (ResizerGraphicItem* resizer : _resizers)
        resizer->reposition();
}

void PanelSlideBuilderGraphicItem::resizeItem(const QSizeF& outerSize)
{
    // Writes to the element alone; _width and _height wait for updateGeometry, which the
    // FollowSize case of elementEvent runs.
    getElement()->setSize(outerSize.toSize());
}

const char* const PanelSlideBuilderGraphicItem::TakesDoubleClick = "slideEditorTakesDoubleClick";

bool PanelSlideBuilderGraphicItem::sceneEventFilter(QGraphicsItem* watched, QEvent* event)
{
    // Returning false lets the event through. That holds for children other than the proxy, for a
    // host without a proxy, and for the events that mouseDoubleClickEvent is sending on itself.
    if (!watched || watched != _host->proxy || _forwarding)
        return false;
    // A widget panel reacts to the mouse in the slide editor only where it
    // asked to: double clicks, and the keys of the editor they open.
    if (widgetTakesDoubleClick())
    {
        switch (event->type())
        {
        case QEvent::GraphicsSceneMouseDoubleClick:
        case QEvent::FocusIn:
            return false;
        case QEvent::FocusOut:
            // Focus came with a double click and goes with it.
            _host->proxy->setFlag(ItemIsFocusable, false);
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            if (_host->proxy->hasFocus())
                return false;
            break;
        default:
            break;
        }
    }
    // Returning true keeps the event from the proxy, and ignoring it leaves it unaccepted, so that
    // a mouse event can go on to an item beneath.
    event->ignore();
    return true;
}

// A true result also means that the proxy and its widget exist, which mouseDoubleClickEvent relies
// on. A widget without the property counts as false.
bool PanelSlideBuilderGraphicItem::widgetTakesDoubleClick() const
{
    const QWidget* widget = _host->proxy ? _host->proxy->widget() : nullptr;
    return widget && widget->property(TakesDoubleClick).toBool();
}

// The inert proxy accepts no mouse buttons, so the scene delivers the double click here, and
// sendEvent hands it to the proxy directly.
void PanelSlideBuilderGraphicItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Selects as any press does; then the widget sees the double click too.
    GraphicItemBase::mouseDoubleClickEvent(event);
    QGraphicsProxyWidget* proxy = _host->proxy;
    if (!widgetTakesDoubleClick() || !scene())
        return;
    const QPointF at = proxy->mapFromScene(event->scenePos());
    if (!proxy->contains(at))
        return;
    const QPointF pos = event->pos();
    // The proxy expects pos() in its own coordinates. The item's value is put back after the
    // forwarding, for whoever handles the event next.
    event->setPos(at);
    // The release ends the proxy's own grab, which it keeps until one comes.
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setPos(at);
    release.setScenePos(event->scenePos());
    release.setScreenPos(event->screenPos());
    release.setButton(event->button());
    release.setButtons(Qt::NoButton);
    release.setModifiers(event->modifiers());
    // Focusable for as long as what the double click opened keeps the focus.
    proxy->setFlag(ItemIsFocusable, true);
    // Without this flag sceneEventFilter would swallow the release, as it is not among the events
    // a widget may ask for.
    _forwarding = true;
    scene()->sendEvent(proxy, event);
    scene()->sendEvent(proxy, &release);
    _forwarding = false;
    event->setPos(pos);
}

void PanelSlideBuilderGraphicItem::setDecorationsVisible(bool visible)
{
    _pNameLabel->setVisible(visible);
    for (ResizerGraphicItem* resizer : _resizers)
        resizer->setVisible(visible);
}

void PanelSlideBuilderGraphicItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    setDecorationsVisible(true);
    GraphicItemBase::hoverEnterEvent(event);
}

void PanelSlideBuilderGraphicItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    // A selected panel keeps its label and handles when the mouse leaves; they go when it is
    // deselected.
    if (!isSelected())
        setDecorationsVisible(false);
    GraphicItemBase::hoverLeaveEvent(event);
}

QVariant PanelSlideBuilderGraphicItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged)
    {
        // Going from 4 to 7 lifts a selected panel, with its handles, above the panels at rest.
        setZValue(value.toBool() ? SlidePanelSelectedZ : SlidePanelRestingZ);
        setDecorationsVisible(value.toBool());
    }
    const QVariant result = syncPosition(change, value, getElement(), _bUpdating);
    // The base class gets the value syncPosition returned, which may differ from the one passed
    // in.
    return GraphicItemBase::itemChange(change, result);
}

void PanelSlideBuilderGraphicItem::updateTooltip()
{
    setToolTip(panelTooltip(getElement()));
}

void PanelSlideBuilderGraphicItem::elementEvent(const ElementEvent& event)
{
    PanelElement* panel = getElement();
    switch (panelEventAction(event, panel))
    {
    case PanelEventAction::FollowPosition:
        followPosition(panel, _bUpdating);
        break;
    case PanelEventAction::FollowSize:
        // While reset or an earlier size event is at work, updateGeometry is already due or
        // running, so a nested event is skipped.
        if (!_bUpdating)
        {
            ScopedModifier<1> updating(_bUpdating);
            updateGeometry(false);
        }
        break;
    case PanelEventAction::Rename:
        _pNameLabel->setText(panel->getElementName());
        // Forced, because a new name changes the label's width but not the panel's size.
        updateGeometry(true);
        break;
    case PanelEventAction::DropView:
        clearView();
        break;
    case PanelEventAction::MakeView:
        createView();
        break;
    case PanelEventAction::None:
        break;
    }
}

} // namespace Bench
