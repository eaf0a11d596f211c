/*
 * Converts key points and matches to single-channel float matrices, one row each, and key points
 * back again. Writer and reader must agree on the column order: x, y, size, angle, response,
 * octave, class id. Integers travel as floats, which are exact only up to 16777216 in magnitude.
 */
#include "Weft/Blocks/Imaging/FeatureMatrices.h"

namespace Weft
{
namespace Blocks
{

void Imaging::writeKeyPoints(const std::vector<cv::KeyPoint>& keyPoints, cv::Mat& matrix)
{
    // Without key points this gives zero rows but keeps the column count, so a reader's check on
    // the columns still passes.
    matrix.create(static_cast<int>(keyPoints.size()), keyPointColumns, CV_32FC1);
    for (int i = 0; i < matrix.rows; ++i)
    {
        const cv::KeyPoint& point = keyPoints[i];
        float* row = matrix.ptr<float>(i);
        row[0] = point.pt.x;
        row[1] = point.pt.y;
        row[2] = point.size;
        row[3] = point.angle;
        row[4] = point.response;
        row[5] = static_cast<float>(point.octave);
        row[6] = static_cast<float>(point.class_id);
    }
}

void Imaging::writeMatches(const std::vector<cv::DMatch>& matches, cv::Mat& matrix)
{
    matrix.create(static_cast<int>(matches.size()), matchColumns, CV_32FC1);
    for (int i = 0; i < matrix.rows; ++i)
    {
        const cv::DMatch& match = matches[i];
        float* row = matrix.ptr<float>(i);
        row[0] = static_cast<float>(match.queryIdx);
        row[1] = static_cast<float>(match.trainIdx);
        row[2] = static_cast<float>(match.imgIdx);
        row[3] = match.distance;
    }
}

std::vector<cv::KeyPoint> Imaging::readKeyPoints(const cv::Mat& matrix)
{
    // Two columns are the least that hold a position; anything narrower, or not single-channel
    // float, throws.
    CV_Assert(matrix.type() == CV_32FC1 && matrix.cols >= 2);
    std::vector<cv::KeyPoint> keyPoints;
    keyPoints.reserve(matrix.rows);
    for (int i = 0; i < matrix.rows; ++i)
    {
        const float* row = matrix.ptr<float>(i);
        // Rows of two to six columns yield only the position, with the other fields 0.
        if (matrix.cols >= keyPointColumns)
            keyPoints.emplace_back(row[0], row[1], row[2], row[3], row[4], truncatedIndex(row[5]),
                                   truncatedIndex(row[6]));
        else
            keyPoints.emplace_back(row[0], row[1], 0.0f, 0.0f, 0.0f, 0, 0);
    }
    return keyPoints;
}

// Truncates toward zero, so 3.9 gives 3. The negated test also catches NaN, which fails both
// comparisons. The largest int rounds up to 2147483648 as a float and therefore comes back as -1.
int Imaging::truncatedIndex(double value)
{
    // Casting a value outside int's range is undefined; data may hold any.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return -1;
    return static_cast<int>(value);
}

cv::Mat Imaging::asFloatMatrix(const cv::Mat& matrix)
{
    // The empty result has no columns, so a caller's column check rejects it.
    if (matrix.channels() != 1)
        return cv::Mat();
    // This shares the elements with the argument; only the conversion below makes new ones.
    if (matrix.depth() == CV_32F)
        return matrix;
    cv::Mat converted;
    matrix.convertTo(converted, CV_32F);
    return converted;
}

} // namespace Blocks
} // namespace Weft
