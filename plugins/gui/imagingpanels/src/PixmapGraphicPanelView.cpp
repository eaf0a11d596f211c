/*
 * Shows the panel's display image in a pixmap item that the view owns. An update replaces the
 * pixmap, and when its pixel size differs from the last one it sets the scale first and then tells
 * of the new size.
 */
#include "Bench/PixmapGraphicPanelView.h"

#include "Bench/ImagingImagePanel.h"
#include "Bench/PixmapScale.h"

#include <QGraphicsPixmapItem>
#include <QPixmap>

namespace Bench
{

PixmapGraphicPanelView::PixmapGraphicPanelView(ImagingImagePanel* panel, QGraphicsItem* parent)
    : GraphicPanelView(panel), _panel(panel), _item(new QGraphicsPixmapItem(parent))
{
    _item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    _item->setTransformationMode(Qt::FastTransformation);
}

PixmapGraphicPanelView::~PixmapGraphicPanelView()
{
    delete _item;
}

QGraphicsItem* PixmapGraphicPanelView::getGraphicItem() const
{
    return _item;
}

QSize PixmapGraphicPanelView::viewSize() const
{
    // Without a pixmap there is nothing to measure, so the panel's size stands in.
    if (_item->pixmap().isNull())
        return getPanel() ? getPanel()->getSize() : QSize();
    return GraphicPanelView::viewSize();
}

void PixmapGraphicPanelView::updateView()
{
    const QSize before = _item->pixmap().size();
    _item->setPixmap(QPixmap::fromImage(_panel->displayImage()));
    if (_item->pixmap().size() != before)
    {
        resizeView();
        notifySizeChanged();
    }
}

void PixmapGraphicPanelView::resizeView()
{
    const QPixmap pixmap = _item->pixmap();
    const bool natural = _panel->autoResize() || pixmap.isNull();
    // 640 by 480 in a 320 by 320 panel gives 0.5.
    _item->setScale(natural ? 1.0 : fitScale(_panel->getSize(), pixmap.size()));
}

} // namespace Bench
