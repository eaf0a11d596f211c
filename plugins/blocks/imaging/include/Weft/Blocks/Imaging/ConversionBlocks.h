// Images to and from the engine's matrices, and depth changes.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"
#include "Weft/Core/EnumKeyProperty.h"

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// OpenCV's element depth codes, as the depth choices offer them.
enum Depth
{
    Depth8U = 0,
    Depth8S = 1,
    Depth16U = 2,
    Depth16S = 3,
    Depth32S = 4,
    Depth32F = 5,
    Depth64F = 6
};

// The seven depth entries, keyed by depth code, the first one selected.
template <class K, int N>
void addDepthEntries(const Core::EnumKeyProperty<K, std::string, N>& depth)
{
    addEntries<K, N>(depth, {{K(Depth8U), "8 bits unsigned"},
                             {K(Depth8S), "8 bits signed"},
                             {K(Depth16U), "16 bits unsigned"},
                             {K(Depth16S), "16 bits signed"},
                             {K(Depth32S), "32 bits signed"},
                             {K(Depth32F), "32 bits floating"},
                             {K(Depth64F), "64 bits floating"}});
    depth.setKey(K(Depth8U));
}

} // namespace Imaging

// A matrix as a single-channel image of the chosen depth, nearest values
// clamped to its range.
class FilterImagingConvertToCVMat : public Core::Filter
{
public:
    using OutputCvType = Imaging::Depth;

    WEFT_BLOCK_TYPE(FilterImagingConvertToCVMat)
    explicit FilterImagingConvertToCVMat(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    ImageOutputPin _out;
    Core::EnumKeyProperty<OutputCvType, std::string, 1> _outPutCvType;
};

// A single-channel image as a matrix; images of more channels are dropped.
class FilterImagingConvertToEigenMat : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingConvertToEigenMat)
    explicit FilterImagingConvertToEigenMat(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    Core::OutputPin<CvxMatrixXd> _out;
};

// The image at the chosen depth, channels kept.
class FilterImagingConvert : public Imaging::ImageToImageBlock
{
public:
    using OutputCvType = Imaging::Depth;

    WEFT_BLOCK_TYPE(FilterImagingConvert)
    explicit FilterImagingConvert(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::EnumKeyProperty<OutputCvType, std::string, 1> _outPutCvType;
};

} // namespace Blocks
} // namespace Weft
