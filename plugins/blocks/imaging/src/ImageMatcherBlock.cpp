/*
 * Detects key points in two images, describes and matches them, and sends the positions of the
 * matched points as two n x 2 float matrices in which equal rows belong together. Detector,
 * extractor and matcher form one set: a changed setting just requests a new set, and the next
 * processData obtains it through build(). A pass ends without output when an image or the set is
 * absent, or when either image yields too few key points.
 */
#include "Weft/Blocks/Imaging/ImageMatcherBlock.h"

#include "Weft/Blocks/Imaging/ImagingSkeleton.h"

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingImageMatcher::FilterImagingImageMatcher(const std::string& name)
    : Filter(name, true), _image1("image1", this), _image2("image2", this),
      _keypoints1("keypoints1", this), _keypoints2("keypoints2", this),
      _detectorSettings(&properties()), _descriptor("descriptor", &properties()),
      _matcher("matcher", &properties()), _crossCheck("crossCheck", &properties())
{
    // Labels and defaults are in place before the callbacks are attached below, so filling them in
    // cannot call onSettingChanged.
    Imaging::addLabels(_descriptor, Imaging::extractorLabels(), "BRISK");
    // Suits the bit strings of the default extractor.
    Imaging::addLabels(_matcher, Imaging::matcherLabels(), "BruteForce-Hamming");
    // In OpenCV's brute-force matcher, cross-checking keeps a pair when both descriptors are each
    // other's nearest, so there can be fewer matches than key points.
    _crossCheck.set(true);
    const Core::AbstractProperty::ChangeCallback onChange(
        this, &FilterImagingImageMatcher::onSettingChanged);
    _detectorSettings.setCallback(onChange);
    for (const Core::AbstractProperty* property :
         std::initializer_list<const Core::AbstractProperty*>{&_descriptor, &_matcher,
                                                              &_crossCheck})
        property->setCallback(onChange);
}

void FilterImagingImageMatcher::onSettingChanged()
{
    // Nothing is built here; processData hands over the build function on its next pass.
    _components.request();
}

// The three parts are made together, so changing the matcher also renews the detector and the
// extractor. Hamming distance needs byte descriptors, so the extractor and matcher labels have to
// suit each other.
FilterImagingImageMatcher::Components FilterImagingImageMatcher::build() const
{
    Components components;
    components.detector = _detectorSettings.create();
    components.extractor = Imaging::createExtractor(Imaging::selectedLabel(_descriptor));
    components.matcher =
        Imaging::createMatcher(Imaging::selectedLabel(_matcher), _crossCheck.get());
    return components;
}

namespace
{

// Fewer key points than this in either image give no matches worth sending.
const std::size_t minimumKeyPoints = 10;

void writePositions(const std::vector<cv::KeyPoint>& keyPoints, const std::vector<int>& indexes,
                    cv::Mat& out)
{
    // Row i holds the point at indexes[i], and repeats are kept: indexes {4, 4, 1} give three
    // rows, the first two equal. No indexes give a 0 x 2 matrix.
    out.create(static_cast<int>(indexes.size()), 2, CV_32FC1);
    for (int i = 0; i < out.rows; ++i)
    {
        out.at<float>(i, 0) = keyPoints[indexes[i]].pt.x;
        out.at<float>(i, 1) = keyPoints[indexes[i]].pt.y;
    }
}

} // namespace

void FilterImagingImageMatcher::processData()
{
    // Before any input: a changed setting rebuilds even in a pass without images.
    const Components* components = _components.get([this] { return build(); });
    if (!_image1.updateData())
        return;
    const cv::Mat& image1 = _image1.data(true);
    if (!_image2.updateData())
        return;
    const cv::Mat& image2 = _image2.data(true);
    if (!components)
        return;

    std::vector<cv::KeyPoint> keyPoints1;
    std::vector<cv::KeyPoint> keyPoints2;
    cv::Mat descriptors1;
    cv::Mat descriptors2;
    components->detector->detect(image1, keyPoints1, cv::noArray());
    // Ten key points pass; nine end the pass before the second image is searched.
    if (keyPoints1.size() < minimumKeyPoints)
        return;
    components->detector->detect(image2, keyPoints2, cv::noArray());
    if (keyPoints2.size() < minimumKeyPoints)
        return;
    // compute may drop key points it cannot describe and edits the list in place. Descriptor row i
    // therefore belongs to keyPoints1[i] as it stands after this call, not as detected.
    components->extractor->compute(image1, keyPoints1, descriptors1);
    components->extractor->compute(image2, keyPoints2, descriptors2);

    std::vector<cv::DMatch> matches;
    components->matcher->match(descriptors1, descriptors2, matches, cv::noArray());
    std::vector<int> queries;
    std::vector<int> trains;
    for (const cv::DMatch& match : matches)
    {
        // descriptors1 was passed as the query side, so queryIdx points into keyPoints1 and
        // trainIdx into keyPoints2.
        queries.push_back(match.queryIdx);
        trains.push_back(match.trainIdx);
    }
    writePositions(keyPoints1, queries, writable(_keypoints1));
    writePositions(keyPoints2, trains, writable(_keypoints2));
    // Both matrices are filled before the first flush, so neither pin sends while the other still
    // lacks its rows.
    _keypoints1.flush();
    _keypoints2.flush();
}

} // namespace Blocks
} // namespace Weft
