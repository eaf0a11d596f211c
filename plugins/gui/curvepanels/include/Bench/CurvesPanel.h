// "Curves": every element of the matrices arriving on up to ten inputs,
// plotted either as scrolling time series (one curve per element, "Multi")
// or as one snapshot curve per input, in a scene of its own with a legend.
#pragma once

#include "Bench/PlotPanelBase.h"

namespace Bench
{

class CurvesPanel : public PlotPanelBase
{
public:
    static constexpr const char* TypeName = "Curves";

    explicit CurvesPanel(const std::string& name);
    ~CurvesPanel() override;

    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;

    // Settings, each read under its lock.
    bool multi() const { return _multi.get(); }
    bool autoscale() const { return _autoscale.get(); }
    double max() const { return _max.get(); }
    double min() const { return _min.get(); }
    bool noTray() const { return _noTray.get(); }
    std::string axisColor() const { return _axisColor.get(); }

protected:
    void processInput(InputInfo& input) override;

private:
    void onMultiChanged();
    void onAutoscaleChanged();
    void onMaxChanged();
    void onMinChanged();

    Weft::Core::ValueProperty<bool> _multi{"Multi", &properties()};
    Weft::Core::ValueProperty<bool> _autoscale{"Autoscale", &properties()};
    Weft::Core::ValueProperty<double> _max{"Max", &properties()};
    Weft::Core::ValueProperty<double> _min{"Min", &properties()};
    Weft::Core::ValueProperty<bool> _noTray{"NoTray", &properties()};
    Weft::Core::ValueProperty<std::string> _axisColor{"Axis Color", &properties()};
};

} // namespace Bench
