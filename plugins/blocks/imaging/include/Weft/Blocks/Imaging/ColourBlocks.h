// Colour representation and channels: colour-space conversion, false-colour
// maps, one channel, a split into planes and a merge of three planes.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// Keys below None are OpenCV's conversion codes; None and ToGray are the
// block's own. Channel counts a conversion does not accept are dropped.
class FilterImagingColorConversion : public Imaging::ImageToImageBlock
{
public:
    enum Behavior
    {
        BgrSwap = 4,
        BgrToGray = 6,
        GrayToBgr = 8,
        BgraToRgba = 5,
        BgraToRgb = 3,
        BgraToGray = 10,
        BgrToXyz = 32,
        XyzToBgr = 34,
        BgrToYuv = 82,
        YuvToBgr = 84,
        BgrToYCrCb = 36,
        YCrCbToBgr = 38,
        BgrToHsv = 40,
        HsvToBgr = 54,
        BgrToHls = 52,
        HlsToBgr = 60,
        BgrToLab = 44,
        LabToBgr = 56,
        BgrToLuv = 50,
        LuvToBgr = 58,
        None = 140,
        ToGray = 141
    };

    WEFT_BLOCK_TYPE(FilterImagingColorConversion)
    explicit FilterImagingColorConversion(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::EnumKeyProperty<Behavior, std::string> _code;
};

// Paints a single-channel image with one of OpenCV's colour maps; NONE sends
// the image itself.
class FilterImagingColorMap : public Imaging::ImageToImageBlock
{
public:
    // OpenCV's map codes, but for None, which OpenCV has since given to a map.
    enum ColorMap
    {
        Autumn = 0,
        Bone = 1,
        Jet = 2,
        Winter = 3,
        Rainbow = 4,
        Ocean = 5,
        Summer = 6,
        Spring = 7,
        Cool = 8,
        Hsv = 9,
        Pink = 10,
        Hot = 11,
        None = 13
    };

    WEFT_BLOCK_TYPE(FilterImagingColorMap)
    explicit FilterImagingColorMap(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::EnumKeyProperty<ColorMap, std::string> _map;
};

// One channel of the image, sharing its plane's pixels; a channel the image
// lacks is dropped.
class FilterImagingGetChannel : public Imaging::ImageToImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingGetChannel)
    explicit FilterImagingGetChannel(const std::string& name);

private:
    bool compute(const cv::Mat& image, ImageOutputPin& out) override;

    Core::ValueProperty<int> _channel;
};

// Channels 0 and 1 on "out1" and "out2" when the image has them; channel 2 on
// "out3" only for three-channel images.
class FilterImagingSplit : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingSplit)
    explicit FilterImagingSplit(const std::string& name);
    void processData() override;

private:
    ImageInputPin _in;
    ImageOutputPin _out1;
    ImageOutputPin _out2;
    ImageOutputPin _out3;
};

// Joins the three planes of one pass; a pass missing any of them drops the
// others instead of keeping them for later.
class FilterImagingMerge : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingMerge)
    explicit FilterImagingMerge(const std::string& name);
    void processData() override;

private:
    ImageInputPin _channel1;
    ImageInputPin _channel2;
    ImageInputPin _channel3;
    ImageOutputPin _out;
};

} // namespace Blocks
} // namespace Weft
