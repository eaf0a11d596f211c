/*
 * Estimates the geometry between two views from matched points: the fundamental matrix, the
 * essential matrix, and rotation and translation derived from them. Point lists come as N x 2
 * matrices in which equal rows of the two lists form a pair. Each processData takes its inputs,
 * checks their shapes and returns without sending if they do not fit, then computes and flushes
 * its results. The blocks hold no state of their own between runs beyond their pins and
 * properties.
 */
#include "Weft/Blocks/Imaging/EpipolarBlocks.h"

#include "Weft/Blocks/Imaging/ImagingSkeleton.h"

#include <opencv2/calib3d.hpp>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

namespace
{

// The least pairs any of the estimates takes.
const int minimumPairs = 7;

bool isPointList(const cv::Mat& points)
{
    return points.cols == 2 && points.channels() == 1;
}

// Row i of one list is matched with row i of the other, so lists of different lengths are refused,
// as are those with fewer than 7 rows.
bool arePointPairs(const cv::Mat& first, const cv::Mat& second)
{
    return isPointList(first) && isPointList(second) && first.rows == second.rows &&
           first.rows >= minimumPairs;
}

} // namespace

FilterImagingFindFundamentalMat::FilterImagingFindFundamentalMat(const std::string& name)
    : Filter(name, true), _firstImagePoints("firstImagePoints", this),
      _secondImagePoints("secondImagePoints", this), _fundamentalMat("fundamentalMat", this),
      _mask("mask", this), _algo("algo", &properties()),
      _ransacThreshold("ransacThreshold", &properties()),
      _correctnessProbability("CorrectnessProbability", &properties())
{
    // The keys are OpenCV's own method codes and are passed on unchanged by processData.
    Imaging::addEntries(_algo, {{cv::FM_RANSAC, "FM_RANSAC"},
                                {cv::FM_LMEDS, "FM_LMEDS"},
                                {cv::FM_7POINT, "FM_7POINT"},
                                {cv::FM_8POINT, "FM_8POINT"}});
    _algo.setKey(cv::FM_RANSAC);
    _ransacThreshold.set(3.0);
    _correctnessProbability.set(0.99);
}

void FilterImagingFindFundamentalMat::processData()
{
    if (!Imaging::allHeld(_firstImagePoints, _secondImagePoints))
        return;
    const cv::Mat& first = _firstImagePoints.data(true);
    const cv::Mat& second = _secondImagePoints.data(true);
    if (!arePointPairs(first, second))
        return;
    // Computed aside: a reader in this flow may not have taken the last
    // sent matrix yet, and a result not sent must not replace it.
    cv::Mat mask;
    const cv::Mat f =
        cv::findFundamentalMat(first, second, Imaging::selectedKey(_algo), _ransacThreshold.get(),
                               _correctnessProbability.get(), mask);
    // Empty, or the three stacked solutions of the 7-point method.
    if (f.rows != 3)
        return;
    // Matrix and mask are stored together and then flushed, so they belong to the same estimate.
    _fundamentalMat.setData(f);
    _mask.setData(mask);
    _fundamentalMat.flush();
    _mask.flush();
}

FilterImagingFindEssentialMat::FilterImagingFindEssentialMat(const std::string& name)
    : Filter(name, true), _firstImagePoints("firstImagePoints", this),
      _secondImagePoints("secondImagePoints", this), _focal("focal", this),
      _principalPoint("principalPoint", this), _essentialMat("essentialMat", this),
      _mask("mask", this), _algo("algo", &properties()),
      _ransacThreshold("ransacThreshold", &properties()),
      _correctnessProbability("CorrectnessProbability", &properties())
{
    Imaging::addEntries(_algo, {{cv::RANSAC, "RANSAC"}, {cv::LMEDS, "LMEDS"}});
    _algo.setKey(cv::RANSAC);
    _ransacThreshold.set(1.0);
    _correctnessProbability.set(0.999);
}

namespace
{

// The iterations the robust estimate runs at most, as it always did.
const int essentialMaxIters = 1000;

} // namespace

void FilterImagingFindEssentialMat::processData()
{
    if (!Imaging::allHeld(_firstImagePoints, _secondImagePoints, _focal, _principalPoint))
        return;
    const cv::Mat& first = _firstImagePoints.data(true);
    const cv::Mat& second = _secondImagePoints.data(true);
    const cv::Mat& focal = _focal.data(true);
    const cv::Mat& principalPoint = _principalPoint.data(true);
    // The focal length must be 1 x 1 and the principal point 1 x 2, both in doubles. The depth
    // matters because at<double> below reads the raw memory without converting it.
    if (!arePointPairs(first, second) || focal.rows != 1 || focal.cols != 1 ||
        focal.channels() != 1 || principalPoint.rows != 1 || principalPoint.cols != 2 ||
        principalPoint.channels() != 1 || focal.depth() != CV_64F ||
        principalPoint.type() != focal.type())
        return;
    _mask.setData(cv::Mat());
    // Column 0 is the x and column 1 the y of the principal point.
    const cv::Point2d center(principalPoint.at<double>(0, 0), principalPoint.at<double>(0, 1));
    _essentialMat.setData(cv::findEssentialMat(
        first, second, focal.at<double>(0, 0), center, Imaging::selectedKey(_algo),
        _correctnessProbability.get(), _ransacThreshold.get(), essentialMaxIters, _mask.data()));
    _essentialMat.flush();
    _mask.flush();
}

FilterImagingRecoverPose::FilterImagingRecoverPose(const std::string& name)
    : Filter(name, true), _essentialMatrix("essentialMatrix", this),
      _firstImagePoints("firstImagePoints", this), _secondImagePoints("secondImagePoints", this),
      _r("R", this), _t("T", this), _mask("mask", this), _focal("focal", &properties()),
      _xCenter("xCenter", &properties()), _yCenter("yCenter", &properties())
{
    // A focal length of 1 and a centre of (0, 0) leave coordinates unchanged, which suits points
    // already normalised by the camera matrix. Pixel coordinates need the camera's real values.
    _focal.set(1.0);
    _xCenter.set(0.0);
    _yCenter.set(0.0);
}

void FilterImagingRecoverPose::processData()
{
    if (!Imaging::allHeld(_firstImagePoints, _secondImagePoints, _essentialMatrix))
        return;
    const cv::Mat& first = _firstImagePoints.data(true);
    const cv::Mat& second = _secondImagePoints.data(true);
    const cv::Mat& essential = _essentialMatrix.data(true);
    if (essential.rows != 3 || essential.cols != 3 || essential.channels() != 1 ||
        !arePointPairs(first, second))
        return;
    // recoverPose also reads a mask that is not empty, as the pairs it may use. Emptying it lets
    // every pair take part instead of those left from the last run.
    _mask.setData(cv::Mat());
    // The translation comes out with unit length, since matched points alone do not fix the scale
    // of the scene.
    cv::recoverPose(essential, first, second, writable(_r), writable(_t), _focal.get(),
                    cv::Point2d(_xCenter.get(), _yCenter.get()), _mask.data());
    _r.flush();
    _t.flush();
    _mask.flush();
}

FilterImagingFundamentalMatToPose::FilterImagingFundamentalMatToPose(const std::string& name)
    : Filter(name, true), _cameraCalibrationMatrix("cameraCalibrationMatrix", this),
      _fundamentalMatrix("fundamentalMatrix", this), _pose("pose", this), _r("R", this),
      _r2("R2", this), _r3("R3", this), _r4("R4", this), _t("T", this)
{
}

namespace
{

// A 3 x 3 single-channel matrix as doubles; empty for anything else.
cv::Mat asDouble3x3(const cv::Mat& matrix)
{
    // Callers test for the empty result, which stands for a wrong shape or more than one channel.
    if (matrix.rows != 3 || matrix.cols != 3 || matrix.channels() != 1)
        return cv::Mat();
    cv::Mat converted;
    matrix.convertTo(converted, CV_64F);
    return converted;
}

} // namespace

void FilterImagingFundamentalMatToPose::processData()
{
    if (!Imaging::allHeld(_cameraCalibrationMatrix, _fundamentalMatrix))
        return;
    // Other depths are converted: the pose is assembled from doubles.
    const cv::Mat k = asDouble3x3(_cameraCalibrationMatrix.data(true));
    const cv::Mat f = asDouble3x3(_fundamentalMatrix.data(true));
    if (k.empty() || f.empty())
        return;
    // The same calibration matrix stands on both sides, so this holds for two views taken with the
    // same camera parameters.
    const cv::Mat e = k.t() * f * k;
    const cv::SVD svd(e);
    // A quarter turn about the third axis: it takes (1, 0, 0) to (0, 1, 0). Its transpose turns
    // the other way.
    const cv::Mat w = (cv::Mat_<double>(3, 3) << 0, -1, 0, 1, 0, 0, 0, 0, 1);
    const cv::Mat v = svd.vt.t();
    const cv::Mat r1 = svd.u * w * svd.vt;
    const cv::Mat r2 = svd.u * w * v;
    const cv::Mat r3 = svd.u * w.t() * svd.vt;
    const cv::Mat r4 = svd.u * w.t() * v;
    // The third column of U goes with the smallest singular value, which is zero for an exact
    // essential matrix. It gives the direction of the translation, but neither its length nor its
    // sign. The clone gives it storage apart from U.
    const cv::Mat t = svd.u.col(2).clone();

    cv::Mat pose(3, 4, CV_64FC1);
    // The column ranges are headers onto pose, so copying into them fills pose itself: columns 0
    // to 2 with r1 and column 3 with t.
    r1.copyTo(pose.colRange(0, 3));
    t.copyTo(pose.col(3));
    // No image points are consulted in this block, so the pose is put together from r1 and t
    // without testing on which side of the cameras the scene lies.
    _pose.setData(pose);
    _pose.flush();
    _r.setData(r1);
    _r.flush();
    _r2.setData(r2);
    _r2.flush();
    _r3.setData(r3);
    _r3.flush();
    _r4.setData(r4);
    _r4.flush();
    _t.setData(t);
    _t.flush();
}

} // namespace Blocks
} // namespace Weft
