/*
 * Matches descriptors, picks the feature rows that matches refer to, and draws matches between two
 * images. Matches travel between blocks as matrices: index rows hold query, train, image index and
 * distance, while a mask marks row i of both feature sets as a pair. Indexes from outside are
 * checked against the feature rows before use, and a pair with one bad end is dropped whole, which
 * keeps both sides aligned. Inputs are asked in a fixed order, and the first one missing or
 * unsuitable ends the pass, except that drawing can do without matches.
 */
#include "Weft/Blocks/Imaging/MatchingBlocks.h"

#include "Weft/Blocks/Imaging/FeatureMatrices.h"
#include "Weft/Blocks/Imaging/ImagingSkeleton.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingDescriptorMatcher::FilterImagingDescriptorMatcher(const std::string& name)
    : Filter(name, true), _descriptor1("descriptor1", this), _descriptor2("descriptor2", this),
      _matches("matches", this), _matcherName("matcher", &properties()),
      _crossCheck("crossCheck", &properties())
{
    // "BruteForce" compares by Euclidean distance, which suits float descriptors; bit strings need
    // one of the Hamming matchers.
    Imaging::addLabels(_matcherName, Imaging::matcherLabels(), "BruteForce");
    _crossCheck.set(true);
    for (const Core::AbstractProperty* property :
         std::initializer_list<const Core::AbstractProperty*>{&_matcherName, &_crossCheck})
        property->setCallback(Core::AbstractProperty::ChangeCallback(
            this, &FilterImagingDescriptorMatcher::onSettingChanged));
}

void FilterImagingDescriptorMatcher::onSettingChanged()
{
    // Merely asks for a new matcher; the creating function is passed in processData.
    _matcher.request();
}

namespace
{

// The least descriptors on either side worth matching.
const int minimumDescriptors = 5;

} // namespace

void FilterImagingDescriptorMatcher::processData()
{
    if (!_descriptor1.updateData())
        return;
    const cv::Mat& query = _descriptor1.data(true);
    if (!_descriptor2.updateData())
        return;
    const cv::Mat& train = _descriptor2.data(true);
    // A distance needs descriptors of equal length, hence equal columns. Five rows on both sides
    // are enough; four on either side end the pass silently.
    if (query.cols != train.cols || query.rows < minimumDescriptors ||
        train.rows < minimumDescriptors || query.channels() != 1 || train.channels() != 1)
        return;
    // Asked for after the inputs have passed their checks, so a changed setting takes effect at
    // the first pass with usable descriptors. The result is a pointer to the held cv::Ptr, null
    // when there is no matcher, which explains the double dereference below.
    const cv::Ptr<cv::DescriptorMatcher>* matcher = _matcher.get(
        [this] {
            return Imaging::createMatcher(Imaging::selectedLabel(_matcherName), _crossCheck.get());
        });
    if (!matcher)
        return;
    std::vector<cv::DMatch> matches;
    (*matcher)->match(query, train, matches, cv::noArray());
    Imaging::writeMatches(matches, writable(_matches));
    _matches.flush();
}

FilterImagingFeatureMatcherSelect::FilterImagingFeatureMatcherSelect(const std::string& name)
    : Filter(name, true), _feature1("feature1", this), _feature2("feature2", this),
      _matchesIn("matches", this), _feature1Matches("feature1Matches", this),
      _feature2Matches("feature2Matches", this), _selectWithMask("selectWithMask", &properties())
{
    _selectWithMask.set(true);
}

namespace
{

// A point list or key point matrix whose first two columns are positions.
bool isFeatureMatrix(const cv::Mat& features)
{
    // The exact type matters because the rows are read with at<float>. Columns after x and y are
    // ignored, so full key point rows and plain point lists both pass.
    return features.type() == CV_32FC1 && features.cols >= 2;
}

// Truncated toward zero, the value is not 0; a NaN selects nothing.
bool isSelected(float value)
{
    // 0.99 is not selected, while 1.0 and -1.5 are. The comparison with NaN is false, so no
    // separate test is needed.
    return std::fabs(value) >= 1.0f;
}

bool isRowOf(int index, const cv::Mat& matrix)
{
    // Element access is unchecked in release builds, so indexes pass through here before
    // writePositions uses them.
    return index >= 0 && index < matrix.rows;
}

// The positions of the rows picked, as n x 2.
void writePositions(const cv::Mat& features, const std::vector<int>& rows, cv::Mat& out)
{
    // No rows give a 0 x 2 matrix. It is still sent, which tells receivers that nothing was
    // selected.
    out.create(static_cast<int>(rows.size()), 2, CV_32FC1);
    for (int i = 0; i < out.rows; ++i)
    {
        out.at<float>(i, 0) = features.at<float>(rows[i], 0);
        out.at<float>(i, 1) = features.at<float>(rows[i], 1);
    }
}

} // namespace

void FilterImagingFeatureMatcherSelect::processData()
{
    if (!_feature1.updateData())
        return;
    const cv::Mat& feature1 = _feature1.data(true);
    if (!isFeatureMatrix(feature1))
        return;
    if (!_feature2.updateData())
        return;
    const cv::Mat& feature2 = _feature2.data(true);
    if (!isFeatureMatrix(feature2))
        return;
    if (!_matchesIn.updateData())
        return;
    const cv::Mat& matches = _matchesIn.data(true);
    // One column is enough for a mask; the second is required later, in index mode alone.
    if (matches.cols < 1 || matches.type() != CV_32FC1)
        return;

    std::vector<int> rows1;
    std::vector<int> rows2;
    if (_selectWithMask.get())
    {
        // Mask row i speaks for row i of both matrices: a first column of 1, 0, 2 selects rows 0
        // and 2. Mask rows beyond the shorter feature matrix are skipped.
        for (int i = 0; i < matches.rows; ++i)
            if (isSelected(matches.at<float>(i, 0)) && isRowOf(i, feature1) && isRowOf(i, feature2))
            {
                rows1.push_back(i);
                rows2.push_back(i);
            }
    }
    else
    {
        if (matches.cols < 2)
            return;
        for (int i = 0; i < matches.rows; ++i)
        {
            // A row starting with 3 and 7 pairs row 3 of feature1 with row 7 of feature2. Both
            // ends are tested before either is stored, so rows1 and rows2 stay equally long.
            const int query = Imaging::truncatedIndex(matches.at<float>(i, 0));
            const int train = Imaging::truncatedIndex(matches.at<float>(i, 1));
            if (isRowOf(query, feature1) && isRowOf(train, feature2))
            {
                rows1.push_back(query);
                rows2.push_back(train);
            }
        }
    }
    writePositions(feature1, rows1, writable(_feature1Matches));
    writePositions(feature2, rows2, writable(_feature2Matches));
    _feature1Matches.flush();
    _feature2Matches.flush();
}

FilterImagingDrawmatches::FilterImagingDrawmatches(const std::string& name)
    : Filter(name, true), _image1("image1", this), _feature1("feature1", this),
      _image2("image2", this), _feature2("feature2", this), _matches("matches", this),
      _imageWithMatches("imageWithMatches", this), _forceLinks("forceLinks", &properties()),
      _matchesMask("matchesMask", &properties())
{
    _forceLinks.set(false);
    _matchesMask.set(false);
}

void FilterImagingDrawmatches::processData()
{
    if (!_image1.updateData())
        return;
    const cv::Mat& image1 = _image1.data(true);
    if (!_feature1.updateData())
        return;
    const cv::Mat& feature1 = _feature1.data(true);
    if (!isFeatureMatrix(feature1))
        return;
    if (!_image2.updateData())
        return;
    const cv::Mat& image2 = _image2.data(true);
    if (!_feature2.updateData())
        return;
    const cv::Mat& feature2 = _feature2.data(true);
    if (!isFeatureMatrix(feature2))
        return;

    const std::vector<cv::KeyPoint> keyPoints1 = Imaging::readKeyPoints(feature1);
    const std::vector<cv::KeyPoint> keyPoints2 = Imaging::readKeyPoints(feature2);
    std::vector<cv::DMatch> matches;
    // Matches on the pin take precedence, and unsuitable ones suppress the image instead of
    // falling back to forceLinks. With neither source the list stays empty and the key points are
    // drawn without lines.
    if (_matches.updateData())
    {
        if (!readMatches(keyPoints1, keyPoints2, matches))
            return;
    }
    else if (_forceLinks.get() && feature1.rows == feature2.rows)
    {
        // The -1 and 0 fill the image index and distance, which drawMatches does not use.
        for (int i = 0; i < feature1.rows; ++i)
            matches.emplace_back(i, i, -1, 0.0f);
    }
    // A colour of -1 makes OpenCV choose random colours, and the empty mask draws the whole list.
    // The default flags also draw key points without a match and create the output image anew.
    cv::drawMatches(image1, keyPoints1, image2, keyPoints2, matches, writable(_imageWithMatches),
                    cv::Scalar::all(-1), cv::Scalar::all(-1), std::vector<char>(),
                    cv::DrawMatchesFlags::DEFAULT);
    _imageWithMatches.flush();
}

// Appends the usable links to matches. False means the matrix has the wrong form, and the caller
// then sends nothing; true can still leave the list empty.
bool FilterImagingDrawmatches::readMatches(const std::vector<cv::KeyPoint>& keyPoints1,
                                           const std::vector<cv::KeyPoint>& keyPoints2,
                                           std::vector<cv::DMatch>& matches)
{
    const cv::Mat& value = _matches.data(true);
    // Links to a key point that is not there are left out.
    const auto linksKeyPoints = [&](int query, int train)
    {
        return query >= 0 && query < static_cast<int>(keyPoints1.size()) && train >= 0 &&
               train < static_cast<int>(keyPoints2.size());
    };
    if (_matchesMask.get())
    {
        // This mask is of bytes, one row per key point of image 1, unlike the float mask of
        // FilterImagingFeatureMatcherSelect. With zero rows the column count is not tested, so an
        // empty mask fits an empty key point list.
        if (value.type() != CV_8UC1 || value.rows != static_cast<int>(keyPoints1.size()) ||
            (value.rows > 0 && value.cols < 1))
            return false;
        // The row count was compared with image 1 alone, so image 2 may have fewer key points;
        // linksKeyPoints drops the rows beyond them.
        for (int i = 0; i < value.rows; ++i)
            if (value.at<uchar>(i, 0) != 0 && linksKeyPoints(i, i))
                matches.emplace_back(i, i, -1, 0.0f);
        return true;
    }
    // Matches of another depth are converted rather than read as floats.
    const cv::Mat list = Imaging::asFloatMatrix(value);
    // The loop reads columns 0 to 3 through a raw row pointer, so the width has to be settled
    // first.
    if (list.cols < Imaging::matchColumns)
        return false;
    for (int i = 0; i < list.rows; ++i)
    {
        const float* row = list.ptr<float>(i);
        const int query = Imaging::truncatedIndex(row[0]);
        const int train = Imaging::truncatedIndex(row[1]);
        if (linksKeyPoints(query, train))
            matches.emplace_back(query, train, Imaging::truncatedIndex(row[2]), row[3]);
    }
    return true;
}

} // namespace Blocks
} // namespace Weft
