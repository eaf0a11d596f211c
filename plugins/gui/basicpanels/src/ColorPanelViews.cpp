/*
 * Shows the panel's current colour in two ways: as the window brush of a plain widget and as the
 * fill of a rectangle in a graphics scene. Both views read the colour from the panel in updateView
 * and then hand over to their base class. The graphic view also takes its rectangle from the
 * panel's size in resizeView.
 */
#include "Bench/ColorPanelViews.h"

#include "Bench/ColorPanel.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QPalette>
#include <QPen>
#include <QWidget>

namespace Bench
{

ColorWidgetPanelView::ColorWidgetPanelView(ColorPanel* panel)
    : WidgetPanelView(panel), _panel(panel), _widget(std::make_unique<QWidget>())
{
    // As a child of another widget, a plain QWidget paints its palette's Window brush only with
    // this flag.
    _widget->setAutoFillBackground(true);
}

ColorWidgetPanelView::~ColorWidgetPanelView() = default;

void ColorWidgetPanelView::updateView()
{
    QPalette palette = _widget->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(_panel->getCurrentColor()));
    _widget->setPalette(palette);
    WidgetPanelView::updateView();
}

ColorGraphicPanelView::ColorGraphicPanelView(ColorPanel* panel)
    : GraphicPanelView(panel), _panel(panel), _item(std::make_unique<QGraphicsRectItem>())
{
    _item->setPen(Qt::NoPen);
    _item->setBrush(QBrush(Qt::white));
}

ColorGraphicPanelView::~ColorGraphicPanelView() = default;

QGraphicsItem* ColorGraphicPanelView::getGraphicItem() const
{
    return _item.get();
}

void ColorGraphicPanelView::updateView()
{
    _item->setBrush(QBrush(_panel->getCurrentColor()));
    GraphicPanelView::updateView();
}

void ColorGraphicPanelView::resizeView()
{
    const QSize size = _panel->getSize();
    _item->setRect(0, 0, size.width(), size.height());
}

} // namespace Bench
