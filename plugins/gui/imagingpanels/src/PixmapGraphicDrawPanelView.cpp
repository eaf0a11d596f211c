/*
 * Shows the panel's canvas in a mouse-taking item that the view owns. Each update takes a new
 * pixmap of the whole canvas, and the first one that finds a canvas also scales the item to the
 * panel.
 */
#include "Bench/PixmapGraphicDrawPanelView.h"

#include "Bench/ImagingDrawPanel.h"
#include "Bench/PixmapScale.h"
#include "Bench/QGraphicsPixmapDrawItem.h"

#include <QPixmap>

namespace Bench
{

PixmapGraphicDrawPanelView::PixmapGraphicDrawPanelView(ImagingDrawPanel* panel,
                                                       QGraphicsItem* parent)
    : GraphicPanelView(panel), _panel(panel), _item(new QGraphicsPixmapDrawItem(panel, parent))
{
}

PixmapGraphicDrawPanelView::~PixmapGraphicDrawPanelView()
{
    delete _item;
}

QGraphicsItem* PixmapGraphicDrawPanelView::getGraphicItem() const
{
    return _item;
}

void PixmapGraphicDrawPanelView::updateView()
{
    _item->setPixmap(QPixmap::fromImage(_panel->canvas()));
    if (!_sized && _panel->canvas().width() != 0)
    {
        resizeView();
        _sized = true;
    }
}

void PixmapGraphicDrawPanelView::resizeView()
{
    const QImage& canvas = _panel->canvas();
    // The item is scaled, not the pixmap, so mouse positions in item coordinates stay canvas
    // pixels.
    _item->setScale(canvas.isNull() ? 1.0 : fitScale(_panel->getSize(), canvas.size()));
    _item->setTransform(QTransform());
}

} // namespace Bench
