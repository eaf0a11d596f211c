// Moving pixels without changing their values (but by interpolation): flip,
// transpose, rotation, resizing, reshaping, regions and warps.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterImagingFlip : public Imaging::OutputFirstImageBlock
{
public:
    // OpenCV's flip codes, and the block's own for sending the image itself.
    enum FlipMode
    {
        AroundXAxis = 0,
        AroundYAxis = 1,
        AroundBothAxes = -1,
        NoFlip = 2
    };

    WEFT_BLOCK_TYPE(FilterImagingFlip)
    explicit FilterImagingFlip(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::EnumKeyProperty<FlipMode, std::string> _flipMode;
};

class FilterImagingTranspose : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingTranspose)
    explicit FilterImagingTranspose(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;
};

// Turns the image about its centre by the degrees of a 1 x 1 "angle" matrix,
// counter-clockwise, keeping its size; another angle matrix is dropped and
// the image kept for the next.
class FilterImagingRotate : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingRotate)
    explicit FilterImagingRotate(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    Core::InputPin<CvxMatrixXd> _angle;
    ImageOutputPin _out;
};

// To a size, or by factors; properties that set neither exactly keep the
// image held until they do.
class FilterImagingResize : public Core::Filter
{
public:
    using AlgoInter = Imaging::Interpolation;

    WEFT_BLOCK_TYPE(FilterImagingResize)
    explicit FilterImagingResize(const std::string& name);
    void processData() override;

private:
    bool inOneMode() const;

    ImageOutputPin _out;
    ImageInputPin _in;
    Core::ValueProperty<int> _newWidth;
    Core::ValueProperty<int> _newHeight;
    Core::ValueProperty<double> _horScaleFactor;
    Core::ValueProperty<double> _vertScaleFactor;
    Core::EnumEnumProperty<AlgoInter, std::string> _interpolation;
};

// The same elements under other channel and row counts, sharing the pixels.
class FilterImagingReshape : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingReshape)
    explicit FilterImagingReshape(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::RangeProperty<int> _nbChannels;
    Core::RangeProperty<int> _nbRows;
};

// A region inside the image, sharing its pixels; regions reaching outside are
// dropped.
class FilterImagingSubImage : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSubImage)
    explicit FilterImagingSubImage(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<int> _xMin;
    Core::ValueProperty<int> _yMin;
    Core::ValueProperty<int> _xSize;
    Core::ValueProperty<int> _ySize;
};

namespace Imaging
{

// An image and a transform matrix of one size in; a transform of another size
// is dropped and the image kept for the next.
class WarpBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    WarpBlock(const std::string& name, const char* transform, int transformRows);
    virtual void warp(const cv::Mat& image, const cv::Mat& transform, cv::Mat& out) = 0;

private:
    ImageInputPin _in;
    ImageInputPin _transform;
    ImageOutputPin _out;
    const int _transformRows;
};

} // namespace Imaging

class FilterImagingWarpAffineTransformation : public Imaging::WarpBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingWarpAffineTransformation)
    explicit FilterImagingWarpAffineTransformation(const std::string& name);

private:
    void warp(const cv::Mat& image, const cv::Mat& transform, cv::Mat& out) override;
};

class FilterImagingWarpPerspectiveTransformation : public Imaging::WarpBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingWarpPerspectiveTransformation)
    explicit FilterImagingWarpPerspectiveTransformation(const std::string& name);

private:
    void warp(const cv::Mat& image, const cv::Mat& transform, cv::Mat& out) override;
};

} // namespace Blocks
} // namespace Weft
