/*
 * Plots input matrices over samples, with one curve per element or one per matrix, and an
 * automatic or a fixed vertical range. On each tick the base class calls processInput() for a
 * connected pin, and the resulting state and data wait in the InputInfo for the views. Property
 * callbacks keep max and min in order before the views are told.
 */
#include "Bench/CurvesPanel.h"

#include "Bench/CurvesWidgetPanelView.h"

namespace Bench
{

namespace
{

using Callback = Weft::Core::AbstractProperty::ChangeCallback;

} // namespace

CurvesPanel::CurvesPanel(const std::string& name) : PlotPanelBase(name, 50)
{
    _multi.set(true);
    _multi.setCallback(Callback(this, &CurvesPanel::onMultiChanged));
    _autoscale.set(true);
    _autoscale.setCallback(Callback(this, &CurvesPanel::onAutoscaleChanged));
    _max.set(1.0);
    _max.setCallback(Callback(this, &CurvesPanel::onMaxChanged));
    _min.set(-1.0);
    _min.setCallback(Callback(this, &CurvesPanel::onMinChanged));
    _noTray.set(true);
    _axisColor.set("#000000");
    watch(_axisColor);
    resize(200, 150);
    // Callbacks were attached after the defaults were set, so the writability of max and min has
    // to be worked out by hand once.
    onAutoscaleChanged();
}

CurvesPanel::~CurvesPanel() = default;

WidgetPanelView* CurvesPanel::createWidgetView()
{
    return new CurvesWidgetPanelView(this);
}

void CurvesPanel::processInput(InputInfo& input)
{
    input.state = InputInfo::NoData;
    MatrixPin& pin = *input.pin;
    if (pin.updateData())
    {
        input.data = pin.data(true);
        input.state = InputInfo::NewData;
        updateViews(NewDataFlag);
    }
    // With _noTray off, a tick without data still advances the curves: the view repeats their last
    // value.
    if (!_noTray.get() && input.state == InputInfo::NoData)
    {
        input.state = InputInfo::RepeatLast;
        updateViews(NewDataFlag);
    }
}

void CurvesPanel::onMultiChanged()
{
    _sampleNumber.setWritable(_multi.get());
}

void CurvesPanel::onAutoscaleChanged()
{
    const bool fixed = !_autoscale.get();
    _max.setWritable(fixed);
    _min.setWritable(fixed);
    onPropertyChanged();
}

void CurvesPanel::onMaxChanged()
{
    const double max = _max.get();
    const double min = _min.get();
    if (min > max)
    {
        ScopedUpdateDisabler hold(*this);
        // The edited limit yields, not the other: with min 2, a max of 1 becomes 3. Equal limits
        // are let through.
        _max.set(min + 1.0);
    }
    if (!_autoscale.get())
        onPropertyChanged();
}

void CurvesPanel::onMinChanged()
{
    const double max = _max.get();
    const double min = _min.get();
    if (max < min)
    {
        ScopedUpdateDisabler hold(*this);
        _min.set(max - 1.0);
    }
    if (!_autoscale.get())
        onPropertyChanged();
}

} // namespace Bench
