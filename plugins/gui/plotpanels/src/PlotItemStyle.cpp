/*
 * Gives curves and column symbols their common look and connects a curve to its series.
 */
#include "Plot/PlotItemStyle.h"

#include "Plot/DataWrapper.h"

#include <qwt_column_symbol.h>
#include <qwt_plot_curve.h>

#include <QPalette>

namespace PlotItemStyle
{

void setCurvePen(QwtPlotCurve* curve, const QColor& colour)
{
    curve->setPen(colour, 2.0, Qt::SolidLine);
}

void dressCurve(QwtPlotCurve* curve, const QColor& colour, CurveData* data)
{
    curve->setStyle(QwtPlotCurve::Lines);
    setCurvePen(curve, colour);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPaintAttribute(QwtPlotCurve::ClipPolygons, false);
    // Qwt takes ownership of the wrapper and deletes it with the curve or when other data is set.
    curve->setData(new DataWrapper<QPointF>(data));
}

QColor columnColour(QColor colour)
{
    // Only a fully opaque colour is thinned: alpha 255 becomes 128, while alpha 200 stays 200.
    if (colour.alpha() == 255)
        colour.setAlpha(128);
    return colour;
}

QwtColumnSymbol* newColumnSymbol(const QColor& colour)
{
    auto* symbol = new QwtColumnSymbol(QwtColumnSymbol::Box);
    symbol->setLineWidth(2);
    symbol->setFrameStyle(QwtColumnSymbol::Plain);
    symbol->setPalette(QPalette(columnColour(colour)));
    return symbol;
}

} // namespace PlotItemStyle
