// Morphology, distance maps against the numpy table, and the ridge rule of
// the skeleton on small maps.
#include "BlockTest/OracleTable.h"
#include "ImagingTest/ImagePassTable.h"
#include "Weft/Core/EnumProperty.h"

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;

// The rectangle is x, y, width, height: {1, 1, 5, 5} in a side of 7 leaves a rim of zeros one
// pixel wide.
cv::Mat square(int side, cv::Rect inside, double value, int type = CV_8UC1)
{
    cv::Mat image = cv::Mat::zeros(side, side, type);
    // Indexing with a rectangle gives a view, so setTo() writes into the image itself.
    image(inside).setTo(value);
    return image;
}

// rows copies of one row of floats.
cv::Mat rowsOf(int rows, std::initializer_list<double> row)
{
    // Equal rows make a map that changes only from left to right, so its ridges are vertical
    // lines.
    return cv::repeat(image(1, static_cast<int>(row.size()), CV_32FC1, row), rows, 1);
}

cv::Mat ridgeAt(int rows, int cols, int col)
{
    cv::Mat skeleton = cv::Mat::zeros(rows, cols, CV_8UC1);
    // The end of rowRange() is exclusive: with 8 rows the ridge covers rows 1 to 5. The first row
    // and the last two stay zero, since the skeleton is not computed there.
    skeleton.col(col).rowRange(1, rows - 2).setTo(255);
    return skeleton;
}

TEST(MorphologyBlocksTest, PassRules)
{
    // One zero pixel in the middle of 7 x 7.
    const cv::Mat centreZero = 255 - square(7, {3, 3, 1, 1}, 255);
    cv::Mat cityBlock(7, 7, CV_32FC1);
    cv::Mat chessboard(7, 7, CV_32FC1);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
        {
            // City block adds the two offsets and chessboard takes the larger one: the corner is 3
            // + 3 = 6 away in the first and 3 in the second.
            cityBlock.at<float>(y, x) = static_cast<float>(std::abs(y - 3) + std::abs(x - 3));
            chessboard.at<float>(y, x) =
                static_cast<float>(std::max(std::abs(y - 3), std::abs(x - 3)));
        }
    // Ridges: row 3 is one; column 4 would be one but lies outside the computed part.
    cv::Mat cross = cv::Mat::zeros(6, 6, CV_32FC1);
    cross.row(3).setTo(1);
    cross.col(4).setTo(1);
    // Row 3, columns 1 to 3. In a 6 x 6 map the computed part ends at index 3 both ways, which
    // leaves out column 4.
    const cv::Mat crossRidge = square(6, {1, 3, 3, 1}, 255);
    // In twoWide the peak covers columns 2 and 3, and only the left one becomes the ridge, so a
    // ridge stays one pixel wide. Maps with 5 rows or 5 columns are dropped however long the other
    // side is; 6 x 6 is the smallest that gives a skeleton. In wrongTypes the last pass shows that
    // refused images don't keep the block from working on the next good one.
    const std::vector<ImageCase> cases = {
        // The default 3 x 3 ellipse is a cross: the square loses its rim.
        {"defaultsErode",
         "FilterImagingMorphologyEx",
         {},
         {{{{"in", square(7, {1, 1, 5, 5}, 255), 1.0}}, {{"out", square(7, {2, 2, 3, 3}, 255)}}}}},
        // The border never wins a minimum.
        {"borderKeepsFullImages",
         "FilterImagingMorphologyEx",
         {},
         {{{{"in", cv::Mat(4, 4, CV_8UC1, cv::Scalar(200)), 1.0}},
           {{"out", cv::Mat(4, 4, CV_8UC1, cv::Scalar(200))}}}}},
        {"rectDilates",
         "FilterImagingMorphologyEx",
         {{"type", "1"}, {"shape", "0"}},
         {{{{"in", square(5, {2, 2, 1, 1}, 9), 1.0}}, {{"out", square(5, {1, 1, 3, 3}, 9)}}}}},
        {"cityBlock",
         "FilterImagingDistanceTransform",
         {{"distanceType", "1"}},
         {{{{"in", centreZero, 1.0}}, {{"out", cityBlock}}}}},
        {"chessboard",
         "FilterImagingDistanceTransform",
         {{"distanceType", "3"}},
         {{{{"in", centreZero, 1.0}}, {{"out", chessboard}}}}},
        {"wrongTypes",
         "FilterImagingDistanceTransform",
         {},
         {{{{"in", cv::Mat(7, 7, CV_8UC3, cv::Scalar::all(255)), 1.0}}, {nothing("out")}},
          {{{"in", cv::Mat(7, 7, CV_32FC1, cv::Scalar(1)), 2.0}}, {nothing("out")}},
          {{{"in", centreZero, 3.0}}, {{"out", chessboard}}, {}, {{"distanceType", "3"}}}}},
        {"oneWide",
         "FilterImagingDistmapToSkeleton",
         {},
         {{{{"distmap", rowsOf(8, {0, 1, 2, 1, 0, 0}), 1.0}}, {{"skeleton", ridgeAt(8, 6, 2)}}}}},
        {"twoWide",
         "FilterImagingDistmapToSkeleton",
         {},
         {{{{"distmap", rowsOf(8, {0, 1, 2, 2, 1, 0}), 1.0}}, {{"skeleton", ridgeAt(8, 6, 2)}}}}},
        {"smallest",
         "FilterImagingDistmapToSkeleton",
         {},
         {{{{"distmap", cross, 1.0}}, {{"skeleton", crossRidge}}}}},
        {"dropped",
         "FilterImagingDistmapToSkeleton",
         {},
         {{{{"distmap", cv::Mat(5, 100, CV_32FC1, cv::Scalar(1)), 1.0}}, {nothing("skeleton")}},
          {{{"distmap", cv::Mat(100, 5, CV_32FC1, cv::Scalar(1)), 2.0}}, {nothing("skeleton")}},
          {{{"distmap", cv::Mat(8, 8, CV_8UC1, cv::Scalar(1)), 3.0}}, {nothing("skeleton")}},
          {{}, {nothing("skeleton")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

TEST(MorphologyBlocksTest, DistancesMatchTheTable)
{
    BlockTest::BlockHarness harness(Plugin);
    // Counts the table rows really tested. Without the check at the end, a renamed type or an
    // empty table would let the test pass with nothing compared.
    int rows = 0;
    for (const BlockTest::OracleCase& row :
         BlockTest::readOracleTable(ORACLE_DIR "/Neighbourhood.table"))
    {
        // The table also serves other block types.
        if (row.type != "FilterImagingDistanceTransform")
            continue;
        SCOPED_TRACE(row.where);
        ++rows;
        BlockTest::TestedBlock& block = harness.create(row.type, row.name);
        {
            ImagePins images(harness, block);
            // The first input of a table row holds the two settings, distance type and mask size;
            // the second holds the pixels.
            const CvxMatrixXd& keys = *row.inputs[0];
            block.set("distanceType", std::to_string(static_cast<int>(keys(0, 0))));
            block.set("euclideanMaskSize", std::to_string(static_cast<int>(keys(0, 1))));
            images.feed("in", imageOf(*row.inputs[1], CV_8UC1), 1.0);
            harness.pass();
            ASSERT_TRUE(images.output("out").has_value());
            const cv::Mat& out = images.output("out")->image;
            ASSERT_EQ(CV_32FC1, out.type());
            // Single-precision results of square roots.
            const CvxMatrixXd& expected = *row.outputs[0];
            // The largest absolute difference over all pixels.
            EXPECT_LT((valuesOf(out) - expected).cwiseAbs().maxCoeff(), 1e-5);
        }
        harness.destroy(block);
    }
    EXPECT_EQ(3, rows);
}

TEST(MorphologyBlocksTest, EntriesKeepTheirKeys)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& distance = harness.create("FilterImagingDistanceTransform");
    // The choices are not part of the text that get() returns, so the property is cast to its
    // concrete type.
    const auto& type = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        distance.filter().getProperty("distanceType"));
    EXPECT_EQ((std::vector<std::string>{"L1", "L2", "C (chessboard)"}), type.getChoices());
    EXPECT_EQ("2", distance.get("distanceType"));
    EXPECT_EQ("3", distance.get("euclideanMaskSize"));
    // A stored 3 is the chessboard distance, as flow files have it.
    distance.set("distanceType", "3");
    // The property holds the position among the choices, not the stored key: key 3 is the third
    // entry, at index 2.
    EXPECT_EQ(2u, type.get());
    // Of the keys, 4 is not one, so it is refused even though it lies above the valid 3.
    EXPECT_THROW(distance.set("euclideanMaskSize", "4"), Poco::RangeException);
    BlockTest::TestedBlock& morphology = harness.create("FilterImagingMorphologyEx", "morphology");
    EXPECT_EQ("0", morphology.get("type"));
    EXPECT_EQ("2", morphology.get("shape"));
    // 7 is the highest operation accepted; the next number throws.
    morphology.set("type", "7");
    EXPECT_THROW(morphology.set("type", "8"), Poco::RangeException);
}

} // namespace
