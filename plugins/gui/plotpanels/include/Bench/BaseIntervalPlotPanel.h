// The plot panels whose inputs show as bars over intervals.
#pragma once

#include "Bench/BasePlotPanel.h"
#include "Plot/IntervalData.h"

namespace Bench
{

class BaseIntervalPlotPanel : public BasePlotPanel<IntervalData>
{
public:
    using BasePlotPanel<IntervalData>::BasePlotPanel;
};

} // namespace Bench
