/*
 * Applies a known calibration to images and points, derives lens values from a camera matrix, and
 * measures how far chessboard corners stray from straight lines. Each block works in one pass of
 * processData: it checks that its pins have data, computes with OpenCV, then writes and flushes
 * its outputs. The two blocks that read point lists return before any flush when a list has the
 * wrong shape. No state is shared between the blocks.
 */
#include "Weft/Blocks/Imaging/CalibrationBlocks.h"

#include "Weft/Blocks/Imaging/CornerLists.h"
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Blocks/PropertyRange.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingCalibration::FilterImagingCalibration(const std::string& name)
    : Filter(name, true), _image("image", this), _cameraMatrix("cameraMatrix", this),
      _distortionCoeff("distortionCoeff", this), _imageUndistorted("imageUndistorted", this)
{
}

void FilterImagingCalibration::processData()
{
    if (!Imaging::allHeld(_image, _cameraMatrix, _distortionCoeff))
        return;
    const cv::Mat& image = _image.data(true);
    const cv::Mat& camera = _cameraMatrix.data(true);
    const cv::Mat& distortion = _distortionCoeff.data(true);
    // No new camera matrix is given, so the result keeps the image's size and the same camera
    // matrix still describes it.
    cv::undistort(image, writable(_imageUndistorted), camera, distortion);
    _imageUndistorted.flush();
}

FilterImagingCalibrationPoints::FilterImagingCalibrationPoints(const std::string& name)
    : Filter(name, true), _points("points", this), _cameraMatrix("cameraMatrix", this),
      _distortionCoeff("distortionCoeff", this), _pointsUndistorted("pointsUndistorted", this),
      _inCameraRef("InCameraRef", &properties())
{
    _inCameraRef.set(false);
}

void FilterImagingCalibrationPoints::processData()
{
    if (!Imaging::allHeld(_points, _cameraMatrix, _distortionCoeff))
        return;
    const cv::Mat& points = _points.data(true);
    const cv::Mat& camera = _cameraMatrix.data(true);
    const cv::Mat& distortion = _distortionCoeff.data(true);
    // Accepts only a column of two-channel points, a 3x3 camera matrix and coefficients in a
    // single row; points laid out as a row, or coefficients as a column of several, are dropped.
    if (points.empty() || points.channels() != 2 || points.cols != 1 || camera.rows != 3 ||
        camera.cols != 3 || distortion.rows != 1)
        return;
    // cv::undistortPoints returns normalised coordinates unless it gets a projection matrix;
    // passing the camera matrix again maps them back to pixels. With focal length 500, centre 320
    // and no distortion, x = 420 gives 420 when the property is set and (420 - 320) / 500 = 0.2
    // when it is not.
    if (_inCameraRef.get())
        cv::undistortPoints(points, writable(_pointsUndistorted), camera, distortion, cv::noArray(),
                            camera);
    else
        cv::undistortPoints(points, writable(_pointsUndistorted), camera, distortion);
    _pointsUndistorted.flush();
}

FilterImagingCalibrationMatrixValues::FilterImagingCalibrationMatrixValues(const std::string& name)
    : Filter(name, true), _cameraMatrix("cameraMatrix", this), _fov("FOV", this),
      _focalLength("focalLength", this), _principalPoint("principalPoint", this),
      _aspectRatio("aspectRatio", this), _pixelWidth("pixelWidth", &properties()),
      _pixelHeight("pixelHeight", &properties()), _sensorWidth("sensorWidth", &properties()),
      _sensorHeight("sensorHeight", &properties())
{
    // The sizes must be set before processData runs: the comma initialisers there fill exactly two
    // cells and do not resize.
    _fov.data().setZero(1, 2);
    _focalLength.data().setZero(1, 1);
    _principalPoint.data().setZero(1, 2);
    _aspectRatio.data().setZero(1, 1);
    _pixelWidth.set(0);
    _pixelHeight.set(0);
    _sensorWidth.set(0.0f);
    _sensorHeight.set(0.0f);
}

void FilterImagingCalibrationMatrixValues::processData()
{
    if (!_cameraMatrix.updateData())
        return;
    const cv::Mat& camera = _cameraMatrix.data(true);
    double fovX = 0.0;
    double fovY = 0.0;
    double focalLength = 0.0;
    cv::Point2d principalPoint;
    double aspectRatio = 0.0;
    // The angles are in degrees; focal length and principal point take the unit of the sensor
    // size. For a sensor 6.4 wide, with its height set too, and 640 pixels across, there are 100
    // pixels per unit, so a focal length of 1000 pixels comes out as 10.
    cv::calibrationMatrixValues(camera, cv::Size(_pixelWidth.get(), _pixelHeight.get()),
                                _sensorWidth.get(), _sensorHeight.get(), fovX, fovY, focalLength,
                                principalPoint, aspectRatio);
    _fov.data() << fovX, fovY;
    _focalLength.data()(0, 0) = focalLength;
    _principalPoint.data() << principalPoint.x, principalPoint.y;
    _aspectRatio.data()(0, 0) = aspectRatio;
    _fov.flush();
    _focalLength.flush();
    _principalPoint.flush();
    _aspectRatio.flush();
}

FilterImagingCheckDistortion::FilterImagingCheckDistortion(const std::string& name)
    : Filter(name, true), _corners("corners", this), _distance("distx_disty", this),
      _nbCornersLength("nbCornersLength", &properties()),
      _nbCornersWidth("nbCornersWidth", &properties())
{
    _distance.data().setZero(1, 1);
    setRange(_nbCornersLength, 1, 99, 1, 9);
    setRange(_nbCornersWidth, 1, 99, 1, 6);
}

namespace
{

// The largest distance of a point from the line fitted through them.
double straightness(const std::vector<cv::Point2f>& points)
{
    // cv::fitLine fills in a unit direction (first two values) and a point on the line (last two).
    cv::Vec4f line;
    cv::fitLine(points, line, cv::DIST_L2, 0, 0.01, 0.01);
    // Rewrites the line as a*x + b*y + c = 0, with (a, b) at right angles to the direction.
    // Direction (1, 0) through (0, 2) gives a = 0, b = -1, c = 2; the point (5, 3) then yields -3
    // + 2 = -1, a distance of 1.
    const double a = line[1];
    const double b = -line[0];
    const double c = double(line[0]) * line[3] - double(line[1]) * line[2];
    const double n = a * a + b * b;
    // Also a line of NaN, from corners that are not numbers.
    if (!(n > 0.0))
        return 1e30;
    double largest = 0.0;
    for (const cv::Point2f& point : points)
    {
        const double distance = a * point.x + b * point.y + c;
        // Compares squared distances, so the sign drops out and one root at the end is enough.
        largest = std::max(largest, distance * distance / n);
    }
    return std::sqrt(largest);
}

} // namespace

void FilterImagingCheckDistortion::processData()
{
    if (!_corners.updateData())
        return;
    const cv::Mat& list = _corners.data(true);
    const int length = _nbCornersLength.get();
    const int width = _nbCornersWidth.get();
    // The corner indices below run up to length * width - 1, so a list of any other count is
    // refused.
    if (list.rows != length * width)
        return;
    // Rows of any depth are read as floats; rows of one element are dropped.
    const cv::Mat corners = Imaging::cornerXY(list);
    if (corners.empty())
        return;
    // Corners are stored row by row, length to a row: with length 9, row 2 and column 3 is element
    // 21.
    const auto corner = [&corners](int k) { return corners.at<cv::Point2f>(k); };
    double largest = 0.0;
    std::vector<cv::Point2f> line;
    // The lines across the rows come first, width points each, then the rows themselves, length
    // points each. A single maximum runs through both loops, so the output is the worst deviation
    // on the whole board, in the units of the corners.
    for (int column = 0; column < length; ++column)
    {
        line.clear();
        for (int row = 0; row < width; ++row)
            line.push_back(corner(row * length + column));
        largest = std::max(largest, straightness(line));
    }
    for (int row = 0; row < width; ++row)
    {
        line.clear();
        for (int column = 0; column < length; ++column)
            line.push_back(corner(row * length + column));
        largest = std::max(largest, straightness(line));
    }
    _distance.data()(0, 0) = largest;
    _distance.flush();
}

} // namespace Blocks
} // namespace Weft
