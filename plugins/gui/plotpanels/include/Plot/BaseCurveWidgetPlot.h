// The widget plots whose items draw curves of points (every plot panel but
// the histogram).
#pragma once

#include "Plot/BaseWidgetPlot.h"
#include "Plot/ColorGenerator.h"
#include "Plot/Data.h"

class BaseCurveWidgetPlot : public BaseWidgetPlot
{
public:
    using BaseWidgetPlot::BaseWidgetPlot;

    // The series stays the panel's; returns the number of curves.
    virtual int addCurve(const QString& title, const QColor& colour, CurveData* data) = 0;
    // The curves of input index take the generator's next colours.
    virtual void setCurveColors(int index, ColorGenerator& colours) = 0;
};
