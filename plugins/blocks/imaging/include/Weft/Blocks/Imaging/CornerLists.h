// Corner lists as the chessboard blocks pass them: one row per corner, x and
// y the first two elements of the row (one column of two channels, or two
// columns and more of one channel), of any depth.
#pragma once

#include <opencv2/core.hpp>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// The corners as one column of two 32-bit float channels; empty when there
// are none or a row holds fewer than two elements.
cv::Mat cornerXY(const cv::Mat& corners);

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
