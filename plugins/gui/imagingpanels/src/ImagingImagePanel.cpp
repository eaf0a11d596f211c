#include "Bench/ImagingImagePanel.h"

#include "Bench/PixmapGraphicPanelView.h"

#include <Poco/Logger.h>

#include <opencv2/imgproc.hpp>

namespace Bench
{

ImagingImagePanel::ImagingImagePanel(const std::string& name)
    : TimerPanelBase(name, 50), _image("image", this)
{
    // A tick never waits for a flow.
    _image.setIsBlocking(false);
    _autoResize.set(false);
    _autoResize.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &ImagingImagePanel::onPropertyChanged));
}

ImagingImagePanel::~ImagingImagePanel() = default;

GraphicPanelView* ImagingImagePanel::createGraphicView()
{
    return new PixmapGraphicPanelView(this, nullptr);
}

void ImagingImagePanel::clearInputs()
{
    _image.clearData();
}

bool ImagingImagePanel::convert(const cv::Mat& image)
{
    // An output flushed before its first result sends an empty image.
    if (image.empty())
        return false;
    const int depth = image.depth();
    const int channels = image.channels();
    const bool knownDepth = depth == CV_8U || depth == CV_8S || depth == CV_16U ||
                            depth == CV_16S || depth == CV_32S || depth == CV_32F ||
                            depth == CV_64F;
    if (!knownDepth || (channels != 1 && channels != 3))
        return false;
    const int code = channels == 1 ? cv::COLOR_GRAY2RGB : cv::COLOR_BGR2RGB;
    // Into a matrix of its own: the display image refers to the pixels of the
    // last one until this conversion has succeeded.
    cv::Mat converted;
    if (depth == CV_8U)
        cv::cvtColor(image, converted, code);
    else
    {
        cv::Mat bytes;
        image.convertTo(bytes, CV_8U, 1, 0);
        cv::cvtColor(bytes, converted, code);
    }
    _converted = converted;
    return true;
}

void ImagingImagePanel::processData()
{
    if (!_image.updateData())
        return;
    const CvMatDeriv_3_1_0& image = _image.data(true);
    try
    {
        if (!convert(image))
            return;
    }
    catch (const cv::Exception& e)
    {
        Poco::Logger::get("ImagingImage")
            .error("Panel " + getName() + ": image not shown: " + e.what());
        return;
    }
    _display = QImage(_converted.data, _converted.cols, _converted.rows,
                      static_cast<int>(_converted.step), QImage::Format_RGB888);
    updateViews(1);
}

} // namespace Bench
