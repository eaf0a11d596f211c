// "CheckBox": a check box on a slide; a click stores its state into Value and
// runs the panel's script. No pins. GUI thread only.
#pragma once

#include "Bench/PanelBase.h"
#include "Bench/ScriptPanelHelper.h"

#include <string>

namespace Bench
{

class CheckBoxPanel : public PanelBase
{
public:
    static constexpr const char* TypeName = "CheckBox";

    explicit CheckBoxPanel(const std::string& name);
    ~CheckBoxPanel() override;

    void processData() override {}
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    Util::Scripting::ScriptContext* scriptContext() override { return _helper.context(); }

    const Weft::Core::ValueProperty<bool>& value() const { return _value; }

private:
    ScriptPanelHelper _helper{*this};
    Weft::Core::ValueProperty<bool> _default{"Default", &properties()};
    Weft::Core::ValueProperty<bool> _value{"Value", &properties()};
};

} // namespace Bench
