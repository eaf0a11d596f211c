#include "Bench/IconGraphicPanelView.h"

#include <QGraphicsPixmapItem>
#include <QPixmap>

namespace Bench
{

IconGraphicPanelView::IconGraphicPanelView(PanelBase* panel, const QString& iconPath,
                                           QGraphicsItem* parent)
    : GraphicPanelView(panel), _item(new QGraphicsPixmapItem(QPixmap(iconPath), parent))
{
    _item->setTransformationMode(Qt::SmoothTransformation);
    _item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
}

IconGraphicPanelView::IconGraphicPanelView(IconGraphicPanelView&& other)
    : GraphicPanelView(other), _item(other._item)
{
    other._item = nullptr;
}

IconGraphicPanelView& IconGraphicPanelView::operator=(IconGraphicPanelView&& other)
{
    if (this != &other)
    {
        delete _item;
        _item = other._item;
        other._item = nullptr;
    }
    return *this;
}

IconGraphicPanelView::~IconGraphicPanelView()
{
    delete _item;
}

QGraphicsItem* IconGraphicPanelView::getGraphicItem() const
{
    return _item;
}

QGraphicsItem* IconGraphicPanelView::getGraphicItem()
{
    return _item;
}

void IconGraphicPanelView::updateProperties() {}

void IconGraphicPanelView::updateView() {}

void IconGraphicPanelView::resizeView() {}

void IconGraphicPanelView::applyStyleSheet() {}

} // namespace Bench
