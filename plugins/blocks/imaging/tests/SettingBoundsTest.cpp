// Settings that would make images of gigabytes or reach OpenCV outside what
// it takes are refused when set; the block keeps its value and its output.
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace ImagingTest;
using Settings = std::vector<std::pair<std::string, std::string>>;

// One refused setting: the block to create, the state to bring it to, the value to try and the
// exact text of the refusal.
struct Oversized
{
    std::string name;
    std::string type;
    Settings before; // set first, all accepted
    std::string property;
    // Written as text, since that is how the harness sets a property, so "1e9" also covers the
    // parsing of exponents.
    std::string value;
    std::string message;
    std::string out; // the image output that must keep its size; none: ""
};

// Each case takes a reference size from a first pass, tries the bad value, then checks that the
// property reads as before and that a second pass gives an image of the same size.
TEST(SettingBoundsTest, OversizedImageSettingsAreRefusedAndChangeNothing)
{
    // 268435456 is 256 times 1024 times 1024. The case with 4096 x 8192 pixels sits right at this
    // edge: eight channels make exactly that many bytes, and the ninth goes over.
    const std::string limit = "is over the limit of 268435456 bytes";
    // A board has one more square than corners each way: 100 corners at 1000 pixels give 101 x
    // 1000 = 101000. The full board would take 10201000000 bytes, more than 32 bits can count.
    // Some limits depend on two properties: a sigma of 500 is accepted until kSize becomes 0 and
    // the kernel width has to follow from the sigma. The bad value may therefore be on either
    // property, and the order within before matters.
    const std::vector<Oversized> cases = {
        {"board squares",
         "FilterImagingCheckerboardGenerator",
         {{"nbCornersLength", "100"}, {"nbCornersWidth", "100"}},
         "nbPxSquareSide",
         "1000",
         "Property 'nbPxSquareSide': 101000 x 101000 x 1 bytes " + limit,
         "checkerboard"},
        {"board corners",
         "FilterImagingCheckerboardGenerator",
         {{"nbPxSquareSide", "1000"}, {"nbCornersLength", "3"}},
         "nbCornersWidth",
         "100",
         "Property 'nbCornersWidth': 101000 x 4000 x 1 bytes " + limit,
         "checkerboard"},
        {"created rows",
         "FilterImagingCreate",
         {},
         "rows",
         "1000000",
         "Property 'rows': 1000000 x 320 x 1 bytes " + limit,
         "out"},
        {"created channels",
         "FilterImagingCreate",
         {{"rows", "4096"}, {"cols", "8192"}},
         "channels",
         "9",
         "Property 'channels': 4096 x 8192 x 9 bytes " + limit,
         "out"},
        {"created negative",
         "FilterImagingCreate",
         {},
         "cols",
         "-1",
         "Property 'cols': -1 does not fit in [0;2147483647]",
         "out"},
        {"no channel",
         "FilterImagingCreate",
         {},
         "channels",
         "0",
         "Property 'channels': 0 does not fit in [1;512]",
         "out"},
        {"box width",
         "FilterImagingBlur",
         {},
         "sizeX",
         "100000",
         "Property 'sizeX': 100000 does not fit in [1;1023]",
         "out"},
        {"box height",
         "FilterImagingBlur",
         {},
         "sizeY",
         "0",
         "Property 'sizeY': 0 does not fit in [1;1023]",
         "out"},
        {"gaussian even",
         "FilterImagingGaussianBlur",
         {},
         "kSize",
         "4",
         "Property 'kSize': 4 is not odd",
         "out"},
        {"gaussian sigma",
         "FilterImagingGaussianBlur",
         {{"kSize", "0"}, {"sigmaX", "2"}},
         "sigmaX",
         "1e9",
         "Property 'sigmaX': a sigma of 1000000000.000000 makes a kernel wider than 1023",
         "out"},
        {"gaussian size to sigma",
         "FilterImagingGaussianBlur",
         {{"sigmaY", "500"}},
         "kSize",
         "0",
         "Property 'kSize': a sigma of 500.000000 makes a kernel wider than 1023",
         "out"},
        {"median even",
         "FilterImagingMedianBlur",
         {},
         "size",
         "4",
         "Property 'size': 4 is not odd",
         "out"},
        {"median wide",
         "FilterImagingMedianBlur",
         {},
         "size",
         "2000001",
         "Property 'size': 2000001 does not fit in [1;1023]",
         "out"},
        {"bilateral diameter",
         "FilterImagingBilateral",
         {},
         "diameter",
         "100001",
         "Property 'diameter': 100001 does not fit in [-2147483648;1023]",
         "out"},
        {"bilateral sigma",
         "FilterImagingBilateral",
         {{"diameter", "0"}},
         "sigmaSpace",
         "1e6",
         "Property 'sigmaSpace': a sigma of 1000000.000000 makes a kernel wider than 1023",
         "out"},
        {"harris block",
         "FilterImagingHarris",
         {},
         "blockSize",
         "70000",
         "Property 'blockSize': 70000 does not fit in [1;1023]",
         "out"},
        {"harris aperture",
         "FilterImagingHarris",
         {},
         "kSize",
         "33",
         "Property 'kSize': 33 does not fit in [-1;31]",
         "out"},
        {"laplacian aperture",
         "FilterImagingLaplacian",
         {},
         "size",
         "2",
         "Property 'size': 2 is not odd",
         "out"},
        {"sobel aperture",
         "FilterImagingSobel",
         {},
         "size",
         "0",
         "Property 'size': 0 is not odd",
         "out"},
        {"brisk octaves",
         "FilterImagingFeatureDetector",
         {},
         "octaveBrisk",
         "1000",
         "Property 'octaveBrisk': 1000 does not fit in [0;8]",
         ""},
        {"akaze octaves",
         "FilterImagingFeatureDetector",
         {},
         "octaveAkaze",
         "0",
         "Property 'octaveAkaze': 0 does not fit in [1;8]",
         ""},
    };
    // Small on purpose: the filters need some input, but the checks look at the size of the result
    // and not at its pixels.
    const cv::Mat grey(8, 8, CV_8UC1, cv::Scalar(40));
    for (const Oversized& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so no setting carries over from the one before.
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::TestedBlock& block = harness.create(c.type);
        ImagePins images(harness, block);
        for (const auto& setting : c.before)
            block.set(setting.first, setting.second);
        // These blocks need an image on "in" to send anything; the other types with an output make
        // their image from their settings alone. Searching for "Blur" covers the box, gaussian and
        // median blocks. A new case for another filter has to be added here, or its first pass
        // goes unfed.
        const bool filters = c.type.find("Blur") != std::string::npos ||
                             c.type == "FilterImagingBilateral" ||
                             c.type == "FilterImagingHarris" ||
                             c.type == "FilterImagingLaplacian" || c.type == "FilterImagingSobel";
        cv::Size size;
        // The feature detector cases name no output, so for them only the refusal and the kept
        // value are checked.
        if (!c.out.empty())
        {
            if (filters)
                images.feed("in", grey, 1.0);
            harness.pass();
            // The reference pass must succeed, otherwise there is no size to compare with later.
            ASSERT_TRUE(images.output(c.out).has_value());
            size = images.output(c.out)->image.size();
        }
        // Read after the settings in before, so the value to keep is the one they left and not
        // necessarily the default.
        const std::string previous = block.get(c.property);

        // Setting the value must itself fail. Nothing is left for the next pass to discover.
        BlockTest::expectFailure([&] { block.set(c.property, c.value); }, "Out of range",
                                 c.message);
        EXPECT_EQ(block.get(c.property), previous);
        if (!c.out.empty())
        {
            // Fed again under a later time, so the second pass has new input to work on.
            if (filters)
                images.feed("in", grey, 2.0);
            harness.pass();
            ASSERT_TRUE(images.output(c.out).has_value());
            // A refused value that had still reached the block's internal state would show up
            // here, even if the property read back correctly.
            EXPECT_EQ(images.output(c.out)->image.size(), size);
        }
    }
}

// The depth has no bound of its own: a type that makes the image too large
// fails the pass, which allocates nothing.
TEST(SettingBoundsTest, ADeeperTypeOverTheLimitFailsThePass)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingCreate");
    ImagePins images(harness, block);
    block.set("rows", "6000");
    // 6000 x 6000 is 36000000 elements, well under the limit at one byte each. An element of 8
    // bytes brings it to 288000000, which is over.
    block.set("cols", "6000");
    // This pass succeeds and shows that the size alone is acceptable before the type changes.
    harness.pass();
    // Setting the type is accepted. The refusal comes from the pass below, unlike the settings in
    // the test above.
    block.set("type", "6");
    EXPECT_THROW(harness.pass(), Poco::RangeException);
}

} // namespace
