// The widget plots whose items draw values over intervals (the histogram).
#pragma once

#include "Plot/BaseWidgetPlot.h"
#include "Plot/IntervalData.h"

class BaseIntervalWidgetPlot : public BaseWidgetPlot
{
public:
    using BaseWidgetPlot::BaseWidgetPlot;

    // The series stays the panel's; returns the number of items.
    virtual int addCurve(const QString& title, const QColor& colour, IntervalData* data) = 0;
    virtual void setCurveColor(int index, QColor colour) = 0;
};
