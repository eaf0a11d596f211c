// The pie of the PieChart panel, drawn in the unit square at the origin (the
// view scales it). Slice i spans values[i] / total of the circle, counter-
// clockwise from three o'clock, in colours[i]. Generated colours step the hue
// by 255 / n from red. A sum of 0, or one that is no finite number, draws
// nothing. GUI thread only.
#pragma once

#include <QColor>
#include <QGraphicsItem>

#include <vector>

class PieChartItem : public QGraphicsItem
{
public:
    // Angles in sixteenths of a degree, as QPainter::drawPie takes them.
    struct Slice
    {
        int start;
        int span;
        QColor color;
    };

    PieChartItem() = default;

    // Generates the colours when forced or when there are fewer than values.
    void setValues(const std::vector<double>& values, bool forceAutoColors);
    // A list with fewer colours than values is ignored.
    void setColors(const std::vector<QColor>& colors);
    void generateColors();

    const std::vector<double>& values() const { return _values; }
    const std::vector<QColor>& colors() const { return _colors; }
    std::vector<Slice> slices() const;

    QRectF boundingRect() const override { return QRectF(0.0, 0.0, 1.0, 1.0); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::vector<double> _values;
    std::vector<QColor> _colors;
    double _total = 0.0;
};
