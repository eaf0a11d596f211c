// An axis of the curve scene: a line with ticks, an arrow head, a title and
// one numeric label per tick reading from min to max. The labels and title
// ignore view transformations, so they keep their size however the plot is
// stretched. GUI thread only.
#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class QGraphicsSimpleTextItem;

class AxisItem : public QGraphicsItem
{
public:
    // rotation in degrees: 0 for x, -90 for y (its +x points up).
    AxisItem(const QString& name, double rotation, QGraphicsItem* parent = nullptr);
    ~AxisItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

    void setLength(double length);
    void setTickCount(int count);
    void setMin(double value);
    void setMax(double value);
    void setColor(const QColor& color);
    void setLabelOffset(const QPointF& offset);
    void updateTickLabels();
    void updateLabelTexts();

    double length() const { return _length; }
    int tickCount() const { return _tickCount; }
    double min() const { return _min; }
    double max() const { return _max; }
    QColor color() const { return _color; }
    const QString& name() const { return _name; }
    QStringList labelTexts() const;
    const QList<QGraphicsSimpleTextItem*>& labels() const { return _labels; }
    QGraphicsSimpleTextItem* title() const { return _title; }

private:
    double tickX(int k) const;

    QString _name;
    double _length = 0;
    int _tickCount = 5;
    double _min = 0;
    double _max = 0;
    QColor _color;
    QGraphicsSimpleTextItem* _title;         // child
    QList<QGraphicsSimpleTextItem*> _labels; // children
    QPointF _labelOffset;
    QPainterPath _arrow; // empty until painted at this length
};
