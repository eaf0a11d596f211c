// "Plot2D": the latest matrix of each input as one curve through its (x, y) pairs.
#pragma once

#include "Bench/PairPlotPanel.h"

namespace Bench
{

class Plot2DPanel : public PairPlotPanel
{
public:
    static constexpr const char* TypeName = "Plot2D";

    using PairPlotPanel::PairPlotPanel;

    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
};

} // namespace Bench
