// Using a camera calibration: undistorting images and point lists, the
// physical quantities of a camera matrix, and how straight the rows and
// columns of a detected board are.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterImagingCalibration : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCalibration)
    explicit FilterImagingCalibration(const std::string& name);
    void processData() override;

private:
    ImageInputPin _image;
    ImageInputPin _cameraMatrix;
    ImageInputPin _distortionCoeff;
    ImageOutputPin _imageUndistorted;
};

// Points of one column of two channels, undistorted to normalised
// coordinates, or to pixels of the same camera with InCameraRef. Inputs of
// another layout are dropped.
class FilterImagingCalibrationPoints : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCalibrationPoints)
    explicit FilterImagingCalibrationPoints(const std::string& name);
    void processData() override;

private:
    ImageInputPin _points;
    ImageInputPin _cameraMatrix;
    ImageInputPin _distortionCoeff;
    ImageOutputPin _pointsUndistorted;
    Core::ValueProperty<bool> _inCameraRef;
};

// Fields of view (degrees), focal length and principal point (in the unit of
// the sensor size) and aspect ratio of a camera matrix.
class FilterImagingCalibrationMatrixValues : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCalibrationMatrixValues)
    explicit FilterImagingCalibrationMatrixValues(const std::string& name);
    void processData() override;

private:
    ImageInputPin _cameraMatrix;
    Core::OutputPin<CvxMatrixXd> _fov;
    Core::OutputPin<CvxMatrixXd> _focalLength;
    Core::OutputPin<CvxMatrixXd> _principalPoint;
    Core::OutputPin<CvxMatrixXd> _aspectRatio;
    Core::ValueProperty<int> _pixelWidth;
    Core::ValueProperty<int> _pixelHeight;
    Core::ValueProperty<float> _sensorWidth;
    Core::ValueProperty<float> _sensorHeight;
};

// The largest distance, in pixels, of a corner from the line fitted through
// its board row or column; 1e30 when a line cannot be fitted. A list of
// another corner count is dropped.
class FilterImagingCheckDistortion : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingCheckDistortion)
    explicit FilterImagingCheckDistortion(const std::string& name);
    void processData() override;

private:
    ImageInputPin _corners;
    Core::OutputPin<CvxMatrixXd> _distance;
    Core::RangeProperty<int> _nbCornersLength;
    Core::RangeProperty<int> _nbCornersWidth;
};

} // namespace Blocks
} // namespace Weft
