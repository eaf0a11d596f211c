#include "Weft/Blocks/Imaging/FilterBlocks.h"

#include <Poco/Exception.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

namespace
{
// Reflection without repeating the edge pixel, OpenCV's default.
constexpr int Border = cv::BORDER_REFLECT_101;
// The result's depth is the input's.
constexpr int SameDepth = -1;
} // namespace

FilterImagingBlur::FilterImagingBlur(const std::string& name)
    : OutputFirstImageBlock(name), _sizeX("sizeX", &properties()), _sizeY("sizeY", &properties())
{
    _sizeX.set(3);
    _sizeY.set(3);
}

bool FilterImagingBlur::compute(const cv::Mat& image, ImageOutputPin& out)
{
    cv::blur(image, writable(out), cv::Size(_sizeX.get(), _sizeY.get()), cv::Point(-1, -1), Border);
    return true;
}

FilterImagingBilateral::FilterImagingBilateral(const std::string& name)
    : OutputFirstImageBlock(name), _diameter("diameter", &properties()),
      _sigmaColor("sigmaColor", &properties()), _sigmaSpace("sigmaSpace", &properties())
{
    _diameter.set(9);
    _sigmaColor.set(75.0);
    _sigmaSpace.set(75.0);
}

bool FilterImagingBilateral::compute(const cv::Mat& image, ImageOutputPin& out)
{
    // OpenCV's float filter indexes a table by pixel differences scaled to the
    // image's range: a difference beyond float's range reads far outside it.
    if (image.depth() == CV_32F && !image.empty())
    {
        double low = 0.0;
        double high = 0.0;
        cv::minMaxLoc(image.reshape(1), &low, &high);
        // Without numbers (all NaN) high stays below low, which OpenCV survives.
        if (high >= low && !std::isfinite(static_cast<float>(high) - static_cast<float>(low)))
            throw Poco::InvalidArgumentException("the image's values span more than a float holds");
    }
    cv::bilateralFilter(image, writable(out), _diameter.get(), _sigmaColor.get(), _sigmaSpace.get(),
                        Border);
    return true;
}

FilterImagingGaussianBlur::FilterImagingGaussianBlur(const std::string& name)
    : OutputFirstImageBlock(name), _kSize("kSize", &properties()), _sigmaX("sigmaX", &properties()),
      _sigmaY("sigmaY", &properties())
{
    _kSize.set(5);
    _sigmaX.set(0.0);
    _sigmaY.set(0.0);
}

bool FilterImagingGaussianBlur::compute(const cv::Mat& image, ImageOutputPin& out)
{
    const int size = _kSize.get();
    cv::GaussianBlur(image, writable(out), cv::Size(size, size), _sigmaX.get(), _sigmaY.get(),
                     Border);
    return true;
}

FilterImagingMedianBlur::FilterImagingMedianBlur(const std::string& name)
    : OutputFirstImageBlock(name), _size("size", &properties())
{
    _size.set(3);
}

bool FilterImagingMedianBlur::compute(const cv::Mat& image, ImageOutputPin& out)
{
    cv::medianBlur(image, writable(out), _size.get());
    return true;
}

FilterImagingLaplacian::FilterImagingLaplacian(const std::string& name)
    : OutputFirstImageBlock(name), _size("size", &properties())
{
    _size.set(3);
}

bool FilterImagingLaplacian::compute(const cv::Mat& image, ImageOutputPin& out)
{
    cv::Laplacian(image, writable(out), SameDepth, _size.get(), 1.0, 0.0, Border);
    return true;
}

FilterImagingSobel::FilterImagingSobel(const std::string& name)
    : OutputFirstImageBlock(name), _size("size", &properties()), _orderX("orderX", &properties()),
      _orderY("orderY", &properties())
{
    _size.set(3);
    _orderX.set(1);
    _orderY.set(1);
}

bool FilterImagingSobel::compute(const cv::Mat& image, ImageOutputPin& out)
{
    cv::Sobel(image, writable(out), SameDepth, _orderX.get(), _orderY.get(), _size.get(), 1.0, 0.0,
              Border);
    return true;
}

FilterImagingHarris::FilterImagingHarris(const std::string& name)
    : OutputFirstImageBlock(name), _blockSize("blockSize", &properties()),
      _kSize("kSize", &properties()), _k("k", &properties())
{
    _blockSize.set(11);
    _kSize.set(5);
    _k.set(0.04);
}

bool FilterImagingHarris::compute(const cv::Mat& image, ImageOutputPin& out)
{
    cv::cornerHarris(image, writable(out), _blockSize.get(), _kSize.get(), _k.get(), Border);
    return true;
}

} // namespace Blocks
} // namespace Weft
