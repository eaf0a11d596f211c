// Base of the plot panels' views: owns the panel's widget plot, keeps its
// curves in step with the panel's inputs, colours them (the panel's
// "Colors" first, then generated ones) and pushes the panel's settings into
// the plot through the links each view lists. T is the panel's series type.
// GUI thread only.
#pragma once

#include "Bench/BasePlotPanel.h"
#include "Bench/PlotSettingsLinks.h"
#include "Bench/WidgetPanelView.h"
#include "Plot/BaseCurveWidgetPlot.h"
#include "Plot/BaseIntervalWidgetPlot.h"
#include "Plot/ColorGenerator.h"

#include <QObject>

#include <memory>
#include <type_traits>
#include <vector>

namespace Bench
{

template <class T>
using WidgetPlotFor = std::conditional_t<std::is_same<T, IntervalData>::value,
                                         BaseIntervalWidgetPlot, BaseCurveWidgetPlot>;

template <class T> class BasePlotWidgetPanelView : public QObject, public WidgetPanelView
{
public:
    using Panel = BasePlotPanel<T>;
    using Plot = WidgetPlotFor<T>;

    // Takes the plot; the derived view lists its links, then calls initialise.
    BasePlotWidgetPanelView(Panel* panel, Plot* plot)
        : QObject(nullptr), WidgetPanelView(panel), _panel(panel), _plot(plot),
          _links(panel->properties())
    {
    }
    ~BasePlotWidgetPanelView() override { _colorList.clear(); }

    virtual Plot* plot() const { return _plot.get(); }
    QWidget* getWidget() const override { return _plot.get(); }

protected:
    virtual void syncCurves() = 0;
    virtual void updateColors() = 0;

    // The end of every view's constructor.
    void initialise()
    {
        syncCurves();
        updateColors();
        _links.pushAll();
    }

    void updateProperties() override
    {
        _links.pushChanged();
        if (pinNumber() != _syncedInputs)
        {
            syncCurves();
            resizeView();
            notifySizeChanged();
        }
        if (_panel->getColors() != _colorList)
            updateColors();
    }

    void updateView() override
    {
        _plot->refresh();
        notifySizeChanged();
    }

    // The panel's size, but never below what the plot needs.
    void resizeView() override
    {
        _plot->resize(_panel->getSize().expandedTo(_plot->minimumSizeHint()));
    }

    int pinNumber() const
    {
        return dynamic_cast<const Weft::Core::ValueProperty<int>&>(
                   _panel->properties().get("pinNumber"))
            .get();
    }

    // Makes the user's colours come first again.
    void restartColors()
    {
        _colorList = _panel->getColors();
        _colors.reset();
        for (const QColor& colour : _colorList)
            _colors.add(colour);
    }

    // The item-per-input plots: curves added for new inputs, removed from
    // the last for inputs gone.
    void syncItemCurves()
    {
        const int n = _panel->inputs().size();
        const int c = _plot->curveCount();
        if (c < n)
            for (int i = c; i < n; ++i)
            {
                const auto& input = _panel->inputs()[i];
                _plot->addCurve(input.name, _colors.next(), input.curves.first());
            }
        else
            for (int i = c - 1; i >= n; --i)
                _plot->removeCurve(i);
        _syncedInputs = n;
    }

    // The links the views share, each pushing into the plot slot of its name.
    void linkLegend()
    {
        _links.flag("showLegend", [this](bool on) { _plot->setLegendVisible(on); });
    }
    void linkXRange(const char* gate)
    {
        _links.range(
            "XAxisMin", "XAxisMax", [this](double a, double b) { _plot->setXAxisScale(a, b); },
            gate);
    }
    void linkXAutoScale()
    {
        _links.autoScale(
            "XAxisAutoScale", [this](bool on) { _plot->setXAxisAutoScale(on); }, "XAxisMin",
            "XAxisMax", [this](double a, double b) { _plot->setXAxisScale(a, b); });
    }
    void linkXLogScale()
    {
        _links.flag("XAxisLogScale", [this](bool on) { _plot->setXAxisLogScale(on); });
    }
    // An empty gate: the range always reaches the plot.
    void linkYRange(const char* gate)
    {
        _links.range(
            "YAxisMin", "YAxisMax", [this](double a, double b) { _plot->setYAxisScale(a, b); },
            gate);
    }
    void linkYAutoScale(const char* name)
    {
        _links.autoScale(
            name, [this](bool on) { _plot->setYAxisAutoScale(on); }, "YAxisMin", "YAxisMax",
            [this](double a, double b) { _plot->setYAxisScale(a, b); });
    }
    void linkYLogScale()
    {
        _links.flag("YAxisLogScale", [this](bool on) { _plot->setYAxisLogScale(on); });
    }
    // Grid, threshold values and threshold band, last in every view.
    void linkDecorations()
    {
        _links.flag("showGrid", [this](bool on) { _plot->setShowGrid(on); });
        _links.range("thresholdMin", "thresholdMax",
                     [this](double a, double b) { _plot->setThresholds(a, b); });
        _links.flag("showThresholds", [this](bool on) { _plot->setShowThresholds(on); });
    }

    ColorGenerator _colors{QColor(178, 22, 0, 255), 160};
    Panel* _panel; // not owned
    std::unique_ptr<Plot> _plot;
    int _syncedInputs = 0;
    std::vector<QColor> _colorList;
    PlotSettingsLinks _links;
};

} // namespace Bench
