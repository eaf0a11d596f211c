// The stream-control blocks, pass by pass.
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;
using BlockTest::m;
using BlockTest::Now;

// Three images of the same size and type but different pixels, so a case can tell which of them
// was sent.
const cv::Mat A = image(1, 2, CV_8UC1, {1, 2});
const cv::Mat B = image(1, 2, CV_8UC1, {3, 4});
const cv::Mat C = image(1, 2, CV_8UC1, {5, 6});
// An empty image that is still fed or expected as a value, unlike nothing(), which expects that no
// value was sent.
const cv::Mat None;

// One image per pass on "in", stamped with the pass number.
std::vector<ImagePass> everyPass(int count, const std::vector<int>& sentOn)
{
    // The block gets an image on each pass; sentOn lists the passes, counted from 1, on which it
    // must come out. With a count of 9 and {3, 6, 9}, the other six passes expect nothing.
    std::vector<ImagePass> passes;
    for (int pass = 1; pass <= count; ++pass)
    {
        const bool sent = std::find(sentOn.begin(), sentOn.end(), pass) != sentOn.end();
        passes.push_back(
            {{{"in", A, double(pass)}}, {sent ? ImageExpect{"out", A} : nothing("out")}});
    }
    return passes;
}

TEST(StreamBlocksTest, PassRules)
{
    // A case lists its name, block type, properties and passes, and a pass its inputs and expected
    // outputs. State carries from one pass to the next within a case, so their order matters. In
    // "oneLate", A comes out on pass 2 with that pass's stamp, the pass without input sends
    // nothing and does not move the delay on, and B therefore leaves on pass 4. In "rearmed", a
    // Reset on a pass without an image is remembered: pass 5 sends nothing and pass 6 sends B.
    const std::vector<ImageCase> cases = {
        {"shares",
         "FilterImagingIdentity",
         {},
         {{{{"in", A, 1.0}}, {{"out", A}}}, {{}, {nothing("out")}}}},
        {"nothingUpstream",
         "FilterImagingClone",
         {},
         {{{}, {{"out", None}}}, {{}, {{"out", None}}}},
         {"in"}},
        {"resends",
         "FilterImagingClone",
         {},
         {{{{"in", A, 1.0}}, {{"out", A}}}, {{}, {{"out", A}}}, {{{"in", B, 2.0}}, {{"out", B}}}}},
        {"nothingUpstream",
         "FilterImagingReemit",
         {},
         {{{}, {nothing("out")}}, {{}, {nothing("out")}}},
         {"in"}},
        {"emptyImage",
         "FilterImagingReemit",
         {},
         {{{{"in", None, 1.0}}, {nothing("out")}},
          {{{"in", A, 2.0}}, {{"out", A}}},
          {{}, {{"out", A}}}}},
        {"oneLate",
         "FilterImagingDelay",
         {},
         {{{{"image", A, 1.0}}, {{"imageDelayed", None, 1.0}}},
          {{{"image", B, 2.0}}, {{"imageDelayed", A, 2.0}}},
          {{}, {nothing("imageDelayed")}},
          {{{"image", C, 4.0}}, {{"imageDelayed", B, 4.0}}}}},
        {"rearmed",
         "FilterImagingOnce",
         {},
         {{{{"in", A, 1.0}}, {{"out", A}}},
          {{{"in", B, 2.0}}, {nothing("out")}},
          {{{"in", C, 3.0}}, {{"out", C}}, {"Reset"}},
          {{{"in", A, 4.0}}, {nothing("out")}},
          {{}, {nothing("out")}, {"Reset"}},
          {{{"in", B, 6.0}}, {{"out", B}}}}},
        {"factor1", "FilterImagingDecimate", {}, everyPass(3, {1, 2, 3})},
        {"factor3", "FilterImagingDecimate", {{"decimateFactor", "3"}}, everyPass(9, {3, 6, 9})},
        // The held image is counted until sent: one image, sent on pass 3.
        {"slowInput",
         "FilterImagingDecimate",
         {{"decimateFactor", "3"}},
         {{{{"in", A, 1.0}}, {nothing("out")}},
          {{}, {nothing("out")}},
          {{}, {{"out", A}}},
          {{}, {nothing("out")}}}},
        {"byProperty",
         "FilterImagingEnable",
         {{"Enabled", "1"}},
         {{{{"in", A, 1.0}}, {{"out", A}}}}},
        {"disabled",
         "FilterImagingEnable",
         {},
         {{{{"in", A, 1.0}}, {nothing("out")}}, {{}, {nothing("out")}}}},
        {"controlValue",
         "FilterImagingEnable",
         {},
         {{{{"in", A, 1.0}, {"Enable", m({2.5}), 1.0}}, {{"out", A}}},
          // The control applies to its pass only.
          {{{"in", B, 2.0}}, {nothing("out")}},
          {{{"in", B, 3.0}, {"Enable", BlockTest::matrix(2, 1, {1, 1}), 3.0}}, {nothing("out")}},
          {{{"in", C, 4.0}, {"Enable", m({std::nan("")}), 4.0}}, {{"out", C}}}}},
        {"controlOff",
         "FilterImagingEnable",
         {{"Enabled", "1"}},
         {{{{"in", A, 1.0}, {"Enable", m({0.0}), 1.0}}, {nothing("out")}},
          // Consumed without an image.
          {{{"Enable", m({1.0}), 2.0}}, {nothing("out")}}}},
        {"flags",
         "FilterImagingAny",
         {},
         {{{}, {{"any", m({0.0})}}},
          {{{"in", A, 1.0}}, {{"any", m({1.0})}}},
          {{{"in", None, 2.0}}, {{"any", m({1.0})}}},
          {{}, {{"any", m({0.0})}}}}},
        {"onlyNotEmpty",
         "FilterImagingAny",
         {{"onlyNotEmptyMat", "1"}},
         {{{{"in", None, 1.0}}, {{"any", m({0.0})}}}, {{{"in", A, 2.0}}, {{"any", m({1.0})}}}}},
        {"notAlways",
         "FilterImagingAny",
         {{"alwaysFlush", "0"}},
         {{{}, {nothing("any")}}, {{{"in", A, 1.0}}, {{"any", m({1.0})}}}}},
    };
    // The Enable cases show that a control value outranks the property on its own pass: 2.5 and
    // NaN let the image through with Enabled off, 0 stops it with Enabled on, and a 2 by 1 matrix
    // of ones does not enable. A control that arrives without an image is used up.
    // FilterImagingAny counts an empty image as an arrival unless onlyNotEmptyMat is set, and
    // without alwaysFlush it stays silent instead of sending 0.
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

// The limits 1 and 1000 are both allowed. A refused value throws and leaves the old factor in
// place, so the block still reads 1 after 0 and 1001 were tried.
TEST(StreamBlocksTest, DecimateFactorKeepsItsRange)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingDecimate");
    for (const char* value : {"0", "1001"})
        EXPECT_THROW(block.set("decimateFactor", value), Poco::RangeException);
    EXPECT_EQ("1", block.get("decimateFactor"));
    block.set("decimateFactor", "1000");
    EXPECT_EQ("1000", block.get("decimateFactor"));
}

// Clone and Delay send copies of their own, Identity the input's pixels.
TEST(StreamBlocksTest, CopiesAreIndependent)
{
    BlockTest::BlockHarness harness(Plugin);
    for (const char* type : {"FilterImagingClone", "FilterImagingReemit", "FilterImagingDelay"})
    {
        SCOPED_TRACE(type);
        BlockTest::TestedBlock& block = harness.create(type);
        {
            // The inner scope ends the pins before the block they are attached to is destroyed
            // below.
            ImagePins images(harness, block);
            const bool delay = std::string(type) == "FilterImagingDelay";
            const char* in = delay ? "image" : "in";
            const char* out = delay ? "imageDelayed" : "out";
            cv::Mat frame = A.clone();
            images.feed(in, frame, 1.0);
            // A second image is needed for the delay block, whose first pass sends an empty image:
            // the content of frame comes out only on pass 2, when B arrives.
            images.feed(in, B, 2.0);
            harness.passes(2);
            ASSERT_TRUE(images.output(out).has_value());
            // Compares addresses, not pixels: equal content is fine, shared memory is not. The
            // frame is still alive here, so its address cannot have been given to another image.
            EXPECT_NE(frame.data, images.output(out)->data);
        }
        // The harness serves all three types, so each block is removed before the next one is
        // created.
        harness.destroy(block);
    }
}

} // namespace
