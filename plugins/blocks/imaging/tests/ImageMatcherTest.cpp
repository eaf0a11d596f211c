// The image matcher on a textured image and its warp by a known homography.
#include "ImagingTest/FeatureScenes.h"
#include "ImagingTest/ImagePins.h"

#include "Weft/Blocks/Imaging/ImageMatcherBlock.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace ImagingTest;

const cv::Matx33d warp(0.95, 0.08, 14.0, -0.06, 1.02, 9.0, 0.00002, 0.00001, 1.0);

cv::Mat warped(const cv::Mat& image)
{
    cv::Mat out;
    cv::warpPerspective(image, out, cv::Mat(warp), image.size(), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(128));
    return out;
}

TEST(ImageMatcherTest, MatchedPairsAgreeWithTheWarp)
{
    const cv::Mat image = texturedImage();
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingImageMatcher");
    ImagePins images(harness, block);
    images.feed("image1", image, 1.0);
    images.feed("image2", warped(image), 1.0);
    harness.pass();
    ASSERT_TRUE(images.output("keypoints1").has_value());
    ASSERT_TRUE(images.output("keypoints2").has_value());
    const cv::Mat first = images.output("keypoints1")->image;
    const cv::Mat second = images.output("keypoints2")->image;
    ASSERT_EQ(CV_32FC1, first.type());
    ASSERT_EQ(2, first.cols);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_GE(first.rows, 20);
    int agreeing = 0;
    for (int i = 0; i < first.rows; ++i)
    {
        const cv::Vec3d moved = warp * cv::Vec3d(first.at<float>(i, 0), first.at<float>(i, 1), 1.0);
        const double dx = moved[0] / moved[2] - second.at<float>(i, 0);
        const double dy = moved[1] / moved[2] - second.at<float>(i, 1);
        agreeing += std::hypot(dx, dy) < 2.0 ? 1 : 0;
    }
    EXPECT_GE(agreeing, 0.8 * first.rows) << agreeing << " of " << first.rows;
}

TEST(ImageMatcherTest, SameImageTwiceGivesEqualLists)
{
    const cv::Mat image = texturedImage(11);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingImageMatcher");
    ImagePins images(harness, block);
    for (const char* detector : {"3", "0", "5"})
    {
        SCOPED_TRACE(detector);
        block.set("detector", detector);
        images.feed("image1", image, 1.0);
        images.feed("image2", image, 1.0);
        harness.pass();
        ASSERT_TRUE(images.output("keypoints1").has_value());
        EXPECT_GT(images.output("keypoints1")->image.rows, 10);
        EXPECT_TRUE(
            sameImage(images.output("keypoints1")->image, images.output("keypoints2")->image));
    }
}

TEST(ImageMatcherTest, TooFewKeyPointsOrALateImageSendNothing)
{
    const cv::Mat image = texturedImage();
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingImageMatcher");
    ImagePins images(harness, block);
    const cv::Mat blank(200, 200, CV_8UC1, cv::Scalar(50));
    for (const auto& pair : {std::make_pair(blank, image), std::make_pair(image, blank)})
    {
        images.feed("image1", pair.first, 1.0);
        images.feed("image2", pair.second, 1.0);
        harness.pass();
        EXPECT_FALSE(images.output("keypoints1").has_value());
        EXPECT_FALSE(images.output("keypoints2").has_value());
    }
    // An image without its partner is dropped.
    images.feed("image1", image, 2.0);
    harness.pass();
    images.feed("image2", image, 3.0);
    harness.pass();
    EXPECT_FALSE(images.output("keypoints1").has_value());
    images.feed("image1", image, 4.0);
    harness.pass();
    EXPECT_TRUE(images.output("keypoints1").has_value());
}

TEST(ImageMatcherTest, ASettingRebuildsAllComponentsAtTheNextPass)
{
    const cv::Mat image = texturedImage();
    BlockTest::BlockHarness harness(featurePlugin());
    BlockTest::TestedBlock& block = harness.create("FilterImagingImageMatcher");
    ImagePins images(harness, block);
    const auto& matcher = dynamic_cast<Weft::Blocks::FilterImagingImageMatcher&>(block.filter());
    EXPECT_EQ("2", block.get("matcher"));
    EXPECT_EQ("1", block.get("crossCheck"));
    // The first pass builds, with or without images.
    harness.pass();
    EXPECT_EQ(1u, matcher.getBuildCount());
    images.feed("image1", image, 1.0);
    images.feed("image2", image, 1.0);
    harness.pass();
    EXPECT_EQ(1u, matcher.getBuildCount());
    for (const auto& setting : std::vector<std::pair<std::string, std::string>>{
             {"crossCheck", "1"}, {"descriptor", "0"}, {"octaveAkaze", "4"}, {"matcher", "2"}})
    {
        SCOPED_TRACE(setting.first);
        const unsigned int before = matcher.getBuildCount();
        block.set(setting.first, setting.second);
        harness.pass();
        EXPECT_EQ(before + 1, matcher.getBuildCount());
    }
    // An extractor this OpenCV lacks fails once, and the block then sends nothing.
    block.set("descriptor", "4");
    BlockTest::expectFailure([&] { harness.pass(); }, "Not implemented",
                             "FREAK is not available in this build");
    images.feed("image1", image, 2.0);
    images.feed("image2", image, 2.0);
    harness.pass();
    EXPECT_FALSE(images.output("keypoints1").has_value());
    block.set("descriptor", "0");
    images.feed("image1", image, 3.0);
    images.feed("image2", image, 3.0);
    harness.pass();
    EXPECT_TRUE(images.output("keypoints1").has_value());
}

} // namespace
