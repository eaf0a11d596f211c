// "Color": an area in the colour of the range its input lies in, or in the
// default colour outside every range. Only the first element of a value counts.
#pragma once

#include "Bench/RangedValues.h"
#include "Bench/TimerPanelBase.h"

#include "QtUtil/ColorText.h"

namespace Bench
{

class ColorPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Color";

    explicit ColorPanel(const std::string& name);
    ~ColorPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    GraphicPanelView* createGraphicView() override;
    void clearInputs() override { _input.clearData(); }

    QColor getCurrentColor() const { return _colors.currentValue.get(); }

private:
    Weft::Core::InputPin<CvxMatrixXd> _input{"input#1", this};
    RangedValues<QtUtil::ColorRangeListProperty, Weft::Core::ValueProperty<QColor>> _colors;
};

} // namespace Bench
