/*
 * Computes the epipolar lines that belong to image points and draws such lines over an image. The
 * first block sends one line per row as a, b, c of ax + by + c = 0 in single-channel floats, which
 * is the form the second block accepts. Input of another shape or type ends the run before
 * anything is sent.
 */
#include "Weft/Blocks/Imaging/EpilineBlocks.h"

#include "Weft/Blocks/Imaging/ImagingSkeleton.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingComputeCorrespondEpilines::FilterImagingComputeCorrespondEpilines(
    const std::string& name)
    : Filter(name, true), _points("points", this), _f("F", this), _lines("lines", this),
      _whichImage("whichImage", &properties())
{
    _whichImage.set(1);
}

void FilterImagingComputeCorrespondEpilines::processData()
{
    if (!Imaging::allHeld(_points, _f))
        return;
    const cv::Mat& points = _points.data(true);
    const cv::Mat& f = _f.data(true);
    const int whichImage = _whichImage.get();
    // The points have to be one x, y pair per row in floats, and whichImage tells whether they
    // come from image 1 or 2.
    if (f.rows != 3 || f.cols != 3 || points.cols != 2 || points.type() != CV_32FC1 ||
        (whichImage != 1 && whichImage != 2))
        return;
    cv::Mat lines;
    cv::computeCorrespondEpilines(points, whichImage, f, lines);
    // N x 1 of three channels as N x 3 of one.
    _lines.setData(lines.reshape(1, lines.rows));
    _lines.flush();
}

FilterImagingDrawEpilines::FilterImagingDrawEpilines(const std::string& name)
    : Filter(name, true), _image("image", this), _lines("lines", this), _out("out", this)
{
}

void FilterImagingDrawEpilines::processData()
{
    if (!Imaging::allHeld(_lines, _image))
        return;
    const cv::Mat& lines = _lines.data(true);
    const cv::Mat& image = _image.data(true);
    if (lines.cols != 3 || lines.type() != CV_32FC1)
        return;
    CvMatDeriv_3_1_0& out = writable(_out);
    // The lines are drawn on a copy, so the input image keeps its pixels.
    image.copyTo(out);
    const float w = static_cast<float>(image.cols);
    const float h = static_cast<float>(image.rows);
    for (int i = 0; i < lines.rows; ++i)
    {
        const float a = lines.at<float>(i, 0);
        const float b = lines.at<float>(i, 1);
        const float c = lines.at<float>(i, 2);
        // No finite end points: 0 = c is no line, or every line.
        if (a == 0.0f && b == 0.0f)
            continue;
        cv::Point2f from;
        cv::Point2f to;
        // Dividing by the larger coefficient keeps the end points near the image. A flatter line
        // is cut at x = 0 and x = w, a steeper one at y = 0 and y = h: a = 0, b = 1, c = -20 on
        // 320 columns runs from (0, 20) to (320, 20).
        if (a * a < b * b)
        {
            from = cv::Point2f(0.0f, -c / b);
            to = cv::Point2f(w, -(a * w + c) / b);
        }
        else
        {
            from = cv::Point2f(-c / a, 0.0f);
            to = cv::Point2f(-(b * h + c) / a, h);
        }
        // The sum is infinite or NaN as soon as one coordinate is, so one test covers all four
        // before they are rounded to integers.
        if (!std::isfinite(from.x + from.y + to.x + to.y))
            continue;
        cv::line(out, cv::Point(cvRound(from.x), cvRound(from.y)),
                 cv::Point(cvRound(to.x), cvRound(to.y)), cv::Scalar(255, 255, 255, 0), 1,
                 cv::LINE_8, 0);
    }
    _out.flush();
}

} // namespace Blocks
} // namespace Weft
