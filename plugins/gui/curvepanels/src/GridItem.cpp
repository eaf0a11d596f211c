/*
 * Draws a dotted grid with its origin at the top left, spreading the lines evenly over the item's
 * width and height.
 */
#include "Curves/GridItem.h"

#include <QPainter>
#include <QPen>

GridItem::GridItem(QGraphicsItem* parent) : QGraphicsItem(parent) {}

QRectF GridItem::boundingRect() const
{
    return QRectF(0, 0, _width, _height);
}

void GridItem::setWidth(double width)
{
    prepareGeometryChange();
    _width = width;
}

void GridItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPen pen(Qt::gray);
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    for (int i = 0; i < _xCount; ++i)
    {
        // Both edges get a line: 5 lines over 200 stand at 0, 50, 100, 150 and 200. The count must
        // be at least 2.
        const double x = i * _width / (_xCount - 1);
        painter->drawLine(QPointF(x, 0), QPointF(x, _height));
    }
    for (int i = 0; i < _yCount; ++i)
    {
        const double y = i * _height / (_yCount - 1);
        painter->drawLine(QPointF(0, y), QPointF(_width, y));
    }
}
