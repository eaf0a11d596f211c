// Flips, turns, sizes, regions and warps, pass by pass.
#include "BlockTest/OracleTable.h"
#include "ImagingTest/ImagePassTable.h"
#include "Weft/Core/EnumProperty.h"

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;
using BlockTest::m;

const cv::Mat sixes = image(2, 3, CV_8UC1, {1, 2, 3, 4, 5, 6});

cv::Mat transform(int rows, std::initializer_list<double> elements)
{
    return image(rows, 3, CV_64FC1, elements);
}

TEST(GeometryBlocksTest, PassRules)
{
    const cv::Mat ten(10, 10, CV_8UC1, cv::Scalar(3));
    const cv::Mat sixByTen(6, 10, CV_8UC1, cv::Scalar(8));
    const cv::Mat cube(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
    const cv::Mat identity = transform(2, {1, 0, 0, 0, 1, 0});
    const cv::Mat ramp = image(2, 3, CV_8UC1, {10, 20, 30, 40, 50, 60});
    const std::vector<ImageCase> cases = {
        {"modes",
         "FilterImagingFlip",
         {},
         {{{{"in", sixes, 1.0}}, {{"out", image(2, 3, CV_8UC1, {4, 5, 6, 1, 2, 3})}}},
          {{{"in", sixes, 2.0}},
           {{"out", image(2, 3, CV_8UC1, {3, 2, 1, 6, 5, 4})}},
           {},
           {{"flipMode", "1"}}},
          {{{"in", sixes, 3.0}},
           {{"out", image(2, 3, CV_8UC1, {6, 5, 4, 3, 2, 1})}},
           {},
           {{"flipMode", "-1"}}},
          {{{"in", sixes, 4.0}}, {{"out", sixes}}, {}, {{"flipMode", "2"}}}}},
        {"twoByFive",
         "FilterImagingTranspose",
         {},
         {{{{"in", image(2, 5, CV_8UC1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 1.0}},
           {{"out", image(5, 2, CV_8UC1, {1, 6, 2, 7, 3, 8, 4, 9, 5, 10})}}}}},
        {"angles",
         "FilterImagingRotate",
         {},
         {{{{"in", ramp, 1.0}, {"angle", m({0, 90}), 1.0}}, {nothing("out")}},
          // The image was kept for a usable angle.
          {{{"angle", m({0}), 2.0}}, {{"out", ramp}}},
          {{{"in", cv::Mat(), 3.0}, {"angle", m({45}), 3.0}}, {{"out", cv::Mat()}}},
          {{{"angle", m({45}), 4.0}}, {nothing("out")}}}},
        {"defaults",
         "FilterImagingResize",
         {},
         {{{{"in", sixByTen, 1.0}}, {{"out", cv::Mat(100, 100, CV_8UC1, cv::Scalar(8))}}}}},
        {"factors",
         "FilterImagingResize",
         {{"newWidth", "0"},
          {"newHeight", "0"},
          {"horScaleFactor", "0.5"},
          {"vertScaleFactor", "0.5"}},
         {{{{"in", sixByTen, 1.0}}, {{"out", cv::Mat(3, 5, CV_8UC1, cv::Scalar(8))}}}}},
        {"neitherMode",
         "FilterImagingResize",
         {{"newWidth", "200"}, {"horScaleFactor", "2"}},
         {{{{"in", sixByTen, 1.0}}, {nothing("out")}},
          {{},
           {{"out", cv::Mat(12, 20, CV_8UC1, cv::Scalar(8))}},
           {},
           {{"newWidth", "0"}, {"newHeight", "0"}, {"vertScaleFactor", "2"}}}}},
        {"toOneChannel",
         "FilterImagingReshape",
         {},
         {{{{"in", cube, 1.0}}, {{"out", cv::repeat(image(1, 3, CV_8UC1, {1, 2, 3}), 4, 4)}}}}},
        {"toRows",
         "FilterImagingReshape",
         {{"nbChannels", "3"}, {"nbRows", "16"}},
         {{{{"in", cube, 1.0}}, {{"out", cv::Mat(16, 1, CV_8UC3, cv::Scalar(1, 2, 3))}}}}},
        {"regions",
         "FilterImagingSubImage",
         {},
         {{{{"in", sixes, 1.0}}, {{"out", image(1, 1, CV_8UC1, {1})}}},
          // Up to the last column and row.
          {{{"in", sixes, 2.0}},
           {{"out", image(1, 2, CV_8UC1, {5, 6})}},
           {},
           {{"xMin", "1"}, {"yMin", "1"}, {"xSize", "2"}}},
          {{{"in", ten, 3.0}},
           {{"out", cv::Mat(1, 5, CV_8UC1, cv::Scalar(3))}},
           {},
           {{"xMin", "5"}, {"yMin", "0"}, {"xSize", "5"}}},
          {{{"in", ten, 4.0}}, {nothing("out")}, {}, {{"xSize", "6"}}},
          {{{"in", ten, 5.0}}, {nothing("out")}, {}, {{"xMin", "10"}, {"xSize", "0"}}},
          {{{"in", ten, 6.0}}, {nothing("out")}, {}, {{"xMin", "0"}, {"xSize", "-1"}}},
          {{{"in", ten, 7.0}}, {nothing("out")}, {}, {{"xSize", "1"}, {"yMin", "-1"}}}}},
        {"transformSizes",
         "FilterImagingWarpAffineTransformation",
         {},
         {{{{"in", ramp, 1.0},
            {"affine_transform", transform(3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), 1.0}},
           {nothing("out")}},
          {{{"affine_transform", identity, 2.0}}, {{"out", ramp}}},
          // One column to the right; the uncovered column is black.
          {{{"in", ramp, 3.0}, {"affine_transform", transform(2, {1, 0, 1, 0, 1, 0}), 3.0}},
           {{"out", image(2, 3, CV_8UC1, {0, 10, 20, 0, 40, 50})}}}}},
        {"transformSizes",
         "FilterImagingWarpPerspectiveTransformation",
         {},
         {{{{"in", ramp, 1.0}, {"Perspective_transform", identity, 1.0}}, {nothing("out")}},
          {{{"Perspective_transform", transform(3, {1, 0, 0, 0, 1, 1, 0, 0, 1}), 2.0}},
           {{"out", image(2, 3, CV_8UC1, {0, 0, 0, 10, 20, 30})}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

TEST(GeometryBlocksTest, QuarterTurnMatchesTheTable)
{
    BlockTest::BlockHarness harness(Plugin);
    int rows = 0;
    for (const BlockTest::OracleCase& row :
         BlockTest::readOracleTable(ORACLE_DIR "/Neighbourhood.table"))
    {
        if (row.type != "FilterImagingRotate")
            continue;
        SCOPED_TRACE(row.where);
        ++rows;
        BlockTest::TestedBlock& block = harness.create(row.type, row.name);
        {
            ImagePins images(harness, block);
            const cv::Mat input = imageOf(*row.inputs[1], CV_8UC1);
            images.feed("in", input, 1.0);
            block.feed("angle", *row.inputs[0], 1.0);
            harness.pass();
            ASSERT_TRUE(images.output("out").has_value());
            const cv::Mat& out = images.output("out")->image;
            ASSERT_EQ(input.size(), out.size());
            // The rim is where the turned image meets the black border.
            const cv::Rect interior(2, 2, input.cols - 4, input.rows - 4);
            EXPECT_TRUE(sameImage(imageOf(*row.outputs[0], CV_8UC1)(interior), out(interior)));
        }
        harness.destroy(block);
    }
    EXPECT_EQ(1, rows);
}

TEST(GeometryBlocksTest, InterpolationLabelsNameTheirCodes)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& resize = harness.create("FilterImagingResize");
    const auto& algo = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        resize.filter().getProperty("interpolationAlgo"));
    // Stored positions are OpenCV's codes: 2 is bicubic, 3 pixel area.
    EXPECT_EQ((std::vector<std::string>{"NEAREST", "LINEAR", "CUBIC", "AREA", "LANCZOS4"}),
              algo.getChoices());
    EXPECT_EQ("1", resize.get("interpolationAlgo"));
    BlockTest::TestedBlock& flip = harness.create("FilterImagingFlip", "flip");
    const auto& mode = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        flip.filter().getProperty("flipMode"));
    EXPECT_EQ((std::vector<std::string>{"around x-axis", "around y-axis", "around both axises",
                                        "no flip"}),
              mode.getChoices());
    EXPECT_EQ("0", flip.get("flipMode"));
    BlockTest::TestedBlock& reshape = harness.create("FilterImagingReshape", "reshape");
    EXPECT_THROW(reshape.set("nbChannels", "4"), Poco::RangeException);
}

} // namespace
