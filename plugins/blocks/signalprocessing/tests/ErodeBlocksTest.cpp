// The erode blocks: which rows and columns they keep, what they send when
// nothing is left, and that the relative block's kept band never leaves its
// input whatever the rounding.
#include "BlockTest/BlockHarness.h"

#include "Weft/Blocks/SignalProcessing/ErodeBand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Weft::Blocks::ErodeBand;

// rows x 3, element (r, c) = 10 r + c, so every kept block shows where it came from.
CvxMatrixXd fixture(Eigen::Index rows)
{
    CvxMatrixXd value(rows, 3);
    for (Eigen::Index r = 0; r < rows; ++r)
        for (Eigen::Index c = 0; c < 3; ++c)
            value(r, c) = static_cast<double>(10 * r + c);
    return value;
}

// Erosion along the rows; the same case turned to columns uses the left,
// right and minimum-column properties on the transposed fixture.
struct ErodeCase
{
    Eigen::Index rows;
    // In the properties' text form: top, bottom and, for the absolute block, the minimum.
    const char* before;
    const char* after;
    const char* minimum;
    // First and last kept row; last below first for an empty result.
    Eigen::Index first;
    Eigen::Index last;
};

struct Direction
{
    const char* name;
    bool columns;
};

const Direction directions[] = {{"rows", false}, {"columns", true}};

class ErodeBlocksTest : public ::testing::Test
{
protected:
    // Runs each case in both directions and, for empty results, with and
    // without "FwdEmptyMat".
    void run(const char* type, const std::vector<ErodeCase>& cases, const char* suffix)
    {
        for (const ErodeCase& c : cases)
            for (const Direction& direction : directions)
                for (const char* forward : {"0", "1"})
                    runOne(type, c, direction, forward, suffix);
    }

    void runOne(const char* type, const ErodeCase& c, const Direction& direction,
                const char* forward, const std::string& suffix)
    {
        SCOPED_TRACE(std::string(type) + " " + direction.name + " " + std::to_string(c.rows) +
                     " rows, " + c.before + " / " + c.after + " / " +
                     (c.minimum ? c.minimum : "-") + ", FwdEmptyMat " + forward);
        BlockTest::TestedBlock& block = harness.create(type);
        const std::string before = direction.columns ? "LeftErode" : "TopErode";
        const std::string after = direction.columns ? "RightErode" : "BottomErode";
        block.set(before + suffix, c.before);
        block.set(after + suffix, c.after);
        if (c.minimum)
            block.set(direction.columns ? "MinCols" : "MinRows", c.minimum);
        block.set("FwdEmptyMat", forward);
        const CvxMatrixXd input = fixture(c.rows);
        block.feed("in", direction.columns ? CvxMatrixXd(input.transpose()) : input, 7.0);
        harness.pass();
        if (c.last < c.first)
        {
            if (std::string(forward) == "1")
            {
                EXPECT_TRUE(BlockTest::isOutput(block.output("out"), CvxMatrixXd(0, 0), 7.0));
            }
            else
            {
                EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
            }
        }
        else
        {
            const CvxMatrixXd kept = input.middleRows(c.first, c.last - c.first + 1);
            EXPECT_TRUE(
                BlockTest::isOutput(block.output("out"),
                                    direction.columns ? CvxMatrixXd(kept.transpose()) : kept, 7.0));
        }
        harness.destroy(block);
    }

    BlockTest::BlockHarness harness{"WeftPluginSignalProcessingInternal-1.3.3"};
};

TEST_F(ErodeBlocksTest, absoluteErodeKeepsItsBandAndMinimum)
{
    run("FilterAbsoluteErode",
        {
            {10, "2", "3", "0", 2, 6},
            {10, "4", "4", "6", 2, 7},
            // Of an odd deficit the extra row goes above.
            {10, "4", "3", "6", 2, 7},
            {10, "0", "8", "4", 0, 3},
            {10, "8", "0", "4", 6, 9},
            {10, "5", "5", "3", 3, 5},
            {10, "5", "5", "0", 0, -1},
            {10, "0", "0", "0", 0, 9},
            {10, "200000", "200000", "4", 3, 6},
            {4, "0", "0", "6", 0, 3},
            {4, "3", "3", "6", 0, 3},
        },
        "");
}

TEST_F(ErodeBlocksTest, relativeErodeRoundsToWholeRows)
{
    run("FilterRelativeErode",
        {
            {10, "10", "20", nullptr, 1, 7},
            {5, "10", "20", nullptr, 0, 3},
            {3, "50", "0", nullptr, 1, 2},
            {7, "10", "10", nullptr, 1, 6},
            {10, "60", "50", nullptr, 0, -1},
            {10, "0", "0", nullptr, 0, 9},
            {10, "100", "0", nullptr, 0, -1},
            // The two roundings would pass the end; the band ends at the last row.
            {125, "35.6", "0", nullptr, 44, 124},
        },
        " (%)");
}

TEST_F(ErodeBlocksTest, emptyInputsAreEmptyResults)
{
    for (const char* type : {"FilterAbsoluteErode", "FilterRelativeErode"})
        for (const char* forward : {"0", "1"})
        {
            SCOPED_TRACE(std::string(type) + " FwdEmptyMat " + forward);
            BlockTest::TestedBlock& block = harness.create(type);
            block.set("FwdEmptyMat", forward);
            if (std::string(type) == "FilterAbsoluteErode")
                block.set("MinRows", "2");
            block.feed("in", CvxMatrixXd(0, 0), 3.0);
            harness.pass();
            if (std::string(forward) == "1")
            {
                EXPECT_TRUE(BlockTest::isOutput(block.output("out"), CvxMatrixXd(0, 0), 3.0));
            }
            else
            {
                EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
            }
            harness.pass();
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
            harness.destroy(block);
        }
}

::testing::AssertionResult insideAndSized(const ErodeBand& band, Eigen::Index size,
                                          Eigen::Index expectedCount)
{
    if (band.count != expectedCount)
        return ::testing::AssertionFailure() << "count " << band.count;
    if (band.count > 0 && (band.first < 0 || band.first + band.count > size))
        return ::testing::AssertionFailure() << "band " << band.first << " + " << band.count;
    return ::testing::AssertionSuccess();
}

TEST(ErodeBandTest, relativeBandStaysInsideForEveryPercentage)
{
    for (Eigen::Index size = 1; size <= 200; ++size)
        for (int before = 0; before <= 1000; ++before)
            for (int after = 0; before + after <= 1000; after += 7)
            {
                const double top = before * 0.1;
                const double bottom = after * 0.1;
                const ErodeBand band = Weft::Blocks::relativeErodeBand(size, top, bottom);
                const double keptReal = static_cast<double>(size) * (100.0 - top - bottom) / 100.0;
                const auto count = static_cast<Eigen::Index>(std::floor(keptReal + 0.5));
                ASSERT_TRUE(insideAndSized(band, size, count > 0 ? count : 0))
                    << size << " lines, " << top << " % / " << bottom << " %";
            }
}

TEST(ErodeBandTest, absoluteBandStaysInsideAndKeepsTheMinimum)
{
    for (Eigen::Index size = 1; size <= 24; ++size)
        for (int before = 0; before <= 26; ++before)
            for (int after = 0; after <= 26; ++after)
                for (int minimum = 0; minimum <= 26; ++minimum)
                {
                    const ErodeBand band =
                        Weft::Blocks::absoluteErodeBand(size, before, after, minimum);
                    const Eigen::Index remaining = size - before - after;
                    Eigen::Index count =
                        std::max<Eigen::Index>(remaining, std::min<Eigen::Index>(minimum, size));
                    if (minimum == 0 && remaining <= 0)
                        count = 0;
                    ASSERT_TRUE(insideAndSized(band, size, count))
                        << size << " lines, " << before << " / " << after << " / " << minimum;
                }
}

} // namespace
