// Camera calibration from checkerboard views: a station that collects views
// from an image stream on request, and a block that calibrates from point
// lists made elsewhere. Both send the camera matrix, the distortion
// coefficients and the reprojection error.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/FlagSwitches.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <opencv2/core.hpp>

#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// Corner k of a board of length corners per row, in squares: its row, then
// its column, in the plane z = 0.
cv::Point3f boardPoint(int k, int length);

} // namespace Imaging

// While "connected": looks at every decimateFactor-th pass's image, keeps the
// views in which the board is found until it has nbViews of them, calibrates
// on the next counted pass, sends, and switches itself off. A new board or
// view count, switching, and "clear" empty the collection.
class FilterImagingCalibFinderFromImage : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCalibFinderFromImage)
    explicit FilterImagingCalibFinderFromImage(const std::string& name);
    void processData() override;

private:
    void onBoard();
    void onViews();
    void onReset();
    void calibrate();

    ImageInputPin _image;
    ImageOutputPin _cameraMatrix;
    ImageOutputPin _distortionCoefficients;
    Core::OutputPin<CvxMatrixXd> _rms;
    Core::ValueProperty<bool> _connected;
    Core::RangeProperty<int> _nbCornersLength;
    Core::RangeProperty<int> _nbCornersWidth;
    Core::RangeProperty<int> _nbViews;
    Core::RangeProperty<int> _decimateFactor;
    Imaging::FlagSwitches _detection;
    Imaging::FlagSwitches _calibration;
    Core::CommandProperty _clear;

    // Changed by the callbacks on the setting thread while the flow is held,
    // and by the passes.
    cv::Size _patternSize;
    // Taken from the first image looked at, and kept.
    cv::Size _imageSize;
    std::vector<cv::Point3f> _boardPoints;
    std::vector<std::vector<cv::Point3f>> _objectPoints;
    std::vector<std::vector<cv::Point2f>> _views;
    std::vector<cv::Point2f> _scratch;
    int _counter = 0;
};

// Calibrates from one view: object points (rows of x, y, z) and image points
// (rows of x, y) of the same corners, and the image's width and height as
// the first element of two matrices of any depth.
class FilterImagingCalibFinderFromPoints : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCalibFinderFromPoints)
    explicit FilterImagingCalibFinderFromPoints(const std::string& name);
    void processData() override;

private:
    ImageInputPin _objectPoints;
    ImageInputPin _imagePoints;
    ImageInputPin _imageWidth;
    ImageInputPin _imageHeight;
    ImageOutputPin _cameraMatrix;
    ImageOutputPin _distortionCoefficients;
    ImageOutputPin _rms;
    Imaging::FlagSwitches _calibration;
};

} // namespace Blocks
} // namespace Weft
