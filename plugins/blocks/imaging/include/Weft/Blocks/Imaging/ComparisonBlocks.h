// Masks, levels and histograms: comparison, threshold, grey-level histogram
// and histogram equalisation.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// 255 where the relation holds between the two images' elements, else 0.
class FilterImagingCompare : public Imaging::TwoImageBlock
{
public:
    // OpenCV's comparison codes.
    enum Relation
    {
        Equal = 0,
        GreaterStrict = 1,
        GreaterEqual = 2,
        LowerStrict = 3,
        LowerEqual = 4,
        NotEqual = 5
    };

    WEFT_BLOCK_TYPE(FilterImagingCompare)
    explicit FilterImagingCompare(const std::string& name);

private:
    bool compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out) override;

    Core::EnumKeyProperty<Relation, std::string, 1> _relation;
};

// A fixed-level threshold; a 1 x 1 matrix on the pin "threshold" replaces
// the property's level for its pass.
class FilterImagingThreshold : public Core::Filter
{
public:
    // The label's position, passed to OpenCV as the threshold type.
    enum Type
    {
        Binary,
        BinaryInv,
        Trunc,
        ToZero,
        ToZeroInv
    };

    WEFT_BLOCK_TYPE(FilterImagingThreshold)
    explicit FilterImagingThreshold(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    Core::InputPin<CvxMatrixXd> _level;
    ImageOutputPin _out;
    Core::ValueProperty<double> _threshold;
    Core::ValueProperty<double> _maxValue;
    Core::EnumEnumProperty<Type, std::string> _type;
};

// The counts of the 256 grey levels of an 8-bit single-channel image, as a
// 256 x 1 float image; other images are dropped.
class FilterImagingGrayHistogram : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingGrayHistogram)
    explicit FilterImagingGrayHistogram(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;
};

// Equalises 8-bit single-channel images; others are dropped.
class FilterImagingEqualizeHist : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingEqualizeHist)
    explicit FilterImagingEqualizeHist(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;
};

} // namespace Blocks
} // namespace Weft
