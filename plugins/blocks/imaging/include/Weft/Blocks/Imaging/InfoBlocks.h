// What an image is like, and what the OpenCV build and the machine offer.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"

#include <string>

namespace Weft
{
namespace Blocks
{

// Sizes, depth and layout of each image as numbers (stamped with the image's
// time) and as a text; "(no image)" on passes without one.
class FilterImagingMatInfo : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingMatInfo)
    explicit FilterImagingMatInfo(const std::string& name);
    void processData() override;

    // The bits of one element's depth, with bit 31 set for signed integers.
    static double depthBits(int type);
    // The six lines of the text output.
    static std::string describe(const cv::Mat& image);

private:
    ImageInputPin _matrix;
    Core::OutputPin<CvxMatrixXd> _nbRows;
    Core::OutputPin<CvxMatrixXd> _nbCols;
    Core::OutputPin<CvxMatrixXd> _depthBits;
    Core::OutputPin<CvxMatrixXd> _nbChannels;
    Core::OutputPin<CvxMatrixXd> _isFloat;
    Core::OutputPin<CvxMatrixXd> _type;
    Core::OutputPin<CvxMatrixXd> _isContinuous;
    Core::OutputPin<std::string> _text;
};

// The OpenCV build, the processor extensions it uses and the processor count.
class FilterImagingSystemInfo : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSystemInfo)
    explicit FilterImagingSystemInfo(const std::string& name);
    void processData() override;

private:
    Core::OutputPin<std::string> _buildInfo;
    Core::OutputPin<std::string> _cpuExtention;
    Core::OutputPin<CvxMatrixXd> _nbLogicalCpu;
};

} // namespace Blocks
} // namespace Weft
