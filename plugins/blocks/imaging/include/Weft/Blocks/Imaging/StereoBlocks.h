// Disparity maps of rectified left and right images, by block matching and
// by semi-global matching: 16-bit fixed point, true disparity times 16.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <opencv2/calib3d.hpp>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// A left image waits for its right one; a pair of different sizes or types
// is dropped. The matcher is made anew on every pass from the properties.
class StereoBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    explicit StereoBlock(const std::string& name);
    virtual cv::Ptr<cv::StereoMatcher> createMatcher() const = 0;

private:
    ImageInputPin _inLeft;
    ImageInputPin _inRight;
    ImageOutputPin _out;
};

} // namespace Imaging

class FilterImagingStereoBM : public Imaging::StereoBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingStereoBM)
    explicit FilterImagingStereoBM(const std::string& name);

private:
    cv::Ptr<cv::StereoMatcher> createMatcher() const override;

    Core::ValueProperty<int> _numDisparity;
    Core::RangeProperty<int> _windowSize;
};

// With no smoothness penalty, uniqueness test or speckle filtering.
class FilterImagingStereoSGBM : public Imaging::StereoBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingStereoSGBM)
    explicit FilterImagingStereoSGBM(const std::string& name);

private:
    cv::Ptr<cv::StereoMatcher> createMatcher() const override;

    Core::ValueProperty<int> _minDisparity;
    Core::ValueProperty<int> _numDisparity;
    Core::RangeProperty<int> _sadWindowSize;
};

} // namespace Blocks
} // namespace Weft
