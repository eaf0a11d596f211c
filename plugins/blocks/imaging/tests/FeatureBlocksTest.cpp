// Key point detection, descriptors and key point drawing on a textured image,
// checked against the same OpenCV components used directly; the detector's
// reuse is counted on blocks compiled into the test program.
#include "ImagingTest/FeatureScenes.h"
#include "ImagingTest/ImagePassTable.h"

#include "Weft/Blocks/Imaging/FeatureBlocks.h"
#include "Weft/Blocks/Imaging/FeatureMatrices.h"

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace ImagingTest;
using Weft::Blocks::FilterImagingDescriptorExtractor;
using Weft::Blocks::FilterImagingFeatureDetector;

::testing::AssertionResult sent(const ImageOutput& output, const cv::Mat& expected)
{
    // Checked before the dereference, so a missing output gives a readable failure instead of
    // reading an empty optional.
    if (!output)
        return ::testing::AssertionFailure() << "nothing sent";
    return sameImage(expected, output->image);
}

cv::Mat keyPointMatrix(const std::vector<cv::KeyPoint>& keyPoints)
{
    cv::Mat matrix;
    // The expected matrix is laid out by the library's own writer, so the comparisons test the key
    // points and not the column order.
    Weft::Blocks::Imaging::writeKeyPoints(keyPoints, matrix);
    return matrix;
}

std::vector<cv::KeyPoint> detected(const cv::Ptr<cv::Feature2D>& detector, const cv::Mat& image)
{
    std::vector<cv::KeyPoint> keyPoints;
    detector->detect(image, keyPoints);
    return keyPoints;
}

TEST(FeatureBlocksTest, DetectorSendsTheKeyPointsOfTheChosenDetector)
{
    const cv::Mat image = texturedImage();
    // Each row pairs block settings with the OpenCV detector they should amount to. Parameters
    // that a row does not set are checked as well: briskSettings changes the threshold and the
    // octaves, and the expected pattern scale stays 1.0.
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
        cv::Ptr<cv::Feature2D> expected;
    } rows[] = {
        {"briskByDefault", {}, cv::BRISK::create(30, 3, 1.0f)},
        {"briskSettings",
         {{"thresholdBrisk", "50"}, {"octaveBrisk", "2"}},
         cv::BRISK::create(50, 2, 1.0f)},
        {"fast",
         {{"detector", "1"}, {"thresholdFast", "40"}},
         cv::FastFeatureDetector::create(40, true, cv::FastFeatureDetector::TYPE_9_16)},
        {"gftt",
         {{"detector", "6"}, {"maxCornersGFTT", "25"}},
         cv::GFTTDetector::create(25, 0.01, 1.0, 3, false, 0.04)},
        {"orb", {{"detector", "0"}}, cv::ORB::create()},
        {"agast",
         {{"detector", "7"}},
         cv::AgastFeatureDetector::create(10, true, cv::AgastFeatureDetector::OAST_9_16)},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BlockTest::TestedBlock& block = harness.create("FilterImagingFeatureDetector");
        {
            // The pins are built on the block, so this inner scope ends their life before the
            // block is destroyed.
            ImagePins images(harness, block);
            for (const auto& setting : row.settings)
                block.set(setting.first, setting.second);
            images.feed("image", image, 1.0);
            harness.pass();
            const cv::Mat expected = keyPointMatrix(detected(row.expected, image));
            // Two empty matrices would also compare equal, so the image must really give key
            // points for the row to prove anything.
            EXPECT_GT(expected.rows, 10);
            EXPECT_TRUE(sent(images.output("keyPoints"), expected));
        }
        harness.destroy(block);
    }
}

TEST(FeatureBlocksTest, DetectorLabelsKeepTheirIndexes)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& detector = harness.create("FilterImagingFeatureDetector");
    // The cast to a reference throws if the property has another type, which fails the test.
    const auto& labels = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        detector.filter().getProperty("detector"));
    // Settings are given as an index into this list, so the order is part of the contract: moving
    // a label would change what a stored "3" selects, which is BRISK here.
    EXPECT_EQ((std::vector<std::string>{"ORB", "FAST", "MSER", "BRISK", "KAZE", "AKAZE", "GFTT",
                                        "AGAST", "MSD", "STAR"}),
              labels.getChoices());
    EXPECT_EQ("3", detector.get("detector"));
    BlockTest::TestedBlock& extractor = harness.create("FilterImagingDescriptorExtractor", "x");
    const auto& descriptors = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        extractor.filter().getProperty("descriptor"));
    // The extractor has an order of its own: BRISK is 0 and ORB is 1, where the detector has ORB
    // at 0 and BRISK at 3. An index cannot be carried from one to the other.
    EXPECT_EQ((std::vector<std::string>{"BRISK", "ORB", "KAZE", "AKAZE", "FREAK", "BRIEF", "LUCID",
                                        "LATCH", "DAISY"}),
              descriptors.getChoices());
    EXPECT_EQ("0", extractor.get("descriptor"));
}

TEST(FeatureBlocksTest, BlankImageGivesAnEmptyKeyPointMatrix)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingFeatureDetector");
    ImagePins images(harness, block);
    images.feed("image", cv::Mat(120, 160, CV_8UC1, cv::Scalar(90)), 1.0);
    harness.pass();
    // Finding nothing is still a result: a matrix with no rows but the usual seven columns is
    // sent, so a receiver can tell it from no output.
    EXPECT_TRUE(sent(images.output("keyPoints"), cv::Mat(0, 7, CV_32FC1)));
}

// Holds one detector block whose concrete class is reachable, so that a test can read its build
// count besides its output.
class DetectorBuildTest : public ::testing::Test
{
protected:
    DetectorBuildTest()
        : harness(featurePlugin()), block(harness.create("FilterImagingFeatureDetector")),
          images(harness, block),
          detector(dynamic_cast<FilterImagingFeatureDetector&>(block.filter()))
    {
    }

    void passWith(const cv::Mat& image)
    {
        // The time goes up before use, so the passes are stamped 1, 2, 3 and no image repeats the
        // stamp of the one before.
        images.feed("image", image, ++time);
        harness.pass();
    }

    // Members are initialised in this order and each needs those above it: the block comes from
    // the harness, and the pins and the detector reference from the block. Reordering them would
    // use members before they exist.
    BlockTest::BlockHarness harness;
    BlockTest::TestedBlock& block;
    ImagePins images;
    FilterImagingFeatureDetector& detector;
    const cv::Mat grey = texturedImage();
    double time = 0.0;
};

TEST_F(DetectorBuildTest, BuildsOnceAndAgainOnlyAfterASetting)
{
    passWith(grey);
    EXPECT_EQ(1u, detector.getBuildCount());
    passWith(grey);
    EXPECT_EQ(1u, detector.getBuildCount());
    // A parameter BRISK does not use, set to its own value, still rebuilds, once.
    block.set("thresholdFast", "10");
    passWith(grey);
    EXPECT_EQ(2u, detector.getBuildCount());
    passWith(grey);
    EXPECT_EQ(2u, detector.getBuildCount());
    // The rebuilt detector must still be BRISK with its default values, since the setting that
    // changed belongs to FAST.
    EXPECT_TRUE(sent(images.output("keyPoints"),
                     keyPointMatrix(detected(cv::BRISK::create(30, 3, 1.0f), grey))));
}

TEST_F(DetectorBuildTest, ColourImagesAreDroppedAndTheRebuildWaits)
{
    passWith(grey);
    block.set("thresholdBrisk", "60");
    cv::Mat colour;
    cv::cvtColor(grey, colour, cv::COLOR_GRAY2BGR);
    passWith(colour);
    EXPECT_FALSE(images.output("keyPoints").has_value());
    // The new threshold is pending, but a dropped image must not trigger the build.
    EXPECT_EQ(1u, detector.getBuildCount());
    // Nothing left held: a pass without a new image sends nothing.
    harness.pass();
    EXPECT_FALSE(images.output("keyPoints").has_value());
    passWith(grey);
    EXPECT_EQ(2u, detector.getBuildCount());
    // Threshold 60 in the expected detector shows that the setting outlived the dropped image.
    EXPECT_TRUE(sent(images.output("keyPoints"),
                     keyPointMatrix(detected(cv::BRISK::create(60, 3, 1.0f), grey))));
}

// This OpenCV has no extra features module: such a label fails once per set.
TEST_F(DetectorBuildTest, UnavailableDetectorFailsOncePerSetting)
{
    for (const char* label : {"8", "9"})
    {
        SCOPED_TRACE(label);
        block.set("detector", label);
        const std::string name = std::string(label) == "8" ? "MSD" : "STAR";
        // The first pass after the setting throws, and the message names the label and not its
        // index.
        BlockTest::expectFailure([&] { passWith(grey); }, "Not implemented",
                                 name + " is not available in this build");
        // The same setting again must pass quietly and send nothing, or a running flow would
        // report the same failure for each image.
        passWith(grey);
        EXPECT_FALSE(images.output("keyPoints").has_value());
    }
    // A failed label leaves the block usable: choosing an available one brings the key points
    // back.
    block.set("detector", "3");
    passWith(grey);
    EXPECT_TRUE(sent(images.output("keyPoints"),
                     keyPointMatrix(detected(cv::BRISK::create(30, 3, 1.0f), grey))));
}

// The key points are taken by value because compute may remove those it cannot describe, such as
// ones near the border, and the caller's list must stay whole.
cv::Mat briskDescriptors(const cv::Mat& image, std::vector<cv::KeyPoint> keyPoints)
{
    cv::Mat descriptors;
    cv::BRISK::create(30, 3, 1.0f)->compute(image, keyPoints, descriptors);
    return descriptors;
}

TEST(FeatureBlocksTest, ExtractorDescribesTheKeyPointsOfTheNextImage)
{
    const cv::Mat image = texturedImage();
    const std::vector<cv::KeyPoint> keyPoints = detected(cv::BRISK::create(30, 3, 1.0f), image);
    const cv::Mat keyPoints32 = keyPointMatrix(keyPoints);
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingDescriptorExtractor");
    ImagePins images(harness, block);

    // An image without key points waiting is dropped.
    images.feed("image", image, 1.0);
    harness.pass();
    EXPECT_FALSE(images.output("descriptors").has_value());
    // Key points alone wait for the next image.
    images.feed("keyPoints", keyPoints32, 2.0);
    harness.pass();
    EXPECT_FALSE(images.output("descriptors").has_value());
    images.feed("image", image, 3.0);
    harness.pass();
    // The expected rows may be fewer than the key points, so the result is compared with a direct
    // OpenCV run and not with the key point count.
    const cv::Mat expected = briskDescriptors(image, keyPoints);
    EXPECT_GT(expected.rows, 10);
    EXPECT_TRUE(sent(images.output("descriptors"), expected));

    // Key points of another depth are converted; too few columns are dropped.
    cv::Mat keyPoints64;
    keyPoints32.convertTo(keyPoints64, CV_64F);
    images.feed("image", image, 4.0);
    images.feed("keyPoints", keyPoints64, 4.0);
    harness.pass();
    EXPECT_TRUE(sent(images.output("descriptors"), expected));
    images.feed("image", image, 5.0);
    // Six of the seven columns are kept, so the last field of each key point is missing.
    images.feed("keyPoints", keyPoints32.colRange(0, 6).clone(), 5.0);
    harness.pass();
    EXPECT_FALSE(images.output("descriptors").has_value());
    // A colour image leaves the key points waiting.
    cv::Mat colour;
    cv::cvtColor(image, colour, cv::COLOR_GRAY2BGR);
    images.feed("image", colour, 6.0);
    images.feed("keyPoints", keyPoints32, 6.0);
    harness.pass();
    EXPECT_FALSE(images.output("descriptors").has_value());
    // Only an image is fed here, so the descriptors prove that the key points from time 6.0 were
    // still held.
    images.feed("image", image, 7.0);
    harness.pass();
    EXPECT_TRUE(sent(images.output("descriptors"), expected));
}

TEST(FeatureBlocksTest, UnavailableExtractorFailsOnceAndAnotherLabelWorks)
{
    const cv::Mat image = texturedImage();
    const cv::Mat keyPoints = keyPointMatrix(detected(cv::BRISK::create(30, 3, 1.0f), image));
    BlockTest::BlockHarness harness(featurePlugin());
    BlockTest::TestedBlock& block = harness.create("FilterImagingDescriptorExtractor");
    ImagePins images(harness, block);
    const auto& extractor = dynamic_cast<FilterImagingDescriptorExtractor&>(block.filter());
    const auto feed = [&](double time)
    {
        images.feed("image", image, time);
        images.feed("keyPoints", keyPoints, time);
    };
    // Listed in label order from index 4 on, hence index - 4 below: 4 is FREAK and 8 is DAISY.
    const char* missing[] = {"FREAK", "BRIEF", "LUCID", "LATCH", "DAISY"};
    for (int index = 4; index <= 8; ++index)
    {
        SCOPED_TRACE(index);
        block.set("descriptor", std::to_string(index));
        feed(index);
        BlockTest::expectFailure([&] { harness.pass(); }, "Not implemented",
                                 std::string(missing[index - 4]) +
                                     " is not available in this build");
        // The half step keeps the stamps rising: 4, 4.5, 5 and so on to 8.5, then 10. This second
        // pass must not throw, as the failure is reported once for each setting.
        feed(index + 0.5);
        harness.pass();
        EXPECT_FALSE(images.output("descriptors").has_value());
    }
    block.set("descriptor", "1");
    feed(10.0);
    harness.pass();
    ASSERT_TRUE(images.output("descriptors").has_value());
    EXPECT_EQ(CV_8UC1, images.output("descriptors")->image.type());
    // An ORB descriptor has 256 bits, stored as 32 bytes in one row.
    EXPECT_EQ(32, images.output("descriptors")->image.cols);
    // The five failed labels do not count as builds; only ORB does.
    EXPECT_EQ(1u, extractor.getBuildCount());
}

TEST(FeatureBlocksTest, DrawKeyPointsDrawsKeyPointsOrPointsOverACopy)
{
    cv::Mat grey(60, 80, CV_8UC1, cv::Scalar(100));
    cv::Mat bgr(60, 80, CV_8UC3, cv::Scalar(100, 100, 100));
    // Two columns are read as plain x and y. The centres are rounded to the nearest pixel: (10.4,
    // 20.6) gives (10, 21), where cutting off the fraction would give (10, 20).
    const cv::Mat points = image(2, 2, CV_32FC1, {10.4, 20.6, 50.4, 30.2});
    // Only the first channel gets the colour, so 255 is white on a grey image and blue on a BGR
    // one. A value of -1 saturates to 0, which draws black.
    const auto circles = [&](const cv::Mat& base, double colour)
    {
        cv::Mat drawn = base.clone();
        cv::circle(drawn, {10, 21}, 5, cv::Scalar(colour, 0, 0, 0), 2, cv::LINE_8, 0);
        cv::circle(drawn, {50, 30}, 5, cv::Scalar(colour, 0, 0, 0), 2, cv::LINE_8, 0);
        return drawn;
    };
    std::vector<cv::KeyPoint> keyPoints = {cv::KeyPoint(30.0f, 30.0f, 12.0f, 45.0f, 1.0f, 0, -1)};
    // DRAW_OVER_OUTIMG draws on what the output already holds, so it must start as a copy of the
    // image.
    cv::Mat rich = bgr.clone();
    cv::drawKeypoints(bgr, keyPoints, rich, cv::Scalar(255, 0, 0, 0),
                      cv::DrawMatchesFlags::DRAW_OVER_OUTIMG |
                          cv::DrawMatchesFlags::DRAW_RICH_KEYPOINTS);
    // An empty expected value means that nothing may be sent. Three columns fit neither points nor
    // key points, and the image passes through unchanged; points in doubles are refused
    // altogether.
    const struct
    {
        const char* name;
        cv::Mat image;
        cv::Mat keyPoints;
        const char* color;
        std::optional<cv::Mat> expected;
    } rows[] = {
        {"greyPointsWhite", grey, points, "255", circles(grey, 255)},
        {"bgrPointsBlue", bgr, points, "255", circles(bgr, 255)},
        {"defaultColourIsBlack", bgr, points, "-1", circles(bgr, -1)},
        {"richKeyPoints", bgr, keyPointMatrix(keyPoints), "255", rich},
        {"threeColumnsUnchanged", bgr, cv::Mat(4, 3, CV_32FC1, cv::Scalar(20)), "255", bgr},
        {"doublesRefused", bgr, cv::Mat(2, 2, CV_64FC1, cv::Scalar(20)), "255", std::nullopt},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BlockTest::TestedBlock& block = harness.create("FilterImagingDrawKeyPoints");
        {
            ImagePins images(harness, block);
            block.set("color", row.color);
            images.feed("image", row.image, 1.0);
            images.feed("keyPoints", row.keyPoints, 1.0);
            harness.pass();
            if (row.expected)
                EXPECT_TRUE(sent(images.output("imageWithKeyPoints"), *row.expected));
            else
                EXPECT_FALSE(images.output("imageWithKeyPoints").has_value());
        }
        harness.destroy(block);
    }
    // The drawing never reaches the input.
    EXPECT_EQ(0, cv::countNonZero(grey != 100));
}

} // namespace
