#include "Bench/GraphicPanelView.h"

#include <QGraphicsItem>

namespace Bench
{

GraphicPanelView::GraphicPanelView(PanelBase* panel) : PanelView(panel) {}

QSize GraphicPanelView::viewSize() const
{
    const QGraphicsItem* item = getGraphicItem();
    return item ? item->sceneBoundingRect().size().toSize() : PanelView::viewSize();
}

void GraphicPanelView::updateView()
{
    if (QGraphicsItem* item = getGraphicItem())
        item->update(QRectF());
}

void GraphicPanelView::applyStyleSheet() {}

} // namespace Bench
