// What the two scrolling plots (oscilloscope, sliding) share: one curve per
// element of an input's vector, kept in a multimap from input index to an
// entry (a curveOf overload for the entry type gives its curve), and the
// replot that holds every series' read lock while Qwt reads them.
#pragma once

#include "Plot/BaseCurvePlot.h"
#include "Plot/BaseCurveWidgetPlot.h"
#include "Plot/DataWrapper.h"
#include "Plot/PlotItemStyle.h"

#include <QList>
#include <QMultiMap>

inline QwtPlotCurve* curveOf(QwtPlotCurve* curve)
{
    return curve;
}

template <class Entry> class InputCurvesPlot : public BaseCurveWidgetPlot
{
public:
    using BaseCurveWidgetPlot::BaseCurveWidgetPlot;

    ~InputCurvesPlot() override
    {
        for (const Entry& entry : qAsConst(_curves))
            delete curveOf(entry);
    }

    int addCurve(const QString& title, const QColor& colour, CurveData* data) override
    {
        return addInputCurve(0, title, colour, data);
    }
    virtual int addInputCurve(int input, const QString& title, const QColor& colour,
                              CurveData* data) = 0;

    int removeCurve(int index) override
    {
        for (const Entry& entry : _curves.values(index))
            delete curveOf(entry);
        _curves.remove(index);
        return _curves.size();
    }
    // The newest curve of the input; nothing when it has none.
    void removeLastInputCurve(int input)
    {
        auto newest = _curves.find(input);
        if (newest == _curves.end())
            return;
        delete curveOf(*newest);
        _curves.erase(newest);
    }
    int curveCount() const override { return _curves.size(); }
    int inputCount() const { return _curves.uniqueKeys().size(); }
    int inputCurveCount(int input) const { return _curves.count(input); }
    // Oldest first, that is element order.
    QList<QwtPlotCurve*> inputCurves(int input) const
    {
        QList<QwtPlotCurve*> curves;
        const QList<Entry> newestFirst = _curves.values(input);
        for (int i = newestFirst.size() - 1; i >= 0; --i)
            curves.append(curveOf(newestFirst[i]));
        return curves;
    }

    void setCurveColors(int index, ColorGenerator& colours) override
    {
        for (QwtPlotCurve* curve : inputCurves(index))
            PlotItemStyle::setCurvePen(curve, colours.next());
    }

    void replot() override
    {
        lockAll();
        QwtPlot::replot();
        afterLockedReplot();
        unlockAll();
    }

    void setLegendVisible(bool visible) override
    {
        BaseCurveWidgetPlot::setLegendVisible(visible);
        if (!visible)
            return;
        for (const int input : _curves.uniqueKeys())
            for (QwtPlotCurve* curve : inputCurves(input))
                showItem(curve, curve->isVisible());
    }

protected:
    static CurveData* seriesOf(const QwtPlotCurve* curve)
    {
        return static_cast<const DataWrapper<QPointF>*>(curve->data())->data();
    }
    static BaseCurvePlot* newCurve(const QString& title, const QColor& colour, CurveData* data)
    {
        auto* curve = new BaseCurvePlot(title);
        PlotItemStyle::dressCurve(curve, colour, data);
        return curve;
    }
    // Still under the read locks of the replot.
    virtual void afterLockedReplot() {}

    void lockAll()
    {
        for (const Entry& entry : qAsConst(_curves))
            seriesOf(curveOf(entry))->lockForRead();
    }
    void unlockAll()
    {
        for (const Entry& entry : qAsConst(_curves))
            seriesOf(curveOf(entry))->unlock();
    }

    QMultiMap<int, Entry> _curves; // a key's values newest first
};
