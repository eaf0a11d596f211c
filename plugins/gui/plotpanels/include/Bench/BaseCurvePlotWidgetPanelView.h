// The views of the curve panels: curves coloured from the generator, input
// by input.
#pragma once

#include "Bench/BasePlotWidgetPanelView.h"

namespace Bench
{

class BaseCurvePlotWidgetPanelView : public BasePlotWidgetPanelView<CurveData>
{
public:
    using BasePlotWidgetPanelView::BasePlotWidgetPanelView;

protected:
    void syncCurves() override { syncItemCurves(); }
    void updateColors() override
    {
        restartColors();
        for (int i = 0; i < _panel->inputs().size(); ++i)
            _plot->setCurveColors(i, _colors);
    }
};

} // namespace Bench
