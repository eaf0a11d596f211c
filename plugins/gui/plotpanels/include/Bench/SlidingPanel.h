// "Sliding": every matrix element of every input as a curve over the sample
// index, keeping the last "samplesNumber" samples. An input without a value
// in a pass still moves its curves' window, so all curves stay aligned.
#pragma once

#include "Bench/BaseCurvePlotPanel.h"
#include "Bench/YPlotSettings.h"

#include "Weft/Core/CommandProperty.h"

namespace Bench
{

class SlidingPanel : public BaseCurvePlotPanel
{
public:
    static constexpr const char* TypeName = "Sliding";

    explicit SlidingPanel(const std::string& name);

    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;

    int getSampleIndex() const { return _sampleIndex; }

protected:
    MatrixPin* createInputPin(const std::string& name) override;
    CurveData* createCurveData() override;
    bool processInput(InputInfo& input) override;
    void afterInputsProcessed() override { ++_sampleIndex; }

private:
    void onReset();
    void appendGap(InputInfo& input) const;

    Weft::Core::RangeProperty<int> _samplesNumber{"samplesNumber", &properties()};
    YPlotSettings _settings{
        properties(), [this](const Weft::Core::AbstractProperty& property) { watch(property); },
        0.0, 1.0};
    Weft::Core::CommandProperty _reset{"Reset", &properties()};

    int _sampleIndex = 0; // x of the next pass's samples
};

} // namespace Bench
