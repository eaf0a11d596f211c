/*
 * Draws a list of values as a pie whose slices are proportional to their share of the sum.
 * setValues stores the values with their sum, slices turns them into angles, and paint draws
 * those. Values must be set before colours, because setColors ignores a list shorter than the
 * current values.
 */
#include "Bench/PieChartItem.h"

#include <QBrush>
#include <QPainter>

#include "Bench/TruncatedInt.h"

#include <cmath>
#include <numeric>

void PieChartItem::setValues(const std::vector<double>& values, bool forceAutoColors)
{
    _values = values;
    _total = std::accumulate(_values.begin(), _values.end(), 0.0);
    // A list that is long enough stays, so colours from setColors survive new values unless
    // automatic ones are forced.
    if (forceAutoColors || _colors.size() < _values.size())
        generateColors();
    update();
}

void PieChartItem::setColors(const std::vector<QColor>& colors)
{
    if (colors.size() < _values.size())
        return;
    if (colors != _colors)
        _colors = colors;
    update();
}

void PieChartItem::generateColors()
{
    _colors.clear();
    QColor color(255, 0, 0, 255);
    const std::size_t n = _values.size();
    // Spreads the hues from red upwards: three values give a step of 85 and the hues 0, 85 and
    // 170. The hue computed after the last slice is 255 at most, still within Qt's range.
    const int step = n == 0 ? 0 : static_cast<int>(255 / n);
    for (std::size_t i = 0; i < n; ++i)
    {
        _colors.push_back(color);
        color = QColor::fromHsv(color.hsvHue() + step, color.hsvSaturation(), color.value(), 255);
    }
    update();
}

std::vector<PieChartItem::Slice> PieChartItem::slices() const
{
    std::vector<Slice> slices;
    // A zero or non-finite sum has no proportions; the angles would divide
    // by zero or turn NaN into an int.
    if (_total == 0.0 || !std::isfinite(_total))
        return slices;
    // QPainter counts angles in sixteenths of a degree. Values 1 and 3 give start 0 with span
    // 1440, then start 1440 with span 4320.
    const double full = 360.0 * 16.0;
    // Sum of the values before the current one. Starts come from this sum and not from the
    // truncated spans, so truncation errors do not add up.
    double acc = 0.0;
    for (std::size_t i = 0; i < _values.size(); ++i)
    {
        const QColor color = i < _colors.size() ? _colors[i] : QColor(Qt::white);
        // A sum near 0 beside large values of both signs gives angles beyond
        // the int range, which are clamped.
        slices.push_back({Bench::truncatedToInt(acc / _total * full),
                          Bench::truncatedToInt(_values[i] / _total * full), color});
        acc += _values[i];
    }
    return slices;
}

void PieChartItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::NoPen);
    const QRectF area = boundingRect();
    for (const Slice& slice : slices())
    {
        painter->setBrush(QBrush(slice.color, Qt::SolidPattern));
        painter->drawPie(area, slice.start, slice.span);
    }
}
