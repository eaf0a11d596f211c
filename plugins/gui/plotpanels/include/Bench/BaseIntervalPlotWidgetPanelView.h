// The views of the interval panels (the histogram): one colour per input.
#pragma once

#include "Bench/BasePlotWidgetPanelView.h"

namespace Bench
{

class BaseIntervalPlotWidgetPanelView : public BasePlotWidgetPanelView<IntervalData>
{
public:
    using BasePlotWidgetPanelView::BasePlotWidgetPanelView;

protected:
    void syncCurves() override { syncItemCurves(); }
    void updateColors() override
    {
        restartColors();
        for (int i = 0; i < _panel->inputs().size(); ++i)
            _plot->setCurveColor(i, _colors.next());
    }
};

} // namespace Bench
