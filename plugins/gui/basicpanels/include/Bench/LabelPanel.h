// "Label": shows the last text received on "inString", or the default text
// when that is set. Links in the text open through the GUI core's link opener.
#pragma once

#include "Bench/TimerPanelBase.h"

#include "Weft/Core/InputPin.h"

namespace Bench
{

class LabelPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Label";

    explicit LabelPanel(const std::string& name);
    ~LabelPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    void clearInputs() override { _input.clearData(); }

private:
    // Validator of DefaultText, under the lock of its set.
    void showDefault(const std::string& text);

    Weft::Core::InputPin<std::string> _input{"inString", this};
    Weft::Core::ValueProperty<std::string> _defaultText{"DefaultText", &properties()};
    Weft::Core::ValueProperty<std::string> _currentText{"CurrentText", &properties()};
};

} // namespace Bench
