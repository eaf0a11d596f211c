/*
 * Turns point sets and pose values into matrices, and points from one form into another, by way of
 * OpenCV. The two matrix builders override processData(): they go on only once their inputs are
 * all held, check the shapes, then set and flush their output themselves. The other blocks
 * implement compute(), which writes into the output pin's own matrix and returns true, or false
 * where the homogeneous converters find an unsuitable shape.
 */
#include "Weft/Blocks/Imaging/PointSetBlocks.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingComputeAffineTransformation::FilterImagingComputeAffineTransformation(
    const std::string& name)
    : Filter(name, true), _translationPixel("TranslationPixel", this),
      _rollAngleDeg("RollAngleDeg", this), _scale("Scale", this),
      _rotationCenter("RotationCenter", this), _affineMatrix("AffineMatrix", this)
{
}

namespace
{

bool hasSize(const cv::Mat& value, int rows, int cols)
{
    // Channels are not looked at, so a 1 x 2 value with two channels passes too; leadingDoubles()
    // then takes its first two elements.
    return value.rows == rows && value.cols == cols;
}

// The elements as doubles, whatever the value's own element type; none when
// it has fewer than wanted.
std::vector<double> leadingDoubles(const cv::Mat& value, std::size_t wanted)
{
    if (value.total() * value.channels() < wanted)
        return {};
    cv::Mat doubles;
    // convertTo() fills a freshly allocated matrix, which is continuous, so the plain pointer run
    // below stays valid even when the value is a view into a larger matrix.
    value.convertTo(doubles, CV_64F);
    const double* first = doubles.ptr<double>();
    return std::vector<double>(first, first + wanted);
}

} // namespace

void FilterImagingComputeAffineTransformation::processData()
{
    if (!Imaging::allHeld(_translationPixel, _rollAngleDeg, _rotationCenter, _scale))
        return;
    const cv::Mat& translationPixel = _translationPixel.data(true);
    const cv::Mat& rollAngleDeg = _rollAngleDeg.data(true);
    const cv::Mat& rotationCenter = _rotationCenter.data(true);
    const cv::Mat& scaleValue = _scale.data(true);
    if (!hasSize(translationPixel, 1, 2) || !hasSize(rotationCenter, 1, 2) ||
        !hasSize(rollAngleDeg, 1, 1) || !hasSize(scaleValue, 1, 1))
        return;
    const std::vector<double> translation = leadingDoubles(translationPixel, 2);
    const std::vector<double> centre = leadingDoubles(rotationCenter, 2);
    const std::vector<double> angle = leadingDoubles(rollAngleDeg, 1);
    const std::vector<double> scale = leadingDoubles(scaleValue, 1);
    if (translation.empty() || centre.empty() || angle.empty() || scale.empty())
        return;
    const cv::Point2f centrePoint(static_cast<float>(centre[0]), static_cast<float>(centre[1]));
    // OpenCV returns a 2 x 3 matrix of doubles, which at<double> below relies on. The translation
    // is added to the last column, so it applies after rotation and scaling. With centre (10, 10),
    // angle 0, scale 2 and translation (5, 0), the last column goes from (-10, -10) to (-5, -10),
    // and the centre lands on (15, 10).
    cv::Mat matrix = cv::getRotationMatrix2D(centrePoint, angle[0], scale[0]);
    matrix.at<double>(0, 2) += translation[0];
    matrix.at<double>(1, 2) += translation[1];
    _affineMatrix.setData(matrix);
    _affineMatrix.flush();
}

FilterImagingComputePerspectiveTransformation::FilterImagingComputePerspectiveTransformation(
    const std::string& name)
    : Filter(name, true), _origin("Origin4Points", this), _destination("Destination4Points", this),
      _perspectiveMatrix("PerspectiveMatrix", this)
{
}

void FilterImagingComputePerspectiveTransformation::processData()
{
    if (!Imaging::allHeld(_origin, _destination))
        return;
    const cv::Mat& origin = _origin.data(true);
    const cv::Mat& destination = _destination.data(true);
    // One point per row, x then y; row i of the origin is mapped onto row i of the destination, so
    // both must list the corners in the same order.
    if (!hasSize(origin, 4, 2) || !hasSize(destination, 4, 2))
        return;
    _perspectiveMatrix.setData(cv::getPerspectiveTransform(origin, destination));
    _perspectiveMatrix.flush();
}

FilterImagingPerspectiveTransform::FilterImagingPerspectiveTransform(const std::string& name)
    : TwoImageBlock(name, {"in", "perspectiveTransform", "out"})
{
}

bool FilterImagingPerspectiveTransform::compute(const cv::Mat& points, const cv::Mat& transform,
                                                ImageOutputPin& out)
{
    // Coordinates are channels here, not columns: two-channel points go with a 3 x 3 matrix,
    // three-channel points with a 4 x 4 one.
    cv::perspectiveTransform(points, writable(out), transform);
    return true;
}

FilterImagingConvMatOrVectRotation::FilterImagingConvMatOrVectRotation(const std::string& name)
    : ImageToImageBlock(name)
{
}

bool FilterImagingConvMatOrVectRotation::compute(const cv::Mat& rotation, ImageOutputPin& out)
{
    // The input's shape picks the direction: a three-element vector becomes a 3 x 3 matrix, and a
    // 3 x 3 matrix becomes a vector.
    cv::Rodrigues(rotation, writable(out));
    return true;
}

FilterImagingConvertPointsToHomogenous::FilterImagingConvertPointsToHomogenous(
    const std::string& name)
    : ImageToImageBlock(name)
{
}

bool FilterImagingConvertPointsToHomogenous::compute(const cv::Mat& points, ImageOutputPin& out)
{
    if (!Imaging::isFloatingSingleChannel(points) || points.cols < 2 || points.rows < 1)
        return false;
    cv::Mat& held = writable(out);
    // Columns after the second are ignored. The row (4, 6, 9) becomes (4, 6, 1).
    cv::convertPointsToHomogeneous(points.colRange(0, 2), held);
    // OpenCV delivers N x 1 with three channels; the reshape makes that N x 3 with one channel,
    // the layout the reverse block accepts.
    held = held.reshape(1);
    return true;
}

FilterImagingConvertPointsFromHomogenous::FilterImagingConvertPointsFromHomogenous(
    const std::string& name)
    : ImageToImageBlock(name)
{
}

bool FilterImagingConvertPointsFromHomogenous::compute(const cv::Mat& points, ImageOutputPin& out)
{
    if (!Imaging::isFloatingSingleChannel(points) || points.cols != 3)
        return false;
    cv::Mat& held = writable(out);
    // Divides by the third coordinate: (8, 12, 2) becomes (4, 6). The reshape then turns N x 1
    // with two channels into N x 2.
    cv::convertPointsFromHomogeneous(points, held);
    held = held.reshape(1);
    return true;
}

} // namespace Blocks
} // namespace Weft
