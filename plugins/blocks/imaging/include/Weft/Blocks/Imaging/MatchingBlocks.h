// Matching of descriptors: a brute-force matcher chosen by name, the matched
// positions as two aligned point lists, and the matches drawn between two
// images. Each input is taken the moment it is found, so a value whose
// partners are late is dropped.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/FeatureFactories.h"
#include "Weft/Core/Filter.h"

namespace Weft
{
namespace Blocks
{

class FilterImagingDescriptorMatcher : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDescriptorMatcher)
    explicit FilterImagingDescriptorMatcher(const std::string& name);
    void processData() override;

    unsigned int getBuildCount() const { return _matcher.getBuildCount(); }

private:
    void onSettingChanged();

    ImageInputPin _descriptor1;
    ImageInputPin _descriptor2;
    ImageOutputPin _matches;
    Core::EnumProperty<std::string> _matcherName;
    Core::ValueProperty<bool> _crossCheck;
    Imaging::Rebuilt<cv::Ptr<cv::DescriptorMatcher>> _matcher;
};

// Index mode: the positions of the matched rows of two key point matrices.
// Mask mode: the rows of two aligned point lists whose mask is non-zero.
// Rows that name a point outside the feature matrices are left out.
class FilterImagingFeatureMatcherSelect : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingFeatureMatcherSelect)
    explicit FilterImagingFeatureMatcherSelect(const std::string& name);
    void processData() override;

private:
    ImageInputPin _feature1;
    ImageInputPin _feature2;
    ImageInputPin _matchesIn;
    ImageOutputPin _feature1Matches;
    ImageOutputPin _feature2Matches;
    Core::ValueProperty<bool> _selectWithMask;
};

// Two images side by side with their key points, linked by a match matrix,
// an 8-bit mask of aligned pairs, or (without either) row to row on demand.
class FilterImagingDrawmatches : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDrawmatches)
    explicit FilterImagingDrawmatches(const std::string& name);
    void processData() override;

private:
    // Nothing when the held matches value is refused.
    bool readMatches(const std::vector<cv::KeyPoint>& keyPoints1,
                     const std::vector<cv::KeyPoint>& keyPoints2, std::vector<cv::DMatch>& matches);

    ImageInputPin _image1;
    ImageInputPin _feature1;
    ImageInputPin _image2;
    ImageInputPin _feature2;
    ImageInputPin _matches;
    ImageOutputPin _imageWithMatches;
    Core::ValueProperty<bool> _forceLinks;
    Core::ValueProperty<bool> _matchesMask;
};

} // namespace Blocks
} // namespace Weft
