// "Timer": runs its Lua script on every tick; a failing script disables it.
// Hidden on slides. GUI thread only.
#pragma once

#include "Bench/ScriptPanelHelper.h"
#include "Bench/TimerPanelBase.h"

#include <string>

namespace Bench
{

class TimerPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Timer";

    explicit TimerPanel(const std::string& name);
    ~TimerPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    GraphicPanelView* createGraphicView() override;
    Util::Scripting::ScriptContext* scriptContext() override { return _helper.context(); }
    void clearInputs() override {}

private:
    ScriptPanelHelper _helper{*this};
};

} // namespace Bench
