// Blocks whose result is the input itself, or a view of it, send the input's
// own pixels, not a copy.
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;

// Sharing is shown by comparing addresses: equal pixel values would not tell a view from a copy.
TEST(SharedPixelsTest, PassThroughsAndViewsShareTheInput)
{
    struct Row
    {
        const char* type;
        std::vector<std::pair<std::string, std::string>> properties;
        // The OpenCV type of the input, which has to suit the chosen setting: one of the two color
        // conversions is given four channels.
        int imageType;
    };
    const std::vector<Row> rows = {
        {"FilterImagingColorConversion", {{"ConversionCode", "141"}}, CV_8UC1},
        {"FilterImagingColorConversion", {{"ConversionCode", "140"}}, CV_8UC4},
        {"FilterImagingColorMap", {{"colorMap", "13"}}, CV_8UC1},
        {"FilterImagingFlip", {{"flipMode", "2"}}, CV_8UC1},
        {"FilterImagingReshape", {}, CV_8UC1},
        {"FilterImagingSubImage", {}, CV_8UC1},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        BlockTest::TestedBlock& block = harness.create(row.type);
        {
            // The pins end with this scope, before their block is destroyed.
            ImagePins images(harness, block);
            for (const auto& property : row.properties)
                block.set(property.first, property.second);
            // input stays alive until after the comparison, so its memory cannot be freed and
            // reused for a copy at the same address.
            const cv::Mat input(3, 3, row.imageType, cv::Scalar::all(7));
            images.feed("in", input, 1.0);
            harness.pass();
            ASSERT_TRUE(images.output("out").has_value());
            // Both pointers refer to the first pixel, so a view passes only if it starts at the
            // input's top left corner, as the sub-image with its default settings must.
            EXPECT_EQ(input.data, images.output("out")->data);
        }
        harness.destroy(block);
    }
}

} // namespace
