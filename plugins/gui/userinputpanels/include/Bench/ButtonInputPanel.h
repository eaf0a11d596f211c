// "ButtonInput": a push button on a slide whose click runs the panel's Lua
// script (for instance to start and stop a flow). No pins. GUI thread only.
#pragma once

#include "Bench/PanelBase.h"
#include "Bench/ScriptPanelHelper.h"

#include <string>

namespace Bench
{

class ButtonInputPanel : public PanelBase
{
public:
    static constexpr const char* TypeName = "ButtonInput";

    explicit ButtonInputPanel(const std::string& name);
    ~ButtonInputPanel() override;

    void processData() override {}
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    Util::Scripting::ScriptContext* scriptContext() override { return _helper.context(); }

    std::string getLabel() const { return _label.get(); }

private:
    ScriptPanelHelper _helper{*this};
    Weft::Core::ValueProperty<std::string> _label{"Label", &properties()};
};

} // namespace Bench
