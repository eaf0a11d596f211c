#include "Weft/Blocks/Imaging/CornerLists.h"

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

cv::Mat cornerXY(const cv::Mat& corners)
{
    if (corners.empty() || corners.dims != 2 || corners.cols * corners.channels() < 2)
        return cv::Mat();
    // One element per column, so that x and y are the first two columns.
    const cv::Mat elements = corners.isContinuous() ? corners : corners.clone();
    cv::Mat xy;
    elements.reshape(1).colRange(0, 2).convertTo(xy, CV_32F);
    return xy.reshape(2);
}

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
