// What the plots with one item per input share (Plot1D, Plot2D, bar chart,
// histogram): the decorations, the list of items in input order and the
// operations on it. Item is the Qwt item type, Sample its series' sample.
// ColumnListPlot adds what bar charts and histograms share: bars standing on
// the baseline.
#pragma once

#include "Plot/DataWrapper.h"

#include <qwt_plot_canvas.h>

#include <QVector>

template <class Base, class Item, class Sample> class ItemListPlot : public Base
{
public:
    explicit ItemListPlot(QWidget* parent = nullptr) : Base(parent)
    {
        if (auto* canvas = qobject_cast<QwtPlotCanvas*>(this->canvas()))
            canvas->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        this->setAxisAutoScale(QwtPlot::yLeft, true);
        this->setAxisAutoScale(QwtPlot::xBottom, true);
        this->createGrid();
        this->createBaseline();
        this->createLegend();
        this->createZoomer();
        this->createPanner();
        this->createThresholdZone();
        this->createTracker();
    }

    int removeCurve(int index) override
    {
        if (index < 0 || index >= _curves.size())
            return _curves.size();
        // The plot owns attached items; deleting one detaches it.
        delete _curves.takeAt(index);
        return _curves.size();
    }
    int curveCount() const override { return _curves.size(); }
    void refresh() override { this->replot(); }
    void clear() override
    {
        for (Item* item : qAsConst(_curves))
            seriesOf(item)->clear();
    }
    void setLegendVisible(bool visible) override
    {
        Base::setLegendVisible(visible);
        if (!visible)
            return;
        for (int i = _curves.size() - 1; i >= 0; --i)
            this->showItem(_curves[i], _curves[i]->isVisible());
    }

    Item* item(int index) const { return _curves.value(index); }

protected:
    int append(Item* item)
    {
        item->attach(this);
        _curves.append(item);
        this->showItem(item, true);
        return _curves.size();
    }
    static Data<Sample>* seriesOf(Item* item)
    {
        return static_cast<DataWrapper<Sample>*>(item->data())->data();
    }

    QVector<Item*> _curves; // index = input index
};

template <class Base, class Item, class Sample>
class ColumnListPlot : public ItemListPlot<Base, Item, Sample>
{
public:
    explicit ColumnListPlot(QWidget* parent = nullptr) : ItemListPlot<Base, Item, Sample>(parent) {}

    void setBaseline(double base) override
    {
        for (int i = this->_curves.size() - 1; i >= 0; --i)
            this->_curves[i]->setBaseline(base);
        Base::setBaseline(base);
    }
    void setYAxisLogScale(bool on) override
    {
        Base::setYAxisLogScale(on);
        // Bars cannot stand on 0 on a log scale.
        if (on && this->_baselineValue == 0.0)
            setBaseline(1.0);
        else if (!on && this->_baselineValue == 1.0)
            setBaseline(0.0);
    }
};
