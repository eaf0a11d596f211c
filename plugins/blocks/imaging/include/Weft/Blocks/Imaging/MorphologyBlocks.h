// The shape of black-and-white and grey images: morphological operations,
// distance maps and the ridges of a distance map.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <opencv2/imgproc.hpp>

namespace Weft
{
namespace Blocks
{

// One of OpenCV's morphological operations with a square-sized element of a
// chosen shape; the keys are OpenCV's own numbers.
class FilterImagingMorphologyEx : public Imaging::OutputFirstImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingMorphologyEx)
    explicit FilterImagingMorphologyEx(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::EnumKeyProperty<cv::MorphTypes, std::string, 1> _type;
    Core::EnumKeyProperty<cv::MorphShapes, std::string, 1> _shape;
    Core::ValueProperty<int> _kSize;
    Core::ValueProperty<int> _nbIterations;
};

// The distance of every pixel of an 8-bit single-channel image to its nearest
// zero pixel, as 32-bit floats; other images are dropped.
class FilterImagingDistanceTransform : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDistanceTransform)
    explicit FilterImagingDistanceTransform(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::EnumKeyProperty<int, std::string, 1> _distanceType;
    Core::EnumKeyProperty<int, std::string, 1> _maskSize;
};

// 255 on the ridges, one or two pixels wide, of a 32-bit float distance map
// of at least 6 x 6; other maps are dropped. The two outer rows and columns
// on the bottom and right, and the first row and column, stay 0.
class FilterImagingDistmapToSkeleton : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDistmapToSkeleton)
    explicit FilterImagingDistmapToSkeleton(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;
};

} // namespace Blocks
} // namespace Weft
