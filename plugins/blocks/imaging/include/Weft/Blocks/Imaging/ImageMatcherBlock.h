// Corresponding points of two images in one block: key points of both, their
// descriptors, their matches, sent as two aligned point lists.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/FeatureFactories.h"
#include "Weft/Core/Filter.h"

namespace Weft
{
namespace Blocks
{

class FilterImagingImageMatcher : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingImageMatcher)
    explicit FilterImagingImageMatcher(const std::string& name);
    void processData() override;

    unsigned int getBuildCount() const { return _components.getBuildCount(); }

private:
    struct Components
    {
        cv::Ptr<cv::Feature2D> detector;
        cv::Ptr<cv::Feature2D> extractor;
        cv::Ptr<cv::DescriptorMatcher> matcher;
    };

    void onSettingChanged();
    Components build() const;

    ImageInputPin _image1;
    ImageInputPin _image2;
    ImageOutputPin _keypoints1;
    ImageOutputPin _keypoints2;
    Imaging::DetectorProperties _detectorSettings;
    Core::EnumProperty<std::string> _descriptor;
    Core::EnumProperty<std::string> _matcher;
    Core::ValueProperty<bool> _crossCheck;
    Imaging::Rebuilt<Components> _components;
};

} // namespace Blocks
} // namespace Weft
