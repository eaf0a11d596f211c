/*
 * Converts images between colour spaces, maps them to false colours, and splits them into channels
 * or merges channels back. The selected keys are OpenCV's own codes, apart from the few that a
 * block handles itself before it calls OpenCV. Where the channel count or the index does not fit
 * the selection, compute returns false and gives no result. Splitting and merging work on several
 * pins, so those blocks update and flush them in their own processData.
 */
#include "Weft/Blocks/Imaging/ColourBlocks.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace Weft
{
namespace Blocks
{

using Imaging::selectedKey;
using Imaging::writable;

FilterImagingColorConversion::FilterImagingColorConversion(const std::string& name)
    : ImageToImageBlock(name), _code("ConversionCode", &properties())
{
    // The keys are handed to cv::cvtColor as they are, so each must equal its OpenCV code. None
    // and ToGray are the exceptions: compute deals with them first, and they must not collide with
    // a code in the list.
    Imaging::addEntries(_code, {{BgrSwap, "BGR swap"},
                                {BgrToGray, "BGR to GRAY"},
                                {GrayToBgr, "GRAY to BGR"},
                                {BgraToRgba, "BGRA to RGBA"},
                                {BgraToRgb, "BGRA to RGB"},
                                {BgraToGray, "BGRA to GRAY"},
                                {BgrToXyz, "BGR to XYZ"},
                                {XyzToBgr, "XYZ to BGR"},
                                {BgrToYuv, "BGR to YUV"},
                                {YuvToBgr, "YUV to BGR"},
                                {BgrToYCrCb, "BGR to YCrCb"},
                                {YCrCbToBgr, "YCrCb to BGR"},
                                {BgrToHsv, "BGR to HSV"},
                                {HsvToBgr, "HSV to BGR"},
                                {BgrToHls, "BGR to HLS"},
                                {HlsToBgr, "HLS to BGR"},
                                {BgrToLab, "BGR to Lab"},
                                {LabToBgr, "Lab to BGR"},
                                {BgrToLuv, "BGR to Luv"},
                                {LuvToBgr, "Luv to BGR"},
                                {None, "None"},
                                {ToGray, "ToGray"}});
    _code.setKey(ToGray);
}

namespace
{

// Tells whether a conversion can read an image with this many channels, as cv::cvtColor throws on
// a wrong count.
bool accepts(int channels, FilterImagingColorConversion::Behavior code)
{
    using Block = FilterImagingColorConversion;
    switch (channels)
    {
    case 1:
        return code == Block::GrayToBgr || code == Block::None || code == Block::ToGray;
    case 3:
        // Three channels are judged by exclusion: whatever does not read gray or BGRA passes, None
        // and ToGray included. A new code with another input count has to be added here, or it
        // would be let through.
        return code != Block::GrayToBgr && code != Block::BgraToRgba && code != Block::BgraToRgb &&
               code != Block::BgraToGray;
    case 4:
        // Four channels are judged by a list instead, so a new BGRA code is refused until it is
        // named here.
        return code == Block::BgraToRgba || code == Block::BgraToRgb || code == Block::BgraToGray ||
               code == Block::None || code == Block::ToGray;
    default:
        return false;
    }
}

} // namespace

bool FilterImagingColorConversion::compute(const cv::Mat& image, ImageOutputPin& out)
{
    if (!image.data || image.total() == 0)
        return false;
    const Behavior code = selectedKey(_code);
    const int channels = image.channels();
    if (!accepts(channels, code))
        return false;
    // None, and ToGray on an image that is already gray, pass the image on unchanged. Otherwise
    // ToGray picks its code by channel count, which can only be 3 or 4 here because accepts has
    // refused the rest.
    if (code == None || (code == ToGray && channels == 1))
        out.setData(image);
    else if (code == ToGray)
        cv::cvtColor(image, writable(out),
                     channels == 3 ? cv::COLOR_BGR2GRAY : cv::COLOR_BGRA2GRAY);
    else
        cv::cvtColor(image, writable(out), code);
    return true;
}

FilterImagingColorMap::FilterImagingColorMap(const std::string& name)
    : ImageToImageBlock(name), _map("colorMap", &properties())
{
    // These keys also go straight to OpenCV, except None, which compute catches.
    Imaging::addEntries(_map, {{Autumn, "AUTUMN"},
                               {Bone, "BONE"},
                               {Cool, "COOL"},
                               {Hot, "HOT"},
                               {Hsv, "HSV"},
                               {Jet, "JET"},
                               {Ocean, "OCEAN"},
                               {Pink, "PINK"},
                               {Rainbow, "RAINBOW"},
                               {Spring, "SPRING"},
                               {Summer, "SUMMER"},
                               {Winter, "WINTER"},
                               {None, "NONE"}});
    _map.setKey(Autumn);
}

bool FilterImagingColorMap::compute(const cv::Mat& image, ImageOutputPin& out)
{
    const ColorMap map = selectedKey(_map);
    // None passes an image of any type. The maps need 8-bit input with one or three channels, and
    // give a three-channel BGR image.
    if (map == None)
        out.setData(image);
    else
        cv::applyColorMap(image, writable(out), map);
    return true;
}

FilterImagingGetChannel::FilterImagingGetChannel(const std::string& name)
    : ImageToImageBlock(name), _channel("channel", &properties())
{
    _channel.set(0);
}

bool FilterImagingGetChannel::compute(const cv::Mat& image, ImageOutputPin& out)
{
    const int channel = _channel.get();
    // Channels count from 0, so a BGR image has 0 to 2, and asking for 3 gives no result.
    if (channel < 0 || channel >= image.channels())
        return false;
    std::vector<cv::Mat> planes;
    cv::split(image, planes);
    // An empty image splits into no planes, whatever its channel count says.
    if (static_cast<std::size_t>(channel) >= planes.size())
        return false;
    // cv::split has filled separate matrices, so the plane does not share pixels with the input.
    out.setData(planes[static_cast<std::size_t>(channel)]);
    return true;
}

FilterImagingSplit::FilterImagingSplit(const std::string& name)
    : Filter(name, true), _in("in", this), _out1("out1", this), _out2("out2", this),
      _out3("out3", this)
{
}

void FilterImagingSplit::processData()
{
    if (!_in.updateData())
        return;
    std::vector<cv::Mat> planes;
    cv::split(_in.data(true), planes);
    // An empty image has no planes, and planes[0] would read past the end.
    if (planes.empty())
        return;
    _out1.setData(planes[0]);
    _out1.flush();
    // A pin without a plane of its own is neither written nor flushed: a gray image reaches only
    // the first output.
    if (planes.size() >= 2)
    {
        _out2.setData(planes[1]);
        _out2.flush();
    }
    // Only three: the third of four channels is not sent.
    if (planes.size() == 3)
    {
        _out3.setData(planes[2]);
        _out3.flush();
    }
}

FilterImagingMerge::FilterImagingMerge(const std::string& name)
    : Filter(name, true), _channel1("channel1", this), _channel2("channel2", this),
      _channel3("channel3", this), _out("out", this)
{
}

void FilterImagingMerge::processData()
{
    std::vector<cv::Mat> planes;
    for (ImageInputPin* channel : {&_channel1, &_channel2, &_channel3})
    {
        // Every pin is asked, even after one had nothing, and planes are added in pin order, which
        // becomes the channel order of the result.
        if (channel->updateData())
            planes.push_back(channel->data(true));
    }
    // Merges only when all three pins delivered in this same call; planes gathered in a call with
    // fewer are discarded with the local vector.
    if (planes.size() != 3)
        return;
    // OpenCV merges three empty planes into a fresh image by crashing.
    for (const cv::Mat& plane : planes)
        if (plane.empty())
            return;
    // OpenCV throws here when the planes differ in size or depth.
    cv::merge(planes, writable(_out));
    _out.flush();
}

} // namespace Blocks
} // namespace Weft
