// The dotted grid behind the curves: xCount vertical and yCount horizontal
// lines, borders included. GUI thread only.
#pragma once

#include <QGraphicsItem>

class GridItem : public QGraphicsItem
{
public:
    explicit GridItem(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

    // Stored only; drawn at the next repaint of the scene.
    void setWidth(double width);
    void setXCount(int count) { _xCount = count; }
    void setYCount(int count) { _yCount = count; }
    int xCount() const { return _xCount; }
    int yCount() const { return _yCount; }

private:
    double _width = 100;
    double _height = 100;
    int _xCount = 5;
    int _yCount = 5;
};
