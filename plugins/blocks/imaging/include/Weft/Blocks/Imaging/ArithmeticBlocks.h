// Element-wise arithmetic on images, and the per-channel mean.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterImagingAbs : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingAbs)
    explicit FilterImagingAbs(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;
};

class FilterImagingAbsDiff : public Imaging::TwoImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingAbsDiff)
    explicit FilterImagingAbsDiff(const std::string& name);

private:
    bool compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out) override;
};

// Saturating sum of two images of one size and type; other pairs are dropped.
class FilterImagingAdd : public Imaging::TwoImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingAdd)
    explicit FilterImagingAdd(const std::string& name);

private:
    bool compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out) override;
};

// First minus second, saturating.
class FilterImagingSubstract : public Imaging::TwoImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSubstract)
    explicit FilterImagingSubstract(const std::string& name);

private:
    bool compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out) override;
};

// Matrix product of two single-channel floating images of one type.
class FilterImagingMult : public Imaging::TwoImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingMult)
    explicit FilterImagingMult(const std::string& name);

private:
    bool compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out) override;
};

// The image times a 1 x 1 scalar; a scalar of another size is dropped and
// the image waits for the next one.
class FilterImagingMultScalar : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingMultScalar)
    explicit FilterImagingMultScalar(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    Core::InputPin<CvxMatrixXd> _scalar;
    ImageOutputPin _out;
};

class FilterImagingGain : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingGain)
    explicit FilterImagingGain(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<double> _gain;
};

// image x "gain" + "offset" on every channel.
class FilterImagingAffine : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingAffine)
    explicit FilterImagingAffine(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<double> _gain;
    Core::ValueProperty<double> _offset;
};

// Natural logarithm of single-channel floating images; others are dropped.
class FilterImagingLog : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingLog)
    explicit FilterImagingLog(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;
};

// The mean of channels 0 to 3 on the 1 x 4 matrix "mean".
class FilterImagingMean : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingMean)
    explicit FilterImagingMean(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    Core::OutputPin<CvxMatrixXd> _mean;
};

} // namespace Blocks
} // namespace Weft
