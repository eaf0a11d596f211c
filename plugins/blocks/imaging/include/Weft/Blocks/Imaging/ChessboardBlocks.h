// Reading a checkerboard in camera images: its inner corners, refined to
// sub-pixel accuracy, drawn on a copy, or the board cut out and turned upright.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/FlagSwitches.h"
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// The inner corners of an nbCornersLength x nbCornersWidth board, one row of
// two floats each; an empty list when the board is not found.
class FilterImagingFindChessboardCorners : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingFindChessboardCorners)
    explicit FilterImagingFindChessboardCorners(const std::string& name);
    void processData() override;

private:
    void onSize();

    ImageInputPin _image;
    ImageOutputPin _corners;
    Core::RangeProperty<int> _nbCornersLength;
    Core::RangeProperty<int> _nbCornersWidth;
    Imaging::FlagSwitches _flags;
    // Set on the setting thread while the flow is held.
    cv::Size _patternSize{9, 6};
};

// Corners of a single-channel float list (x, y in its first two columns)
// refined on an 8-bit grey image. Another image is dropped before the list
// is read; another list is dropped.
class FilterImagingCornerSubPix : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCornerSubPix)
    explicit FilterImagingCornerSubPix(const std::string& name);
    void processData() override;

private:
    ImageInputPin _image;
    ImageInputPin _corners;
    ImageOutputPin _cornersSubPix;
};

// The corners drawn on a copy of the image; the image itself is never drawn on.
class FilterImagingDrawChessboardCorners : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDrawChessboardCorners)
    explicit FilterImagingDrawChessboardCorners(const std::string& name);
    void processData() override;

private:
    void onSize();

    ImageInputPin _image;
    ImageInputPin _corners;
    ImageOutputPin _imageWithCorners;
    Core::RangeProperty<int> _nbCornersLength;
    Core::RangeProperty<int> _nbCornersWidth;
    cv::Size _patternSize{9, 6};
};

// The part of the image the corners span, first turned by the angle of their
// smallest enclosing rectangle (sent on "angle") when rotateCheckerboard is
// set. A part reaching outside the image gives an empty image. A list that is
// not one column of two channels is dropped and the image kept for the next.
class FilterImagingExtractCheckerboard : public Core::Filter
{
public:
    using AlgoInter = Imaging::Interpolation;

    WEFT_BLOCK_TYPE(FilterImagingExtractCheckerboard)
    explicit FilterImagingExtractCheckerboard(const std::string& name);
    void processData() override;

private:
    // The board cut from image, which the corners span.
    cv::Mat extract(const cv::Mat& image, const cv::Mat& corners);

    ImageInputPin _image;
    ImageInputPin _corners;
    ImageOutputPin _checkerboardImage;
    Core::OutputPin<CvxMatrixXd> _angle;
    Core::ValueProperty<bool> _rotateCheckerboard;
    Core::EnumEnumProperty<AlgoInter, std::string> _interpolationAlgo;
};

} // namespace Blocks
} // namespace Weft
