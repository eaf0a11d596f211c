// One scrolling polyline of samples: value v at sample index x is the point
// (x, -v), so that larger values are drawn higher. At most "capacity" points
// are kept; once full, every new sample scrolls the curve left by one. The
// samples sit in a ring with the x of the oldest one, so that an append
// moves nothing. GUI thread only.
#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

class CurveItem : public QGraphicsItem
{
public:
    explicit CurveItem(const QString& name, QGraphicsItem* parent = nullptr);
    ~CurveItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

    void append(double value);
    // Appends the last value again; nothing on an empty curve.
    void repeatLast();
    void clear();
    // Fewer places than points (after the offset) empties the curve.
    void setCapacity(int capacity);
    // Only on an empty curve: the x of its first point.
    void setOffset(int offset);
    void setClipRect(const QRectF& rect);
    void setColor(const QColor& color);

    QColor color() const { return _color; }
    int pointCount() const { return _count; }
    int capacity() const { return _capacity; }
    const QRectF& clipRect() const { return _clipRect; }
    const QString& name() const { return _name; }
    // The points, oldest first.
    QPolygonF points() const;
    QPointF pointAt(int i) const;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    double storedY(int i) const
    {
        const int slot = _head + i;
        return _ys[slot < _room ? slot : slot - _room];
    }
    void grow();
    // The points a painter needs for a device width of columns pixels: per
    // pixel column the first, lowest, highest and last point (device coordinates).
    QPolygonF decimated(const QTransform& toDevice) const;

    QString _name;
    QColor _color = Qt::black;
    std::vector<double> _ys; // ring of stored y (-value); its size is the room
    int _room = 0;           // the size of _ys
    int _head = 0;           // index of the oldest point in _ys
    int _count = 0;
    long long _firstX = 0; // x of the oldest point
    int _capacity = 0;
    bool _empty = true;
    QRectF _clipRect;
    int _offset = 0;
    bool _placed = false;   // in a scene or under an item: geometry changes are announced
    mutable QRectF _bounds; // of the polyline; null when stale
    mutable bool _boundsValid = false;
};
