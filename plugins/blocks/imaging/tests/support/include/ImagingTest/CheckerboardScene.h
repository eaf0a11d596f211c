// A checkerboard as a camera of known matrix, distortion and pose sees it, so
// that the calibration blocks are checked against the truth without sample
// images. The board is the generator's: (length + 1) x (width + 1) squares of
// side pixels, the top-left one white. The world is the board's own plane
// z = 0, in board pixels (pixel centres at whole numbers), so inner corner
// (j, i) lies at (side (j + 1) - 0.5, side (i + 1) - 0.5, 0).
//
//   ImagingTest::CheckerboardScene scene(9, 6, 30);
//   ImagingTest::Camera camera{cv::Size(320, 240), {300, 300, 160, 120}, {-0.1, 0.02}};
//   ImagingTest::View view = scene.render(camera, scene.facing(500, {0.3, -0.2, 0}));
//   // view.image is 8-bit grey; view.corners are the true corners, row by row.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ImagingTest
{

struct Camera
{
    cv::Size size;
    // fx, fy, cx, cy in pixels.
    cv::Vec4d intrinsics;
    // k1, k2, p1, p2, k3.
    cv::Vec<double, 5> distortion;

    cv::Matx33d matrix() const;
};

// Where the board lies in front of the camera: a Rodrigues rotation and a
// translation taking world (board) points to camera points.
struct Pose
{
    cv::Vec3d rotation;
    cv::Vec3d translation;
};

struct View
{
    cv::Mat image;
    // The true inner corners in the image, row of corners by row of corners.
    std::vector<cv::Point2f> corners;
};

class CheckerboardScene
{
public:
    CheckerboardScene(int length, int width, int side);

    const cv::Mat& board() const { return _board; }
    // The inner corners in the world, row by row.
    std::vector<cv::Point3f> worldCorners() const;

    // The board's centre at distance straight ahead of the camera (shifted by
    // offset in the camera's x and y), the board turned by rotation about it.
    Pose facing(double distance, const cv::Vec3d& rotation,
                const cv::Vec2d& offset = cv::Vec2d()) const;

    // The board on white paper: each pixel is the mean of supersampling x
    // supersampling samples, each the board seen through the homography of
    // the pose, behind the lens distortion.
    View render(const Camera& camera, const Pose& pose, int supersampling = 4) const;

private:
    int _length;
    int _width;
    int _side;
    cv::Mat _board;
};

// The mean distance from each found corner to the nearest true one.
double meanCornerError(const cv::Mat& found, const std::vector<cv::Point2f>& truth);

// Corners as one column of two float channels, as the corner finder sends them.
cv::Mat cornerColumn(const std::vector<cv::Point2f>& corners);

} // namespace ImagingTest
