// Transforms computed from their parameters or from point pairs, applied to
// point sets, and point sets to and from homogeneous coordinates. Point sets
// and matrices travel on image pins.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"

namespace Weft
{
namespace Blocks
{

// A 2 x 3 affine matrix: a turn by an angle in degrees and a scale about a
// centre, then a translation. Values of the wrong size are dropped, all four
// together.
class FilterImagingComputeAffineTransformation : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingComputeAffineTransformation)
    explicit FilterImagingComputeAffineTransformation(const std::string& name);
    void processData() override;

private:
    ImageInputPin _translationPixel;
    ImageInputPin _rollAngleDeg;
    ImageInputPin _scale;
    ImageInputPin _rotationCenter;
    ImageOutputPin _affineMatrix;
};

// The 3 x 3 matrix mapping four points onto four others.
class FilterImagingComputePerspectiveTransformation : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingComputePerspectiveTransformation)
    explicit FilterImagingComputePerspectiveTransformation(const std::string& name);
    void processData() override;

private:
    ImageInputPin _origin;
    ImageInputPin _destination;
    ImageOutputPin _perspectiveMatrix;
};

class FilterImagingPerspectiveTransform : public Imaging::TwoImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingPerspectiveTransform)
    explicit FilterImagingPerspectiveTransform(const std::string& name);

private:
    bool compute(const cv::Mat& points, const cv::Mat& transform, ImageOutputPin& out) override;
};

// A rotation vector to its matrix, or a rotation matrix to its vector.
class FilterImagingConvMatOrVectRotation : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingConvMatOrVectRotation)
    explicit FilterImagingConvMatOrVectRotation(const std::string& name);

private:
    bool compute(const cv::Mat& rotation, ImageOutputPin& out) override;
};

// The first two columns of floating points, with a third column of ones.
class FilterImagingConvertPointsToHomogenous : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingConvertPointsToHomogenous)
    explicit FilterImagingConvertPointsToHomogenous(const std::string& name);

private:
    bool compute(const cv::Mat& points, ImageOutputPin& out) override;
};

// Three columns of floating points (x, y, w) to two (x / w, y / w).
class FilterImagingConvertPointsFromHomogenous : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingConvertPointsFromHomogenous)
    explicit FilterImagingConvertPointsFromHomogenous(const std::string& name);

private:
    bool compute(const cv::Mat& points, ImageOutputPin& out) override;
};

} // namespace Blocks
} // namespace Weft
