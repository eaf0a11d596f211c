// How the widget plots dress their items: curves of points, and the columns
// of bar charts and histograms.
#pragma once

#include "Plot/Data.h"

#include <QColor>

class QwtColumnSymbol;
class QwtPlotCurve;

namespace PlotItemStyle
{

// Lines of width 2 in the colour, antialiased, over the panel's series.
void dressCurve(QwtPlotCurve* curve, const QColor& colour, CurveData* data);
void setCurvePen(QwtPlotCurve* curve, const QColor& colour);
// An opaque colour is drawn half transparent; any other alpha stays.
QColor columnColour(QColor colour);
// A new boxed column in the colour (made half transparent as above).
QwtColumnSymbol* newColumnSymbol(const QColor& colour);

} // namespace PlotItemStyle
