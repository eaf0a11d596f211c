// "Plot1D": the latest matrix of each input as one polygon of its elements
// against their index, row 0 first.
#pragma once

#include "Bench/BaseCurvePlotPanel.h"

namespace Bench
{

class Plot1DPanel : public BaseCurvePlotPanel
{
public:
    static constexpr const char* TypeName = "Plot1D";

    explicit Plot1DPanel(const std::string& name);

    std::string getType() const override { return TypeName; }

protected:
    MatrixPin* createInputPin(const std::string& name) override { return newInputPin(name); }
    CurveData* createCurveData() override;
    bool processInput(InputInfo& input) override;

private:
    Weft::Core::ValueProperty<bool> _showLegend{"showLegend", &properties()};
    Weft::Core::ValueProperty<double> _yAxisMin{"YAxisMin", &properties()};
    Weft::Core::ValueProperty<double> _yAxisMax{"YAxisMax", &properties()};
    Weft::Core::ValueProperty<bool> _autoScale{"autoScale", &properties()};
    Weft::Core::ValueProperty<bool> _yAxisLogScale{"YAxisLogScale", &properties()};
    Weft::Core::ValueProperty<bool> _showGrid{"showGrid", &properties()};
    Weft::Core::ValueProperty<bool> _showThresholds{"showThresholds", &properties()};
    Weft::Core::ValueProperty<double> _thresholdMin{"thresholdMin", &properties()};
    Weft::Core::ValueProperty<double> _thresholdMax{"thresholdMax", &properties()};
};

} // namespace Bench
