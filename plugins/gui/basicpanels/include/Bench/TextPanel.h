// "Text": shows the text of the range its input lies in, or the default text.
#pragma once

#include "Bench/RangedValues.h"
#include "Bench/TimerPanelBase.h"

#include "QtUtil/RangeListProperties.h"

namespace Bench
{

class TextPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Text";

    explicit TextPanel(const std::string& name);
    ~TextPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    void clearInputs() override { _input.clearData(); }

private:
    Weft::Core::InputPin<CvxMatrixXd> _input{"input#1", this};
    RangedValues<QtUtil::TextRangeListProperty, Weft::Core::ValueProperty<std::string>> _texts;
};

} // namespace Bench
