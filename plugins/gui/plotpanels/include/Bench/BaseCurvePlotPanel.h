// The plot panels whose inputs show as curves of points.
#pragma once

#include "Bench/BasePlotPanel.h"
#include "Plot/Data.h"

namespace Bench
{

class BaseCurvePlotPanel : public BasePlotPanel<CurveData>
{
public:
    using BasePlotPanel<CurveData>::BasePlotPanel;
};

} // namespace Bench
