// Descriptor matching, the selection of matched points and the drawing of
// matches, on descriptor and point tables small enough to know the answer.
#include "ImagingTest/FeatureScenes.h"
#include "ImagingTest/ImagePassTable.h"

#include "Weft/Blocks/Imaging/FeatureMatrices.h"
#include "Weft/Blocks/Imaging/MatchingBlocks.h"

#include <opencv2/features2d.hpp>

#include <gtest/gtest.h>

namespace
{

using namespace ImagingTest;

// Elements are given row by row, as in f(2, 2, {5, 6, 1, 2}) for the points (5, 6) and (1, 2).
cv::Mat f(int rows, int cols, std::initializer_list<double> elements)
{
    return image(rows, cols, CV_32FC1, elements);
}

// Rows of bytes, far apart from one another in Hamming distance.
cv::Mat bytes(int rows, int cols, unsigned int seed)
{
    cv::Mat matrix(rows, cols, CV_8UC1);
    // The fixed seed gives the same bytes on every run. The upper bound is exclusive, so values
    // run from 0 to 255.
    cv::RNG(seed).fill(matrix, cv::RNG::UNIFORM, 0, 256);
    return matrix;
}

// Expected matches go through the same writeMatches() that the library offers, so the tests
// compare which matches were found and don't spell out the matrix layout again.
cv::Mat matchMatrix(const std::vector<cv::DMatch>& matches)
{
    cv::Mat matrix;
    Weft::Blocks::Imaging::writeMatches(matches, matrix);
    return matrix;
}

TEST(MatchingBlocksTest, MatcherSendsTheBruteForceMatches)
{
    const cv::Mat query = bytes(8, 32, 1);
    // The train set: the query rows in reverse order, two bits changed in each.
    cv::Mat train(8, 32, CV_8UC1);
    for (int i = 0; i < 8; ++i)
    {
        query.row(7 - i).copyTo(train.row(i));
        // 0x11 has two bits set, so the exclusive or flips exactly two bits of one byte and puts
        // each train row at Hamming distance 2 from its query row.
        train.at<uchar>(i, 3) ^= 0x11;
    }
    std::vector<cv::DMatch> expected;
    // Train row i came from query row 7 - i, so the partner of query row i is train row 7 - i: row
    // 0 matches row 7, with distance 2.
    for (int i = 0; i < 8; ++i)
        expected.emplace_back(i, 7 - i, 0, 2.0f);
    cv::Mat floats;
    query.convertTo(floats, CV_32F);
    std::vector<cv::DMatch> l2;
    // The reference result comes from OpenCV itself, with cross-checking on: a pair stays only
    // when each row is the other's nearest. Matched against itself, each row finds itself at
    // distance 0.
    cv::BFMatcher(cv::NORM_L2, true).match(floats, floats, l2);

    // Setting matcher to 2 selects the Hamming matcher here. Four rows are too few on either side,
    // which is why fourRows shortens first one matrix and then the other; columnCounts pairs 32
    // columns with 16. In secondLate the second matrix, unlike the first, waits: the one fed in
    // pass 2 is matched with the first matrix of pass 3.
    const std::vector<ImageCase> cases = {
        {"hamming",
         "FilterImagingDescriptorMatcher",
         {{"matcher", "2"}},
         {{{{"descriptor1", query, 1.0}, {"descriptor2", train, 1.0}},
           {{"matches", matchMatrix(expected)}}}}},
        {"l2ByDefault",
         "FilterImagingDescriptorMatcher",
         {},
         {{{{"descriptor1", floats, 1.0}, {"descriptor2", floats, 1.0}},
           {{"matches", matchMatrix(l2)}}}}},
        {"fourRows",
         "FilterImagingDescriptorMatcher",
         {{"matcher", "2"}},
         {{{{"descriptor1", query.rowRange(0, 4).clone(), 1.0}, {"descriptor2", train, 1.0}},
           {nothing("matches")}},
          {{{"descriptor1", query, 2.0}, {"descriptor2", train.rowRange(0, 4).clone(), 2.0}},
           {nothing("matches")}}}},
        {"columnCounts",
         "FilterImagingDescriptorMatcher",
         {{"matcher", "2"}},
         {{{{"descriptor1", query, 1.0}, {"descriptor2", train.colRange(0, 16).clone(), 1.0}},
           {nothing("matches")}}}},
        // The first matrix is dropped when the second is late.
        {"secondLate",
         "FilterImagingDescriptorMatcher",
         {{"matcher", "2"}},
         {{{{"descriptor1", query, 1.0}}, {nothing("matches")}},
          {{{"descriptor2", train, 2.0}}, {nothing("matches")}},
          {{{"descriptor1", query, 3.0}}, {{"matches", matchMatrix(expected)}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

TEST(MatchingBlocksTest, MatcherRebuildsOnceForEachSetting)
{
    const cv::Mat query = bytes(8, 32, 1);
    BlockTest::BlockHarness harness(featurePlugin());
    BlockTest::TestedBlock& block = harness.create("FilterImagingDescriptorMatcher");
    ImagePins images(harness, block);
    // The build count is no property of the block, so the test needs the concrete class. A cast of
    // a reference throws std::bad_cast when the type is wrong.
    const auto& matcher =
        dynamic_cast<Weft::Blocks::FilterImagingDescriptorMatcher&>(block.filter());
    // One complete match, of the descriptors with themselves. Both inputs get the same time, and a
    // result is required so that a pass that did nothing can't pass for a saved rebuild.
    const auto matchPass = [&](double time)
    {
        images.feed("descriptor1", query, time);
        images.feed("descriptor2", query, time);
        harness.pass();
        EXPECT_TRUE(images.output("matches").has_value());
    };
    block.set("matcher", "2");
    matchPass(1.0);
    // The second match with unchanged settings has to reuse the matcher of the first.
    matchPass(2.0);
    EXPECT_EQ(1u, matcher.getBuildCount());
    // The change alone builds nothing: the count stays 1 over the empty pass, becomes 2 at the
    // next match and is still 2 after the one that follows.
    block.set("crossCheck", "1");
    // Only a pass that matches builds.
    harness.pass();
    EXPECT_EQ(1u, matcher.getBuildCount());
    matchPass(3.0);
    matchPass(4.0);
    EXPECT_EQ(2u, matcher.getBuildCount());
}

// The third input is read in one of two ways. With selectWithMask at 0, each row holds an index
// into feature1 and one into feature2. By default it is a mask, where row i keeps or drops point i
// of both lists. Either way, row k of one output belongs to row k of the other.
TEST(MatchingBlocksTest, SelectGivesAlignedPointLists)
{
    // Key point rows have seven columns, of which the first two, x and y, reach the output.
    const cv::Mat keyPoints1 =
        f(3, 7, {1, 2, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0});
    const cv::Mat keyPoints2 = f(2, 7, {10, 20, 0, 0, 0, 0, 0, 30, 40, 0, 0, 0, 0, 0});
    const cv::Mat points1 = f(3, 2, {1, 2, 3, 4, 5, 6});
    const cv::Mat points2 = f(3, 2, {10, 20, 30, 40, 50, 60});
    // No rows but still two columns: a match list without entries gives empty point lists, which
    // is not the same as sending nothing.
    const cv::Mat noPoints(0, 2, CV_32FC1);
    // Indexes are truncated: the row 0.9, 1.7 names points 0 and 1 and so gives (1, 2) with (30,
    // 40). Of the rows (3, 0), (0, 2), (-1, 1) and (1, 1), only the last stays, as feature1 has
    // three points and feature2 two. In a mask any value that isn't zero after truncation keeps
    // its point, so -1.2 does. A mask of four rows over lists of three and two points stops at the
    // shorter list. Refused are points of one column, a mask of doubles and points of doubles.
    const std::vector<ImageCase> cases = {
        {"indexes",
         "FilterImagingFeatureMatcherSelect",
         {{"selectWithMask", "0"}},
         {{{{"feature1", keyPoints1, 1.0},
            {"feature2", keyPoints2, 1.0},
            {"matches", f(2, 4, {2, 0, 0, 1.5, 0.9, 1.7, 0, 3}), 1.0}},
           {{"feature1Matches", f(2, 2, {5, 6, 1, 2})},
            {"feature2Matches", f(2, 2, {10, 20, 30, 40})}}}}},
        {"noMatches",
         "FilterImagingFeatureMatcherSelect",
         {{"selectWithMask", "0"}},
         {{{{"feature1", keyPoints1, 1.0},
            {"feature2", keyPoints2, 1.0},
            {"matches", cv::Mat(0, 4, CV_32FC1), 1.0}},
           {{"feature1Matches", noPoints}, {"feature2Matches", noPoints}}}}},
        // Rows naming a point that is not there are left out.
        {"indexesOutside",
         "FilterImagingFeatureMatcherSelect",
         {{"selectWithMask", "0"}},
         {{{{"feature1", keyPoints1, 1.0},
            {"feature2", keyPoints2, 1.0},
            {"matches", f(4, 2, {3, 0, 0, 2, -1, 1, 1, 1}), 1.0}},
           {{"feature1Matches", f(1, 2, {3, 4})}, {"feature2Matches", f(1, 2, {30, 40})}}}}},
        {"indexesNeedTwoColumns",
         "FilterImagingFeatureMatcherSelect",
         {{"selectWithMask", "0"}},
         {{{{"feature1", keyPoints1, 1.0},
            {"feature2", keyPoints2, 1.0},
            {"matches", f(1, 1, {0}), 1.0}},
           {nothing("feature1Matches"), nothing("feature2Matches")}}}},
        // Truncation makes 0.5 and -0.7 zero.
        {"mask",
         "FilterImagingFeatureMatcherSelect",
         {},
         {{{{"feature1", points1, 1.0},
            {"feature2", points2, 1.0},
            {"matches", f(3, 1, {0.5, -1.2, -0.7}), 1.0}},
           {{"feature1Matches", f(1, 2, {3, 4})}, {"feature2Matches", f(1, 2, {30, 40})}}},
          {{{"feature1", points1, 2.0},
            {"feature2", points2, 2.0},
            {"matches", f(3, 1, {1, 0, 2}), 1.0}},
           {{"feature1Matches", f(2, 2, {1, 2, 5, 6})},
            {"feature2Matches", f(2, 2, {10, 20, 50, 60})}}}}},
        {"maskLongerThanPoints",
         "FilterImagingFeatureMatcherSelect",
         {},
         {{{{"feature1", points1, 1.0},
            {"feature2", points2.rowRange(0, 2).clone(), 1.0},
            {"matches", f(4, 1, {1, 1, 1, 1}), 1.0}},
           {{"feature1Matches", f(2, 2, {1, 2, 3, 4})},
            {"feature2Matches", f(2, 2, {10, 20, 30, 40})}}}}},
        {"refusedInputs",
         "FilterImagingFeatureMatcherSelect",
         {},
         {{{{"feature1", points1.col(0).clone(), 1.0},
            {"feature2", points2, 1.0},
            {"matches", f(3, 1, {1, 1, 1}), 1.0}},
           {nothing("feature1Matches"), nothing("feature2Matches")}},
          {{{"feature1", points1, 2.0},
            {"feature2", points2, 2.0},
            {"matches", image(3, 1, CV_64FC1, {1, 1, 1}), 1.0}},
           {nothing("feature1Matches"), nothing("feature2Matches")}},
          {{{"feature1", points1, 3.0},
            {"feature2", image(3, 2, CV_64FC1, {1, 2, 3, 4, 5, 6}), 3.0},
            {"matches", f(3, 1, {1, 1, 1}), 1.0}},
           {nothing("feature1Matches"), nothing("feature2Matches")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    runImageCases(harness, cases);
}

// Two black 100 x 100 images with key points far apart.
struct MatchDrawing
{
    // Both inputs of a scene share this image. The two are drawn side by side, so x = 80 in the
    // second image is x = 180 in the output, and the links run level at heights 20 and 80.
    const cv::Mat black = cv::Mat(100, 100, CV_8UC3, cv::Scalar::all(0));
    const cv::Mat points1 = f(2, 2, {20, 20, 20, 80});
    const cv::Mat points2 = f(2, 2, {80, 20, 80, 80});

    // The output pixel between the two key points of row 0: on a link only.
    static bool linksFirstRow(const cv::Mat& drawn)
    {
        // at() takes the row first: this is y = 20, x = 130, well away from the key points at x =
        // 20 and x = 180, so any colour there comes from the link.
        return drawn.at<cv::Vec3b>(20, 130) != cv::Vec3b(0, 0, 0);
    }
    static bool linksSecondRow(const cv::Mat& drawn)
    {
        return drawn.at<cv::Vec3b>(80, 130) != cv::Vec3b(0, 0, 0);
    }
};

TEST(MatchingBlocksTest, DrawmatchesLinksMatchedKeyPoints)
{
    const MatchDrawing scene;
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
        // Without a value the matches input is not fed at all.
        std::optional<cv::Mat> matches;
        // Whether the link at height 20, and below it the one at height 80, must be visible.
        bool first;
        // With forceLinks and no matches, key points are paired row by row. The match row 1, 1, 0,
        // 3 links the second points only. In indexOutside the row naming point 5 of two is
        // dropped, while the row 0, 0 is still drawn. The mask 0, 1 hides the first pair and keeps
        // the second.
        bool second;
    } rows[] = {
        {"forceLinks", {{"forceLinks", "1"}}, std::nullopt, true, true},
        {"noLinks", {}, std::nullopt, false, false},
        {"matchMatrix", {}, f(1, 4, {1, 1, 0, 3}), false, true},
        {"matchesOfDoubles", {}, image(1, 4, CV_64FC1, {0, 0, 0, 3}), true, false},
        // A link to a key point that is not there is left out.
        {"indexOutside", {}, f(2, 4, {0, 0, 0, 1, 1, 5, 0, 1}), true, false},
        {"mask", {{"matchesMask", "1"}}, image(2, 1, CV_8UC1, {0, 1}), false, true},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BlockTest::TestedBlock& block = harness.create("FilterImagingDrawmatches");
        {
            // Lives in an inner scope so that it is gone before the block it works on is destroyed
            // below.
            ImagePins images(harness, block);
            for (const auto& setting : row.settings)
                block.set(setting.first, setting.second);
            images.feed("image1", scene.black, 1.0);
            images.feed("feature1", scene.points1, 1.0);
            images.feed("image2", scene.black, 1.0);
            images.feed("feature2", scene.points2, 1.0);
            if (row.matches)
                images.feed("matches", *row.matches, 1.0);
            harness.pass();
            const ImageOutput& drawn = images.output("imageWithMatches");
            ASSERT_TRUE(drawn.has_value());
            // Two images 100 wide, side by side; cv::Size gives the width first.
            EXPECT_EQ(cv::Size(200, 100), drawn->image.size());
            EXPECT_EQ(row.first, MatchDrawing::linksFirstRow(drawn->image));
            EXPECT_EQ(row.second, MatchDrawing::linksSecondRow(drawn->image));
            // Unmatched key points are drawn too.
            EXPECT_NE(cv::Vec3b(0, 0, 0), drawn->image.at<cv::Vec3b>(17, 20));
        }
        // Each row gets a new block, so no setting or held input carries over to the next.
        harness.destroy(block);
    }
}

TEST(MatchingBlocksTest, DrawmatchesRefusesAMaskOfTheWrongSize)
{
    const MatchDrawing scene;
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterImagingDrawmatches");
    ImagePins images(harness, block);
    block.set("matchesMask", "1");
    // The matches input is left out, so each step below decides for itself what to feed there.
    const auto feedAll = [&](double time)
    {
        images.feed("image1", scene.black, time);
        images.feed("feature1", scene.points1, time);
        images.feed("image2", scene.black, time);
        images.feed("feature2", scene.points2, time);
    };
    feedAll(1.0);
    // Three mask rows for two pairs of key points.
    images.feed("matches", image(3, 1, CV_8UC1, {1, 1, 1}), 1.0);
    harness.pass();
    EXPECT_FALSE(images.output("imageWithMatches").has_value());
    // All five were consumed: nothing is left for a pass without inputs,
    // and the next images are drawn without links.
    harness.pass();
    EXPECT_FALSE(images.output("imageWithMatches").has_value());
    // The mask setting is still on, but no matches are fed: that isn't an error, and the images
    // are drawn without links.
    feedAll(2.0);
    harness.pass();
    ASSERT_TRUE(images.output("imageWithMatches").has_value());
    EXPECT_FALSE(MatchDrawing::linksFirstRow(images.output("imageWithMatches")->image));
    // A mask that is not 8-bit, and a match matrix of three columns, are refused.
    block.set("matchesMask", "1");
    feedAll(3.0);
    // Two rows is the right length here, so the element type is the only reason to refuse it.
    images.feed("matches", f(2, 1, {1, 1}), 3.0);
    harness.pass();
    EXPECT_FALSE(images.output("imageWithMatches").has_value());
    // From here on the matches input is read as rows of indexes, not as a mask.
    block.set("matchesMask", "0");
    feedAll(4.0);
    images.feed("matches", f(1, 3, {0, 0, 0}), 4.0);
    harness.pass();
    EXPECT_FALSE(images.output("imageWithMatches").has_value());
}

} // namespace
