/*
 * Draws a curve as a polyline thinned to what the canvas can show. A whole curve of lines on a
 * linear x axis goes through the cached column reduction; other cases go to Qwt's own drawing.
 */
#include "Plot/BaseCurvePlot.h"

#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <QPainter>

#include <climits>

void BaseCurvePlot::drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap,
                              const QwtScaleMap& yMap, const QRectF& canvasRect, int from,
                              int to) const
{
    const int first = from + 1;
    if (first > to)
        return;
    // Below one pixel the division for the column width is meaningless. A transformed axis, such
    // as a logarithmic one, has no constant x width per pixel.
    const double pixels = std::abs(xMap.p2() - xMap.p1());
    const bool whole = from == 0 && static_cast<size_t>(to) + 1 == dataSize();
    // The oscilloscope's direct painter draws short ranges: those go as they are.
    if (style != Lines || !whole || xMap.transformation() || pixels < 1.0)
    {
        QwtPlotCurve::drawCurve(painter, style, xMap, yMap, canvasRect, first, to);
        return;
    }
    // Width of one pixel in x units: 1000 units over 500 pixels give 2.0.
    const double columnWidth = std::abs(xMap.s2() - xMap.s1()) / pixels;
    const QPolygonF& reduced = _reduction.update(*data(), static_cast<size_t>(first),
                                                 static_cast<size_t>(to), columnWidth);
    QPolygonF mapped;
    mapped.reserve(reduced.size());
    QPoint lastPixel(INT_MIN, INT_MIN);
    for (int i = 0; i < reduced.size(); ++i)
    {
        const QPointF point(xMap.transform(reduced[i].x()), yMap.transform(reduced[i].y()));
        // A point in the pixel of the one before adds nothing to the picture.
        const QPoint pixel = point.toPoint();
        // The last point is kept even in a repeated pixel, so the line ends where the data does.
        if (pixel == lastPixel && i + 1 < reduced.size())
            continue;
        lastPixel = pixel;
        mapped.append(point);
    }
    QwtPainter::drawPolyline(painter, mapped);
}
