// "StringInputPin": runs its Lua script on every tick with the global data
// set to one text taken from "in" (byte for byte), or nil when none came.
// Hidden on slides. GUI thread only.
#pragma once

#include "Bench/ScriptTimerPanel.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/InputPin.h"

#include <string>

namespace Bench
{

class StringInputPinPanel : public ScriptTimerPanel
{
public:
    static constexpr const char* TypeName = "StringInputPin";

    explicit StringInputPinPanel(const std::string& name);
    ~StringInputPinPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    GraphicPanelView* createGraphicView() override;
    void clearInputs() override;

private:
    // The engine's default blocking flag stays: a panel's input is never
    // fed through a waiting buffer, so the tick does not wait.
    Weft::Core::InputPin<std::string> _input{"in", this};
    Weft::Core::CommandProperty _run{"Run", &properties()};
    double _lastDataTime = 0.0;
};

} // namespace Bench
