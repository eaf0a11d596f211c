/*
 * Changes an image's geometry: flipping, transposing, rotating, resizing, reshaping, cropping and
 * warping by a matrix. Blocks with a single image input and no size choice of their own implement
 * compute, whose result decides whether the base class flushes. Rotate, Resize and WarpBlock run
 * processData themselves, since they check a second input or a combination of settings first.
 * Unsuitable inputs or settings mostly end the call without output, while some are left for OpenCV
 * to reject.
 */
#include "Weft/Blocks/Imaging/GeometryBlocks.h"

#include <opencv2/imgproc.hpp>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingFlip::FilterImagingFlip(const std::string& name)
    : OutputFirstImageBlock(name), _flipMode("flipMode", &properties())
{
    Imaging::addEntries(_flipMode, {{AroundXAxis, "around x-axis"},
                                    {AroundYAxis, "around y-axis"},
                                    {AroundBothAxes, "around both axises"},
                                    {NoFlip, "no flip"}});
    _flipMode.setKey(AroundXAxis);
}

bool FilterImagingFlip::compute(const cv::Mat& image, ImageOutputPin& out)
{
    // The key goes to cv::flip as its flip code, so the enumerators must follow OpenCV: 0 turns
    // around the x-axis, positive values around the y-axis, negative ones around both. Since every
    // int is a flip there, NoFlip needs its own branch.
    const FlipMode mode = Imaging::selectedKey(_flipMode);
    if (mode == NoFlip)
        out.setData(image);
    else
        cv::flip(image, writable(out), mode);
    return true;
}

FilterImagingTranspose::FilterImagingTranspose(const std::string& name) : ImageToImageBlock(name) {}

bool FilterImagingTranspose::compute(const cv::Mat& image, ImageOutputPin& out)
{
    // t() yields only an expression; wrapping it in cv::Mat evaluates it into a matrix with rows
    // and columns swapped.
    out.setData(cv::Mat(image.t()));
    return true;
}

FilterImagingRotate::FilterImagingRotate(const std::string& name)
    : Filter(name, true), _in("in", this), _angle("angle", this), _out("out", this)
{
}

void FilterImagingRotate::processData()
{
    if (!Imaging::allHeld(_in, _angle))
        return;
    const CvxMatrixXd& angle = _angle.data(true);
    // The angle arrives as a matrix and has to be a single element, in degrees; positive values
    // turn counter-clockwise.
    if (angle.rows() != 1 || angle.cols() != 1)
        return;
    const cv::Mat& image = _in.data(true);
    // OpenCV refuses to warp an empty image, so it is handed on unchanged.
    if (!image.data || image.total() == 0)
    {
        _out.setData(image);
        _out.flush();
        return;
    }
    // A 640 by 480 image turns around (320, 240). The output keeps the input's size: corners
    // turned outside are cut off, and uncovered areas become 0.
    const cv::Point2f centre(static_cast<float>(image.cols * 0.5),
                             static_cast<float>(image.rows * 0.5));
    const cv::Mat rotation = cv::getRotationMatrix2D(centre, angle(0, 0), 1.0);
    cv::warpAffine(image, writable(_out), rotation, image.size(), cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar());
    _out.flush();
}

FilterImagingResize::FilterImagingResize(const std::string& name)
    : Filter(name, true), _out("out", this), _in("in", this), _newWidth("newWidth", &properties()),
      _newHeight("newHeight", &properties()), _horScaleFactor("horScaleFactor", &properties()),
      _vertScaleFactor("vertScaleFactor", &properties()),
      _interpolation("interpolationAlgo", &properties())
{
    _newWidth.set(100);
    _newHeight.set(100);
    _horScaleFactor.set(0.0);
    _vertScaleFactor.set(0.0);
    Imaging::addInterpolationLabels(_interpolation);
    _interpolation.set(Imaging::Linear);
}

// Accepts either a full size with both factors 0, or both factors with a size of 0 by 0. The
// defaults, 100 by 100 without factors, pass; 100 by 0 does not. cv::resize would ignore the
// factors next to a size, so a mixture is refused. While a user changes from one mode to the
// other, the states in between produce no output.
bool FilterImagingResize::inOneMode() const
{
    const bool size = _newWidth.get() != 0 && _newHeight.get() != 0;
    const bool factors = _horScaleFactor.get() != 0.0 && _vertScaleFactor.get() != 0.0;
    const bool noSize = _newWidth.get() == 0 && _newHeight.get() == 0;
    const bool noFactors = _horScaleFactor.get() == 0.0 && _vertScaleFactor.get() == 0.0;
    return (size && noFactors) || (factors && noSize);
}

void FilterImagingResize::processData()
{
    if (!_in.updateData() || !inOneMode())
        return;
    const cv::Mat& image = _in.data(true);
    // With size 0 by 0 OpenCV derives it: factors of 0.5 turn 640 by 480 into 320 by 240. The
    // selected index serves directly as the interpolation code, so the order of the labels has to
    // match OpenCV's constants.
    cv::resize(image, writable(_out), cv::Size(_newWidth.get(), _newHeight.get()),
               _horScaleFactor.get(), _vertScaleFactor.get(),
               Imaging::selectedIndex(_interpolation));
    _out.flush();
}

FilterImagingReshape::FilterImagingReshape(const std::string& name)
    : ImageToImageBlock(name), _nbChannels("nbChannels", &properties()),
      _nbRows("nbRows", &properties())
{
    _nbChannels.setMinimum(1);
    _nbChannels.setMaximum(3);
    _nbChannels.set(1);
    _nbRows.setMinimum(0);
    _nbRows.setMaximum(100000);
    // 0 keeps the image's own number of rows.
    _nbRows.set(0);
}

bool FilterImagingReshape::compute(const cv::Mat& image, ImageOutputPin& out)
{
    // Only the header changes; the elements are shared and keep their order. Four rows of six
    // 3-channel pixels become 4 by 18 with one channel. OpenCV throws if the elements do not
    // divide evenly into the requested shape.
    out.setData(image.reshape(_nbChannels.get(), _nbRows.get()));
    return true;
}

FilterImagingSubImage::FilterImagingSubImage(const std::string& name)
    : ImageToImageBlock(name), _xMin("xMin", &properties()), _yMin("yMin", &properties()),
      _xSize("xSize", &properties()), _ySize("ySize", &properties())
{
    _xMin.set(0);
    _yMin.set(0);
    _xSize.set(1);
    _ySize.set(1);
}

namespace
{

// start + size may reach the end of the extent: the last row or column
// belongs to the image.
bool within(long long start, long long size, int extent)
{
    return start >= 0 && start < extent && size >= 0 && start + size <= extent;
}

} // namespace

bool FilterImagingSubImage::compute(const cv::Mat& image, ImageOutputPin& out)
{
    const int xMin = _xMin.get();
    const int yMin = _yMin.get();
    const int xSize = _xSize.get();
    const int ySize = _ySize.get();
    // cv::Mat would throw on a rectangle that leaves the image; returning false skips the flush
    // instead.
    if (!within(xMin, xSize, image.cols) || !within(yMin, ySize, image.rows))
        return false;
    // This is a view into the input's pixels, not a copy.
    out.setData(cv::Mat(image, cv::Rect(xMin, yMin, xSize, ySize)));
    return true;
}

// Common frame of the two warps: a derived class supplies the matrix pin's name, its row count and
// the warp itself.
Imaging::WarpBlock::WarpBlock(const std::string& name, const char* transform, int transformRows)
    : Filter(name, true), _in("in", this), _transform(transform, this), _out("out", this),
      _transformRows(transformRows)
{
}

void Imaging::WarpBlock::processData()
{
    if (!Imaging::allHeld(_in, _transform))
        return;
    const cv::Mat& transform = _transform.data(true);
    // Only the shape is tested, 2 by 3 or 3 by 3; the element type is left to OpenCV, which takes
    // float or double.
    if (transform.rows != _transformRows || transform.cols != 3)
        return;
    const cv::Mat& image = _in.data(true);
    warp(image, transform, writable(_out));
    _out.flush();
}

FilterImagingWarpAffineTransformation::FilterImagingWarpAffineTransformation(
    const std::string& name)
    : WarpBlock(name, "affine_transform", 2)
{
}

void FilterImagingWarpAffineTransformation::warp(const cv::Mat& image, const cv::Mat& transform,
                                                 cv::Mat& out)
{
    // The matrix maps input to output positions, and OpenCV inverts it for sampling: rows (1, 0,
    // 5) and (0, 1, 0) shift the image 5 pixels right. The frame keeps its size, so whatever moves
    // beyond it is lost.
    cv::warpAffine(image, out, transform, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar());
}

FilterImagingWarpPerspectiveTransformation::FilterImagingWarpPerspectiveTransformation(
    const std::string& name)
    : WarpBlock(name, "Perspective_transform", 3)
{
}

void FilterImagingWarpPerspectiveTransformation::warp(const cv::Mat& image,
                                                      const cv::Mat& transform, cv::Mat& out)
{
    cv::warpPerspective(image, out, transform, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar());
}

} // namespace Blocks
} // namespace Weft
