#include "Bench/PanelGraphicItem.h"

#include "PanelViewHost.h"

#include "Bench/ElementEvents.h"
#include "Bench/GraphicItemEvents.h"
#include "Bench/ItemColors.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelView.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/ScopedModifier.h"
#include "Bench/Settings.h"
#include "Bench/UndoEngine.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace Bench
{

namespace
{

const qreal PanelRestingZ = 4;
const qreal PanelSelectedZ = 7;
const double PinMargin = 14;
const double PinSpacing = 10;
const int FlowEditorModes = 1;

bool differs(const QSizeF& a, const QSizeF& b)
{
    return !qFuzzyCompare(a.width(), b.width()) || !qFuzzyCompare(a.height(), b.height());
}

QPainterPath cornerTriangle(int position)
{
    const double sx = (position & ResizerGraphicItem::Right) ? -1 : 1;
    const double sy = (position & ResizerGraphicItem::Bottom) ? -1 : 1;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(6 * sx, 0);
    path.lineTo(0, 6 * sy);
    path.closeSubpath();
    return path.translated(2 * sx, 2 * sy);
}

} // namespace

PanelGraphicItem::ResizerGraphic::ResizerGraphic(int position, PanelGraphicItem* item)
    : ResizerGraphicItem(position, item), _path(cornerTriangle(position)), _pItem(item)
{
}

QRectF PanelGraphicItem::ResizerGraphic::boundingRect() const
{
    return _path.boundingRect().adjusted(-3, -3, 3, 3);
}

void PanelGraphicItem::ResizerGraphic::paint(QPainter* painter, const QStyleOptionGraphicsItem*,
                                             QWidget*)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(Settings::instance().get_colors_panel());
    painter->drawPath(_path);
}

void PanelGraphicItem::ResizerGraphic::applySize(const QSizeF& size)
{
    if (UndoEngine* undo = UndoEngine::instancePtr())
        undo->beginResize(_pItem->getElement());
    _pItem->resize(size);
}

void PanelGraphicItem::ResizerGraphic::applyPosition(const QPointF& position)
{
    if (UndoEngine* undo = UndoEngine::instancePtr())
        undo->beginResize(_pItem->getElement());
    _pItem->getElement()->setPosition(position.toPoint());
}

QSizeF PanelGraphicItem::ResizerGraphic::currentSize() const
{
    return _pItem->getSize();
}

QPointF PanelGraphicItem::ResizerGraphic::currentPosition() const
{
    return _pItem->pos();
}

void PanelGraphicItem::ResizerGraphic::endResize()
{
    if (UndoEngine* undo = UndoEngine::instancePtr())
        undo->endMove();
}

PanelGraphicItem::PanelGraphicItem(PanelElement* panel)
    : GraphicItemBase(panel), _host(std::make_unique<PanelViewHost>()),
      _pInputBag(new PinBagGraphicItem(panel, PinBagGraphicItem::InputSide)),
      _pOutputBag(new PinBagGraphicItem(panel, PinBagGraphicItem::OutputSide))
{
    setAcceptHoverEvents(true);
    setFlag(ItemIsSelectable);
    setFlag(ItemIsMovable);
    setFlag(ItemSendsGeometryChanges);
    setCursor(Qt::SizeAllCursor);
    setZValue(PanelRestingZ);
    for (PinBagGraphicItem* bag : {_pInputBag, _pOutputBag})
    {
        bag->setMargin(PinMargin);
        bag->setFlag(ItemStacksBehindParent);
        bag->setParentItem(this);
        bag->registerObserver(this);
    }
    for (int position : {ResizerGraphicItem::TopLeft, ResizerGraphicItem::TopRight,
                         ResizerGraphicItem::BottomLeft, ResizerGraphicItem::BottomRight})
    {
        auto* resizer = new ResizerGraphic(position, this);
        resizer->hide();
        _resizers.append(resizer);
    }
}

PanelGraphicItem::~PanelGraphicItem()
{
    _pInputBag->unregisterObserver(this);
    _pOutputBag->unregisterObserver(this);
    clearView();
}

int PanelGraphicItem::type() const
{
    return GraphicItemType::Panel;
}

PanelElement* PanelGraphicItem::getElement() const
{
    return static_cast<PanelElement*>(GraphicItemBase::getElement());
}

QGraphicsItem* PanelGraphicItem::getContentItem() const
{
    return _host->contentItem;
}

QGraphicsProxyWidget* PanelGraphicItem::getProxy() const
{
    return _host->proxy;
}

PanelView* PanelGraphicItem::getView() const
{
    return _host->view;
}

QFont PanelGraphicItem::titleFont()
{
    QFont font("Segoe UI");
    font.setWeight(QFont::Normal);
    font.setPixelSize(13);
    return font;
}

QRectF PanelGraphicItem::boundingRect() const
{
    const int t = int(_titleHeight);
    return QRectF(-6, -t - 4, _size.width() + 12, _size.height() + t + 10);
}

void PanelGraphicItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const double t = _titleHeight;
    const double w = _size.width();
    const double h = _size.height();
    const Settings& settings = Settings::instance();
    QLinearGradient gradient(0, 0, 0, 200);
    gradient.setColorAt(0, QColor(235, 231, 231));
    gradient.setColorAt(1, QColor(189, 189, 189));
    painter->setBrush(gradient);
    if (option->state & QStyle::State_Selected)
    {
        QPen pen(settings.get_colors_selection(), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
    }
    else
    {
        painter->setPen(QPen(settings.get_colors_panel(), 1));
    }
    painter->drawRect(QRectF(-1, -t - 3, w + 2, t + h + 4));
    painter->setPen(Qt::black);
    painter->setFont(titleFont());
    painter->drawText(QRect(0, int(-t - 2), int(w), int(t)), Qt::AlignHCenter | Qt::AlignVCenter,
                      getElement()->getElementName());
    painter->setPen(Qt::NoPen);
    if (getElement()->getInternalPanel())
    {
        painter->setBrush(Qt::white);
    }
    else
    {
        // No instance (disabled, or its plug-in is missing): hatched.
        painter->setBrush(diagonalStripes(QColor(238, 238, 238), Qt::white));
    }
    painter->drawRect(QRect(0, 0, int(w), int(h)));
}

void PanelGraphicItem::reset()
{
    ScopedModifier<1> updating(_bUpdating);
    prepareGeometryChange();
    if (getElement()->getInternalPanel())
        createView();
    setPos(getElement()->getPosition());
    updateGeometry(true);
}

void PanelGraphicItem::createView()
{
    if (_host->create(getElement(), this, FlowEditorModes, false, _resizers.first()))
    {
        updateGeometry(false);
        update();
    }
}

void PanelGraphicItem::clearView()
{
    _host->clear();
    update();
}

double PanelGraphicItem::requiredPinHeight() const
{
    return std::max(_pOutputBag->requiredHeight(PinSpacing),
                    _pInputBag->requiredHeight(PinSpacing));
}

void PanelGraphicItem::updateGeometry(bool measureTitle)
{
    PanelElement* panel = getElement();
    if (measureTitle)
    {
        const QRectF title = QFontMetricsF(titleFont()).boundingRect(panel->getElementName());
        _titleWidth = title.width();
        _titleHeight = title.height();
    }
    const QSizeF minimum(int(_titleWidth), int(requiredPinHeight() - _titleHeight - 2));
    const QSizeF panelSize(panel->getSize());
    const QSizeF size = panelSize.expandedTo(minimum).expandedTo(QSizeF(5, 5));
    if (differs(size, _size))
    {
        prepareGeometryChange();
        _size = size;
        const QRectF pinRect = QRectF(QPointF(0, 0), size).adjusted(-2, -int(_titleHeight), 2, 2);
        _pInputBag->placeInRect(pinRect);
        _pOutputBag->placeInRect(pinRect);
        if (QGraphicsItem* content = _host->contentItem)
            content->setPos(int(size.width() - panelSize.width()) / 2,
                            int(size.height() - panelSize.height()) / 2);
    }
    for (ResizerGraphicItem* resizer : _resizers)
        resizer->reposition();
    update();
}

void PanelGraphicItem::resize(const QSizeF& contentSize)
{
    const double minimumWidth = std::max(30.0, _titleWidth);
    const double minimumHeight = std::max(10.0, requiredPinHeight() - _titleHeight - 2);
    getElement()->setSize(QSizeF(std::max(contentSize.width(), minimumWidth),
                                 std::max(contentSize.height(), minimumHeight))
                              .toSize());
}

void PanelGraphicItem::resizeItem(const QSizeF& outerSize)
{
    resize(QSizeF(outerSize.width() - 7, outerSize.height() - (_titleHeight + 5)));
}

void PanelGraphicItem::graphicItemEvent(GraphicItemNotifier* sender, QEvent* event)
{
    const bool fromBag = sender == _pInputBag || sender == _pOutputBag;
    const int type = int(event->type());
    if (fromBag && (type == CreateItemEvent::EventType || type == DestroyItemEvent::EventType))
        updateGeometry(false);
}

void PanelGraphicItem::setResizersVisible(bool visible)
{
    for (ResizerGraphicItem* resizer : _resizers)
        resizer->setVisible(visible);
}

void PanelGraphicItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    setResizersVisible(true);
    GraphicItemBase::hoverEnterEvent(event);
}

void PanelGraphicItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setResizersVisible(false);
    GraphicItemBase::hoverLeaveEvent(event);
}

QVariant PanelGraphicItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged)
        setZValue(value.toBool() ? PanelSelectedZ : PanelRestingZ);
    const QVariant result = syncPosition(change, value, getElement(), _bUpdating);
    return GraphicItemBase::itemChange(change, result);
}

void PanelGraphicItem::updateTooltip()
{
    setToolTip(panelTooltip(getElement()));
}

void PanelGraphicItem::elementEvent(const ElementEvent& event)
{
    PanelElement* panel = getElement();
    switch (panelEventAction(event, panel))
    {
    case PanelEventAction::FollowPosition:
        followPosition(panel, _bUpdating);
        break;
    case PanelEventAction::FollowSize:
        if (!_bUpdating)
        {
            ScopedModifier<1> updating(_bUpdating);
            updateGeometry(false);
        }
        break;
    case PanelEventAction::Rename:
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
