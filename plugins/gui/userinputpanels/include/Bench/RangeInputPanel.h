// "RangeInput": a spin box on a slide for a number between Min and Max; the
// number goes into Value and runs the panel's script when editing ends. No
// pins. GUI thread only.
#pragma once

#include "Bench/PanelBase.h"
#include "Bench/ScriptPanelHelper.h"

#include "Weft/Core/RangeProperty.h"

#include <optional>
#include <string>

namespace Bench
{

class RangeInputPanel : public PanelBase
{
public:
    static constexpr const char* TypeName = "RangeInput";

    explicit RangeInputPanel(const std::string& name);
    ~RangeInputPanel() override;

    void processData() override {}
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    Util::Scripting::ScriptContext* scriptContext() override { return _helper.context(); }

    const Weft::Core::RangeProperty<double>& value() const { return _value; }
    double minimum() const { return _min.get(); }
    double maximum() const { return _max.get(); }
    double step() const { return _step.get(); }

private:
    void onRangeChanged();
    void onDefaultStored(const double& value);

    ScriptPanelHelper _helper{*this};
    Weft::Core::RangeProperty<double> _default{"Default", &properties()};
    Weft::Core::RangeProperty<double> _value{"Value", &properties()};
    Weft::Core::ValueProperty<double> _min{"Min", &properties()};
    Weft::Core::ValueProperty<double> _max{"Max", &properties()};
    Weft::Core::ValueProperty<double> _step{"Step", &properties()};
    // A Default refused only by the range it met (a project restores Default
    // before Min and Max); stored once a range update makes it fit.
    std::optional<double> _pendingDefault;
};

} // namespace Bench
