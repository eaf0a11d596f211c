/*
 * Finds key points in a grey image, computes descriptors for given key points, and draws key
 * points onto a copy of an image. The blocks can be chained through a float matrix with one row
 * per key point, which the FeatureMatrices helpers write and read. In the first two blocks a
 * changed setting only requests a new OpenCV object; processData obtains it through get once the
 * inputs have passed their checks. An input that fails a check ends the call before the output is
 * flushed.
 */
#include "Weft/Blocks/Imaging/FeatureBlocks.h"

#include "Weft/Blocks/Imaging/FeatureMatrices.h"
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"

#include <opencv2/imgproc.hpp>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingFeatureDetector::FilterImagingFeatureDetector(const std::string& name)
    : Filter(name, true), _image("image", this), _keyPoints("keyPoints", this),
      _settings(&properties())
{
    _settings.setCallback(Core::AbstractProperty::ChangeCallback(
        this, &FilterImagingFeatureDetector::onSettingChanged));
}

void FilterImagingFeatureDetector::onSettingChanged()
{
    _detector.request();
}

void FilterImagingFeatureDetector::processData()
{
    if (!_image.updateData())
        return;
    const cv::Mat& image = _image.data(true);
    // A pending rebuild waits for the next grey image.
    if (image.type() != CV_8UC1)
        return;
    const cv::Ptr<cv::Feature2D>* detector = _detector.get([this] { return _settings.create(); });
    if (!detector)
        return;
    std::vector<cv::KeyPoint> keyPoints;
    (*detector)->detect(image, keyPoints, cv::noArray());
    Imaging::writeKeyPoints(keyPoints, writable(_keyPoints));
    _keyPoints.flush();
}

FilterImagingDescriptorExtractor::FilterImagingDescriptorExtractor(const std::string& name)
    : Filter(name, true), _image("image", this), _keyPoints("keyPoints", this),
      _descriptors("descriptors", this), _descriptor("descriptor", &properties())
{
    Imaging::addLabels(_descriptor, Imaging::extractorLabels(), "BRISK");
    _descriptor.setCallback(Core::AbstractProperty::ChangeCallback(
        this, &FilterImagingDescriptorExtractor::onSettingChanged));
}

void FilterImagingDescriptorExtractor::onSettingChanged()
{
    _extractor.request();
}

void FilterImagingDescriptorExtractor::processData()
{
    if (!_image.updateData())
        return;
    const cv::Mat& image = _image.data(true);
    if (image.type() != CV_8UC1)
        return;
    if (!_keyPoints.updateData())
        return;
    // Key points of another depth are converted; rows of too few columns
    // would be read past their end.
    const cv::Mat keyPointMatrix = Imaging::asFloatMatrix(_keyPoints.data(true));
    if (keyPointMatrix.cols < Imaging::keyPointColumns)
        return;
    // The label is read when the extractor is built, not when the setting changes, so the choice
    // in force at that moment counts. An unavailable label makes createExtractor throw from here.
    const cv::Ptr<cv::Feature2D>* extractor = _extractor.get(
        [this] { return Imaging::createExtractor(Imaging::selectedLabel(_descriptor)); });
    if (!extractor)
        return;
    // OpenCV's compute may drop key points it cannot describe, such as those too near the border,
    // so it gets a local list and the descriptors can have fewer rows than the input matrix.
    std::vector<cv::KeyPoint> keyPoints = Imaging::readKeyPoints(keyPointMatrix);
    (*extractor)->compute(image, keyPoints, writable(_descriptors));
    _descriptors.flush();
}

FilterImagingDrawKeyPoints::FilterImagingDrawKeyPoints(const std::string& name)
    : Filter(name, true), _image("image", this), _keyPoints("keyPoints", this),
      _imageWithKeyPoints("imageWithKeyPoints", this), _color("color", &properties())
{
    // OpenCV picks random colours only if all four scalar components are -1. Here just the first
    // one is, so on a byte image -1 saturates to 0.
    _color.set(-1);
}

void FilterImagingDrawKeyPoints::processData()
{
    if (!Imaging::allHeld(_image, _keyPoints))
        return;
    const cv::Mat& image = _image.data(true);
    const cv::Mat& keyPoints = _keyPoints.data(true);
    if (keyPoints.type() != CV_32FC1)
        return;
    CvMatDeriv_3_1_0& copy = writable(_imageWithKeyPoints);
    // DRAW_OVER_OUTIMG paints on whatever the target already holds, so the image has to be copied
    // in before any mark is drawn.
    image.copyTo(copy);
    // Full rows carry size and angle, which the rich drawing shows; two-column rows are bare
    // positions. With another column count the copy goes out unmarked.
    if (keyPoints.cols == Imaging::keyPointColumns)
    {
        cv::drawKeypoints(
            image, Imaging::readKeyPoints(keyPoints), copy, cv::Scalar(_color.get(), 0, 0, 0),
            cv::DrawMatchesFlags::DRAW_OVER_OUTIMG | cv::DrawMatchesFlags::DRAW_RICH_KEYPOINTS);
    }
    else if (keyPoints.cols == 2)
    {
        for (int i = 0; i < keyPoints.rows; ++i)
        {
            const cv::Point2f point(keyPoints.at<float>(i, 0), keyPoints.at<float>(i, 1));
            // A row (10.6, 4.2) is marked by a circle of radius 5 around pixel (11, 4).
            cv::circle(copy, cv::Point(cvRound(point.x), cvRound(point.y)), 5,
                       cv::Scalar(_color.get(), 0, 0, 0), 2, cv::LINE_8, 0);
        }
    }
    _imageWithKeyPoints.flush();
}

} // namespace Blocks
} // namespace Weft
