// Local features of an image: key points found by a detector chosen by name,
// their descriptors from an extractor chosen by name, and key points or
// points drawn over a copy of the image.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/FeatureFactories.h"
#include "Weft/Core/Filter.h"

namespace Weft
{
namespace Blocks
{

// Key points of grey images; other images are dropped.
class FilterImagingFeatureDetector : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingFeatureDetector)
    explicit FilterImagingFeatureDetector(const std::string& name);
    void processData() override;

    // How often the detector was built; tests see the reuse through it.
    unsigned int getBuildCount() const { return _detector.getBuildCount(); }

private:
    void onSettingChanged();

    ImageInputPin _image;
    ImageOutputPin _keyPoints;
    Imaging::DetectorProperties _settings;
    Imaging::Rebuilt<cv::Ptr<cv::Feature2D>> _detector;
};

// Descriptors of the key points that arrive with a grey image. The image is
// taken first: one that finds no key points waiting is dropped.
class FilterImagingDescriptorExtractor : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDescriptorExtractor)
    explicit FilterImagingDescriptorExtractor(const std::string& name);
    void processData() override;

    unsigned int getBuildCount() const { return _extractor.getBuildCount(); }

private:
    void onSettingChanged();

    ImageInputPin _image;
    ImageInputPin _keyPoints;
    ImageOutputPin _descriptors;
    Core::EnumProperty<std::string> _descriptor;
    Imaging::Rebuilt<cv::Ptr<cv::Feature2D>> _extractor;
};

// Key points (7 columns) or points (2 columns) drawn in the first channel's
// "color" over a copy of the image.
class FilterImagingDrawKeyPoints : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingDrawKeyPoints)
    explicit FilterImagingDrawKeyPoints(const std::string& name);
    void processData() override;

private:
    ImageInputPin _image;
    ImageInputPin _keyPoints;
    ImageOutputPin _imageWithKeyPoints;
    Core::ValueProperty<int> _color;
};

} // namespace Blocks
} // namespace Weft
