// Contours found, simplified, compared, measured and drawn.
#include "BlockTest/OracleTable.h"
#include "ImagingTest/ImagePassTable.h"
#include "Weft/Core/EnumProperty.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace ImagingTest;
using BlockTest::m;

// Two filled rectangles: columns 2 to 5, rows 1 to 3, and columns 10 to 12,
// rows 5 to 8.
cv::Mat twoBlobs()
{
    cv::Mat image(12, 16, CV_8UC1, cv::Scalar(0));
    // The sub-matrix is only a view, so setTo writes into image itself. Each call of the function
    // builds new pixels, which lets a test compare a used image with an untouched one.
    image(cv::Rect(2, 1, 4, 3)).setTo(255);
    image(cv::Rect(10, 5, 3, 4)).setTo(255);
    return image;
}

// One point per row, x in column 0 and y in column 1. The list must hold whole pairs, since the
// row count is half its size: eight numbers make a 4 x 2 matrix.
cv::Mat points64(std::initializer_list<double> xy)
{
    return image(static_cast<int>(xy.size() / 2), 2, CV_64FC1, xy);
}

// The outline of a w x h rectangle from (0, 0), one point per pixel step,
// as integer points.
cv::Mat rectangleOutline(int w, int h)
{
    // Each side takes its starting corner and leaves its end to the next side, so no point occurs
    // twice. For 40 x 20 that is 40 + 20 + 40 + 20 = 120 points, and the last one is (0, 1), not
    // (0, 0).
    std::vector<cv::Point> outline;
    for (int x = 0; x < w; ++x)
        outline.emplace_back(x, 0);
    for (int y = 0; y < h; ++y)
        outline.emplace_back(w, y);
    for (int x = w; x > 0; --x)
        outline.emplace_back(x, h);
    for (int y = h; y > 0; --y)
        outline.emplace_back(0, y);
    // The true flag copies the points; without it the matrix would point into the vector, which is
    // gone after the return. The reshape turns N rows of two channels into N rows of two columns.
    return cv::Mat(outline, true).reshape(1);
}

// Lists the positions of the zero pixels. The comparison yields a mask that is 255 where the image
// is 0, and findNonZero needs that mask to have one channel, so this is for grey images.
std::vector<cv::Point> blackPixels(const cv::Mat& image)
{
    std::vector<cv::Point> black;
    cv::findNonZero(image == 0, black);
    return black;
}

// Takes x before y, while at() takes the row first, hence the swap. The image must be 8-bit with
// one channel, and the position must lie inside it.
bool isBlack(const cv::Mat& image, int x, int y)
{
    return image.at<uchar>(y, x) == 0;
}

// Runs one block through four inputs to check the order of the corners, the number of outline
// points, the empty result and that the input is not written to.
TEST(ContourBlocksTest, FindContoursListsEveryOuterContour)
{
    // The corners run from the top left down the left side and round. The comparison below depends
    // on that order within a contour, though not on which rectangle comes first.
    const cv::Mat firstCorners = points64({2, 1, 2, 3, 5, 3, 5, 1});
    const cv::Mat secondCorners = points64({10, 5, 10, 8, 12, 8, 12, 5});
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingFindContours");
    ImagePins images(harness, block);

    // "APPROX_SIMPLE": the corners of both rectangles, one after the other.
    block.set("approx algo", "2");
    images.feed("image", twoBlobs(), 1.0);
    harness.pass();
    // ASSERT leaves the test at once, which is needed here because the next line dereferences the
    // optional.
    ASSERT_TRUE(images.output("contours").has_value());
    const cv::Mat corners = images.output("contours")->image;
    ASSERT_EQ(8, corners.rows);
    cv::Mat firstThenSecond;
    cv::vconcat(firstCorners, secondCorners, firstThenSecond);
    cv::Mat secondThenFirst;
    cv::vconcat(secondCorners, firstCorners, secondThenFirst);
    EXPECT_TRUE(sameImage(firstThenSecond, corners) || sameImage(secondThenFirst, corners))
        << corners;

    // The default and the position stored by older flows: every outline pixel.
    for (const char* algo : {"1", "0"})
    {
        SCOPED_TRACE(algo);
        block.set("approx algo", algo);
        images.feed("image", twoBlobs(), 2.0);
        harness.pass();
        ASSERT_TRUE(images.output("contours").has_value());
        const cv::Mat all = images.output("contours")->image;
        EXPECT_EQ(CV_64FC1, all.type());
        // An outline visits each border pixel once. The 4 x 3 rectangle has 12 pixels, 2 of them
        // inside, so 10 remain, equal to 2 * (3 + 2); the 3 x 4 one gives 10 as well, 20 in all.
        EXPECT_EQ(2 * (3 + 2) + 2 * (2 + 3), all.rows);
    }

    // Nothing in the image: an empty list, sent all the same.
    images.feed("image", cv::Mat(12, 16, CV_8UC1, cv::Scalar(0)), 3.0);
    harness.pass();
    ASSERT_TRUE(images.output("contours").has_value());
    EXPECT_TRUE(images.output("contours")->image.empty());
    // The input is left as it was.
    const cv::Mat input = twoBlobs();
    // The input is compared with a newly drawn picture, because comparing it with a plain cv::Mat
    // copy would prove nothing: both would share the same pixels.
    images.feed("image", input, 4.0);
    harness.pass();
    EXPECT_TRUE(sameImage(twoBlobs(), input));
}

// Stored settings are positions, so reordering or dropping a label would change what an existing
// position selects. Two positions may carry the same label, as 0 and 1 of "approx algo" do.
TEST(ContourBlocksTest, LabelsSayWhatEachStoredPositionRuns)
{
    BlockTest::BlockHarness harness(Plugin);
    // Each row gives a block type, one of its list settings, the labels in order and the position
    // a new block starts with. In the shape comparison, position 0 is MATCH_I3, so positions don't
    // follow the numbers in the names.
    const struct
    {
        const char* type;
        const char* property;
        std::vector<std::string> labels;
        const char* position;
    } rows[] = {
        {"FilterImagingFindContours",
         "approx algo",
         {"APPROX_NONE", "APPROX_NONE", "APPROX_SIMPLE"},
         "1"},
        {"FilterImagingMatchShapes", "comparison algo", {"MATCH_I3", "MATCH_I1", "MATCH_I2"}, "1"},
        {"FilterImagingApproxPolyDP", "parameter", {"EPSILON", "NBPOINTS"}, "1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.type);
        BlockTest::TestedBlock& block = harness.create(row.type);
        const auto& property = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
            block.filter().getProperty(row.property));
        EXPECT_EQ(row.labels, property.getChoices());
        EXPECT_EQ(row.position, block.get(row.property));
        // The number of labels is the first position past the end: with three labels "3" is
        // refused, with two "2" is.
        EXPECT_THROW(block.set(row.property, std::to_string(row.labels.size())),
                     Poco::RangeException);
        harness.destroy(block);
    }
}

TEST(ContourBlocksTest, DrawContourDrawsTheCurveInBlackOnWhite)
{
    // Both end points of a side are drawn, so x from 10 to 30 covers 21 pixels and y from 10 to 20
    // covers 11. The outline is then two rows of 21 and two columns of 9 between them, 60 pixels.
    const cv::Mat square = image(4, 2, CV_32SC1, {10, 10, 30, 10, 30, 20, 10, 20});
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingDrawContour");
    ImagePins images(harness, block);
    images.feed("curve", square, 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("image").has_value());
    const cv::Mat drawn = images.output("image")->image;
    ASSERT_EQ(CV_8UC1, drawn.type());
    EXPECT_EQ(cv::Size(150, 150), drawn.size());
    // The outline of 21 x 11 pixels, one pixel wide.
    EXPECT_EQ(2u * 21 + 2u * 9, blackPixels(drawn).size());
    EXPECT_TRUE(isBlack(drawn, 10, 10) && isBlack(drawn, 30, 20) && isBlack(drawn, 20, 10));
    EXPECT_FALSE(isBlack(drawn, 20, 15));

    // The new size is still large enough for the curve, whose largest x is 30 and largest y is 20,
    // so nothing gets cut off the filled count of 21 * 11 = 231.
    block.set("nbRows", "40");
    block.set("nbCols", "50");
    block.set("thickness", "-1");
    images.feed("curve", square, 2.0);
    harness.pass();
    ASSERT_TRUE(images.output("image").has_value());
    // cv::Size is width first, so 50 columns and 40 rows read as (50, 40).
    EXPECT_EQ(cv::Size(50, 40), images.output("image")->image.size());
    // Negative thickness fills the shape.
    EXPECT_EQ(21u * 11, blackPixels(images.output("image")->image).size());
}

// Curves of one or two points come out unchanged, still as two columns of doubles, while a
// simplified curve comes out as one column of two-channel points. That is why the expected corners
// are reshaped in the second case.
TEST(ContourBlocksTest, ApproxPolyDPPassesShortCurvesAndSimplifiesLongOnes)
{
    // All 120 points lie on the four sides, so the points between corners are at distance 0 from
    // the side and drop out at the block's starting tolerance.
    const cv::Mat outline = rectangleOutline(40, 20);
    const cv::Mat corners = image(4, 2, CV_32SC1, {0, 0, 40, 0, 40, 20, 0, 20});
    const std::vector<ImageCase> cases = {
        {"shortCurves",
         "FilterImagingApproxPolyDP",
         {},
         {{{{"curve", points64({1.5, 2.5}), 1.0}}, {{"approxCurve", points64({1.5, 2.5})}}},
          {{{"curve", points64({1, 2, 3, 4}), 2.0}}, {{"approxCurve", points64({1, 2, 3, 4})}}},
          {{}, {nothing("approxCurve")}}}},
        {"closedRectangle",
         "FilterImagingApproxPolyDP",
         {{"closed", "1"}},
         {{{{"curve", outline, 1.0}}, {{"approxCurve", corners.reshape(2)}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

// Exactly one of "epsilon" and "nbPoints" can be written at a time, chosen by "parameter": 0 frees
// the tolerance, 1 frees the vertex count. Code that sets either one must choose the mode first.
TEST(ContourBlocksTest, ApproxPolyDPParameterLocksOneSetting)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingApproxPolyDP");
    const Weft::Core::Filter& filter = block.filter();
    // A new block searches the vertex count.
    EXPECT_FALSE(filter.getProperty("epsilon").getIsWritable());
    EXPECT_TRUE(filter.getProperty("nbPoints").getIsWritable());
    EXPECT_EQ("7", block.get("nbPoints"));
    EXPECT_EQ("3", block.get("epsilon"));

    block.set("parameter", "0");
    EXPECT_TRUE(filter.getProperty("epsilon").getIsWritable());
    EXPECT_FALSE(filter.getProperty("nbPoints").getIsWritable());
    // Choosing the tolerance mode resets the count from 7 to 2, so the old count does not survive
    // the switch. The tolerance does: it still reads 1.5 after switching back.
    EXPECT_EQ("2", block.get("nbPoints"));
    EXPECT_THROW(block.set("nbPoints", "5"), Poco::NoPermissionException);
    block.set("epsilon", "1.5");

    block.set("parameter", "1");
    EXPECT_FALSE(filter.getProperty("epsilon").getIsWritable());
    EXPECT_TRUE(filter.getProperty("nbPoints").getIsWritable());
    EXPECT_EQ("1.5", block.get("epsilon"));

    // Both limits belong to the range, so 1 and 10001 are the nearest refused values. The text of
    // the message is checked too, including the step.
    BlockTest::expectFailure([&] { block.set("nbPoints", "1"); }, "Out of range",
                             "1 does not fit in [2;10000], (step : 1)");
    EXPECT_THROW(block.set("nbPoints", "10001"), Poco::RangeException);
    // No curve yet: nothing to search on.
    block.set("nbPoints", "4");
    // The count was accepted, but the tolerance keeps its value because a search needs a curve
    // that an earlier pass has taken in.
    EXPECT_EQ("1.5", block.get("epsilon"));
}

// Setting "nbPoints" runs the search at once on the last curve and leaves the tolerance it found
// in "epsilon". Each row starts from another tolerance or asks for another count, and the result
// is checked against OpenCV itself.
TEST(ContourBlocksTest, ApproxPolyDPSearchesTheToleranceForAVertexCount)
{
    // A rectangle with a shallow dent in its top side.
    std::vector<cv::Point> dented;
    // Only the point at x = 30 leaves the top side, by 3 pixels. Keeping the dent takes (29, 0),
    // (30, 3) and (31, 0) besides the four corners, which is the count of 7 in "withDent".
    for (int x = 0; x < 60; ++x)
        dented.emplace_back(x, x == 30 ? 3 : 0);
    for (int y = 0; y < 30; ++y)
        dented.emplace_back(60, y);
    for (int x = 60; x > 0; --x)
        dented.emplace_back(x, 30);
    for (int y = 30; y > 0; --y)
        dented.emplace_back(0, y);
    const cv::Mat curve = cv::Mat(dented, true).reshape(1);

    // Starting at 0, at 0.001 or at 5000 must lead to the same four corners, so the search can't
    // just scale its start value. "open" wants 5 because an open curve keeps both ends: the four
    // corners and the last point (0, 1).
    const struct
    {
        const char* name;
        const char* startEpsilon;
        const char* closed;
        int wanted;
    } rows[] = {
        {"fromDefault", "3", "1", 4}, {"fromTiny", "0.001", "1", 4}, {"fromZero", "0", "1", 4},
        {"fromHuge", "5000", "1", 4}, {"withDent", "3", "1", 7},     {"open", "3", "0", 5},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BlockTest::TestedBlock& block = harness.create("FilterImagingApproxPolyDP");
        {
            // The pins are built on the block, so this inner scope ends them before
            // harness.destroy(block) runs.
            ImagePins images(harness, block);
            // The tolerance can only be written in mode 0, so the test switches there, sets the
            // start value and then returns to the search mode.
            block.set("parameter", "0");
            block.set("epsilon", row.startEpsilon);
            block.set("closed", row.closed);
            block.set("parameter", "1");
            // The curve has to be taken in by a pass before "nbPoints" is set; otherwise there
            // would be nothing to search on and "epsilon" would stay at its start value.
            images.feed("curve", curve, 1.0);
            harness.pass();
            ASSERT_TRUE(images.output("approxCurve").has_value());

            block.set("nbPoints", std::to_string(row.wanted));
            EXPECT_FALSE(block.filter().getProperty("epsilon").getIsWritable());
            // The tolerance is read back as text, so this also checks that the stored digits are
            // precise enough to give the wanted count again.
            const double epsilon = std::stod(block.get("epsilon"));
            cv::Mat check;
            cv::approxPolyDP(curve, check, epsilon, std::string(row.closed) == "1");
            EXPECT_EQ(row.wanted, check.rows) << "epsilon " << epsilon;
            // The search sends nothing; the next curve goes at the tolerance found.
            harness.pass();
            EXPECT_FALSE(images.output("approxCurve").has_value());
            images.feed("curve", curve, 2.0);
            harness.pass();
            ASSERT_TRUE(images.output("approxCurve").has_value());
            EXPECT_EQ(row.wanted, images.output("approxCurve")->image.rows);
        }
        harness.destroy(block);
    }
}

TEST(ContourBlocksTest, ApproxPolyDPSearchEndsWhenTheCountIsOutOfReach)
{
    // Three points never give more than three vertices.
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingApproxPolyDP");
    ImagePins images(harness, block);
    images.feed("curve", image(3, 2, CV_32SC1, {0, 0, 10, 0, 5, 8}), 1.0);
    harness.pass();
    // No tolerance yields 50 vertices from three points, so this line passes only if the search
    // gives up by itself. Afterwards "epsilon" must be locked as before.
    block.set("nbPoints", "50");
    EXPECT_FALSE(block.filter().getProperty("epsilon").getIsWritable());
    // A curve OpenCV refuses leaves the tolerance locked again.
    images.feed("curve", image(3, 2, CV_64FC1, {0, 0, 10, 0, 5, 8}), 2.0);
    // approxPolyDP takes only 32-bit integer or float points, so these doubles make it throw. The
    // block has already kept the curve by then, which is why the search two lines down throws as
    // well.
    EXPECT_THROW(harness.pass(), cv::Exception);
    EXPECT_THROW(block.set("nbPoints", "3"), cv::Exception);
    // The search has to write a setting that users can't, so the lock must be back in place even
    // when it ends with an exception.
    EXPECT_FALSE(block.filter().getProperty("epsilon").getIsWritable());
}

// Unlike a curve of the wrong depth, a curve with NaN or infinity is refused before the block
// keeps it, so the earlier curve stays available to the search.
TEST(ContourBlocksTest, ApproxPolyDPRefusesCoordinatesThatAreNotNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const cv::Mat outline = rectangleOutline(40, 20);
    // The rows cover both layouts of a curve, two columns and one column of pairs, and both kinds
    // of value that are not finite.
    const struct
    {
        const char* name;
        cv::Mat curve;
    } rows[] = {
        // OpenCV never returns from an open curve that starts at NaN.
        {"startsAtNaN", image(4, 2, CV_32FC1, {nan, nan, 10, 0, 10, 10, 0, 10})},
        {"pairsWithNaN", image(4, 1, CV_32FC2, {nan, 0, 10, 0, 10, 10, 0, 10})},
        {"infinite", image(4, 2, CV_32FC1, {0, 0, inf, 0, 10, 10, 0, 10})},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BlockTest::TestedBlock& block = harness.create("FilterImagingApproxPolyDP");
        {
            ImagePins images(harness, block);
            // A good curve goes first so that there is something to search on after the refusal.
            images.feed("curve", outline, 1.0);
            harness.pass();
            images.feed("curve", row.curve, 2.0);
            EXPECT_THROW(harness.pass(), Poco::InvalidArgumentException);
            // The search still works on the last curve taken.
            block.set("nbPoints", "5");
            cv::Mat check;
            // "closed" was never set on this block and the check uses an open curve. The rectangle
            // then has 5 vertices: its four corners and the end point (0, 1).
            cv::approxPolyDP(outline, check, std::stod(block.get("epsilon")), false);
            EXPECT_EQ(5, check.rows);
        }
        harness.destroy(block);
    }
}

TEST(ContourBlocksTest, MomentsAndShapeDistancesMatchTheTable)
{
    BlockTest::BlockHarness harness(Plugin);
    const auto table = BlockTest::readOracleTable(ORACLE_DIR "/Shapes.table");
    // The row count is fixed so that a table read only in part fails here instead of quietly
    // testing less.
    ASSERT_EQ(10u, table.size());
    for (const BlockTest::OracleCase& row : table)
    {
        SCOPED_TRACE(row.where);
        // The first input is a 1 x 1 matrix holding the setting. The cast to int matters, since a
        // double would be written as "1.000000" and not as "1".
        const std::string setting = std::to_string(static_cast<int>((*row.inputs[0])(0, 0)));
        // Rows of other types all go to the shape comparison below, so a new type in the table
        // needs a branch of its own here.
        if (row.type == "FilterImagingMoments")
            runImageCases(harness,
                          {{row.name,
                            row.type,
                            {{"binaryImage", setting}},
                            {{{{"points", imageOf(*row.inputs[1], CV_8UC1), 1.0}},
                              {{"spatialMoments", *row.outputs[0]},
                               {"centralMoments", *row.outputs[1]},
                               {"centralNormMoments", *row.outputs[2]}}}}}},
                          BlockTest::within(1e-9));
        else
            runImageCases(harness,
                          {{row.name,
                            row.type,
                            {{"comparison algo", setting}},
                            {{{{"contour1", imageOf(*row.inputs[1], CV_8UC1), 1.0},
                               {"contour2", imageOf(*row.inputs[2], CV_8UC1), 1.0}},
                              {{"distance", *row.outputs[0]}}}}}},
                          BlockTest::within(1e-9));
    }
}

TEST(ContourBlocksTest, MomentsOfAPolygonAndShapesOfContours)
{
    // A 20 x 10 rectangle given by its corners.
    const cv::Mat rectangle = image(4, 2, CV_32SC1, {0, 0, 20, 0, 20, 10, 0, 10});
    // The same shape at twice the size, moved by 5 pixels and stored as floats, so the distance to
    // the first must be 0. The second pass of that case feeds only contour1 and expects nothing:
    // the earlier contour2 is not used again.
    const cv::Mat larger = image(4, 2, CV_32FC1, {5, 5, 45, 5, 45, 25, 5, 25});
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& moments = harness.create("FilterImagingMoments");
    {
        ImagePins images(harness, moments);
        images.feed("points", rectangle, 1.0);
        harness.pass();
        ASSERT_TRUE(moments.output("spatialMoments").has_value());
        const CvxMatrixXd& spatial = moments.output("spatialMoments")->value;
        // The ten columns are the moments up to third order. m01 sits in column 1 and m10 in
        // column 4, after the four without a power of x.
        ASSERT_EQ(10, spatial.cols());
        EXPECT_NEAR(200.0, spatial(0, 0), 1e-9);
        // m01 and m10: the area times the centre's y and x.
        EXPECT_NEAR(200.0 * 5.0, spatial(0, 1), 1e-9);
        EXPECT_NEAR(200.0 * 10.0, spatial(0, 4), 1e-9);
        // Moments about the centre that have an odd power of x or y cancel out for a rectangle
        // along the axes, and column 2 holds such a one.
        EXPECT_NEAR(0.0, moments.output("centralMoments")->value(0, 2), 1e-9);
    }
    harness.destroy(moments);

    // Shape distances do not change with scale and position.
    runImageCases(
        harness,
        {{"similar",
          "FilterImagingMatchShapes",
          {{"comparison algo", "0"}},
          {{{{"contour1", rectangle, 1.0}, {"contour2", larger, 1.0}}, {{"distance", m({0})}}},
           {{{"contour1", rectangle, 2.0}}, {nothing("distance")}}}}},
        BlockTest::within(1e-9));
}

// The expected pixels follow from putting the centroid at the image centre, 74.5, and scaling so
// that the farthest point is 74.5 pixels away. The square's corners are sqrt(2) from its centroid,
// so one unit is about 52.7 pixels and the corners land on 22 and 127.
TEST(ContourBlocksTest, PolylineFitsThePointsIntoTheImage)
{
    const cv::Mat square = points64({0, 0, 2, 0, 2, 2, 0, 2});
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingPolyline");
    ImagePins images(harness, block);
    images.feed("points", square, 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("image").has_value());
    cv::Mat drawn = images.output("image")->image;
    ASSERT_EQ(cv::Size(150, 150), drawn.size());
    for (const cv::Point corner :
         {cv::Point(22, 22), cv::Point(127, 22), cv::Point(127, 127), cv::Point(22, 127)})
        EXPECT_TRUE(isBlack(drawn, corner.x, corner.y)) << corner;
    // Open: top, right and bottom sides only.
    EXPECT_TRUE(isBlack(drawn, 75, 22) && isBlack(drawn, 127, 75) && isBlack(drawn, 75, 127));
    EXPECT_FALSE(isBlack(drawn, 22, 75));
    EXPECT_FALSE(isBlack(drawn, 75, 75));
    // Thickness 2 stays within two pixels of the corners' square.
    for (const cv::Point& pixel : blackPixels(drawn))
        ASSERT_TRUE(cv::Rect(20, 20, 110, 110).contains(pixel)) << pixel;

    block.set("closed", "1");
    // The same points go in as one column of pairs this time, so both layouts of a point list are
    // covered. Closing the line adds the left side that was missing above.
    images.feed("points", square.reshape(2), 2.0);
    harness.pass();
    ASSERT_TRUE(images.output("image").has_value());
    EXPECT_TRUE(isBlack(images.output("image")->image, 22, 75));

    // A triangle with its apex below the centroid in the data: drawn at the
    // bottom, or at the top when y grows upward.
    const cv::Mat triangle = points64({-1, -1, 1, -1, 0, 2});
    block.set("thickness", "1");
    for (const char* downward : {"1", "0"})
    {
        SCOPED_TRACE(downward);
        block.set("dy downward", downward);
        images.feed("points", triangle, 3.0);
        harness.pass();
        ASSERT_TRUE(images.output("image").has_value());
        drawn = images.output("image")->image;
        const bool down = std::string(downward) == "1";
        // The base has y = -1, so its row is 74.5 - 37.25 = 37.25, drawn at 37, or 74.5 + 37.25 =
        // 111.75, drawn at 112, when y is turned over.
        const int baseRow = down ? 37 : 112;
        EXPECT_TRUE(isBlack(drawn, 37, baseRow) && isBlack(drawn, 112, baseRow));
        // Both edge rows are checked in each direction, so a picture with the apex at both ends
        // would fail too.
        EXPECT_EQ(down, isBlack(drawn, 74, 149));
        EXPECT_EQ(!down, isBlack(drawn, 74, 0));
    }
}

// With all points in one place there is no extent to scale by, so the usual fit has no meaning and
// a dot at the centre is expected: column 30 of 61, row 20 of 41.
TEST(ContourBlocksTest, PolylineOfCoincidingPointsIsADotAtTheCentre)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingPolyline");
    ImagePins images(harness, block);
    block.set("nbRows", "41");
    block.set("nbCols", "61");
    for (const cv::Mat& points : {points64({3, 4, 3, 4, 3, 4}), points64({-7, 2})})
    {
        images.feed("points", points, 1.0);
        harness.pass();
        ASSERT_TRUE(images.output("image").has_value());
        const std::vector<cv::Point> black = blackPixels(images.output("image")->image);
        // Without this check an entirely white image would pass, because the loop below would have
        // nothing to look at.
        EXPECT_FALSE(black.empty());
        for (const cv::Point& pixel : black)
            EXPECT_LE(cv::norm(pixel - cv::Point(30, 20)), 1.5) << pixel;
    }
    // Nothing to draw: nothing sent.
    images.feed("points", cv::Mat(), 2.0);
    harness.pass();
    EXPECT_FALSE(images.output("image").has_value());
    // Points of another depth are converted to doubles.
    images.feed("points", image(3, 2, CV_32SC1, {3, 4, 3, 4, 3, 4}), 3.0);
    harness.pass();
    ASSERT_TRUE(images.output("image").has_value());
    EXPECT_TRUE(isBlack(images.output("image")->image, 30, 20));
}

TEST(ContourBlocksTest, DrawLinesDrawsOnACopy)
{
    const cv::Mat grey(20, 30, CV_8UC3, cv::Scalar(200, 100, 50));
    // clone() copies the pixels. A plain assignment would share them, and drawing into the input
    // would then go unnoticed.
    const cv::Mat kept = grey.clone();
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingDrawLines");
    ImagePins images(harness, block);

    // The image waits for lines.
    images.feed("image", grey, 1.0);
    harness.pass();
    EXPECT_FALSE(images.output("out").has_value());
    // Each row is one line as x1, y1, x2, y2: a horizontal one along row 2 and a vertical one at x
    // = 5.4, which is drawn in column 5. The image from the earlier pass is still waiting and is
    // used now.
    block.feed("lines", BlockTest::matrix(2, 4, {0, 2, 29, 2, 5.4, 0, 5.4, 19}), 2.0);
    harness.pass();
    ASSERT_TRUE(images.output("out").has_value());
    const cv::Mat drawn = images.output("out")->image;
    EXPECT_TRUE(sameImage(kept, grey));
    EXPECT_NE(grey.data, images.output("out")->data);
    // The colour is (color, 0, 0): -1 saturates to 0.
    EXPECT_EQ(cv::Vec3b(0, 0, 0), drawn.at<cv::Vec3b>(2, 15));
    EXPECT_EQ(cv::Vec3b(0, 0, 0), drawn.at<cv::Vec3b>(10, 5));
    EXPECT_EQ(cv::Vec3b(200, 100, 50), drawn.at<cv::Vec3b>(10, 15));
    // Thickness 3: one pixel either side of the line.
    EXPECT_EQ(cv::Vec3b(0, 0, 0), drawn.at<cv::Vec3b>(3, 15));
    EXPECT_EQ(cv::Vec3b(200, 100, 50), drawn.at<cv::Vec3b>(5, 15));

    // Three columns are no lines: both values are dropped.
    images.feed("image", grey, 3.0);
    block.feed("lines", m({1, 2, 3}), 3.0);
    harness.pass();
    EXPECT_FALSE(images.output("out").has_value());
    // These lines are valid, yet nothing comes out, which shows that the image fed at 3.0 is gone.
    // The lines themselves stay and wait for the next image.
    block.feed("lines", BlockTest::matrix(1, 4, {0, 0, 1, 1}), 4.0);
    harness.pass();
    EXPECT_FALSE(images.output("out").has_value());

    block.set("color", "255");
    block.set("thickness", "1");
    // This image meets the line left waiting since 4.0, from (0, 0) to (1, 1). At thickness 1 it
    // covers two pixels, which is the count expected below.
    images.feed("image", cv::Mat(5, 5, CV_8UC1, cv::Scalar(0)), 5.0);
    harness.pass();
    ASSERT_TRUE(images.output("out").has_value());
    EXPECT_EQ(2u, cv::countNonZero(images.output("out")->image));
}

} // namespace
