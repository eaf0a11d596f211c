// Using a calibration: undistorting images and points, the values of a
// camera matrix, and how straight a detected board's lines are.
#include "ImagingTest/CheckerboardScene.h"
#include "ImagingTest/ImagePassTable.h"

#include <opencv2/calib3d.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace ImagingTest;
using BlockTest::m;

// Runs the calibration blocks in a harness and checks what their output pins send for rendered
// boards, hand-built corner lists and a hand-written matrix. The scene, the barrel camera and the
// two cv::Mat copies of its parameters are constants the tests share. A rendered image goes
// through found() to become a corner list, and straightness() has a block turn such a list into
// one number. Inputs are fed first, harness.pass() then runs the blocks, and outputs are read
// after it.
const CheckerboardScene board(9, 6, 30);
// Strong barrel distortion bends the board's lines by pixels.
const Camera barrel{{640, 480}, {560, 560, 318, 242}, {-0.3, 0.1, 0, 0, 0}};
const cv::Mat cameraMatrix = cv::Mat(barrel.matrix()).clone();
// One row of five values. The points block refuses the same five as a column, as the last pass of
// the layouts case shows.
const cv::Mat distortion = cv::Mat(barrel.distortion).reshape(1, 1).clone();

// The corners OpenCV finds, as one column of two floats.
cv::Mat found(const cv::Mat& image)
{
    cv::Mat corners;
    // The pattern size counts inner corners, 9 along a row and 6 rows, so a full find is 54.
    // OpenCV returns false unless it finds and orders the whole grid.
    EXPECT_TRUE(cv::findChessboardCorners(image, {9, 6}, corners));
    return corners;
}

// Creates a check block, gives it the list for one pass, reads element (0, 0) of its result and
// destroys it, so every call measures with a fresh block. The result stays -1 when nothing was
// sent, which is below every lower bound the tests use.
double straightness(BlockTest::BlockHarness& harness, const cv::Mat& corners)
{
    BlockTest::TestedBlock& block = harness.create("FilterImagingCheckDistortion", "check");
    double value = -1;
    {
        ImagePins images(harness, block);
        images.feed("corners", corners, 1.0);
        harness.pass();
        if (block.output("distx_disty"))
            value = block.output("distx_disty")->value(0, 0);
    }
    harness.destroy(block);
    return value;
}

TEST(CalibrationBlocksTest, UndistortingStraightensTheBoard)
{
    const View view = board.render(barrel, board.facing(420, {0.1, -0.1, 0.05}), 2);
    BlockTest::BlockHarness harness(Plugin);
    const double bent = straightness(harness, found(view.image));
    // Shows that the input really is bent; without it the limit of 0.5 at the end could hold for a
    // view that needed no correction.
    EXPECT_GT(bent, 1.0);

    BlockTest::TestedBlock& block = harness.create("FilterImagingCalibration");
    ImagePins images(harness, block);
    images.feed("image", view.image, 1.0);
    images.feed("cameraMatrix", cameraMatrix, 1.0);
    harness.pass();
    // It waits for all three.
    EXPECT_FALSE(images.output("imageUndistorted").has_value());
    // The image and the matrix are not fed again: the block has kept them since the first pass and
    // runs once the last input arrives.
    images.feed("distortionCoeff", distortion, 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("imageUndistorted").has_value());
    const cv::Mat straight = images.output("imageUndistorted")->image;
    EXPECT_EQ(view.image.size(), straight.size());
    EXPECT_LT(straightness(harness, found(straight)), 0.5);
}

TEST(CalibrationBlocksTest, CheckDistortionMeasuresTheWorstLine)
{
    // Same matrix as barrel but no distortion. A pinhole projects straight lines as straight lines
    // from any pose, so the flat and the turned view should both measure close to zero.
    const Camera pinhole{{640, 480}, {560, 560, 318, 242}, {0, 0, 0, 0, 0}};
    const View flat = board.render(pinhole, board.facing(420, {0, 0, 0}), 1);
    const View turned = board.render(pinhole, board.facing(420, {0.2, 0.3, 0.1}), 1);
    // Index 12 is 1 * 9 + 3. Place 3 lies one step from the middle of its nine corners and the
    // squared steps add up to 60, so the fitted line gives way by 2 * (1/9 + 1/60) = 0.256 and
    // leaves 1.744. The push runs along the corner's column, so it does not bend that line.
    std::vector<cv::Point2f> bent = flat.corners;
    // Corner 3 of the second row pushed 2 pixels off its row.
    bent[12].y += 2.0f;
    std::vector<cv::Point2f> nan = flat.corners;
    nan[0].x = std::numeric_limits<float>::quiet_NaN();
    cv::Mat doubles;
    cornerColumn(flat.corners).convertTo(doubles, CV_64F);
    const struct
    {
        const char* name;
        cv::Mat corners;
        // Both bounds are included, so equal ones ask for an exact value. A NaN result would fail
        // both comparisons.
        double low;
        double high;
    } cases[] = {
        {"ideal", cornerColumn(flat.corners), 0, 1e-3},
        {"turned", cornerColumn(turned.corners), 0, 1e-3},
        {"twoColumns", cornerColumn(flat.corners).reshape(1), 0, 1e-3},
        {"doubles", doubles, 0, 1e-3},
        // Across its row, less what the fitted line leans towards it
        // (its leverage, 1/9 + 1/60).
        {"oneCornerOff", cornerColumn(bent), 1.74, 1.75},
        {"notANumber", cornerColumn(nan), 1e30, 1e30},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double value = straightness(harness, c.corners);
        EXPECT_GE(value, c.low);
        EXPECT_LE(value, c.high);
    }
}

TEST(CalibrationBlocksTest, CheckDistortionDropsOtherLists)
{
    const std::vector<cv::Point2f> corners =
        board.render(barrel, board.facing(420, {0, 0, 0}), 1).corners;
    const std::vector<cv::Point2f> short53(corners.begin(), corners.end() - 1);
    const std::vector<ImageCase> cases = {
        {"counts",
         "FilterImagingCheckDistortion",
         {},
         {{{{"corners", cornerColumn(short53), 1.0}}, {nothing("distx_disty")}},
          {{{"corners", cv::Mat(54, 1, CV_32FC1, cv::Scalar(1)), 2.0}}, {nothing("distx_disty")}},
          {{{"corners", cv::Mat(), 3.0}}, {nothing("distx_disty")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
    EXPECT_GT(straightness(harness, cornerColumn(corners)), 0.5);
}

TEST(CalibrationBlocksTest, CalibrationPointsUndistortsInEitherFrame)
{
    // The principal point of the matrix, where lens distortion is zero. Normalised it becomes
    // ((318 - 318) / 560, (242 - 242) / 560) = (0, 0), and put back into the camera's frame it is
    // (318, 242) again.
    const cv::Mat centre = cornerColumn({{318, 242}});
    const cv::Mat twoPoints = cornerColumn({{318, 242}, {0, 0}});
    // In the layouts case one input is wrong on each pass: points as two plain columns, no points,
    // a matrix of two rows, distortion as a column.
    const std::vector<ImageCase> cases = {
        {"normalised",
         "FilterImagingCalibrationPoints",
         {},
         {{{{"points", centre, 1.0},
            {"cameraMatrix", cameraMatrix, 1.0},
            {"distortionCoeff", distortion, 1.0}},
           {{"pointsUndistorted", cornerColumn({{0, 0}})}}}}},
        {"inCamera",
         "FilterImagingCalibrationPoints",
         {{"InCameraRef", "1"}},
         {{{{"points", centre, 1.0},
            {"cameraMatrix", cameraMatrix, 1.0},
            {"distortionCoeff", distortion, 1.0}},
           {{"pointsUndistorted", centre}}}}},
        {"layouts",
         "FilterImagingCalibrationPoints",
         {},
         {{{{"points", twoPoints.reshape(1), 1.0},
            {"cameraMatrix", cameraMatrix, 1.0},
            {"distortionCoeff", distortion, 1.0}},
           {nothing("pointsUndistorted")}},
          {{{"points", cornerColumn({}), 2.0},
            {"cameraMatrix", cameraMatrix, 2.0},
            {"distortionCoeff", distortion, 2.0}},
           {nothing("pointsUndistorted")}},
          {{{"points", centre, 3.0},
            {"cameraMatrix", cameraMatrix.rowRange(0, 2), 3.0},
            {"distortionCoeff", distortion, 3.0}},
           {nothing("pointsUndistorted")}},
          {{{"points", centre, 4.0},
            {"cameraMatrix", cameraMatrix, 4.0},
            {"distortionCoeff", distortion.t(), 4.0}},
           {nothing("pointsUndistorted")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::Match match;
    match.tolerance = 1e-5;
    runImageCases(harness, cases, match);
}

TEST(CalibrationBlocksTest, CalibrationMatrixValuesInOrder)
{
    const cv::Mat matrix = (cv::Mat_<double>(3, 3) << 800, 0, 320, 0, 800, 240, 0, 0, 1);
    const double degrees = 180.0 / CV_PI;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingCalibrationMatrixValues");
    ImagePins images(harness, block);
    // These two take the image size: 640 enters the expected angle as 2 * atan(640 / (2 * 800)),
    // which is 43.6028 degrees.
    block.set("pixelWidth", "640");
    block.set("pixelHeight", "480");
    BlockTest::Match match;
    match.tolerance = 1e-12;
    for (int pass = 1; pass <= 2; ++pass)
    {
        SCOPED_TRACE(pass);
        images.feed("cameraMatrix", matrix, pass);
        harness.pass();
        const BlockTest::PassOutput& fov = block.output("FOV");
        ASSERT_TRUE(fov.has_value());
        EXPECT_NEAR(43.6028, fov->value(0, 0), 1e-4);
        EXPECT_TRUE(BlockTest::matricesMatch(
            m({2 * std::atan(640 / 1600.0) * degrees, 2 * std::atan(480 / 1600.0) * degrees}),
            fov->value, match));
        const BlockTest::PassOutput& focal = block.output("focalLength");
        const BlockTest::PassOutput& principal = block.output("principalPoint");
        const BlockTest::PassOutput& aspect = block.output("aspectRatio");
        ASSERT_TRUE(focal && principal && aspect);
        EXPECT_TRUE(BlockTest::matricesMatch(m({800}), focal->value, match));
        EXPECT_TRUE(BlockTest::matricesMatch(m({320, 240}), principal->value, match));
        EXPECT_TRUE(BlockTest::matricesMatch(m({1}), aspect->value, match));
        // The values are sent in this order; equal stamps are allowed.
        EXPECT_LE(fov->time, focal->time);
        EXPECT_LE(focal->time, principal->time);
        EXPECT_LE(principal->time, aspect->time);
    }
    harness.pass();
    EXPECT_FALSE(block.output("FOV").has_value());
}

} // namespace
