// Similarity measures against the numpy table.
#include "BlockTest/OracleTable.h"
#include "ImagingTest/ImagePassTable.h"

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;

// Each table row is one case: the first input holds the channel count, the next two the images,
// and the output the expected similarity. The row count is asserted first, because a table read
// short would otherwise pass with fewer cases.
TEST(SimilarityBlocksTest, MatchesTheTable)
{
    BlockTest::BlockHarness harness(Plugin);
    const auto table = BlockTest::readOracleTable(ORACLE_DIR "/Similarity.table");
    ASSERT_EQ(14u, table.size());
    for (const BlockTest::OracleCase& row : table)
    {
        SCOPED_TRACE(row.where);
        // The structural similarity works in 32-bit floats, numpy in doubles.
        BlockTest::Match match;
        match.tolerance = row.type == "FilterImagingSimilarityMSSIM" ? 1e-4 : 1e-9;
        // The table stores plain matrices, so the channel count has to come from the row: a 3
        // gives CV_8UC3 for both images.
        const int type = CV_8UC(static_cast<int>((*row.inputs[0])(0, 0)));
        runImageCases(harness,
                      {{row.name,
                        row.type,
                        {},
                        {{{{"inMat1", imageOf(*row.inputs[1], type), 1.0},
                           {"inMat2", imageOf(*row.inputs[2], type), 1.0}},
                          {{"similarity", *row.outputs[0]}}}}}},
                      match);
    }
}

// The L1 block drops a pair of unequal sizes silently, while PSNR lets the OpenCV exception out of
// the pass. In "dropped", the wide image fed alone on pass 2 gives nothing, which shows that the
// wide inMat2 of pass 1 is gone. Pass 3 completes a pair of equal images, hence 0.
TEST(SimilarityBlocksTest, MismatchedPairs)
{
    const cv::Mat narrow(10, 10, CV_8UC1, cv::Scalar(1));
    const cv::Mat wide(10, 11, CV_8UC1, cv::Scalar(1));
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness,
                  {{"dropped",
                    "FilterImagingSimilarityNormL1",
                    {},
                    {{{{"inMat1", narrow, 1.0}, {"inMat2", wide, 1.0}}, {nothing("similarity")}},
                     {{{"inMat1", wide, 2.0}}, {nothing("similarity")}},
                     {{{"inMat2", wide, 3.0}}, {{"similarity", BlockTest::m({0})}}}}},
                   {"waitsForItsPartner",
                    "FilterImagingSimilarityPSNR",
                    {},
                    {{{{"inMat1", narrow, 1.0}}, {nothing("similarity")}},
                     {{{"inMat2", narrow, 2.0}}, {{"similarity", BlockTest::m({0})}}}}}});

    BlockTest::TestedBlock& psnr = harness.create("FilterImagingSimilarityPSNR");
    ImagePins images(harness, psnr);
    images.feed("inMat1", narrow, 1.0);
    images.feed("inMat2", wide, 1.0);
    EXPECT_THROW(harness.pass(), cv::Exception);
    images.feed("inMat1", narrow, 2.0);
    // Every pixel now differs by 1, so the mean squared error is 1 and the result is 20 *
    // log10(255 / 1) = 48.1308. It also shows that the block still works after the exception.
    images.feed("inMat2", narrow + 1, 2.0);
    harness.pass();
    ASSERT_TRUE(psnr.output("similarity").has_value());
    EXPECT_NEAR(48.1308, psnr.output("similarity")->value(0, 0), 1e-4);
}

} // namespace
