// What the Oscilloscope and Sliding views share: one curve per element of
// every input's vector ("input#1[0]" from the input's sync, "input#1[1] "
// and on from the elements' own), recoloured whenever elements come or go,
// and a plot cleared on the panel's Reset before the repaint. P is the plot.
#pragma once

#include "Bench/BaseCurvePlotWidgetPanelView.h"

namespace Bench
{

template <class P> class ElementCurvesWidgetPanelView : public BaseCurvePlotWidgetPanelView
{
public:
    ElementCurvesWidgetPanelView(Panel* panel, QWidget* parent)
        : BaseCurvePlotWidgetPanelView(panel, new P(parent))
    {
    }

    P* plot() const override { return static_cast<P*>(_plot.get()); }

    void update(unsigned flags) override
    {
        // A host that opens the view asks for everything (all bits): that is
        // no reset and must not wipe what the panel gathered so far.
        if ((flags & Panel::Reset) && flags != PanelBase::AllChanged)
            plot()->clear();
        BaseCurvePlotWidgetPanelView::update(flags);
    }

protected:
    void syncCurves() override
    {
        const auto& inputs = _panel->inputs();
        const int n = inputs.size();
        const int c = plot()->inputCount();
        if (c < n)
            for (int i = c; i < n; ++i)
                plot()->addInputCurve(i, inputs[i].name + "[0]", _colors.next(),
                                      inputs[i].curves.first());
        else
            for (int i = c - 1; i >= n; --i)
                plot()->removeCurve(i);
        _syncedInputs = n;
    }

    void updateView() override
    {
        const auto& inputs = _panel->inputs();
        bool changed = false;
        for (int i = 0; i < inputs.size(); ++i)
        {
            const int b = inputs[i].curves.size();
            const int e = plot()->inputCurveCount(i);
            for (int j = e; j < b; ++j)
                plot()->addInputCurve(i, QString("%1[%2] ").arg(inputs[i].name).arg(j),
                                      _colors.next(), inputs[i].curves[j]);
            for (int k = b; k < e; ++k)
                plot()->removeLastInputCurve(i);
            changed = changed || b != e;
        }
        if (changed)
            updateColors();
        BaseCurvePlotWidgetPanelView::updateView();
    }
};

} // namespace Bench
