// "ImagingImage": shows the images arriving on its "image" input, converted
// to 8-bit RGB, scaled to fit the panel or ("autoResize") at their own size.
// At most one image is taken per tick; an image of a kind it cannot show
// leaves the previous one on screen. GUI thread only.
#pragma once

#include "Bench/TimerPanelBase.h"
#include "CvMatDeriv_3_1_0.h"

#include <opencv2/core/mat.hpp>

#include <QImage>

namespace Bench
{

class ImagingImagePanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "ImagingImage";

    explicit ImagingImagePanel(const std::string& name);
    ~ImagingImagePanel() override;

    std::string getType() const override { return TypeName; }
    GraphicPanelView* createGraphicView() override;
    void processData() override;
    void clearInputs() override;

    // Null until the first image; refers to the converted pixels.
    const QImage& displayImage() const { return _display; }
    bool autoResize() const { return _autoResize.get(); }

private:
    // False when the image is of a kind that is not shown.
    bool convert(const cv::Mat& image);

    ImageInputPin _image;
    Weft::Core::ValueProperty<bool> _autoResize{"autoResize", &properties()};
    cv::Mat _converted; // 8-bit RGB after a conversion
    QImage _display;    // over _converted's pixels
};

} // namespace Bench
