// Making and reading calibration targets: the generators, the corner finder
// and refiner, drawing the corners and cutting the board out, on boards
// rendered by a camera of known matrix, distortion and pose.
#include "ImagingTest/CheckerboardScene.h"
#include "ImagingTest/ImagePassTable.h"
#include "Weft/Blocks/Imaging/FlagSwitches.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/PropertyBag.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;
using BlockTest::m;

// A 9 x 6 board seen slightly turned by a 640 x 480 camera with a little
// barrel distortion.
const View& turnedBoard()
{
    // Rendered on the first call and shared from then on. Tests must not write into its pixels:
    // const covers the header, but copies of a cv::Mat point at the same data, so a change would
    // reach the tests that run later.
    static const View view = []
    {
        const CheckerboardScene scene(9, 6, 30);
        const Camera camera{{640, 480}, {620, 610, 322, 236}, {-0.08, 0.01, 0, 0, 0}};
        return scene.render(camera, scene.facing(600, {0.3, -0.25, 0.1}, {10, -5}));
    }();
    return view;
}

// The generator's board on white paper, its top-left corner at (left, top).
cv::Mat boardOnPaper(cv::Size paper, int left, int top)
{
    cv::Mat image(paper, CV_8UC1, cv::Scalar(255));
    const cv::Mat board = CheckerboardScene(9, 6, 30).board();
    // The rectangle is a view into the paper, so copying a board of the same size and type writes
    // through it. The 300 x 210 board has to fit, as OpenCV throws for a rectangle past the
    // border: left 50 ends at 350 on a 400-pixel paper.
    board.copyTo(image(cv::Rect(left, top, board.cols, board.rows)));
    return image;
}

// Where the inner corners of boardOnPaper() lie; z is dropped. Whole coordinates are pixel
// centres, so the edge between pixels 29 and 30 is at 29.5, and a board at left 50 has its first
// corner at x = 79.5. Nothing here needs the board to fit the paper.
std::vector<cv::Point2f> cornersOnPaper(int left, int top)
{
    std::vector<cv::Point2f> corners;
    for (const cv::Point3f& corner : CheckerboardScene(9, 6, 30).worldCorners())
        corners.emplace_back(corner.x + left, corner.y + top);
    return corners;
}

TEST(CalibrationTargetsTest, GeneratorsSendTheirMatrixOnEveryPass)
{
    // The scene's own drawing is the expected output, so generator and scene have to agree pixel
    // for pixel. The numbers at the end of the test check the drawing by itself.
    const cv::Mat board = CheckerboardScene(9, 6, 30).board();
    const cv::Mat small = CheckerboardScene(3, 3, 10).board();
    // Nothing is fed to the generators. The first case runs two passes to show that the matrix is
    // sent again without any change.
    const std::vector<ImageCase> cases = {
        {"default",
         "FilterImagingCheckerboardGenerator",
         {},
         {{{}, {{"checkerboard", board}}}, {{}, {{"checkerboard", board}}}}},
        {"small",
         "FilterImagingCheckerboardGenerator",
         {{"nbCornersLength", "3"}, {"nbCornersWidth", "3"}, {"nbPxSquareSide", "10"}},
         {{{}, {{"checkerboard", small}}}}},
        {"default",
         "FilterImagingEyeGenerator",
         {},
         {{{}, {{"eyeMatrix", cv::Mat(cv::Mat::eye(3, 3, CV_8U))}}}}},
        {"twoByFour",
         "FilterImagingEyeGenerator",
         {{"nbRows", "2"}, {"nbCols", "4"}},
         {{{}, {{"eyeMatrix", image(2, 4, CV_8UC1, {1, 0, 0, 0, 0, 1, 0, 0})}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);

    // One square more than inner corners each way: (9 + 1) * 30 by (6 + 1) * 30.
    EXPECT_EQ(cv::Size(300, 210), board.size());
    EXPECT_EQ(cv::Size(40, 40), small.size());
    EXPECT_EQ(255, small.at<uchar>(0, 0));
    EXPECT_EQ(0, small.at<uchar>(0, 10));
    EXPECT_EQ(0, small.at<uchar>(10, 0));
    // Pixel (39, 39) lies in square (3, 3); 3 + 3 is even, as for square (0, 0), so it is white
    // too.
    EXPECT_EQ(255, small.at<uchar>(39, 39));
}

TEST(CalibrationTargetsTest, GeneratorsRefuseSizesOutsideTheirRanges)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& board = harness.create("FilterImagingCheckerboardGenerator");
    EXPECT_THROW(board.set("nbCornersLength", "2"), Poco::RangeException);
    EXPECT_THROW(board.set("nbPxSquareSide", "1001"), Poco::RangeException);
    BlockTest::TestedBlock& points = harness.create("FilterImagingObjPtsGenerator", "points");
    // This generator goes lower than the checkerboard's: a length of 1 is accepted, and 0 is
    // refused for the width.
    EXPECT_NO_THROW(points.set("nbCornersLength", "1"));
    EXPECT_THROW(points.set("nbCornersWidth", "0"), Poco::RangeException);
    BlockTest::TestedBlock& eye = harness.create("FilterImagingEyeGenerator", "eye");
    EXPECT_THROW(eye.set("nbRows", "1001"), Poco::RangeException);
}

TEST(CalibrationTargetsTest, ObjectPointsRunAlongTheLengthThenTheWidth)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingObjPtsGenerator");
    ImagePins images(harness, block);
    block.set("tailleCoteCarre", "25");
    harness.pass();
    ASSERT_TRUE(images.output("objectPoints").has_value());
    const cv::Mat& points = images.output("objectPoints")->image;
    ASSERT_EQ(CV_32FC1, points.type());
    ASSERT_EQ(cv::Size(3, 54), points.size());
    // Row r holds the point (25 * (r % 9), 25 * (r / 9), 0). Row 53 is 5 * 9 + 8, so (200, 125,
    // 0); rows 8 and 9 show the step from the end of one line to the start of the next.
    const struct
    {
        int row;
        cv::Vec3f point;
    } rows[] = {
        {0, {0, 0, 0}}, {8, {200, 0, 0}}, {9, {0, 25, 0}}, {10, {25, 25, 0}}, {53, {200, 125, 0}}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(row.point, points.at<cv::Vec3f>(row.row));
    }
}

TEST(CalibrationTargetsTest, DetectionSwitchesAddUpToTheFlagWord)
{
    // The words are sums of OpenCV's flags: adaptive threshold 1, normalise 2, filter quads 4,
    // fast check 8. Filter quads starts switched on, so no settings give 4, and normalise with
    // fast check and no quads gives 2 + 8 = 10.
    const struct
    {
        std::vector<std::pair<const char*, bool>> settings;
        int word;
    } cases[] = {
        {{}, 4},
        {{{"filterQuads", false}}, 0},
        {{{"adaptiveThreshold", true}, {"normalizeImage", true}, {"fastCheck", true}}, 15},
        {{{"normalizeImage", true}, {"filterQuads", false}, {"fastCheck", true}}, 10},
    };
    for (const auto& c : cases)
    {
        Weft::Core::PropertyBag bag;
        // The switches are created in the bag under their names, which is why the settings below
        // can look them up there. The bag is declared first and so outlives them.
        Weft::Blocks::Imaging::FlagSwitches flags(
            &bag, Weft::Blocks::Imaging::detectionFlags(false, false, true));
        for (const auto& setting : c.settings)
            bag.get(setting.first).deSerialize(setting.second ? "1" : "0");
        EXPECT_EQ(c.word, flags.word());
    }
}

TEST(CalibrationTargetsTest, FindsEveryCornerOfARenderedView)
{
    const View& view = turnedBoard();
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingFindChessboardCorners");
    ImagePins images(harness, block);
    images.feed("image", view.image, 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("corners").has_value());
    const cv::Mat& corners = images.output("corners")->image;
    EXPECT_EQ(54, corners.rows);
    EXPECT_EQ(1, corners.cols);
    EXPECT_EQ(CV_32FC2, corners.type());
    EXPECT_LT(meanCornerError(corners, view.corners), 0.2);

    // Nothing to find: an empty list on that very pass.
    images.feed("image", cv::Mat(480, 640, CV_8UC1, cv::Scalar(255)), 2.0);
    harness.pass();
    ASSERT_TRUE(images.output("corners").has_value());
    EXPECT_TRUE(images.output("corners")->image.empty());
    // No new image, no output. That keeps an empty list distinct from no search at all; the
    // drawing block depends on the difference, as an empty list releases the image it holds.
    harness.pass();
    EXPECT_FALSE(images.output("corners").has_value());

    // A board of another size is not this one.
    block.set("nbCornersLength", "8");
    images.feed("image", view.image, 3.0);
    harness.pass();
    ASSERT_TRUE(images.output("corners").has_value());
    EXPECT_TRUE(images.output("corners")->image.empty());
}

TEST(CalibrationTargetsTest, CornerSubPixRefinesTowardsTheTruth)
{
    const View& view = turnedBoard();
    // Whole pixels: about a third of a pixel away on average.
    cv::Mat rough(static_cast<int>(view.corners.size()), 3, CV_32FC1, cv::Scalar(7));
    // The third column stays at 7. The block accepts the extra column, reads x and y from the
    // first two and sends two columns back.
    for (int r = 0; r < rough.rows; ++r)
    {
        rough.at<float>(r, 0) = std::round(view.corners[r].x);
        rough.at<float>(r, 1) = std::round(view.corners[r].y);
    }
    const double before = meanCornerError(rough.colRange(0, 2).clone(), view.corners);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingCornerSubPix");
    ImagePins images(harness, block);
    images.feed("image", view.image, 1.0);
    images.feed("corners", rough, 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("cornersSubPix").has_value());
    const cv::Mat& refined = images.output("cornersSubPix")->image;
    ASSERT_EQ(CV_32FC1, refined.type());
    ASSERT_EQ(cv::Size(2, 54), refined.size());
    const double after = meanCornerError(refined, view.corners);
    EXPECT_GT(before, 0.2);
    EXPECT_LT(after, 0.1);
    EXPECT_LT(after, before);
}

// Each case feeds an image and a list that are refused, then a grey image
// alone, which finds the list only if the refused image left it pending.
TEST(CalibrationTargetsTest, CornerSubPixDropsOtherImagesAndLists)
{
    const View& view = turnedBoard();
    // 54 rows of two floats, the layout the block takes. The vector's own layout, one column of
    // two-channel floats, is refused as twoChannelList.
    const cv::Mat list = cv::Mat(view.corners, true).reshape(1);
    cv::Mat colour;
    cv::cvtColor(view.image, colour, cv::COLOR_GRAY2BGR);
    const struct
    {
        const char* name;
        cv::Mat image;
        cv::Mat corners;
        bool listKept;
    } cases[] = {
        {"colourImage", colour, list, true},
        {"floatImage", cv::Mat(view.image.size(), CV_32FC1, cv::Scalar(0)), list, true},
        {"twoChannelList", view.image, cv::Mat(view.corners, true), false},
        {"oneColumn", view.image, list.colRange(0, 1).clone(), false},
        {"doubleList", view.image, cv::Mat(cv::Mat_<double>(list)), false},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A block of its own for each row, so a list left pending by one row cannot complete the
        // next.
        BlockTest::TestedBlock& block = harness.create("FilterImagingCornerSubPix", c.name);
        {
            ImagePins images(harness, block);
            images.feed("image", c.image, 1.0);
            images.feed("corners", c.corners, 1.0);
            harness.pass();
            EXPECT_FALSE(images.output("cornersSubPix").has_value());
            images.feed("image", view.image, 2.0);
            harness.pass();
            EXPECT_EQ(c.listKept, images.output("cornersSubPix").has_value());
        }
        // By now the scope above has ended the pins attached to this block.
        harness.destroy(block);
    }
}

TEST(CalibrationTargetsTest, DrawChessboardCornersDrawsOnACopy)
{
    const View& view = turnedBoard();
    // Taken before the block runs, as the view's image is shared and could not show by itself that
    // it had been drawn on.
    const cv::Mat original = view.image.clone();
    const struct
    {
        const char* name;
        cv::Mat corners;
        bool drawn;
    } cases[] = {
        {"found", cornerColumn(view.corners), true},
        // Not found: the copy is sent as it is.
        {"empty", cv::Mat(), false},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& block =
            harness.create("FilterImagingDrawChessboardCorners", c.name);
        {
            ImagePins images(harness, block);
            images.feed("image", view.image, 1.0);
            harness.pass();
            // The image waits for its corners.
            EXPECT_FALSE(images.output("imageWithCorners").has_value());
            images.feed("corners", c.corners, 2.0);
            harness.pass();
            ASSERT_TRUE(images.output("imageWithCorners").has_value());
            const ImageSample& drawn = *images.output("imageWithCorners");
            EXPECT_NE(view.image.data, drawn.data);
            EXPECT_EQ(view.image.size(), drawn.image.size());
            // NORM_INF is the largest difference of any pixel, so it is above zero as soon as one
            // has changed. cv::norm needs both images to have the same size and type, so the
            // output has to stay grey.
            EXPECT_EQ(c.drawn, cv::norm(drawn.image, original, cv::NORM_INF) > 0);
            EXPECT_TRUE(sameImage(original, view.image));
        }
        harness.destroy(block);
    }
}

TEST(CalibrationTargetsTest, ExtractCheckerboardCutsTheBoardOut)
{
    // The first and last corners span 240 x 150 pixels from (79.5, 59.5).
    const cv::Mat paper = boardOnPaper({400, 300}, 50, 30);
    const cv::Mat corners = cornerColumn(cornersOnPaper(50, 30));
    // From 79.5 to 319.5 the span covers the pixels 80 to 319, and from 59.5 to 209.5 the pixels
    // 60 to 209.
    const cv::Mat region = paper(cv::Rect(80, 60, 240, 150));
    // The corners reach from y = 34.5 to 184.5, centre 109.5. Turned on end the span is 240 high
    // and would run from -10.5 to 229.5, over both borders.
    const cv::Mat narrow = boardOnPaper({400, 220}, 50, 5);
    // The last corner is at x = 150 + 29.5 + 240 = 419.5, past the 400-pixel paper.
    const cv::Mat outside = cornerColumn(cornersOnPaper(150, 30));
    cv::Mat doubles;
    corners.convertTo(doubles, CV_64F);
    // The two cases that switch turning off expect the plain region. With turning left on, its
    // default, the angle is sent even when the part does not fit and the image is empty.
    const std::vector<ImageCase> cases = {
        {"upright",
         "FilterImagingExtractCheckerboard",
         {{"rotateCheckerboard", "0"}},
         {{{{"image", paper, 1.0}, {"corners", corners, 1.0}},
           {{"checkerboardImage", region}, nothing("angle")}},
          // Any depth of corners is read as floats.
          {{{"image", paper, 2.0}, {"corners", doubles, 2.0}}, {{"checkerboardImage", region}}},
          // Past the border: an empty image, pass after pass.
          {{{"image", paper, 3.0}, {"corners", outside, 3.0}},
           {{"checkerboardImage", cv::Mat()}, nothing("angle")}},
          {{{"image", paper, 4.0}, {"corners", outside, 4.0}},
           {{"checkerboardImage", cv::Mat()}}}}},
        {"turnedPastTheBorder",
         "FilterImagingExtractCheckerboard",
         {},
         // OpenCV 4.6 gives 90 degrees for an upright rectangle, so the board
         // is turned on end, 240 pixels high in a 220-pixel image.
         {{{{"image", narrow, 1.0}, {"corners", cornerColumn(cornersOnPaper(50, 5)), 1.0}},
           {{"checkerboardImage", cv::Mat()}, {"angle", m({90})}}}}},
        {"otherLayouts",
         "FilterImagingExtractCheckerboard",
         {{"rotateCheckerboard", "0"}},
         {{{{"image", paper, 1.0}, {"corners", corners.reshape(1), 1.0}},
           {nothing("checkerboardImage")}},
          {{{"corners", cv::Mat(0, 1, CV_32FC2), 2.0}}, {nothing("checkerboardImage")}},
          // The image was kept for a list it can use.
          {{{"corners", corners, 3.0}}, {{"checkerboardImage", region}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

TEST(CalibrationTargetsTest, ExtractCheckerboardTurnsTheBoardUpright)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingExtractCheckerboard");
    ImagePins images(harness, block);
    EXPECT_EQ("1", block.get("rotateCheckerboard"));
    // Places the middle of the corners at (199.5, 199.5): 50 + 29.5 + 120 and 95 + 29.5 + 75. A
    // quarter turn about it carries whole pixels onto whole pixels, and the turned span of 150 x
    // 240 stays inside the image, so an exact comparison is possible.
    const cv::Mat paper = boardOnPaper({400, 400}, 50, 95);
    images.feed("image", paper, 1.0);
    images.feed("corners", cornerColumn(cornersOnPaper(50, 95)), 1.0);
    harness.pass();
    ASSERT_TRUE(block.output("angle").has_value());
    EXPECT_EQ(90.0, block.output("angle")->value(0, 0));
    ASSERT_TRUE(images.output("checkerboardImage").has_value());
    const cv::Mat& board = images.output("checkerboardImage")->image;
    // A quarter turn counter-clockwise of what the corners span.
    cv::Mat turned;
    cv::rotate(paper(cv::Rect(80, 125, 240, 150)), turned, cv::ROTATE_90_COUNTERCLOCKWISE);
    EXPECT_TRUE(sameImage(turned, board));

    // Upright, the part is a view of the image itself.
    block.set("rotateCheckerboard", "0");
    images.feed("image", paper, 2.0);
    images.feed("corners", cornerColumn(cornersOnPaper(50, 95)), 2.0);
    harness.pass();
    ASSERT_TRUE(images.output("checkerboardImage").has_value());
    // ptr() takes the row before the column, the reverse of cv::Rect. Equal addresses mean that no
    // pixel was copied, so writing to the part would change the image too.
    EXPECT_EQ(paper.ptr(125, 80), images.output("checkerboardImage")->data);
    EXPECT_FALSE(block.output("angle").has_value());

    const auto& algo = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        block.filter().getProperty("interpolationAlgo"));
    // Stored positions are OpenCV's codes: 2 is bicubic, 3 pixel area.
    EXPECT_EQ((std::vector<std::string>{"NEAREST", "LINEAR", "CUBIC", "AREA", "LANCZOS4"}),
              algo.getChoices());
    // The setting is stored as a position in the list, here LINEAR, so moving a name would change
    // what saved values select.
    EXPECT_EQ("1", block.get("interpolationAlgo"));
}

} // namespace
