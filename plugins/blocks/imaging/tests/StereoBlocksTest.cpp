// Disparity of a pair of random textures shifted by a known amount, and how
// the stereo blocks take their pairs.
#include "ImagingTest/ImagePassTable.h"

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;

// A left and a right image of one textured plane, seen shift pixels apart.
std::pair<cv::Mat, cv::Mat> shiftedPair(cv::Size size, int shift)
{
    cv::Mat texture(size.height, size.width + shift, CV_8UC1);
    cv::RNG random(165);
    random.fill(texture, cv::RNG::UNIFORM, 0, 256);
    return {texture.colRange(0, size.width).clone(),
            texture.colRange(shift, size.width + shift).clone()};
}

TEST(StereoBlocksTest, ShiftedTexturesGiveTheirDisparity)
{
    const auto pair = shiftedPair({200, 120}, 8);
    const struct
    {
        const char* type;
        int minDisparity;
        int window;
    } cases[] = {
        {"FilterImagingStereoBM", 0, 21},
        {"FilterImagingStereoSGBM", 0, 5},
        {"FilterImagingStereoSGBM", 4, 5},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        BlockTest::TestedBlock& block = harness.create(c.type);
        {
            ImagePins images(harness, block);
            block.set("numDisparity", "32");
            if (c.minDisparity != 0)
                block.set("minDisparity", std::to_string(c.minDisparity));
            images.feed("inLeft", pair.first, 1.0);
            images.feed("inRight", pair.second, 1.0);
            harness.pass();
            ASSERT_TRUE(images.output("out").has_value());
            const cv::Mat& disparity = images.output("out")->image;
            ASSERT_EQ(CV_16SC1, disparity.type());
            ASSERT_EQ(pair.first.size(), disparity.size());
            // Where the window and every candidate lie inside both images.
            const int margin = c.window / 2;
            const int left = c.minDisparity + 32 + margin;
            const cv::Rect valid(left, margin, disparity.cols - left - margin,
                                 disparity.rows - 2 * margin);
            const cv::Mat inside = disparity(valid);
            // 8 pixels, give or take the matchers' rounding of a sixteenth.
            double low = 0;
            double high = 0;
            cv::minMaxLoc(inside, &low, &high);
            EXPECT_GE(low, 127);
            EXPECT_LE(high, 129);
            EXPECT_GT(cv::countNonZero(inside == 128), static_cast<int>(inside.total() / 2));
            harness.pass();
            EXPECT_FALSE(images.output("out").has_value());
        }
        harness.destroy(block);
    }
}

TEST(StereoBlocksTest, PairsAreTakenTogether)
{
    const auto pair = shiftedPair({64, 48}, 4);
    const cv::Mat big(480, 640, CV_8UC1, cv::Scalar(9));
    const cv::Mat small(240, 320, CV_8UC1, cv::Scalar(9));
    cv::Mat colour;
    cv::merge(std::vector<cv::Mat>{pair.second, pair.second, pair.second}, colour);
    for (const char* type : {"FilterImagingStereoBM", "FilterImagingStereoSGBM"})
    {
        SCOPED_TRACE(type);
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(type);
        ImagePins images(harness, block);
        block.set("numDisparity", "16");
        // Different sizes: both taken, nothing sent; the right image alone
        // then finds no left one.
        images.feed("inLeft", big, 1.0);
        images.feed("inRight", small, 1.0);
        harness.pass();
        EXPECT_FALSE(images.output("out").has_value());
        images.feed("inRight", big, 2.0);
        harness.pass();
        EXPECT_FALSE(images.output("out").has_value());
        // The right image waited; a left one completes the pair.
        images.feed("inLeft", big, 3.0);
        harness.pass();
        EXPECT_TRUE(images.output("out").has_value());
        // A left image waits for its right one.
        images.feed("inLeft", pair.first, 4.0);
        harness.pass();
        EXPECT_FALSE(images.output("out").has_value());
        images.feed("inRight", pair.second, 5.0);
        harness.pass();
        EXPECT_TRUE(images.output("out").has_value());
        // Different types are dropped too.
        images.feed("inLeft", pair.first, 6.0);
        images.feed("inRight", colour, 6.0);
        harness.pass();
        EXPECT_FALSE(images.output("out").has_value());
    }
}

// An even window lies inside the range: OpenCV refuses it, and the pair is
// gone; the next pair with an odd window works.
TEST(StereoBlocksTest, OpenCvJudgesTheWindow)
{
    const auto pair = shiftedPair({64, 48}, 4);
    const struct
    {
        const char* type;
        const char* window;
    } cases[] = {{"FilterImagingStereoBM", "WindowSize"},
                 {"FilterImagingStereoSGBM", "SADWindowSize"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(c.type);
        ImagePins images(harness, block);
        block.set("numDisparity", "16");
        EXPECT_THROW(block.set(c.window, "4"), Poco::RangeException);
        EXPECT_THROW(block.set(c.window, "256"), Poco::RangeException);
        block.set(c.window, "22");
        images.feed("inLeft", pair.first, 1.0);
        images.feed("inRight", pair.second, 1.0);
        if (std::string(c.type) == "FilterImagingStereoBM")
            EXPECT_THROW(harness.pass(), cv::Exception);
        else
            harness.pass();
        harness.pass();
        EXPECT_FALSE(images.output("out").has_value());
        block.set(c.window, "21");
        images.feed("inLeft", pair.first, 2.0);
        images.feed("inRight", pair.second, 2.0);
        harness.pass();
        EXPECT_TRUE(images.output("out").has_value());
    }
}

// OpenCV's semi-global matcher ends the process on a negative count and
// overruns memory when the largest disparity passes an int's range; both are
// refused like its other counts, and the largest disparity an int holds works.
TEST(StereoBlocksTest, SGBMRefusesDisparitiesOutsideAnInt)
{
    const auto pair = shiftedPair({64, 48}, 4);
    const struct
    {
        const char* name;
        const char* minDisparity;
        const char* numDisparity;
        bool computed;
    } rows[] = {
        {"negativeCount", "0", "-16", false},
        {"largestPastAnInt", "2147483647", "16", false},
        {"largestIsAnInt", "2147483631", "16", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create("FilterImagingStereoSGBM");
        ImagePins images(harness, block);
        block.set("minDisparity", row.minDisparity);
        block.set("numDisparity", row.numDisparity);
        images.feed("inLeft", pair.first, 1.0);
        images.feed("inRight", pair.second, 1.0);
        if (row.computed)
        {
            harness.pass();
            EXPECT_TRUE(images.output("out").has_value());
            continue;
        }
        EXPECT_THROW(harness.pass(), cv::Exception);
        // The pair was taken; the next one runs with sound settings.
        block.set("minDisparity", "0");
        block.set("numDisparity", "16");
        harness.pass();
        EXPECT_FALSE(images.output("out").has_value());
        images.feed("inLeft", pair.first, 2.0);
        images.feed("inRight", pair.second, 2.0);
        harness.pass();
        EXPECT_TRUE(images.output("out").has_value());
    }
}

TEST(StereoBlocksTest, Defaults)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& bm = harness.create("FilterImagingStereoBM");
    EXPECT_EQ("256", bm.get("numDisparity"));
    EXPECT_EQ("21", bm.get("WindowSize"));
    BlockTest::TestedBlock& sgbm = harness.create("FilterImagingStereoSGBM", "sgbm");
    EXPECT_EQ("0", sgbm.get("minDisparity"));
    EXPECT_EQ("256", sgbm.get("numDisparity"));
    EXPECT_EQ("5", sgbm.get("SADWindowSize"));
}

} // namespace
