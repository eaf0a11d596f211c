// What "Plot2D" and "BarChart" share: the latest matrix of each input read
// as (x, y) pairs from a matrix of two rows or two columns, and the settings
// of a plot with two scaled axes. The two differ only in how their views
// draw the pairs.
#pragma once

#include "Bench/BaseCurvePlotPanel.h"
#include "Bench/XYPlotSettings.h"

namespace Bench
{

class PairPlotPanel : public BaseCurvePlotPanel
{
public:
    explicit PairPlotPanel(const std::string& name);

protected:
    MatrixPin* createInputPin(const std::string& name) override { return newInputPin(name); }
    CurveData* createCurveData() override;
    bool processInput(InputInfo& input) override;

private:
    XYPlotSettings _settings{properties(), [this](const Weft::Core::AbstractProperty& property)
                             { watch(property); }};
};

} // namespace Bench
