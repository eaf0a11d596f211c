#include "Weft/Blocks/Imaging/FilterBlocks.h"

#include "Weft/Blocks/Imaging/SettingBounds.h"

#include <Poco/Exception.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

namespace Weft
{
namespace Blocks
{

using Imaging::boundInt;
using Imaging::checkSigmaKernel;
using Imaging::maxApertureSize;
using Imaging::maxKernelSide;
using Imaging::writable;

namespace
{
// OpenCV's kernel side per sigma when it derives the side: the Gaussian's
// (for float images; less for bytes) and the bilateral filter's.
constexpr double GaussianPerSigma = 8.0;
constexpr double BilateralPerSigma = 3.0;

// Refuses a sigma that would make the kernel too wide when no size is given.
void boundSigma(const Core::ValueProperty<double>& sigma, const Core::ValueProperty<int>& size,
                double perSigma)
{
    const std::string name = sigma.getName();
    Imaging::setCheck<double>(sigma, [name, &size, perSigma](const double& value)
                              { checkSigmaKernel(name, size.get(), value, perSigma); });
}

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
    boundInt(_sizeX, 1, maxKernelSide);
    boundInt(_sizeY, 1, maxKernelSide);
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
    // A diameter of 0 or less is derived from "sigmaSpace".
    boundInt(_diameter, std::numeric_limits<int>::min(), maxKernelSide, false,
             [this](int diameter)
             { checkSigmaKernel("diameter", diameter, _sigmaSpace.get(), BilateralPerSigma); });
    boundSigma(_sigmaSpace, _diameter, BilateralPerSigma);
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
    // A size of 0 is derived from the sigmas; others are odd.
    boundInt(_kSize, 0, maxKernelSide, false,
             [this](int size)
             {
                 if (size > 0 && size % 2 == 0)
                     Imaging::refuseSetting("kSize", std::to_string(size) + " is not odd");
                 checkSigmaKernel("kSize", size, _sigmaX.get(), GaussianPerSigma);
                 checkSigmaKernel("kSize", size, _sigmaY.get(), GaussianPerSigma);
             });
    boundSigma(_sigmaX, _kSize, GaussianPerSigma);
    boundSigma(_sigmaY, _kSize, GaussianPerSigma);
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
    boundInt(_size, 1, maxKernelSide, true);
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
    boundInt(_size, 1, maxApertureSize, true);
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
    // -1 asks for the Scharr kernel.
    boundInt(_size, -1, maxApertureSize, true);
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
    boundInt(_blockSize, 1, maxKernelSide);
    boundInt(_kSize, -1, maxApertureSize, true);
}

bool FilterImagingHarris::compute(const cv::Mat& image, ImageOutputPin& out)
{
    cv::cornerHarris(image, writable(out), _blockSize.get(), _kSize.get(), _k.get(), Border);
    return true;
}

} // namespace Blocks
} // namespace Weft
