// How key points and matches travel on image pins: a key point matrix is
// N x 7 CV_32FC1 (x, y, size, angle, response, octave, class_id), a match
// matrix N x 4 CV_32FC1 (queryIdx, trainIdx, imgIdx, distance).
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

const int keyPointColumns = 7;
const int matchColumns = 4;

// Writes into matrix, which OpenCV reallocates only when the size changes.
void writeKeyPoints(const std::vector<cv::KeyPoint>& keyPoints, cv::Mat& matrix);
void writeMatches(const std::vector<cv::DMatch>& matches, cv::Mat& matrix);

// One key point per row of a CV_32FC1 matrix of at least 2 columns: with 7
// columns or more a key point row (octave and class id truncated), with fewer
// a bare point of size 0 at (column 0, column 1).
std::vector<cv::KeyPoint> readKeyPoints(const cv::Mat& matrix);

// A stored index or integer truncated toward zero; -1 for a value that is
// not a number or lies beyond the range of int.
int truncatedIndex(double value);

// A single-channel matrix as 32-bit floats, converted when it has another
// depth; empty for anything else.
cv::Mat asFloatMatrix(const cv::Mat& matrix);

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
