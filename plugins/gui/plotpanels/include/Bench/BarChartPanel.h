// "BarChart": the latest matrix of each input as bars at its (x, y) pairs,
// taken from a matrix of two rows or two columns.
#pragma once

#include "Bench/BaseCurvePlotPanel.h"
#include "Bench/XYPlotSettings.h"

namespace Bench
{

class BarChartPanel : public BaseCurvePlotPanel
{
public:
    static constexpr const char* TypeName = "BarChart";

    explicit BarChartPanel(const std::string& name);

    std::string getType() const override { return TypeName; }

protected:
    MatrixPin* createInputPin(const std::string& name) override { return newInputPin(name); }
    CurveData* createCurveData() override;
    bool processInput(InputInfo& input) override;

private:
    XYPlotSettings _settings{properties(), [this](const Weft::Core::AbstractProperty& property)
                             { watch(property); }};
};

} // namespace Bench
