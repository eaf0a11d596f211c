/*
 * Extracts contours from images, measures point sets and draws curves or line segments onto
 * images. Points travel between pins as matrices with x in the first column and y in the second.
 * The drawing blocks paint on a new white canvas or on a copy of the input image, so what arrives
 * on a pin is left as it was. Blocks with several inputs or outputs run their own processData and
 * flush each output after filling it, while the others hand one result over from compute.
 */
#include "Weft/Blocks/Imaging/ContourBlocks.h"

#include <opencv2/imgproc.hpp>

#include <climits>
#include <cmath>
#include <vector>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

FilterImagingFindContours::FilterImagingFindContours(const std::string& name)
    : ImageToImageBlock(name, "image", "contours"), _approxAlgo("approx algo", &properties())
{
    // The labels say what each stored position runs.
    for (const char* label : {"APPROX_NONE", "APPROX_NONE", "APPROX_SIMPLE"})
        _approxAlgo.addChoice(label);
    _approxAlgo.set(NoApprox);
}

bool FilterImagingFindContours::compute(const cv::Mat& image, ImageOutputPin& out)
{
    const ApproxAlgo algo = Imaging::selectedIndex(_approxAlgo);
    // Positions 1 and 2 equal OpenCV's codes for CHAIN_APPROX_NONE and CHAIN_APPROX_SIMPLE and
    // pass through unchanged. Position 0 has no such code, so it is replaced by CHAIN_APPROX_NONE.
    const int method = algo == StoredNoApprox ? static_cast<int>(cv::CHAIN_APPROX_NONE) : algo;
    // findContours writes into its input.
    cv::Mat work = image.clone();
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    // RETR_EXTERNAL keeps the outermost outlines, so the borders of holes do not reach the output.
    cv::findContours(work, contours, hierarchy, cv::RETR_EXTERNAL, method, cv::Point(0, 0));
    std::size_t count = 0;
    for (const auto& contour : contours)
        count += contour.size();
    // The contours are laid end to end and their limits are not recorded: one of 4 points and one
    // of 6 give a 10 x 2 matrix whose rows 4 to 9 belong to the second.
    cv::Mat points(static_cast<int>(count), 2, CV_64FC1);
    int row = 0;
    for (const auto& contour : contours)
        for (const cv::Point& point : contour)
        {
            points.at<double>(row, 0) = point.x;
            points.at<double>(row, 1) = point.y;
            ++row;
        }
    // When nothing is found the pin gets a plain empty matrix rather than one with 0 rows and 2
    // columns.
    out.setData(count == 0 ? cv::Mat() : points);
    return true;
}

FilterImagingDrawContour::FilterImagingDrawContour(const std::string& name)
    : ImageToImageBlock(name, "curve", "image"), _thickness("thickness", &properties()),
      _nbRows("nbRows", &properties()), _nbCols("nbCols", &properties())
{
    _thickness.set(1);
    _nbRows.set(150);
    _nbCols.set(150);
}

bool FilterImagingDrawContour::compute(const cv::Mat& curve, ImageOutputPin& out)
{
    // The canvas size comes from the properties and the curve is drawn at its own coordinates,
    // without scaling, so parts beyond nbRows or nbCols are cut off.
    cv::Mat image(_nbRows.get(), _nbCols.get(), CV_8UC1, cv::Scalar(255));
    const std::vector<cv::Mat> list = {curve};
    // The index -1 draws the whole list, which holds the single curve. A negative thickness makes
    // OpenCV fill the inside.
    cv::drawContours(image, list, -1, cv::Scalar(0, 0, 0, 0), _thickness.get(), cv::LINE_8,
                     cv::noArray(), INT_MAX, cv::Point(0, 0));
    out.setData(image);
    return true;
}

FilterImagingMatchShapes::FilterImagingMatchShapes(const std::string& name)
    : Filter(name, true), _contour1("contour1", this), _contour2("contour2", this),
      _distance("distance", this), _comparisonAlgo("comparison algo", &properties())
{
    // Sized once here, because processData writes element (0, 0) without resizing.
    _distance.data().setZero(1, 1);
    for (const char* label : {"MATCH_I3", "MATCH_I1", "MATCH_I2"})
        _comparisonAlgo.addChoice(label);
    _comparisonAlgo.set(I1);
}

void FilterImagingMatchShapes::processData()
{
    if (!Imaging::allHeld(_contour1, _contour2))
        return;
    const cv::Mat& first = _contour1.data(true);
    const cv::Mat& second = _contour2.data(true);
    const AlgoComp algo = Imaging::selectedIndex(_comparisonAlgo);
    // As with the contour labels, position 0 stands for a method whose OpenCV code differs from
    // its position: CONTOURS_MATCH_I3 is 3. The other two positions are already the right codes.
    const int method = algo == StoredI3 ? static_cast<int>(cv::CONTOURS_MATCH_I3) : algo;
    _distance.data()(0, 0) = cv::matchShapes(first, second, method, 0.0);
    _distance.flush();
}

FilterImagingMoments::FilterImagingMoments(const std::string& name)
    : Filter(name, true), _points("points", this), _spatialMoments("spatialMoments", this),
      _centralMoments("centralMoments", this), _centralNormMoments("centralNormMoments", this),
      _binaryImage("binaryImage", &properties())
{
    // These widths must match the arrays in processData, which fills the columns without resizing.
    _spatialMoments.data().setZero(1, 10);
    _centralMoments.data().setZero(1, 7);
    _centralNormMoments.data().setZero(1, 7);
    _binaryImage.set(false);
}

void FilterImagingMoments::processData()
{
    if (!_points.updateData())
        return;
    const cv::Moments moments = cv::moments(_points.data(true), _binaryImage.get());
    // x order, then y order, of OpenCV's names.
    const double spatial[] = {moments.m00, moments.m01, moments.m02, moments.m03, moments.m10,
                              moments.m11, moments.m12, moments.m20, moments.m21, moments.m30};
    // Orders 00, 01 and 10 are left out: mu00 equals m00 and the other two are zero by definition.
    // The columns therefore do not line up with the spatial ones: the 11 moment is in column 2
    // here and in column 5 there.
    const double central[] = {moments.mu02, moments.mu03, moments.mu11, moments.mu12,
                              moments.mu20, moments.mu21, moments.mu30};
    const double normalised[] = {moments.nu02, moments.nu03, moments.nu11, moments.nu12,
                                 moments.nu20, moments.nu21, moments.nu30};
    for (int i = 0; i < 10; ++i)
        _spatialMoments.data()(0, i) = spatial[i];
    for (int i = 0; i < 7; ++i)
    {
        _centralMoments.data()(0, i) = central[i];
        _centralNormMoments.data()(0, i) = normalised[i];
    }
    _spatialMoments.flush();
    _centralMoments.flush();
    _centralNormMoments.flush();
}

FilterImagingPolyline::FilterImagingPolyline(const std::string& name)
    : ImageToImageBlock(name, "points", "image"), _closed("closed", &properties()),
      _thickness("thickness", &properties()), _nbRows("nbRows", &properties()),
      _nbCols("nbCols", &properties()), _dyDownward("dy downward", &properties())
{
    _closed.set(false);
    _thickness.set(2);
    _nbRows.set(150);
    _nbCols.set(150);
    _dyDownward.set(true);
}

bool FilterImagingPolyline::compute(const cv::Mat& points, ImageOutputPin& out)
{
    if (!points.data)
        return false;
    // An N x 2 matrix of one channel becomes N x 1 of two channels, the same layout as a point
    // list, so both forms share the code below.
    const cv::Mat pairs = points.channels() == 1 ? points.reshape(2) : points;
    if (pairs.channels() != 2)
        return false;
    std::vector<cv::Point2d> given;
    // The copy also converts other depths to double, since the vector fixes the element type.
    pairs.copyTo(given);
    cv::Point2d centroid(0.0, 0.0);
    for (const cv::Point2d& point : given)
        centroid += point;
    centroid /= static_cast<double>(given.size());
    // The radius is the largest distance from the mean of the points. Dividing by it keeps every
    // offset within -1 to 1 on both axes, so the scaled curve fits the canvas.
    double radius = 0.0;
    for (const cv::Point2d& point : given)
        radius = std::max(radius, cv::norm(point - centroid));
    const int rows = _nbRows.get();
    const int cols = _nbCols.get();
    // Half of the last index, not half of the size, so that offsets -1 and 1 land on the first and
    // last pixel: 150 columns give 74.5, hence 0 and 149.
    const double hx = (cols - 1) / 2.0;
    const double hy = (rows - 1) / 2.0;
    cv::Mat image(rows, cols, CV_8UC1, cv::Scalar(255));
    if (radius == 0.0)
    {
        // Coinciding points have no scale: one dot at the centre.
        const cv::Point centre(cvRound(hx), cvRound(hy));
        cv::line(image, centre, centre, cv::Scalar(0, 0, 0, 0), _thickness.get(), cv::LINE_8, 0);
    }
    else
    {
        const double sx = hx / radius;
        // Image rows grow downward. The negative scale mirrors the curve so that larger y values
        // appear higher up.
        const double sy = _dyDownward.get() ? hy / radius : -hy / radius;
        std::vector<cv::Point> drawn;
        drawn.reserve(given.size());
        // With 150 columns, the points (0, 0) and (10, 0) have their mean at x = 5 and a radius of
        // 5, so sx is 14.9 and they land on columns 0 and 149. Each axis has its own scale, so a
        // canvas that is not square stretches the shape.
        for (const cv::Point2d& point : given)
            drawn.emplace_back(cvRound((point.x - centroid.x) * sx + hx),
                               cvRound((point.y - centroid.y) * sy + hy));
        const std::vector<std::vector<cv::Point>> polylines = {drawn};
        cv::polylines(image, polylines, _closed.get(), cv::Scalar(0, 0, 0, 0), _thickness.get(),
                      cv::LINE_8, 0);
    }
    out.setData(image);
    return true;
}

FilterImagingDrawLines::FilterImagingDrawLines(const std::string& name)
    : Filter(name, true), _image("image", this), _lines("lines", this), _out("out", this),
      _color("color", &properties()), _thickness("thickness", &properties())
{
    // On an 8-bit image -1 saturates to 0, which draws black.
    _color.set(-1);
    _thickness.set(3);
}

namespace
{

// Narrows to float before rounding, which can change the pixel near a half: 1.49999999 becomes
// 1.5f and rounds to 2, while the double would round to 1.
int drawnCoordinate(double value)
{
    return cvRound(static_cast<float>(value));
}

} // namespace

void FilterImagingDrawLines::processData()
{
    if (!Imaging::allHeld(_lines, _image))
        return;
    const CvxMatrixXd& lines = _lines.data(true);
    const cv::Mat& image = _image.data(true);
    // Each row is one segment as x1, y1, x2, y2. Another width sends nothing, whereas a matrix
    // with 4 columns and no rows sends the plain copy.
    if (lines.cols() != 4)
        return;
    cv::Mat drawn = image.clone();
    // The colour goes into the first channel and the other channels are drawn as 0.
    const cv::Scalar color(_color.get(), 0, 0, 0);
    const int thickness = _thickness.get();
    for (Eigen::Index row = 0; row < lines.rows(); ++row)
        cv::line(drawn, cv::Point(drawnCoordinate(lines(row, 0)), drawnCoordinate(lines(row, 1))),
                 cv::Point(drawnCoordinate(lines(row, 2)), drawnCoordinate(lines(row, 3))), color,
                 thickness, cv::LINE_8, 0);
    _out.setData(drawn);
    _out.flush();
}

} // namespace Blocks
} // namespace Weft
