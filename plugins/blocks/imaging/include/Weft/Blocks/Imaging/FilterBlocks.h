// Neighbourhood filters: box, bilateral, Gaussian and median smoothing, the
// Laplacian and Sobel derivatives and the Harris corner response. Kernel
// sizes are refused when set beyond what OpenCV takes or what fits in memory;
// OpenCV checks the rest, and what it refuses leaves the pass as its exception.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterImagingBlur : public Imaging::OutputFirstImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingBlur)
    explicit FilterImagingBlur(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<int> _sizeX;
    Core::ValueProperty<int> _sizeY;
};

class FilterImagingBilateral : public Imaging::OutputFirstImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingBilateral)
    explicit FilterImagingBilateral(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<int> _diameter;
    Core::ValueProperty<double> _sigmaColor;
    Core::ValueProperty<double> _sigmaSpace;
};

class FilterImagingGaussianBlur : public Imaging::OutputFirstImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingGaussianBlur)
    explicit FilterImagingGaussianBlur(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<int> _kSize;
    Core::ValueProperty<double> _sigmaX;
    Core::ValueProperty<double> _sigmaY;
};

class FilterImagingMedianBlur : public Imaging::OutputFirstImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingMedianBlur)
    explicit FilterImagingMedianBlur(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<int> _size;
};

// The result keeps the input's depth.
class FilterImagingLaplacian : public Imaging::OutputFirstImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingLaplacian)
    explicit FilterImagingLaplacian(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<int> _size;
};

// The result keeps the input's depth.
class FilterImagingSobel : public Imaging::OutputFirstImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSobel)
    explicit FilterImagingSobel(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<int> _size;
    Core::ValueProperty<int> _orderX;
    Core::ValueProperty<int> _orderY;
};

class FilterImagingHarris : public Imaging::OutputFirstImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingHarris)
    explicit FilterImagingHarris(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<int> _blockSize;
    Core::ValueProperty<int> _kSize;
    Core::ValueProperty<double> _k;
};

} // namespace Blocks
} // namespace Weft
