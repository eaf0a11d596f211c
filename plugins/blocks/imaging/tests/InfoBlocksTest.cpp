// What MatInfo and SystemInfo tell.
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;
using BlockTest::m;

TEST(InfoBlocksTest, MatInfoDescribesTheImage)
{
    // Every output has to carry the time of the image it describes, so the image gets a time of
    // its own to compare with.
    const double colourTime = 5.0;
    // The type output is OpenCV's type code, depth code + 8 * (channels - 1): CV_8UC3 gives 0 + 8
    // * 2 = 16 and CV_64FC4 gives 6 + 8 * 3 = 30. The depth output counts the bits of one channel,
    // so three channels of bytes still give 8. Without an image the matrix outputs stay silent on
    // every pass.
    const std::vector<ImageCase> cases = {
        {"colour",
         "FilterImagingMatInfo",
         {},
         {{{{"matrix", cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(0)), colourTime}},
           {{"nbRows", m({480}), colourTime},
            {"nbCols", m({640}), colourTime},
            {"depth(bits)", m({8}), colourTime},
            {"nbChannels", m({3}), colourTime},
            {"type", m({16}), colourTime},
            {"isContinuous", m({1}), colourTime},
            {"isFloat", m({0}), colourTime}}}}},
        {"signedShorts",
         "FilterImagingMatInfo",
         {},
         {{{{"matrix", cv::Mat(2, 2, CV_16SC1), 1.0}},
           {{"depth(bits)", m({-2147483648.0 + 16}), 1.0}, {"isFloat", m({0}), 1.0}}}}},
        {"floats",
         "FilterImagingMatInfo",
         {},
         {{{{"matrix", cv::Mat(2, 2, CV_64FC4), 1.0}},
           {{"depth(bits)", m({64}), 1.0}, {"isFloat", m({1}), 1.0}, {"type", m({30}), 1.0}}}}},
        {"noImage",
         "FilterImagingMatInfo",
         {},
         {{{}, {nothing("nbRows"), nothing("isFloat")}}, {{}, {nothing("type")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

TEST(InfoBlocksTest, MatInfoText)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingMatInfo");
    ImagePins images(harness, block);
    // A pass before the first image, which still sends a text.
    harness.pass();
    images.feed("matrix", cv::Mat(480, 640, CV_8UC3), 1.0);
    harness.pass();
    images.feed("matrix", cv::Mat(480, 640, CV_16FC1), 1.0);
    harness.pass();
    const cv::Mat whole(4, 4, CV_32FC1);
    // A 2 x 2 view into a 4 x 4 matrix: its rows use 8 bytes but start 16 bytes apart, so the
    // pixels are not continuous.
    images.feed("matrix", whole(cv::Rect(0, 0, 2, 2)), 1.0);
    harness.pass();
    // Nothing is fed for this pass. The text must go back to the one without an image, which shows
    // that the block doesn't hold on to the last image.
    harness.pass();
    const auto& texts = block.textOutputs("text");
    // One text for each of the five passes, in pass order. The size is checked first because the
    // lines below index the list.
    ASSERT_EQ(5u, texts.size());
    for (const auto& text : texts)
        ASSERT_TRUE(text.has_value());
    EXPECT_EQ("(no image)", texts[0]->value);
    EXPECT_EQ("rows: 480\ncols: 640\nchannels: 3\ndepth: unsigned_char\nis_float: no\n"
              "is_continuous: yes",
              texts[1]->value);
    EXPECT_EQ("rows: 480\ncols: 640\nchannels: 1\ndepth: \nis_float: no\nis_continuous: yes",
              texts[2]->value);
    EXPECT_EQ("rows: 2\ncols: 2\nchannels: 1\ndepth: float\nis_float: yes\nis_continuous: no",
              texts[3]->value);
    EXPECT_EQ("(no image)", texts[4]->value);
    // Index 3 is the fourth pass, the one that showed the view.
    EXPECT_EQ(0.0, block.outputs("isContinuous")[3]->value(0, 0));
}

TEST(InfoBlocksTest, SystemInfoOnEveryPass)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingSystemInfo");
    // The block has no inputs to feed: passes alone make it send.
    harness.passes(2);
    ASSERT_TRUE(block.textOutput("cpuExtention").has_value());
    const std::string extensions = block.textOutput("cpuExtention")->value;
    // Position 0 means that the text starts with this label, not just that it contains it.
    EXPECT_EQ(0u, extensions.find("CPU Extention Used: "));
    // Every x86-64 processor has these.
    EXPECT_NE(std::string::npos, extensions.find("SSE2 "));
    ASSERT_TRUE(block.textOutput("buildInfo").has_value());
    EXPECT_FALSE(block.textOutput("buildInfo")->value.empty());
    ASSERT_TRUE(block.output("nbLogicalCpu").has_value());
    EXPECT_GE(block.output("nbLogicalCpu")->value(0, 0), 1.0);
    // The list has one entry for each pass. The first entry holding a value shows that sending
    // starts with the first pass, and output() above shows that the latest pass sent too.
    EXPECT_EQ(2u, block.outputs("nbLogicalCpu").size());
    EXPECT_TRUE(block.outputs("nbLogicalCpu")[0].has_value());
}

} // namespace
