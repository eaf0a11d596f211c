/*
 * Estimates a camera matrix and distortion coefficients with cv::calibrateCamera, from chessboard
 * images gathered over many calls or from one set of point pairs on pins. The image-fed block
 * collects only while connected: processData stores the corners of each board it finds, calibrates
 * once enough views are in, sends the results and disconnects. Its property callbacks rebuild the
 * board model and drop collected views, so both lists always describe the same board. Both blocks
 * hand OpenCV copies of their last results and replace the outputs only when the call returns.
 */
#include "Weft/Blocks/Imaging/CalibFinderBlocks.h"

#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Blocks/PropertyRange.h"

#include <opencv2/calib3d.hpp>

#include <cfloat>
#include <optional>

namespace Weft
{
namespace Blocks
{

namespace
{

// Stops after 30 iterations, or sooner when a step changes the parameters by less than
// DBL_EPSILON.
const cv::TermCriteria calibrationStop(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30,
                                       DBL_EPSILON);

// The first element as an integer; nothing for an empty matrix.
std::optional<int> firstInteger(const cv::Mat& matrix)
{
    // The cv::Rect below needs a matrix of two dimensions with at least one element.
    if (matrix.empty() || matrix.dims != 2)
        return std::nullopt;
    cv::Mat first;
    // reshape(1) spreads the element's channels over columns, so that colRange can keep the first
    // one. convertTo rounds and fixes the depth, which makes the at<int> read valid for any input:
    // 639.6 becomes 640.
    matrix(cv::Rect(0, 0, 1, 1)).reshape(1).colRange(0, 1).convertTo(first, CV_32S);
    return first.at<int>(0, 0);
}

} // namespace

// Places corner k on a flat board, with one square as the unit. The order has to match
// cv::findChessboardCorners, which lists corners row by row with length corners to a row: for
// length 9, k = 11 gives (1, 2, 0).
cv::Point3f Imaging::boardPoint(int k, int length)
{
    return cv::Point3f(static_cast<float>(k / length), static_cast<float>(k % length), 0.0f);
}

FilterImagingCalibFinderFromImage::FilterImagingCalibFinderFromImage(const std::string& name)
    : Filter(name, true), _image("image", this), _cameraMatrix("cameraMatrix", this),
      _distortionCoefficients("distortionCoefficients", this), _rms("rms", this),
      _connected("connected", &properties()), _nbCornersLength("nbCornersLength", &properties()),
      _nbCornersWidth("nbCornersWidth", &properties()), _nbViews("nbViews", &properties()),
      _decimateFactor("decimateFactor", &properties()),
      _detection(&properties(), Imaging::detectionFlags(true, true, false)),
      _calibration(&properties(), Imaging::calibrationFlags()), _clear("clear", &properties())
{
    using Callback = Core::AbstractProperty::ChangeCallback;
    _rms.data().setZero(1, 1);
    _connected.set(false);
    _connected.setIsSerializable(false);
    setRange(_nbCornersLength, 3, 99, 1, 9);
    setRange(_nbCornersWidth, 3, 99, 1, 6);
    _nbViews.setCallback(Callback(this, &FilterImagingCalibFinderFromImage::onViews));
    setRange(_nbViews, 1, 100, 1, 10);
    setRange(_decimateFactor, 1, 100, 1, 1);
    _connected.setCallback(Callback(this, &FilterImagingCalibFinderFromImage::onReset));
    _clear.setCallback(Callback(this, &FilterImagingCalibFinderFromImage::onReset));
    _nbCornersLength.setCallback(Callback(this, &FilterImagingCalibFinderFromImage::onBoard));
    _nbCornersWidth.setCallback(Callback(this, &FilterImagingCalibFinderFromImage::onBoard));
    // The size callbacks were attached after the sizes were set, so the first pattern size, board
    // and object points are built here.
    onBoard();
}

// Rebuilds everything that depends on the board size. It ends in onViews because the object points
// hold a copy of the board for each view.
void FilterImagingCalibFinderFromImage::onBoard()
{
    const int length = _nbCornersLength.get();
    _patternSize = cv::Size(length, _nbCornersWidth.get());
    _boardPoints.clear();
    for (int k = 0; k < _patternSize.area(); ++k)
        _boardPoints.push_back(Imaging::boardPoint(k, length));
    onViews();
}

void FilterImagingCalibFinderFromImage::onViews()
{
    // cv::calibrateCamera wants one list of object points per view; the board is the same in all
    // of them, so it is repeated.
    _objectPoints.assign(static_cast<std::size_t>(_nbViews.get()), _boardPoints);
    // Disconnecting runs onReset through the callback, so views found with the old settings are
    // not mixed with new ones.
    _connected.set(false);
}

// Bound to both connecting and disconnecting as well as to the clear property, so a session starts
// with no views.
void FilterImagingCalibFinderFromImage::onReset()
{
    _counter = 0;
    _views.clear();
}

void FilterImagingCalibFinderFromImage::processData()
{
    if (!_connected.get())
        return;
    const bool needMore = _views.size() < static_cast<std::size_t>(_nbViews.get());
    // A new image is required only while views are missing; once the set is complete, the
    // calibration goes ahead without one.
    if (!_image.updateData() && needMore)
        return;
    // Uses one call out of every _decimateFactor: with 3, two are skipped and the third is
    // handled. The calls that returned above are not counted, and the calibration itself waits for
    // its turn too.
    if (++_counter < _decimateFactor.get())
        return;
    _counter = 0;
    if (!needMore)
    {
        calibrate();
        return;
    }
    const cv::Mat& image = _image.data(true);
    if (_imageSize.height == 0)
        _imageSize = image.size();
    // An image without the complete board adds nothing, so _nbViews counts detected boards, not
    // images.
    if (cv::findChessboardCorners(image, _patternSize, _scratch, _detection.word()))
        _views.push_back(_scratch);
}

// Called when _views has reached _nbViews entries, the length of _objectPoints, so the two lists
// pair up view by view as OpenCV requires.
void FilterImagingCalibFinderFromImage::calibrate()
{
    // The last results are where an intrinsic guess starts; a failure keeps them.
    cv::Mat camera = _cameraMatrix.data().clone();
    cv::Mat distortion = _distortionCoefficients.data().clone();
    std::vector<cv::Mat> rotations;
    std::vector<cv::Mat> translations;
    const double rms =
        cv::calibrateCamera(_objectPoints, _views, _imageSize, camera, distortion, rotations,
                            translations, _calibration.word(), calibrationStop);
    _cameraMatrix.setData(camera);
    _distortionCoefficients.setData(distortion);
    _rms.data()(0, 0) = rms;
    _cameraMatrix.flush();
    _distortionCoefficients.flush();
    _rms.flush();
    _counter = 0;
    _views.clear();
    // Ends the session; collecting starts again only when the property is set to true.
    _connected.set(false);
}

FilterImagingCalibFinderFromPoints::FilterImagingCalibFinderFromPoints(const std::string& name)
    : Filter(name, true), _objectPoints("objectPoints", this), _imagePoints("imagePoints", this),
      _imageWidth("imageWidth", this), _imageHeight("imageHeight", this),
      _cameraMatrix("cameraMatrix", this), _distortionCoefficients("distortionCoefficients", this),
      _rms("rms", this), _calibration(&properties(), Imaging::calibrationFlags())
{
}

void FilterImagingCalibFinderFromPoints::processData()
{
    if (!Imaging::allHeld(_objectPoints, _imagePoints, _imageWidth, _imageHeight))
        return;
    const cv::Mat& objectPoints = _objectPoints.data(true);
    const cv::Mat& imagePoints = _imagePoints.data(true);
    const std::optional<int> width = firstInteger(_imageWidth.data(true));
    const std::optional<int> height = firstInteger(_imageHeight.data(true));
    // Without a readable width and height nothing is calibrated and the outputs are left alone.
    if (!width || !height)
        return;
    cv::Mat camera = _cameraMatrix.data().clone();
    cv::Mat distortion = _distortionCoefficients.data().clone();
    std::vector<cv::Mat> rotations;
    std::vector<cv::Mat> translations;
    // One matrix is one view: OpenCV would read each of its rows as a view.
    const double rms =
        cv::calibrateCamera(std::vector<cv::Mat>{objectPoints}, std::vector<cv::Mat>{imagePoints},
                            cv::Size(*width, *height), camera, distortion, rotations, translations,
                            _calibration.word(), calibrationStop);
    _cameraMatrix.setData(camera);
    _distortionCoefficients.setData(distortion);
    // Builds a new 1x1 matrix for each result, as this pin takes a cv::Mat.
    _rms.setData(cv::Mat(1, 1, CV_64FC1, cv::Scalar(rms)));
    _cameraMatrix.flush();
    _distortionCoefficients.flush();
    _rms.flush();
}

} // namespace Blocks
} // namespace Weft
