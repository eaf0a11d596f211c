// "BarChart": the latest matrix of each input as bars at its (x, y) pairs.
#pragma once

#include "Bench/PairPlotPanel.h"

namespace Bench
{

class BarChartPanel : public PairPlotPanel
{
public:
    static constexpr const char* TypeName = "BarChart";

    using PairPlotPanel::PairPlotPanel;

    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
};

} // namespace Bench
