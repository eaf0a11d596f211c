// "Histogram": for each input, one bar per matrix element over common bins.
// The bin edges arrive on "intervals"; bar i of an input spans bin i with the
// height of element i. Edges are used as they come.
#pragma once

#include "Bench/BaseIntervalPlotPanel.h"
#include "Bench/XYPlotSettings.h"

#include <qwt_interval.h>

namespace Bench
{

class HistogramPanel : public BaseIntervalPlotPanel
{
public:
    static constexpr const char* TypeName = "Histogram";

    explicit HistogramPanel(const std::string& name);

    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;

    const QVector<QwtInterval>& getIntervals() const { return _intervals; }

protected:
    MatrixPin* createInputPin(const std::string& name) override { return newInputPin(name); }
    IntervalData* createCurveData() override { return new IntervalData; }
    // Takes a new "intervals" value when there is one; always true.
    bool prepareInputs() override;
    bool processInput(InputInfo& input) override;

private:
    // Not one of the inputs: it is read when a pass starts, never waited for.
    MatrixPin _intervalsPin{"intervals", this};
    XYPlotSettings _settings{properties(), [this](const Weft::Core::AbstractProperty& property)
                             { watch(property); }};
    QVector<QwtInterval> _intervals;
};

} // namespace Bench
