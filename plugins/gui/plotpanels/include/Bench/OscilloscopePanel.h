// "Oscilloscope": every matrix element of every input as a curve over the
// sample index, swept page by page through windows of "samplesNumber"
// samples; turning a page drops the points of the old one.
#pragma once

#include "Bench/BaseCurvePlotPanel.h"

#include "Weft/Core/CommandProperty.h"

namespace Bench
{

class OscilloscopePanel : public BaseCurvePlotPanel
{
public:
    static constexpr const char* TypeName = "Oscilloscope";

    explicit OscilloscopePanel(const std::string& name);

    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;

    int getSampleIndex() const { return _sampleIndex; }
    int getWindowStart() const { return _windowStart; }
    int getWindowEnd() const { return _windowEnd; }

protected:
    MatrixPin* createInputPin(const std::string& name) override;
    CurveData* createCurveData() override;
    bool processInput(InputInfo& input) override;
    void afterInputsProcessed() override;

private:
    void onSamplesNumberChanged();
    void onReset();

    Weft::Core::RangeProperty<int> _samplesNumber{"samplesNumber", &properties()};
    Weft::Core::ValueProperty<double> _yAxisMin{"YAxisMin", &properties()};
    Weft::Core::ValueProperty<double> _yAxisMax{"YAxisMax", &properties()};
    Weft::Core::ValueProperty<bool> _showGrid{"showGrid", &properties()};
    Weft::Core::ValueProperty<bool> _showThresholds{"showThresholds", &properties()};
    Weft::Core::ValueProperty<double> _thresholdMin{"thresholdMin", &properties()};
    Weft::Core::ValueProperty<double> _thresholdMax{"thresholdMax", &properties()};
    Weft::Core::CommandProperty _reset{"Reset", &properties()};

    int _sampleIndex = 0; // x of the next pass's samples
    int _windowStart = 0;
    int _windowEnd = 0;
};

} // namespace Bench
