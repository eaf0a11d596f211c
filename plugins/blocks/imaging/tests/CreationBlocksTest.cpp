// New images and test patterns.
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using namespace ImagingTest;

// A new block sends on each pass without input. The address of the pixels shows whether the buffer
// is reused, which equal contents alone could not tell.
TEST(CreationBlocksTest, CreateSendsOneBufferUntilASettingChanges)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingCreate");
    ImagePins images(harness, block);
    harness.passes(100);
    // This is a reference to the growing list of outputs, so after three more passes the same name
    // also reaches entries 100 to 102.
    const auto& sent = images.outputs("out");
    ASSERT_EQ(100u, sent.size());
    for (const ImageOutput& output : sent)
    {
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(sent.front()->data, output->data);
    }
    EXPECT_TRUE(sameImage(cv::Mat::zeros(240, 320, CV_8UC1), sent.front()->image));

    block.set("rows", "10");
    harness.passes(3);
    // Entry 100 is the first output after the change. It must have a new buffer, since the images
    // sent earlier still show the old one, and the passes after it share the new buffer again.
    EXPECT_NE(sent.front()->data, sent[100]->data);
    EXPECT_EQ(sent[100]->data, sent[102]->data);
    EXPECT_TRUE(sameImage(cv::Mat::zeros(10, 320, CV_8UC1), sent[102]->image));

    // Key 3 is CV_16S, and with two channels that makes CV_16SC2. The 10 rows set before still
    // apply.
    block.set("type", "3");
    block.set("channels", "2");
    harness.pass();
    EXPECT_TRUE(sameImage(cv::Mat::zeros(10, 320, CV_16SC2), images.output("out")->image));

}

// The noise generator written out again: state 13, bits 16 to 23.
cv::Mat expectedNoise(int rows, int cols)
{
    cv::Mat noise(rows, cols, CV_8UC1);
    // The state stays below 2^32 and the factor below 2^25, so the product fits in 64 bits before
    // the modulo. The first pixel is 13 >> 16 = 0; the next state is 13 * 31167285 + 1 =
    // 405174706, whose bits 16 to 23 give 38.
    std::uint64_t state = 13;
    for (int i = 0; i < rows * cols; ++i)
    {
        // Indexing data as one run is valid because a newly allocated cv::Mat has no gaps between
        // its rows.
        noise.data[i] = static_cast<uchar>((state >> 16) % 256);
        state = (state * 31167285 + 1) % (std::uint64_t(1) << 32);
    }
    return noise;
}

TEST(CreationBlocksTest, TestPatterns)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingTestMatGenerator");
    ImagePins images(harness, block);
    harness.pass();
    EXPECT_TRUE(sameImage(cv::Mat(100, 100, CV_8UC1, cv::Scalar(255)),
                          images.output("patternMatrix")->image));

    block.set("pattern", "6");
    harness.pass();
    const cv::Mat checkers = images.output("patternMatrix")->image;
    // The fields are 32 pixels wide and begin with white at the top left, so the field to its
    // right is black and the one diagonally below is white again.
    EXPECT_EQ(0, cv::countNonZero(checkers(cv::Rect(32, 0, 32, 32))));
    EXPECT_EQ(32 * 32, cv::countNonZero(checkers(cv::Rect(0, 0, 32, 32))));
    EXPECT_EQ(32 * 32, cv::countNonZero(checkers(cv::Rect(32, 32, 32, 32))));

    block.set("nbRows", "3");
    block.set("nbCols", "300");
    block.set("pattern", "4");
    harness.pass();
    const cv::Mat gradient = images.output("patternMatrix")->image;
    EXPECT_EQ(cv::Size(300, 3), gradient.size());
    // Grey follows the column and wraps after 255: column 255 is 255, column 256 is 0 again, and
    // column 299 - 255 = 44 is 44.
    EXPECT_EQ(255, gradient.at<uchar>(2, 255));
    EXPECT_EQ(44, gradient.at<uchar>(2, 300 - 1 - 255));
    EXPECT_EQ(0, gradient.at<uchar>(1, 256));

    block.set("nbRows", "37");
    block.set("nbCols", "53");
    block.set("pattern", "7");
    harness.pass();
    EXPECT_TRUE(sameImage(expectedNoise(37, 53), images.output("patternMatrix")->image));
    // Choosing the same pattern again must give the same noise, so the generator may not go on
    // from where the first picture ended.
    block.set("pattern", "7");
    harness.pass();
    EXPECT_TRUE(sameImage(expectedNoise(37, 53), images.output("patternMatrix")->image));

    // These are the values just outside the accepted row counts. The last check makes sure that
    // the refusals left the 37 in place.
    for (const char* outside : {"0", "10001"})
        EXPECT_THROW(block.set("nbRows", outside), Poco::RangeException);
    EXPECT_THROW(block.set("pattern", "8"), Poco::RangeException);
    EXPECT_EQ("37", block.get("nbRows"));
}

} // namespace
