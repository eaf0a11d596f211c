// Pixel arithmetic, pass by pass.
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace ImagingTest;
using BlockTest::m;

// Each case gives a block, its settings and its passes; a pass pairs the inputs fed with the
// outputs expected, and nothing() stands for a pin that must not send. Inputs left unused can
// matter to later passes: in "waitsForAScalar" the two-element scalar is refused but the image
// stays pending, so a valid scalar alone gives 20 and 200 in the second pass. The third pass has
// no image left and sends nothing.
TEST(ArithmeticBlocksTest, PassRules)
{
    // A 3 by 2 matrix times a 2 by 4 one gives 3 by 4. The last element is 5 * 1 + 6 * 2 = 17.
    // Multiplying a64 by itself fails on the inner sizes, 2 against 3.
    const cv::Mat a64 = image(3, 2, CV_64FC1, {1, 2, 3, 4, 5, 6});
    const cv::Mat b64 = image(2, 4, CV_64FC1, {1, 0, 2, 1, 0, 1, 1, 2});
    // Byte results are clipped to the type: 200 + 100 gives 255, 10 - 20 gives 0, and 200 * 1.5
    // gives 255. The default affine case turns 0 into 1 and 7 into 8, which pins a gain of 1 and
    // an offset of 1. The mean has four elements whatever the channel count, with zeros for
    // channels the image lacks.
    const std::vector<ImageCase> cases = {
        {"negatives",
         "FilterImagingAbs",
         {},
         {{{{"in", image(1, 3, CV_32FC1, {-1.5, 0, 2}), 1.0}},
           {{"out", image(1, 3, CV_32FC1, {1.5, 0, 2})}}}}},
        {"bothWays",
         "FilterImagingAbsDiff",
         {},
         {{{{"inMat1", u8({10, 200}), 1.0}, {"inMat2", u8({20, 100}), 1.0}},
           {{"outMat", u8({10, 100})}}}}},
        {"saturates",
         "FilterImagingAdd",
         {},
         {{{{"inA", u8({200, 10}), 1.0}, {"inB", u8({100, 20}), 1.0}}, {{"out", u8({255, 30})}}}}},
        // Both are dropped: the next pair alone counts.
        {"mixedDepths",
         "FilterImagingAdd",
         {},
         {{{{"inA", u8({1, 2}), 1.0}, {"inB", image(1, 2, CV_16UC1, {1, 2}), 1.0}},
           {nothing("out")}},
          {{{"inA", u8({3, 4}), 2.0}}, {nothing("out")}},
          {{{"inB", u8({1, 1}), 3.0}}, {{"out", u8({4, 5})}}}}},
        {"saturates",
         "FilterImagingSubstract",
         {},
         {{{{"inA", u8({10, 200}), 1.0}, {"inB", u8({20, 100}), 1.0}}, {{"out", u8({0, 100})}}}}},
        {"product",
         "FilterImagingMult",
         {},
         {{{{"A", a64, 1.0}, {"B", b64, 1.0}},
           {{"A*B", image(3, 4, CV_64FC1, {1, 2, 4, 5, 3, 4, 10, 11, 5, 6, 16, 17})}}}}},
        {"bytes",
         "FilterImagingMult",
         {},
         {{{{"A", u8({1, 2}), 1.0}, {"B", image(2, 1, CV_8UC1, {1, 2}), 1.0}}, {nothing("A*B")}}}},
        {"mixedFloats",
         "FilterImagingMult",
         {},
         {{{{"A", image(1, 2, CV_32FC1, {1, 2}), 1.0}, {"B", image(2, 1, CV_64FC1, {1, 2}), 1.0}},
           {nothing("A*B")}}}},
        {"innerSizes",
         "FilterImagingMult",
         {},
         {{{{"A", a64, 1.0}, {"B", a64, 1.0}}, {nothing("A*B")}}}},
        {"waitsForAScalar",
         "FilterImagingMultScalar",
         {},
         {{{{"in", u8({10, 100}), 1.0}, {"scalar", m({2, 3}), 1.0}}, {nothing("out")}},
          {{{"scalar", m({2}), 2.0}}, {{"out", u8({20, 200})}}},
          {{{"scalar", m({2}), 3.0}}, {nothing("out")}}}},
        {"colour",
         "FilterImagingMultScalar",
         {},
         {{{{"in", image(1, 1, CV_8UC3, {10, 100, 200}), 1.0}, {"scalar", m({1.5}), 1.0}},
           {{"out", image(1, 1, CV_8UC3, {15, 150, 255})}}}}},
        {"default",
         "FilterImagingGain",
         {},
         {{{{"in", u8({3, 250}), 1.0}}, {{"out", u8({3, 250})}}}}},
        // Halves to even, as OpenCV rounds.
        {"half",
         "FilterImagingGain",
         {{"gain", "0.5"}},
         {{{{"in", u8({3, 5, 7, 250}), 1.0}}, {{"out", u8({2, 2, 4, 125})}}}}},
        {"defaults",
         "FilterImagingAffine",
         {},
         {{{{"in", image(1, 1, CV_8UC3, {0, 7, 255}), 1.0}},
           {{"out", image(1, 1, CV_8UC3, {1, 8, 255})}}}}},
        {"gainAndOffset",
         "FilterImagingAffine",
         {{"gain", "2"}, {"offset", "-3"}},
         {{{{"in", image(1, 2, CV_32FC1, {1.5, -1}), 1.0}},
           {{"out", image(1, 2, CV_32FC1, {0, -5})}}}}},
        {"floats",
         "FilterImagingLog",
         {},
         {{{{"in", image(1, 2, CV_64FC1, {1, std::exp(2.0)}), 1.0}},
           {{"out", image(1, 2, CV_64FC1, {0, 2})}}}}},
        {"bytes", "FilterImagingLog", {}, {{{{"in", u8({1, 2}), 1.0}}, {nothing("out")}}}},
        {"oneChannel",
         "FilterImagingMean",
         {},
         {{{{"in", u8({1, 2, 6}), 1.0}}, {{"mean", m({3, 0, 0, 0})}}}}},
        {"threeChannels",
         "FilterImagingMean",
         {},
         {{{{"in", image(1, 2, CV_8UC3, {1, 2, 3, 3, 4, 5}), 1.0}}, {{"mean", m({2, 3, 4, 0})}}}}},
    };
    // One harness serves the whole table.
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

// Unlike the matrix product, which sends nothing for operands it cannot combine, these two blocks
// let OpenCV's exception leave the pass.
TEST(ArithmeticBlocksTest, MismatchedOperandsRaiseOpenCvErrors)
{
    BlockTest::BlockHarness harness(Plugin);
    for (const char* type : {"FilterImagingSubstract", "FilterImagingAbsDiff"})
    {
        SCOPED_TRACE(type);
        BlockTest::TestedBlock& block = harness.create(type);
        {
            // The inner braces end the life of the pins before the block they are attached to is
            // destroyed.
            ImagePins images(harness, block);
            // The two blocks name their inputs differently, so the names are chosen by type.
            const bool ab = std::string(type) == "FilterImagingSubstract";
            images.feed(ab ? "inA" : "inMat1", u8({1, 2}), 1.0);
            // Both images hold bytes and differ only in width, 2 against 3, so the size alone
            // causes the error.
            images.feed(ab ? "inB" : "inMat2", u8({1, 2, 3}), 1.0);
            EXPECT_THROW(harness.pass(), cv::Exception);
        }
        // The block is removed even though its pass threw, so the next type starts in a harness
        // without it.
        harness.destroy(block);
    }
}

} // namespace
