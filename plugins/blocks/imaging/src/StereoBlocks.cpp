#include "Weft/Blocks/Imaging/StereoBlocks.h"

#include "Weft/Blocks/Imaging/ImagingSkeleton.h"

#include <cstdint>
#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

// Odd and even sizes alike reach OpenCV, which judges them.
void setUpWindow(const Core::RangeProperty<int>& window, int value)
{
    window.setMinimum(5);
    window.setMaximum(255);
    window.set(value);
}

} // namespace

Imaging::StereoBlock::StereoBlock(const std::string& name)
    : Filter(name, true), _inLeft("inLeft", this), _inRight("inRight", this), _out("out", this)
{
}

void Imaging::StereoBlock::processData()
{
    if (!allHeld(_inLeft, _inRight))
        return;
    // Taken before the matcher is made, so that refused settings drop the pair.
    const cv::Mat& left = _inLeft.data(true);
    const cv::Mat& right = _inRight.data(true);
    const cv::Ptr<cv::StereoMatcher> matcher = createMatcher();
    if (left.rows != right.rows || left.cols != right.cols || left.type() != right.type())
        return;
    matcher->compute(left, right, writable(_out));
    _out.flush();
}

FilterImagingStereoBM::FilterImagingStereoBM(const std::string& name)
    : StereoBlock(name), _numDisparity("numDisparity", &properties()),
      _windowSize("WindowSize", &properties())
{
    _numDisparity.set(256);
    setUpWindow(_windowSize, 21);
}

cv::Ptr<cv::StereoMatcher> FilterImagingStereoBM::createMatcher() const
{
    return cv::StereoBM::create(_numDisparity.get(), _windowSize.get());
}

FilterImagingStereoSGBM::FilterImagingStereoSGBM(const std::string& name)
    : StereoBlock(name), _minDisparity("minDisparity", &properties()),
      _numDisparity("numDisparity", &properties()), _sadWindowSize("SADWindowSize", &properties())
{
    _minDisparity.set(0);
    _numDisparity.set(256);
    setUpWindow(_sadWindowSize, 5);
}

cv::Ptr<cv::StereoMatcher> FilterImagingStereoSGBM::createMatcher() const
{
    const int minDisparity = _minDisparity.get();
    const int numDisparity = _numDisparity.get();
    // OpenCV's matcher ends the process on a negative count (its cleanup
    // throws while the refusal unwinds) and overruns its buffers when the
    // largest disparity passes an int's range.
    if (numDisparity < 0 ||
        static_cast<std::int64_t>(minDisparity) + numDisparity > std::numeric_limits<int>::max())
        CV_Error(cv::Error::StsOutOfRange,
                 "numDisparity must not be negative, nor minDisparity + numDisparity pass an int");
    return cv::StereoSGBM::create(minDisparity, numDisparity, _sadWindowSize.get(), 0, 0, 0, 0, 0,
                                  0, 0, cv::StereoSGBM::MODE_SGBM);
}

} // namespace Blocks
} // namespace Weft
