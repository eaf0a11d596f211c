// Images to and from matrices, and depth changes, against the numpy table.
#include "BlockTest/OracleTable.h"
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;

// Each table row holds a depth key, the input values and the values after conversion. Both blocks
// get the same numbers, one as an image and one as a matrix, and must agree with the same expected
// image.
TEST(ConversionBlocksTest, ConvertsToEveryDepthAsTheTableSays)
{
    BlockTest::BlockHarness harness(Plugin);
    const auto table = BlockTest::readOracleTable(ORACLE_DIR "/Conversion.table");
    ASSERT_EQ(7u, table.size());
    for (const BlockTest::OracleCase& row : table)
    {
        SCOPED_TRACE(row.where);
        // The key is OpenCV's own depth number, from 0 for CV_8U to 6 for CV_64F, so CV_MAKETYPE
        // can build the expected type from it directly. The seven rows asserted above match the
        // seven keys.
        const int key = static_cast<int>((*row.inputs[0])(0, 0));
        const CvxMatrixXd& values = *row.inputs[1];
        const cv::Mat expected = imageOf(*row.outputs[0], CV_MAKETYPE(key, 1));
        const std::vector<std::pair<std::string, std::string>> depth = {
            {"outPutCvType", std::to_string(key)}};
        runImageCases(harness, {{"image",
                                 "FilterImagingConvert",
                                 depth,
                                 {{{{"in", imageOf(values, CV_64FC1), 1.0}}, {{"out", expected}}}}},
                                {"matrix",
                                 "FilterImagingConvertToCVMat",
                                 depth,
                                 {{{{"in", values, 1.0}}, {{"out", expected}}}}}});
    }
}

// Channels are kept; only the depth changes.
TEST(ConversionBlocksTest, ConvertKeepsChannels)
{
    // Key 5 is CV_32F, so a CV_8UC3 pixel must come out as CV_32FC3 with its three values
    // unchanged.
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, {{"threeChannels",
                             "FilterImagingConvert",
                             {{"outPutCvType", "5"}},
                             {{{{"in", image(1, 1, CV_8UC3, {1, 2, 3}), 1.0}},
                               {{"out", image(1, 1, CV_32FC3, {1, 2, 3})}}}}}});
}

TEST(ConversionBlocksTest, FlowFilesStoreTheDepthKey)
{
    BlockTest::BlockHarness harness(Plugin);
    for (const char* type :
         {"FilterImagingConvert", "FilterImagingConvertToCVMat", "FilterImagingCreate"})
    {
        SCOPED_TRACE(type);
        // The creation block calls this setting "type", the two conversion blocks "outPutCvType".
        // Flow files refer to these names, so the odd spelling has to stay.
        const std::string property =
            std::string(type) == "FilterImagingCreate" ? "type" : "outPutCvType";
        BlockTest::TestedBlock& block = harness.create(type);
        EXPECT_EQ("0", block.get(property));
        block.set(property, "6");
        EXPECT_EQ("6", block.get(property));
        // A number past the last key and a text that is no number fail with different exceptions.
        // After both, the setting must still read "6": a refused value changes nothing.
        EXPECT_THROW(block.set(property, "7"), Poco::RangeException);
        EXPECT_THROW(block.set(property, "seven"), Poco::DataFormatException);
        EXPECT_EQ("6", block.get(property));
        harness.destroy(block);
    }
}

TEST(ConversionBlocksTest, ImageToMatrix)
{
    // Values are carried over row by row without scaling, so 250 stays 250 and -1.5 stays -1.5. A
    // three-channel image has no single value per element, so nothing is sent for it, just as when
    // no input arrives.
    const std::vector<ImageCase> cases = {
        {"elementsInPlace",
         "FilterImagingConvertToEigenMat",
         {},
         {{{{"in", image(2, 3, CV_8UC1, {1, 2, 3, 4, 5, 250}), 1.0}},
           {{"out", BlockTest::matrix(2, 3, {1, 2, 3, 4, 5, 250})}}},
          {{{"in", image(1, 2, CV_32FC1, {-1.5, 0.25}), 2.0}},
           {{"out", BlockTest::matrix(1, 2, {-1.5, 0.25})}}}}},
        {"threeChannelsDropped",
         "FilterImagingConvertToEigenMat",
         {},
         {{{{"in", image(1, 1, CV_8UC3, {1, 2, 3}), 1.0}}, {nothing("out")}},
          {{}, {nothing("out")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

} // namespace
