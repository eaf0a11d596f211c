// A small handle on a corner or an edge of a resizable item: dragging it
// resizes the item, and dragging a left or top handle also moves the item so
// that the opposite edge stays in place. Subclasses say how the size and the
// position are read and written.
#pragma once

#include "Bench/Export.h"

#include <QGraphicsItem>
#include <QPoint>

namespace Bench
{

class BENCH_CORE_API ResizerGraphicItem : public QGraphicsItem
{
public:
    enum Position
    {
        Top = 1,
        Bottom = 2,
        Left = 4,
        Right = 8,
        TopLeft = Top | Left,
        TopRight = Top | Right,
        BottomLeft = Bottom | Left,
        BottomRight = Bottom | Right
    };

    ResizerGraphicItem(int position, QGraphicsItem* parent);

    int getPosition() const { return _position; }
    bool isPressed() const { return _bPressed; }
    // To its corner or edge of the current size; drawn only where it fits.
    void reposition();
    // Whether the handle is small enough beside the current size to be drawn.
    bool fits() const;
    // -1, 0 or +1 per axis: the way the size grows when the handle moves
    // right or down.
    QPoint direction() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    virtual void applySize(const QSizeF& size) = 0;
    virtual void applyPosition(const QPointF& position) = 0;
    virtual QSizeF currentSize() const = 0;
    virtual QPointF currentPosition() const = 0;
    // The drag is over.
    virtual void endResize();

private:
    int _position;
    bool _bPressed = false;
    QSizeF _startSize{-1, -1};
    QPointF _startPos{0, 0};
};

} // namespace Bench
