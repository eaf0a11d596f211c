// Colour conversion's channel acceptance, colour maps and channel planes.
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{

using namespace ImagingTest;

// Feeds tiny images to the colour blocks and checks what comes out. One test walks the acceptance
// table and asks only whether a conversion key sends a result for an image of one to five
// channels. The other compares exact pixels, with a table of cases run by runImageCases(); the
// passes of a case run in order, so a property changed in one pass still holds in the next.
struct Acceptance
{
    std::vector<int> keys;
    // The counts from 1 to 5 missing here must give no output.
    std::set<int> channels;
};

// Which channel counts each conversion key sends a result for.
const std::vector<Acceptance> acceptance = {
    {{4, 6, 32, 34, 82, 84, 36, 38, 40, 54, 52, 60, 44, 56, 50, 58}, {3}},
    {{8}, {1}},
    {{5, 3, 10}, {4}},
    {{140, 141}, {1, 3, 4}},
};

TEST(ColourBlocksTest, ConversionsAcceptTheirChannelCounts)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingColorConversion");
    ImagePins images(harness, block);
    // Grows with each image, so every one is newer than the last: 22 keys by 5 counts make 110
    // passes on one block.
    double time = 0.0;
    for (const Acceptance& row : acceptance)
        for (const int key : row.keys)
            for (int channels = 1; channels <= 5; ++channels)
            {
                SCOPED_TRACE("key " + std::to_string(key) + " on " + std::to_string(channels));
                block.set("ConversionCode", std::to_string(key));
                // Scalars stop at four channels.
                cv::Mat input(2, 2, CV_8UC(channels));
                // Writes the bytes directly. A newly allocated matrix is continuous, so total() *
                // elemSize() covers it: 4 pixels of 5 channels are 20 bytes.
                std::fill(input.data, input.data + input.total() * input.elemSize(), uchar(60));
                images.feed("in", input, ++time);
                harness.pass();
                const ImageOutput& out = images.output("out");
                EXPECT_EQ(row.channels.count(channels) == 1, out.has_value());
            }
}

TEST(ColourBlocksTest, PassRules)
{
    // Channels in OpenCV's order, blue first. For (10, 20, 30) the grey value is 0.114 * 10 +
    // 0.587 * 20 + 0.299 * 30 = 21.85, rounded to 22; a fourth channel has no part in it.
    const auto bgr = [](double b, double g, double r) { return image(1, 1, CV_8UC3, {b, g, r}); };
    const cv::Mat bgra = image(1, 2, CV_8UC4, {10, 20, 30, 40, 1, 2, 3, 4});
    // The six values differ, so a plane or a swap can be recognised: plane 0 is {1, 4}, plane 2 is
    // {3, 6}.
    const cv::Mat colour = image(1, 2, CV_8UC3, {1, 2, 3, 4, 5, 6});
    // Not square, so mixed-up rows and columns would show.
    const cv::Mat grey(3, 4, CV_8UC1, cv::Scalar(128));
    // A channel index outside the image, such as 3 or -1 for three channels, gives no output, and
    // a valid index on the next pass works again. Merge needs its planes on the same pass:
    // channels 1 and 3 followed by channel 2 one pass later give nothing, and the full set after
    // that is not mixed with them.
    const std::vector<ImageCase> cases = {
        {"toGray",
         "FilterImagingColorConversion",
         {},
         {{{{"in", bgr(10, 20, 30), 1.0}}, {{"out", image(1, 1, CV_8UC1, {22})}}},
          {{{"in", bgr(255, 0, 0), 2.0}}, {{"out", image(1, 1, CV_8UC1, {29})}}},
          {{{"in", bgr(0, 255, 0), 3.0}}, {{"out", image(1, 1, CV_8UC1, {150})}}},
          {{{"in", bgr(0, 0, 255), 4.0}}, {{"out", image(1, 1, CV_8UC1, {76})}}},
          {{{"in", image(1, 1, CV_8UC4, {0, 0, 255, 9}), 5.0}},
           {{"out", image(1, 1, CV_8UC1, {76})}}},
          {{{"in", cv::Mat(0, 0, CV_8UC3), 6.0}}, {nothing("out")}}}},
        {"swaps",
         "FilterImagingColorConversion",
         {{"ConversionCode", "4"}},
         {{{{"in", colour, 1.0}}, {{"out", image(1, 2, CV_8UC3, {3, 2, 1, 6, 5, 4})}}},
          {{{"in", bgra, 2.0}},
           {{"out", image(1, 2, CV_8UC3, {30, 20, 10, 3, 2, 1})}},
           {},
           {{"ConversionCode", "3"}}},
          {{{"in", bgra, 3.0}},
           {{"out", image(1, 2, CV_8UC4, {30, 20, 10, 40, 3, 2, 1, 4})}},
           {},
           {{"ConversionCode", "5"}}},
          {{{"in", grey, 4.0}},
           {{"out", cv::Mat(3, 4, CV_8UC3, cv::Scalar::all(128))}},
           {},
           {{"ConversionCode", "8"}}}}},
        {"jet",
         "FilterImagingColorMap",
         {{"colorMap", "2"}},
         {{{{"in", cv::Mat(3, 4, CV_8UC1, cv::Scalar(0)), 1.0}},
           {{"out", cv::Mat(3, 4, CV_8UC3, cv::Scalar(128, 0, 0))}}}}},
        {"channels",
         "FilterImagingGetChannel",
         {{"channel", "2"}},
         {{{{"in", colour, 1.0}}, {{"out", image(1, 2, CV_8UC1, {3, 6})}}},
          {{{"in", colour, 2.0}}, {nothing("out")}, {}, {{"channel", "3"}}},
          {{{"in", colour, 3.0}}, {nothing("out")}, {}, {{"channel", "-1"}}},
          {{{"in", colour, 4.0}}, {{"out", image(1, 2, CV_8UC1, {1, 4})}}, {}, {{"channel", "0"}}},
          // An empty image has no planes to pick from.
          {{{"in", cv::Mat(), 5.0}}, {nothing("out")}},
          {{{"in", cv::Mat(0, 0, CV_8UC3), 6.0}}, {nothing("out")}, {}, {{"channel", "2"}}}}},
        {"planes",
         "FilterImagingSplit",
         {},
         {{{{"in", colour, 1.0}},
           {{"out1", image(1, 2, CV_8UC1, {1, 4})},
            {"out2", image(1, 2, CV_8UC1, {2, 5})},
            {"out3", image(1, 2, CV_8UC1, {3, 6})}}},
          // The third of four channels is not sent.
          {{{"in", bgra, 2.0}},
           {{"out1", image(1, 2, CV_8UC1, {10, 1})},
            {"out2", image(1, 2, CV_8UC1, {20, 2})},
            nothing("out3")}},
          {{{"in", grey, 3.0}}, {{"out1", grey}, nothing("out2"), nothing("out3")}}}},
        {"onlyWhole",
         "FilterImagingMerge",
         {},
         {{{{"channel1", grey, 1.0}, {"channel3", grey, 1.0}}, {nothing("out")}},
          {{{"channel2", grey, 2.0}}, {nothing("out")}},
          {{{"channel1", image(1, 1, CV_8UC1, {1}), 3.0},
            {"channel2", image(1, 1, CV_8UC1, {2}), 3.0},
            {"channel3", image(1, 1, CV_8UC1, {3}), 3.0}},
           {{"out", image(1, 1, CV_8UC3, {1, 2, 3})}}}}},
        {"emptyPlanes",
         "FilterImagingMerge",
         {},
         {{{{"channel1", cv::Mat(), 1.0},
            {"channel2", cv::Mat(), 1.0},
            {"channel3", cv::Mat(), 1.0}},
           {nothing("out")}},
          {{{"channel1", grey, 2.0}, {"channel2", cv::Mat(), 2.0}, {"channel3", grey, 2.0}},
           {nothing("out")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

} // namespace
