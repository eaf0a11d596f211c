// Neighbourhood filters: hand-computed pixels, the box mean against the numpy
// table, and the shapes and invariants of the filters OpenCV computes alone.
#include "BlockTest/OracleTable.h"
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace ImagingTest;

// One value at (row, col) of a zero image.
cv::Mat impulse(int rows, int cols, int type, int row, int col, double value)
{
    cv::Mat image = cv::Mat::zeros(rows, cols, type);
    cv::Mat(1, 1, type, cv::Scalar(value)).copyTo(image(cv::Rect(col, row, 1, 1)));
    return image;
}

cv::Mat verticalStep()
{
    cv::Mat step = cv::Mat::zeros(4, 10, CV_32FC1);
    step.colRange(5, 10).setTo(100);
    return step;
}

TEST(FilterBlocksTest, HandComputedPixels)
{
    cv::Mat rowOfFifties = cv::Mat::zeros(3, 7, CV_8UC1);
    rowOfFifties.row(1).colRange(1, 6).setTo(50);
    cv::Mat derivative = cv::Mat::zeros(4, 10, CV_32FC1);
    derivative.colRange(4, 6).setTo(400);
    // OpenCV's 3-wide Laplacian: second differences smoothed across, 2 0 2 / 0 -8 0 / 2 0 2.
    cv::Mat laplacian = cv::Mat::zeros(5, 5, CV_32FC1);
    for (const cv::Point corner :
         {cv::Point(1, 1), cv::Point(3, 1), cv::Point(1, 3), cv::Point(3, 3)})
        laplacian.at<float>(corner) = 20;
    laplacian.at<float>(2, 2) = -80;
    const cv::Mat grey(6, 6, CV_8UC1, cv::Scalar(90));
    const std::vector<ImageCase> cases = {
        {"rowsOnly",
         "FilterImagingBlur",
         {{"sizeX", "5"}, {"sizeY", "1"}},
         {{{{"in", impulse(3, 7, CV_8UC1, 1, 3, 250), 1.0}}, {{"out", rowOfFifties}}}}},
        {"horizontal",
         "FilterImagingSobel",
         {{"orderX", "1"}, {"orderY", "0"}},
         {{{{"in", verticalStep(), 1.0}}, {{"out", derivative}}}}},
        {"vertical",
         "FilterImagingSobel",
         {{"orderX", "0"}, {"orderY", "1"}},
         {{{{"in", verticalStep(), 1.0}}, {{"out", cv::Mat::zeros(4, 10, CV_32FC1)}}}}},
        {"impulse",
         "FilterImagingLaplacian",
         {},
         {{{{"in", impulse(5, 5, CV_32FC1, 2, 2, 10), 1.0}}, {{"out", laplacian}}}}},
        // Flat images stay flat under every smoothing.
        {"flat", "FilterImagingBilateral", {}, {{{{"in", grey, 1.0}}, {{"out", grey}}}}},
        {"flat", "FilterImagingMedianBlur", {}, {{{{"in", grey, 1.0}}, {{"out", grey}}}}},
        {"flat", "FilterImagingGaussianBlur", {}, {{{{"in", grey, 1.0}}, {{"out", grey}}}}},
        {"noInput", "FilterImagingBlur", {}, {{{}, {nothing("out")}}}},
        {"noInput", "FilterImagingHarris", {}, {{{}, {nothing("out")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

TEST(FilterBlocksTest, BoxMeansMatchTheTable)
{
    BlockTest::BlockHarness harness(Plugin);
    int rows = 0;
    for (const BlockTest::OracleCase& row :
         BlockTest::readOracleTable(ORACLE_DIR "/Neighbourhood.table"))
    {
        if (row.type != "FilterImagingBlur")
            continue;
        SCOPED_TRACE(row.where);
        ++rows;
        const CvxMatrixXd& size = *row.inputs[0];
        runImageCases(harness, {{row.name,
                                 row.type,
                                 {{"sizeX", std::to_string(static_cast<int>(size(0, 0)))},
                                  {"sizeY", std::to_string(static_cast<int>(size(0, 1)))}},
                                 {{{{"in", imageOf(*row.inputs[1], CV_8UC1), 1.0}},
                                   {{"out", imageOf(*row.outputs[0], CV_8UC1)}}}}}});
    }
    EXPECT_EQ(3, rows);
}

TEST(FilterBlocksTest, GaussianSpreadsAnImpulseSymmetrically)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingGaussianBlur");
    ImagePins images(harness, block);
    images.feed("in", impulse(9, 9, CV_32FC1, 4, 4, 1.0), 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("out").has_value());
    const cv::Mat& out = images.output("out")->image;
    // Size 5 with sigma 0 is the binomial 1 4 6 4 1 / 16 in both directions.
    EXPECT_FLOAT_EQ(36.0f / 256.0f, out.at<float>(4, 4));
    EXPECT_NEAR(1.0, cv::sum(out)[0], 1e-6);
    cv::Mat mirrored;
    cv::flip(out, mirrored, -1);
    EXPECT_TRUE(sameImage(out, mirrored));
    EXPECT_EQ(0.0f, out.at<float>(4, 1));
}

TEST(FilterBlocksTest, HarrisGivesAFloatResponse)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingHarris");
    ImagePins images(harness, block);
    cv::Mat square = cv::Mat::zeros(40, 40, CV_8UC1);
    square(cv::Rect(10, 10, 20, 20)).setTo(255);
    images.feed("in", square, 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("out").has_value());
    const cv::Mat& response = images.output("out")->image;
    ASSERT_EQ(CV_32FC1, response.type());
    ASSERT_EQ(square.size(), response.size());
    // Corners respond strongly, flat regions not at all.
    EXPECT_GT(response.at<float>(10, 10), 0.0f);
    EXPECT_EQ(0.0f, response.at<float>(0, 0));
    EXPECT_EQ(0.0f, response.at<float>(20, 20));
}

// OpenCV refuses a wide median on float images; the next pass runs with the
// corrected size.
TEST(FilterBlocksTest, ARefusedSizeLeavesTheNextPassWorking)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingMedianBlur");
    ImagePins images(harness, block);
    const cv::Mat grey(8, 8, CV_8UC1, cv::Scalar(40));
    block.set("size", "7");
    images.feed("in", cv::Mat(8, 8, CV_32FC1, cv::Scalar(40)), 1.0);
    EXPECT_THROW(harness.pass(), cv::Exception);
    EXPECT_FALSE(images.output("out").has_value());
    block.set("size", "5");
    images.feed("in", grey, 2.0);
    harness.pass();
    ASSERT_TRUE(images.output("out").has_value());
    EXPECT_TRUE(sameImage(grey, images.output("out")->image));
}

// OpenCV's float bilateral filter reads far outside its table when pixels
// differ by more than a float holds.
TEST(FilterBlocksTest, BilateralRefusesFloatImagesBeyondFloatRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    const struct
    {
        const char* name;
        cv::Mat image;
    } rows[] = {
        {"infinite", impulse(8, 8, CV_32FC1, 3, 3, inf)},
        {"minusInfinity", impulse(8, 8, CV_32FC1, 3, 3, -inf)},
        {"spanTooWide", impulse(8, 8, CV_32FC1, 3, 3, big) - impulse(8, 8, CV_32FC1, 4, 4, big)},
        {"colour", cv::Mat(8, 8, CV_32FC3, cv::Scalar(0, inf, 0))},
    };
    const cv::Mat grey(8, 8, CV_32FC1, cv::Scalar(40));
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingBilateral");
    ImagePins images(harness, block);
    double time = 0.0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        images.feed("in", row.image, ++time);
        EXPECT_THROW(harness.pass(), Poco::InvalidArgumentException);
        images.feed("in", grey, ++time);
        harness.pass();
        ASSERT_TRUE(images.output("out").has_value());
        EXPECT_TRUE(sameImage(grey, images.output("out")->image));
    }
}

} // namespace
