/*
 * Draws a checkerboard as a camera with a lens would see it and measures found corners against the
 * true ones. The constructor paints the flat board once, facing() turns a distance, rotation and
 * offset into a pose, and render() samples the board through that pose and the lens. It projects
 * worldCorners() with the same camera, so image and corners agree. Whole-number coordinates mean
 * pixel centres throughout, and the half-pixel terms depend on that.
 */
#include "ImagingTest/CheckerboardScene.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <limits>

namespace ImagingTest
{

cv::Matx33d Camera::matrix() const
{
    return cv::Matx33d(intrinsics[0], 0, intrinsics[2], 0, intrinsics[1], intrinsics[3], 0, 0, 1);
}

CheckerboardScene::CheckerboardScene(int length, int width, int side)
    : _length(length), _width(width), _side(side),
      _board(side * (width + 1), side * (length + 1), CV_8UC1)
{
    for (int row = 0; row <= width; ++row)
        for (int column = 0; column <= length; ++column)
            _board(cv::Rect(column * side, row * side, side, side))
                .setTo((row + column) % 2 == 0 ? 255 : 0);
}

std::vector<cv::Point3f> CheckerboardScene::worldCorners() const
{
    std::vector<cv::Point3f> corners;
    // With side 30 the first corner is at 29.5, on the edge between pixels 29 and 30.
    for (int i = 0; i < _width; ++i)
        for (int j = 0; j < _length; ++j)
            corners.emplace_back(_side * (j + 1) - 0.5f, _side * (i + 1) - 0.5f, 0.0f);
    return corners;
}

Pose CheckerboardScene::facing(double distance, const cv::Vec3d& rotation,
                               const cv::Vec2d& offset) const
{
    const cv::Vec3d centre(_board.cols * 0.5 - 0.5, _board.rows * 0.5 - 0.5, 0.0);
    cv::Matx33d turn;
    cv::Rodrigues(rotation, turn);
    // A pose maps X to turn * X + translation, so subtracting turn * centre makes the board's
    // centre land on the offset and distance whatever the rotation.
    const cv::Vec3d translation = cv::Vec3d(offset[0], offset[1], distance) - turn * centre;
    return {rotation, translation};
}

View CheckerboardScene::render(const Camera& camera, const Pose& pose, int supersampling) const
{
    // The fine camera sees the same rays; the mean of each block of fine
    // pixels is centred on its coarse pixel.
    const double k = supersampling;
    // With supersampling 4 the fine pixels 0 to 3 have their mean at 1.5, so coarse pixel 0 must
    // map to 1.5.
    const double shift = (k - 1) * 0.5;
    const cv::Matx33d fine(camera.intrinsics[0] * k, 0, camera.intrinsics[2] * k + shift, 0,
                           camera.intrinsics[1] * k, camera.intrinsics[3] * k + shift, 0, 0, 1);
    const cv::Size fineSize(camera.size.width * supersampling, camera.size.height * supersampling);

    // Every fine pixel back through the lens to its ideal ray. The lens bends
    // smoothly, so rays are found on a grid of one point per coarse pixel and
    // interpolated between (well below a thousandth of a pixel off).
    const int step = supersampling;
    // The extra points give the last cell its right and lower neighbours: at width 320 and step 4,
    // x = 1279 is in cell 319 and reads column 320.
    const int gridCols = fineSize.width / step + 2;
    const int gridRows = fineSize.height / step + 2;
    std::vector<cv::Point2f> grid;
    grid.reserve(static_cast<std::size_t>(gridCols) * gridRows);
    for (int row = 0; row < gridRows; ++row)
        for (int col = 0; col < gridCols; ++col)
            grid.emplace_back(static_cast<float>(col * step), static_cast<float>(row * step));
    std::vector<cv::Point2f> gridRays;
    cv::undistortPoints(
        grid, gridRays, fine, camera.distortion, cv::noArray(), cv::noArray(),
        cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 50, 1e-12));
    const auto ray = [&](int x, int y)
    {
        const int col = x / step;
        const int row = y / step;
        const double u = double(x - col * step) / step;
        const double v = double(y - row * step) / step;
        const auto at = [&](int r, int c)
        { return cv::Point2d(gridRays[static_cast<std::size_t>(r) * gridCols + c]); };
        return (1 - v) * ((1 - u) * at(row, col) + u * at(row, col + 1)) +
               v * ((1 - u) * at(row + 1, col) + u * at(row + 1, col + 1));
    };

    // Then through the inverse homography of the pose to the board.
    cv::Matx33d turn;
    cv::Rodrigues(pose.rotation, turn);
    // The board has z = 0, so the third column of the rotation drops out and the translation takes
    // its place.
    const cv::Matx33d toRay(turn(0, 0), turn(0, 1), pose.translation[0], turn(1, 0), turn(1, 1),
                            pose.translation[1], turn(2, 0), turn(2, 1), pose.translation[2]);
    const cv::Matx33d toBoard = toRay.inv();
    cv::Mat mapX(fineSize, CV_32FC1);
    cv::Mat mapY(fineSize, CV_32FC1);
    for (int y = 0; y < fineSize.height; ++y)
        for (int x = 0; x < fineSize.width; ++x)
        {
            const cv::Point2d direction = ray(x, y);
            // toRay * (X, Y, 1) is the depth times the ray, so the third value here is one over
            // the depth and its sign tells front from behind.
            const cv::Vec3d onBoard = toBoard * cv::Vec3d(direction.x, direction.y, 1.0);
            // Rays that meet the plane behind the camera see the paper.
            const bool ahead = onBoard[2] > 0;
            // -1e6 lies far outside the board, where remap fills in the white border value.
            mapX.at<float>(y, x) = ahead ? static_cast<float>(onBoard[0] / onBoard[2]) : -1e6f;
            mapY.at<float>(y, x) = ahead ? static_cast<float>(onBoard[1] / onBoard[2]) : -1e6f;
        }
    cv::Mat fineImage;
    cv::remap(_board, fineImage, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
              cv::Scalar(255));
    View view;
    cv::resize(fineImage, view.image, camera.size, 0, 0, cv::INTER_AREA);
    // The unscaled camera matrix is used here, as the corners belong to the reduced image.
    cv::projectPoints(worldCorners(), pose.rotation, pose.translation, camera.matrix(),
                      camera.distortion, view.corners);
    return view;
}

double meanCornerError(const cv::Mat& found, const std::vector<cv::Point2f>& truth)
{
    // N x 2 floats of one channel and N x 1 of two channels both become N points.
    const cv::Mat points = found.reshape(2, found.rows * found.cols * found.channels() / 2);
    double sum = 0.0;
    for (int r = 0; r < points.rows; ++r)
    {
        const cv::Point2f point = points.at<cv::Point2f>(r);
        double nearest = std::numeric_limits<double>::infinity();
        for (const cv::Point2f& corner : truth)
            nearest = std::min(nearest, cv::norm(point - corner));
        sum += nearest;
    }
    // Nothing found gives 0.0, the same as a perfect match, so the count needs a check of its own.
    return points.rows == 0 ? 0.0 : sum / points.rows;
}

cv::Mat cornerColumn(const std::vector<cv::Point2f>& corners)
{
    // The flag true copies the points, so the result outlives the vector.
    return cv::Mat(corners, true).reshape(2, static_cast<int>(corners.size()));
}

} // namespace ImagingTest
