// "Image": shows the image file of the range its input lies in, or the
// default image. Ascending ranges hold non-negative values and descending
// ones negative values. Paths expand ${NAME} from the environment.
#pragma once

#include "Bench/RangedValues.h"
#include "Bench/TimerPanelBase.h"

#include "QtUtil/RangeListProperties.h"

#include "Weft/Core/FileNameProperty.h"

namespace Bench
{

class ImagePanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Image";

    explicit ImagePanel(const std::string& name);
    ~ImagePanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    GraphicPanelView* createGraphicView() override;
    void clearInputs() override { _input.clearData(); }

    // Expanded.
    std::string getCurrentImage() const { return _images.currentValue.get(); }

private:
    Weft::Core::InputPin<CvxMatrixXd> _input{"input#1", this};
    RangedValues<QtUtil::ImageRangeListProperty, Weft::Core::FileNameProperty> _images;
};

} // namespace Bench
