/*
 * Estimates and applies camera poses and plane or affine mappings from matched point lists with
 * OpenCV. The two pose solvers share a base whose processData() gathers the four inputs, asks
 * acceptsPoints() about the lists and hands over to solve(), where the derived block calls OpenCV
 * and flushes its results. The projection and homography blocks do the same work in their own
 * processData(), and the affine estimate in compute(). Lists of an unsuitable shape end the pass
 * with nothing sent.
 */
#include "Weft/Blocks/Imaging/PoseBlocks.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/video/tracking.hpp>

namespace Weft
{
namespace Blocks
{

using Imaging::writable;

Imaging::PnPBlock::PnPBlock(const std::string& name)
    : Filter(name, true), _objectPoints("objectPoints", this), _imagePoints("imagePoints", this),
      _cameraMatrix("cameraMatrix", this), _distortionCoeff("distortionCoeff", this)
{
}

void Imaging::PnPBlock::processData()
{
    if (!allHeld(_objectPoints, _imagePoints, _cameraMatrix, _distortionCoeff))
        return;
    const cv::Mat& objectPoints = _objectPoints.data(true);
    const cv::Mat& imagePoints = _imagePoints.data(true);
    // The camera pins are read only after the points are accepted, so a refused pair of lists
    // leaves the camera values unread.
    if (!acceptsPoints(objectPoints, imagePoints))
        return;
    const cv::Mat& cameraMatrix = _cameraMatrix.data(true);
    const cv::Mat& distortionCoeff = _distortionCoeff.data(true);
    solve(objectPoints, imagePoints, cameraMatrix, distortionCoeff);
}

// Shared by both solver constructors. A label's position is passed to OpenCV as the method number,
// so EPNP must stay at 1 and P3P at 2; a label inserted between them would silently select another
// method.
void Imaging::PnPBlock::addAlgoLabels(const Core::EnumEnumProperty<PnPAlgo, std::string>& algo)
{
    // In the order of OpenCV's numbers, which the positions are.
    for (const char* label : {"ITERATIVE", "EPNP", "P3P"})
        algo.addChoice(label);
    algo.set(static_cast<unsigned int>(PnPAlgo::Iterative));
}

namespace
{

// Accepts one point per row in either layout: ten 3-D points may be 10 x 3 with one channel or 10
// x 1 with three. In both, rows is the number of points, which is what lets acceptsPoints()
// compare the two lists by rows. A 1 x 10 list with three channels is refused.
bool isPointList(const cv::Mat& points, int coordinates)
{
    return (points.cols == coordinates && points.channels() == 1) ||
           (points.cols == 1 && points.channels() == coordinates);
}

} // namespace

FilterImagingSolvePnP::FilterImagingSolvePnP(const std::string& name)
    : PnPBlock(name), _rotationVector("rotationVector", this),
      _translationVector("translationVector", this), _algo("algo", &properties()),
      _useExtrinsicGuess("useExtrinsicGuess", &properties())
{
    addAlgoLabels(_algo);
    _useExtrinsicGuess.set(false);
}

bool FilterImagingSolvePnP::acceptsPoints(const cv::Mat& objectPoints,
                                          const cv::Mat& imagePoints) const
{
    return isPointList(objectPoints, 3) && isPointList(imagePoints, 2) &&
           objectPoints.rows == imagePoints.rows;
}

// Computes one pose from all the points. With useExtrinsicGuess on, the pose last held by the
// output pins is the starting point, so each result feeds the next pass.
void FilterImagingSolvePnP::solve(const cv::Mat& objectPoints, const cv::Mat& imagePoints,
                                  const cv::Mat& cameraMatrix, const cv::Mat& distortionCoeff)
{
    // The guess is the last result; before the first there is none to start
    // from, and OpenCV would refuse every pass. New buffers leave the sent
    // values alone.
    const bool guess = _useExtrinsicGuess.get() && !_rotationVector.data().empty() &&
                       !_translationVector.data().empty();
    // Cloned because OpenCV refines the guess in place, and without a copy that would overwrite
    // the pose already sent.
    cv::Mat rotation = guess ? _rotationVector.data().clone() : cv::Mat();
    cv::Mat translation = guess ? _translationVector.data().clone() : cv::Mat();
    cv::solvePnP(objectPoints, imagePoints, cameraMatrix, distortionCoeff, rotation, translation,
                 guess, static_cast<int>(Imaging::selectedIndex(_algo)));
    _rotationVector.setData(rotation);
    _translationVector.setData(translation);
    _rotationVector.flush();
    _translationVector.flush();
}

FilterImagingSolvePnPRansac::FilterImagingSolvePnPRansac(const std::string& name)
    : PnPBlock(name), _rotationVectors("rotationVectors", this),
      _translationVectors("translationVectors", this), _inliners("inliners", this),
      _nbIterations("nbIterations", &properties()),
      _minInlinersCount("minInlinersCount", &properties()),
      _reprojectionError("reprojectionError", &properties()), _algo("algo", &properties())
{
    _nbIterations.set(100);
    _minInlinersCount.set(100);
    _reprojectionError.set(8.0);
    addAlgoLabels(_algo);
}

// Narrower than the plain solver for image points: they must be N x 1 with two channels, so an N x
// 2 single-channel list is refused here.
bool FilterImagingSolvePnPRansac::acceptsPoints(const cv::Mat& objectPoints,
                                                const cv::Mat& imagePoints) const
{
    return objectPoints.cols == 3 && imagePoints.cols == 1 && imagePoints.channels() == 2;
}

namespace
{

// The confidence the robust pose asks for: OpenCV clamps anything above 1,
// which would run every iteration.
const double pnpRansacConfidence = 0.99;

} // namespace

// Computes a pose that tolerates wrong matches. Random small subsets each propose a pose, and a
// point supports a proposal when it reprojects within reprojectionError pixels of its image point.
// Each pass starts afresh, as the guess flag is false. The inliners pin receives the row indices
// of the supporting points.
void FilterImagingSolvePnPRansac::solve(const cv::Mat& objectPoints, const cv::Mat& imagePoints,
                                        const cv::Mat& cameraMatrix, const cv::Mat& distortionCoeff)
{
    cv::Mat rotation;
    cv::Mat translation;
    cv::Mat inliers;
    // nbIterations is an upper limit: the search ends sooner once the confidence is reached.
    cv::solvePnPRansac(objectPoints, imagePoints, cameraMatrix, distortionCoeff, rotation,
                       translation, false, _nbIterations.get(),
                       static_cast<float>(_reprojectionError.get()), pnpRansacConfidence, inliers,
                       static_cast<int>(Imaging::selectedIndex(_algo)));
    _rotationVectors.setData(rotation);
    _translationVectors.setData(translation);
    _inliners.setData(inliers);
    _rotationVectors.flush();
    _translationVectors.flush();
    _inliners.flush();
}

FilterImagingProjectPoints::FilterImagingProjectPoints(const std::string& name)
    : Filter(name, true), _points("points", this), _rvec("rvec", this), _tvec("tvec", this),
      _cameraMatrix("cameraMatrix", this), _distortionCoeff("distortionCoeff", this),
      _projectedPoints("projectedPoints", this)
{
}

void FilterImagingProjectPoints::processData()
{
    if (!Imaging::allHeld(_points, _rvec, _tvec, _cameraMatrix, _distortionCoeff))
        return;
    const cv::Mat& points = _points.data(true);
    const cv::Mat& rvec = _rvec.data(true);
    const cv::Mat& tvec = _tvec.data(true);
    const cv::Mat& cameraMatrix = _cameraMatrix.data(true);
    const cv::Mat& distortionCoeff = _distortionCoeff.data(true);
    // Points must be N x 3 with one channel and the distortion coefficients a single row; a column
    // of coefficients ends the pass without output.
    if (points.rows < 1 || points.channels() != 1 || points.cols != 3 || cameraMatrix.rows != 3 ||
        cameraMatrix.cols != 3 || distortionCoeff.rows != 1)
        return;
    // Each point is rotated, translated, divided by its depth, distorted and scaled by the camera
    // matrix. With no rotation or distortion, tvec (0, 0, 2), focal length 500 and centre (320,
    // 240), the point (1, 0, 0) projects to 500 * 0.5 + 320 = 570 and 240. noArray() skips the
    // derivatives, and 0.0 leaves the aspect ratio free.
    cv::projectPoints(points, rvec, tvec, cameraMatrix, distortionCoeff, writable(_projectedPoints),
                      cv::noArray(), 0.0);
    _projectedPoints.flush();
}

FilterImagingFindHomography::FilterImagingFindHomography(const std::string& name)
    : Filter(name, true), _srcPoints("srcPoints", this), _dstPoints("dstPoints", this),
      _homography("homography", this), _mask("mask", this), _algo("algo", &properties()),
      _ransacReprojThreshold("ransacReprojThreshold", &properties())
{
    // Entries carry OpenCV's own constants as keys, since these are not consecutive as the pose
    // methods are. processData() must therefore read the choice with selectedKey(), not by
    // position.
    Imaging::addEntries(_algo, {{0, "ALLPOINTS"}, {cv::RANSAC, "RANSAC"}, {cv::LMEDS, "LMEDS"}});
    _algo.setKey(cv::RANSAC);
    _ransacReprojThreshold.set(3.0);
}

namespace
{

bool isHomographyPointList(const cv::Mat& points)
{
    // Only N x 2 with one channel passes, and fewer than seven points are refused before OpenCV is
    // called.
    return points.cols == 2 && points.channels() == 1 && points.rows >= 7;
}

} // namespace

void FilterImagingFindHomography::processData()
{
    if (!Imaging::allHeld(_srcPoints, _dstPoints))
        return;
    const cv::Mat& src = _srcPoints.data(true);
    const cv::Mat& dst = _dstPoints.data(true);
    if (!isHomographyPointList(src) || !isHomographyPointList(dst) || src.rows != dst.rows)
        return;
    // A pass whose method writes no mask sends an empty one.
    _mask.setData(cv::Mat());
    // The matrix maps src onto dst. The threshold, in dst units, matters to RANSAC only; 2000 caps
    // the iterations and 0.995 is the confidence sought. OpenCV writes the mask straight into the
    // pin's value, so the mask has to be reset before this call and flushed after it.
    _homography.setData(cv::findHomography(src, dst, Imaging::selectedKey(_algo),
                                           _ransacReprojThreshold.get(), _mask.data(), 2000,
                                           0.995));
    _homography.flush();
    _mask.flush();
}

FilterImagingEstimateRigidTransform::FilterImagingEstimateRigidTransform(const std::string& name)
    : TwoImageBlock(name, Imaging::inABPins), _fullAffine("fullAffine", &properties())
{
    // True fits a full affine model with six degrees of freedom; false restricts it to rotation,
    // translation and one uniform scale, which is four.
    _fullAffine.set(true);
}

bool FilterImagingEstimateRigidTransform::compute(const cv::Mat& first, const cv::Mat& second,
                                                  ImageOutputPin& out)
{
    // Row i of one list is matched with row i of the other, hence the equal row counts.
    if (first.cols != 2 || second.cols != 2 || first.rows != second.rows)
        return false;
        // Deprecated, but the only call that fits either model the same way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    out.setData(cv::estimateRigidTransform(first, second, _fullAffine.get()));
#pragma GCC diagnostic pop
    return true;
}

} // namespace Blocks
} // namespace Weft
