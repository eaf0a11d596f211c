/*
 * Finds chessboard corners, refines them to sub-pixel positions, draws them and cuts the board out
 * of the image. The finder always flushes its list, empty when there is no board, so that a later
 * block can tell a miss from no answer: the drawing block then sends a plain copy of the image,
 * and the cutting block sends nothing. The finding and drawing blocks keep their two size
 * properties in _patternSize, which their callback refreshes and processData reads.
 */
#include "Weft/Blocks/Imaging/ChessboardBlocks.h"

#include "Weft/Blocks/Imaging/CornerLists.h"
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"
#include "Weft/Blocks/PropertyRange.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

namespace
{

// The board-size pair of the corner blocks, with the callback on both.
void setUpBoardSize(const Core::RangeProperty<int>& length, const Core::RangeProperty<int>& width,
                    const Core::AbstractProperty::ChangeCallback& callback)
{
    setRange(length, 1, 99, 1, 9);
    setRange(width, 1, 99, 1, 6);
    length.setCallback(callback);
    width.setCallback(callback);
}

// A rectangle ending on the far edge still fits: x = 90 with width 10 passes in an image 100 wide.
bool inside(double x, double y, double width, double height, cv::Size size)
{
    // In double, so that no corner can wrap an integer; false for NaN.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= size.width &&
           y + height <= size.height;
}

// The rectangle p and q span, each side rounded; nothing when it leaves an
// image of size (tested before rounding too when exact is set).
std::optional<cv::Rect> spannedInside(cv::Point2f p, cv::Point2f q, cv::Size size, bool exact)
{
    // The two points may be any pair of opposite corners; the minimum finds the top left one.
    const double x = std::min(p.x, q.x);
    const double y = std::min(p.y, q.y);
    const double width = std::abs(p.x - q.x);
    const double height = std::abs(p.y - q.y);
    // Rounding can pull a rectangle back inside: x = -0.3 rounds to zero and would pass the second
    // test, but not this one.
    if (exact && !inside(x, y, width, height, size))
        return std::nullopt;
    const double roundX = std::round(x);
    const double roundY = std::round(y);
    const double roundWidth = std::round(width);
    const double roundHeight = std::round(height);
    // Rounding can also push it out: in an image 100 wide, x = 90.5 and width 9.5 end at 100, but
    // rounded to 91 and 10 they end at 101. cv::Mat throws for a region outside the image.
    if (!inside(roundX, roundY, roundWidth, roundHeight, size))
        return std::nullopt;
    // These casts cannot overflow, because the values have just been found to lie within the
    // image.
    return cv::Rect(static_cast<int>(roundX), static_cast<int>(roundY),
                    static_cast<int>(roundWidth), static_cast<int>(roundHeight));
}

} // namespace

FilterImagingFindChessboardCorners::FilterImagingFindChessboardCorners(const std::string& name)
    : Filter(name, true), _image("image", this), _corners("corners", this),
      _nbCornersLength("nbCornersLength", &properties()),
      _nbCornersWidth("nbCornersWidth", &properties()),
      _flags(&properties(), Imaging::detectionFlags(false, false, true))
{
    setUpBoardSize(
        _nbCornersLength, _nbCornersWidth,
        Core::AbstractProperty::ChangeCallback(this, &FilterImagingFindChessboardCorners::onSize));
}

void FilterImagingFindChessboardCorners::onSize()
{
    // OpenCV reads the first number as corners per row and the second as corners per column.
    _patternSize = cv::Size(_nbCornersLength.get(), _nbCornersWidth.get());
}

void FilterImagingFindChessboardCorners::processData()
{
    if (!_image.updateData())
        return;
    const cv::Mat& image = _image.data(true);
    // A failed search can leave a partial set of corners behind, so the list is emptied before it
    // is sent.
    if (!cv::findChessboardCorners(image, _patternSize, writable(_corners), _flags.word()))
        _corners.setData(cv::Mat());
    _corners.flush();
}

FilterImagingCornerSubPix::FilterImagingCornerSubPix(const std::string& name)
    : Filter(name, true), _image("image", this), _corners("corners", this),
      _cornersSubPix("cornersSubPix", this)
{
}

void FilterImagingCornerSubPix::processData()
{
    if (!_image.updateData())
        return;
    const cv::Mat& image = _image.data(true);
    if (image.type() != CV_8UC1)
        return;
    if (!_corners.updateData())
        return;
    const cv::Mat& corners = _corners.data(true);
    // Expects one row per corner, in single-channel floats with x and y in the first two columns.
    // Further columns are ignored.
    if (corners.type() != CV_32FC1 || corners.cols < 2)
        return;
    CvMatDeriv_3_1_0& refined = writable(_cornersSubPix);
    // cv::cornerSubPix refines in place, so it gets a copy and the input stays as it was. The copy
    // is also continuous, which OpenCV requires here and a column range of a wider matrix is not.
    corners.colRange(0, 2).copyTo(refined);
    // The window is given as half sizes, so 5 means 11x11 pixels around each corner; (-1, -1)
    // leaves no dead zone in the middle. Each corner stops after 40 iterations or once it moves
    // less than 0.001.
    cv::cornerSubPix(image, refined, cv::Size(5, 5), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 40, 0.001));
    _cornersSubPix.flush();
}

FilterImagingDrawChessboardCorners::FilterImagingDrawChessboardCorners(const std::string& name)
    : Filter(name, true), _image("image", this), _corners("corners", this),
      _imageWithCorners("imageWithCorners", this),
      _nbCornersLength("nbCornersLength", &properties()),
      _nbCornersWidth("nbCornersWidth", &properties())
{
    setUpBoardSize(
        _nbCornersLength, _nbCornersWidth,
        Core::AbstractProperty::ChangeCallback(this, &FilterImagingDrawChessboardCorners::onSize));
}

void FilterImagingDrawChessboardCorners::onSize()
{
    _patternSize = cv::Size(_nbCornersLength.get(), _nbCornersWidth.get());
}

void FilterImagingDrawChessboardCorners::processData()
{
    if (!Imaging::allHeld(_image, _corners))
        return;
    const cv::Mat& image = _image.data(true);
    const cv::Mat& corners = _corners.data(true);
    CvMatDeriv_3_1_0& copy = writable(_imageWithCorners);
    // Drawing happens on the copy, so the input image is not marked.
    image.copyTo(copy);
    // A list with corners is drawn as a found board, joined by lines; an empty one leaves the copy
    // unmarked.
    cv::drawChessboardCorners(copy, _patternSize, corners, !corners.empty());
    _imageWithCorners.flush();
}

FilterImagingExtractCheckerboard::FilterImagingExtractCheckerboard(const std::string& name)
    : Filter(name, true), _image("image", this), _corners("corners", this),
      _checkerboardImage("checkerboardImage", this), _angle("angle", this),
      _rotateCheckerboard("rotateCheckerboard", &properties()),
      _interpolationAlgo("interpolationAlgo", &properties())
{
    _angle.data().setZero(1, 1);
    _rotateCheckerboard.set(true);
    Imaging::addInterpolationLabels(_interpolationAlgo);
    _interpolationAlgo.set(Imaging::Linear);
}

void FilterImagingExtractCheckerboard::processData()
{
    if (!Imaging::allHeld(_image, _corners))
        return;
    const cv::Mat& list = _corners.data(true);
    if (list.cols != 1 || list.channels() != 2)
        return;
    // Any depth is read as floats; an empty list spans nothing to cut.
    const cv::Mat corners = Imaging::cornerXY(list);
    if (corners.rows == 0)
        return;
    const cv::Mat& image = _image.data(true);
    // A board that does not fit inside the image gives an empty matrix, and that is sent too
    // instead of leaving the previous cut in place.
    _checkerboardImage.setData(extract(image, corners));
    _checkerboardImage.flush();
}

// Treats the first and last corners of the list as opposite corners of the board and cuts the
// rectangle between them, so squares outside the inner corners are not included.
cv::Mat FilterImagingExtractCheckerboard::extract(const cv::Mat& image, const cv::Mat& corners)
{
    const int last = corners.rows - 1;
    if (!_rotateCheckerboard.get())
    {
        const std::optional<cv::Rect> region = spannedInside(
            corners.at<cv::Point2f>(0), corners.at<cv::Point2f>(last), image.size(), false);
        // The cut is a view on the image's pixels, not a copy. This path sends no angle.
        return region ? image(*region) : cv::Mat();
    }
    const cv::RotatedRect box = cv::minAreaRect(corners);
    // The angle, in degrees, is sent before the cut is tried, so it goes out even when the cut
    // turns out empty.
    _angle.data()(0, 0) = box.angle;
    _angle.flush();
    const cv::Mat turn = cv::getRotationMatrix2D(box.center, box.angle, 1.0);
    cv::Mat rotated;
    // The selected index goes to OpenCV as the interpolation flag, so the labels must stay in the
    // order of the cv::INTER_ constants. The result keeps the image's size: parts turned beyond
    // the frame are lost and uncovered parts are black.
    cv::warpAffine(image, rotated, turn, image.size(), Imaging::selectedIndex(_interpolationAlgo),
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat turned;
    // Turns the corners with the same matrix as the image, so the first and last mark the board in
    // the rotated picture.
    cv::transform(corners, turned, turn);
    const std::optional<cv::Rect> region = spannedInside(
        turned.at<cv::Point2f>(0), turned.at<cv::Point2f>(last), rotated.size(), true);
    return region ? rotated(*region) : cv::Mat();
}

} // namespace Blocks
} // namespace Weft
