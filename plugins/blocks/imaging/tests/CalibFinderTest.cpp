// The calibration station, pass by pass, and calibrations from rendered views
// against the camera that rendered them.
#include "ImagingTest/CheckerboardScene.h"
#include "ImagingTest/ImagePassTable.h"
#include "Weft/Blocks/Imaging/CalibFinderBlocks.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace ImagingTest;

// The station cases that show this board set no board size, so its 9 by 6 corners have to match
// the block's own defaults.
const CheckerboardScene scene(9, 6, 30);
// Kept small for speed.
const Camera camera{{320, 240}, {330, 320, 163, 118}, {-0.12, 0.04, 0, 0, 0}};

// Six views of the board turned different ways.
const std::vector<View>& views()
{
    // Rendered once, on first use, then shared by reference between the tests, which must not
    // alter the images.
    static const std::vector<View> rendered = []
    {
        // The tilts differ on purpose: views of a flat board in parallel planes add no new
        // constraint on the camera, so the calibration needs different orientations.
        const cv::Vec3d turns[] = {{0.4, 0, 0},     {-0.4, 0.05, 0}, {0, 0.4, 0.1},
                                   {0.05, -0.4, 0}, {0.3, 0.3, 0.4}, {-0.3, 0.25, -0.3}};
        std::vector<View> all;
        for (const cv::Vec3d& turn : turns)
            all.push_back(scene.render(camera, scene.facing(520, turn, {4, -3})));
        return all;
    }();
    return rendered;
}

// Same size as the camera's images, but plain white, so there are no corners to find.
const cv::Mat blank(240, 320, CV_8UC1, cv::Scalar(255));

TEST(CalibFinderTest, BoardPointsRunAlongTheRowsOfCorners)
{
    using Weft::Blocks::Imaging::boardPoint;
    // x is the row of corners and y the place within it: 53 / 9 = 5 and 53 % 9 = 8. Index 10 gives
    // (1, 1) and could not reveal swapped axes; the other two can.
    EXPECT_EQ(cv::Point3f(1, 1, 0), boardPoint(10, 9));
    EXPECT_EQ(cv::Point3f(0, 8, 0), boardPoint(8, 9));
    EXPECT_EQ(cv::Point3f(5, 8, 0), boardPoint(53, 9));
}

// One pass of the station: what it is given before the pass, and whether it
// sent a calibration and stays switched on after it.
struct StationPass
{
    // No value means that no new image is fed before this pass.
    std::optional<cv::Mat> image;
    std::vector<std::pair<std::string, std::string>> settings;
    bool calibrated;
    bool connected;
    // Run after the settings and before the image is fed. The default lets rows without commands
    // leave it out.
    std::vector<std::string> commands = {};
};

struct StationCase
{
    const char* name;
    // Applied once, before the first pass, whereas a pass's own settings come just before that
    // pass.
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<StationPass> passes;
};

// A view is looked at in one pass and the calibration follows in a later one. In "oneView" the
// first pass takes the image, the second sends the result and switches the station off, and the
// third ignores a new image.
TEST(CalibFinderTest, StationCollectsThenCalibratesThenStops)
{
    const cv::Mat& view = views()[0].image;
    const cv::Mat& other = views()[1].image;
    // A board one corner shorter, for the case that changes nbCornersLength while the station is
    // running.
    const CheckerboardScene eightBySix(8, 6, 30);
    const cv::Mat shorter = eightBySix.render(camera, eightBySix.facing(520, {0.3, 0.2, 0})).image;
    // With decimateFactor 3, the image fed in pass 1 gives its calibration in pass 6 instead of
    // pass 2. Setting nbViews empties the collection and switches off even when the value stays 2.
    // The "clear" command keeps the station on and drops only the earlier view: the image fed in
    // that same pass still counts, so one more view completes the two.
    const std::vector<StationCase> cases = {
        {"switchedOff",
         {{"nbViews", "1"}},
         {{view, {}, false, false},
          {other, {}, false, false},
          {std::nullopt, {}, false, false},
          // The image was left pending: it is the one view looked at.
          {std::nullopt, {{"connected", "1"}}, false, true},
          {std::nullopt, {}, true, false}}},
        {"oneView",
         {{"nbViews", "1"}, {"connected", "1"}},
         {{view, {}, false, true}, {std::nullopt, {}, true, false}, {view, {}, false, false}}},
        {"noBoard",
         {{"nbViews", "1"}, {"connected", "1"}},
         {{blank, {}, false, true},
          {std::nullopt, {}, false, true},
          {view, {}, false, true},
          {std::nullopt, {}, true, false}}},
        {"everyThirdPass",
         {{"nbViews", "1"}, {"decimateFactor", "3"}, {"connected", "1"}},
         {{view, {}, false, true},
          {std::nullopt, {}, false, true},
          {std::nullopt, {}, false, true},
          {std::nullopt, {}, false, true},
          {std::nullopt, {}, false, true},
          {std::nullopt, {}, true, false}}},
        // The next calibration is of the new board, whose object points
        // must have been made again.
        {"newBoardEmpties",
         {{"nbViews", "1"}, {"connected", "1"}},
         {{view, {}, false, true},
          {std::nullopt, {{"nbCornersLength", "8"}}, false, false},
          {shorter, {{"connected", "1"}}, false, true},
          {std::nullopt, {}, true, false}}},
        {"newViewCountEmpties",
         {{"nbViews", "2"}, {"connected", "1"}},
         {{view, {}, false, true},
          {std::nullopt, {{"nbViews", "2"}}, false, false},
          {other, {{"connected", "1"}}, false, true},
          {view, {}, false, true},
          {std::nullopt, {}, true, false}}},
        {"clearKeepsSwitchedOn",
         {{"nbViews", "2"}, {"connected", "1"}},
         {{view, {}, false, true},
          {other, {}, false, true, {"clear"}},
          {view, {}, false, true},
          {std::nullopt, {}, true, false}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const StationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block = harness.create("FilterImagingCalibFinderFromImage", c.name);
        {
            // Scoped so that the pins are gone before the block is destroyed.
            ImagePins images(harness, block);
            for (const auto& property : c.properties)
                block.set(property.first, property.second);
            int index = 0;
            for (const StationPass& pass : c.passes)
            {
                SCOPED_TRACE("pass " + std::to_string(++index));
                for (const auto& setting : pass.settings)
                    block.set(setting.first, setting.second);
                for (const std::string& command : pass.commands)
                    block.command(command);
                // The pass index also goes in with the image, so it rises with every pass.
                if (pass.image)
                    images.feed("image", *pass.image, index);
                harness.pass();
                // The three results are sent together or not at all, so all are compared with the
                // same flag.
                EXPECT_EQ(pass.calibrated, images.output("cameraMatrix").has_value());
                EXPECT_EQ(pass.calibrated, images.output("distortionCoefficients").has_value());
                EXPECT_EQ(pass.calibrated, block.output("rms").has_value());
                EXPECT_EQ(pass.connected ? "1" : "0", block.get("connected"));
            }
        }
        harness.destroy(block);
    }
}

// The views come from a known camera with slight distortion, so the values found can be compared
// with the true ones.
TEST(CalibFinderTest, SixRenderedViewsGiveTheCamera)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingCalibFinderFromImage");
    ImagePins images(harness, block);
    block.set("nbViews", "6");
    block.set("connected", "1");
    for (const View& view : views())
    {
        images.feed("image", view.image, 1.0);
        harness.pass();
    }
    // The sixth view completes the set; this further pass, without an image, calculates the
    // result.
    harness.pass();
    ASSERT_TRUE(images.output("cameraMatrix").has_value());
    const cv::Mat& matrix = images.output("cameraMatrix")->image;
    ASSERT_EQ(CV_64FC1, matrix.type());
    const struct
    {
        const char* name;
        double found;
        double truth;
    } values[] = {{"fx", matrix.at<double>(0, 0), camera.intrinsics[0]},
                  {"fy", matrix.at<double>(1, 1), camera.intrinsics[1]},
                  {"cx", matrix.at<double>(0, 2), camera.intrinsics[2]},
                  {"cy", matrix.at<double>(1, 2), camera.intrinsics[3]}};
    // The tolerance is one percent of the true value: 3.3 pixels for fx at 330, and 1.18 for cy at
    // 118.
    for (const auto& value : values)
        EXPECT_NEAR(value.truth, value.found, 0.01 * value.truth) << value.name;
    ASSERT_TRUE(block.output("rms").has_value());
    // The root mean square distance, in pixels, between the corners found and the corners
    // projected with the result.
    EXPECT_LT(block.output("rms")->value(0, 0), 0.2);
    EXPECT_EQ(1, images.output("distortionCoefficients")->image.rows);
    EXPECT_EQ("0", block.get("connected"));

    // With an intrinsic guess the last results are where the next
    // calibration starts: a fixed principal point stays where it was found.
    const cv::Point2d principal(matrix.at<double>(0, 2), matrix.at<double>(1, 2));
    // The order matters: setting nbViews switches the station off, as the case
    // "newViewCountEmpties" shows, so "connected" has to come last.
    for (const char* setting : {"nbViews", "intrinsicGuess", "fixPrincipalPoint", "connected"})
        block.set(setting, "1");
    images.feed("image", views()[2].image, 2.0);
    // One pass to take the view and one to calibrate.
    harness.passes(2);
    ASSERT_TRUE(images.output("cameraMatrix").has_value());
    const cv::Mat& again = images.output("cameraMatrix")->image;
    // Compared exactly, not within a tolerance, because a fixed principal point is not touched by
    // the optimisation.
    EXPECT_EQ(principal.x, again.at<double>(0, 2));
    EXPECT_EQ(principal.y, again.at<double>(1, 2));
}

TEST(CalibFinderTest, StationIsNotSavedSwitchedOn)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingCalibFinderFromImage");
    // A saved set-up must not start collecting views by itself when it is loaded.
    EXPECT_FALSE(block.filter().getProperty("connected").isSerializable());
    // Values just outside the accepted range: 2 corners are too few and 101 views too many. The
    // exception reaches the caller of set().
    EXPECT_THROW(block.set("nbCornersLength", "2"), Poco::RangeException);
    EXPECT_THROW(block.set("nbViews", "101"), Poco::RangeException);
}

// The image size is read from the first element of its matrices, whatever
// their depth; one view with the principal point fixed keeps it at the
// centre of that size.
TEST(CalibFinderTest, FromPointsReadsTheImageSize)
{
    // Free of distortion, with its principal point at the centre of the pixel grid: (640 - 1) / 2
    // = 319.5 and (480 - 1) / 2 = 239.5.
    const Camera wide{{640, 480}, {600, 600, 319.5, 239.5}, {0, 0, 0, 0, 0}};
    const View view = scene.render(wide, scene.facing(700, {0.35, -0.3, 0.1}), 1);
    // The copy keeps the points alive after the temporary they come from. reshape(1) turns three
    // channels into three columns, giving one row per corner.
    const cv::Mat objectPoints = cv::Mat(scene.worldCorners(), true).reshape(1);
    const cv::Mat imagePoints = cornerColumn(view.corners);
    // The "double" case announces 800 by 600 for a view rendered at 640 by 480. Its centre of
    // (399.5, 299.5) can only come from the matrices fed. "uint16Row" has three elements where one
    // is enough, and an empty width must prevent any calibration.
    const struct
    {
        const char* name;
        cv::Mat width;
        cv::Mat height;
        std::optional<cv::Point2d> centre;
    } cases[] = {
        {"int32", cv::Mat(1, 1, CV_32SC1, cv::Scalar(640)),
         cv::Mat(1, 1, CV_32SC1, cv::Scalar(480)), cv::Point2d(319.5, 239.5)},
        {"double", cv::Mat(1, 1, CV_64FC1, cv::Scalar(800)),
         cv::Mat(1, 1, CV_64FC1, cv::Scalar(600)), cv::Point2d(399.5, 299.5)},
        {"uint16Row", cv::Mat(1, 3, CV_16UC1, cv::Scalar(640)),
         cv::Mat(1, 1, CV_16UC1, cv::Scalar(480)), cv::Point2d(319.5, 239.5)},
        {"noWidth", cv::Mat(), cv::Mat(1, 1, CV_32SC1, cv::Scalar(480)), std::nullopt},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block =
            harness.create("FilterImagingCalibFinderFromPoints", c.name);
        {
            ImagePins images(harness, block);
            // Fixing the principal point leaves fewer unknowns for the single view, and makes the
            // expected centre computable from the size alone.
            block.set("fixPrincipalPoint", "1");
            images.feed("objectPoints", objectPoints, 1.0);
            images.feed("imagePoints", imagePoints, 1.0);
            images.feed("imageWidth", c.width, 1.0);
            images.feed("imageHeight", c.height, 1.0);
            harness.pass();
            // An assertion that stops the test, because the lines below read the matrix when a
            // centre is expected.
            ASSERT_EQ(c.centre.has_value(), images.output("cameraMatrix").has_value());
            if (c.centre)
            {
                const cv::Mat& matrix = images.output("cameraMatrix")->image;
                EXPECT_DOUBLE_EQ(c.centre->x, matrix.at<double>(0, 2));
                EXPECT_DOUBLE_EQ(c.centre->y, matrix.at<double>(1, 2));
                ASSERT_TRUE(images.output("rms").has_value());
                const cv::Mat& rms = images.output("rms")->image;
                // Here rms leaves as a 1 by 1 matrix of doubles on an image pin, while the
                // station's rms is read through the block's own output.
                EXPECT_EQ(CV_64FC1, rms.type());
                EXPECT_EQ(cv::Size(1, 1), rms.size());
                EXPECT_TRUE(images.output("distortionCoefficients").has_value());
            }
            // Every input was taken.
            harness.pass();
            EXPECT_FALSE(images.output("cameraMatrix").has_value());
        }
        // Reached after the pins' scope has closed, so each case starts with a fresh block.
        harness.destroy(block);
    }
}

} // namespace
