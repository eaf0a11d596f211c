// "Plot1D": the latest matrix of each input as one polygon of its elements
// against their index, row 0 first.
#pragma once

#include "Bench/BaseCurvePlotPanel.h"
#include "Bench/YPlotSettings.h"

namespace Bench
{

class Plot1DPanel : public BaseCurvePlotPanel
{
public:
    static constexpr const char* TypeName = "Plot1D";

    explicit Plot1DPanel(const std::string& name);

    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;

protected:
    MatrixPin* createInputPin(const std::string& name) override { return newInputPin(name); }
    CurveData* createCurveData() override;
    bool processInput(InputInfo& input) override;

private:
    YPlotSettings _settings{
        properties(), [this](const Weft::Core::AbstractProperty& property) { watch(property); },
        -2.0, 2.0};
};

} // namespace Bench
