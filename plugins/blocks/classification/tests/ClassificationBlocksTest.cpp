// The classification blocks: the confusion matrix and its statistics, its
// class count and files, majority votes and look-up tables.
#include "BlockTest/BlockHarness.h"

#include <gtest/gtest.h>

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/TemporaryFile.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using BlockTest::matrix;

namespace
{

// Ends in the version given in the plug-in's record, so the two have to change together.
const char* const kPlugin = "WeftPluginClassification-0.1.0";
// Serves as an input value and, in the vote cases, as the mark for "nothing sent".
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The pins emitAll flushes together; a pin added there belongs here too.
const std::vector<std::string> kOutputs = {"AbsoluteConfusionMatrix", "RelativeConfusionMatrix",
                                           "AbsoluteRejections",      "RelativeRejections",
                                           "RealisationsPerClass",    "GoodDetectionRate",
                                           "ContingencyPerClass",     "Statistics"};

// Binary mode keeps line ends as written, since the tests compare exact bytes. A file that cannot
// be opened reads as an empty text.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a fresh block, which starts with one class; tests that need more set
// NumberOfClasses first.
class ConfusionMatrixTest : public ::testing::Test
{
protected:
    // Feeds both identifiers with the same time and runs one pass, so one call is one sample for
    // the block.
    void sample(double truth, double estimation, double time)
    {
        block.feed("IDtruth", matrix(1, 1, {truth}), time);
        block.feed("IDestimation", matrix(1, 1, {estimation}), time);
        harness.pass();
    }

    ::testing::AssertionResult emitted(const std::string& pin, const CvxMatrixXd& expected,
                                       double time)
    {
        BlockTest::Match match;
        // Quotients such as 1/3 have no exact binary form, so the values are compared with a small
        // margin.
        match.tolerance = 1e-12;
        return BlockTest::isOutput(block.output(pin), expected, time, match);
    }

    BlockTest::BlockHarness harness{kPlugin};
    // Declared after the harness because it is created from it; members are initialized in order
    // of declaration. The log test looks for the name "confusion".
    BlockTest::TestedBlock& block = harness.create("FilterConfusionMatrix", "confusion");
};

// Feeds a hit for class 0, a 0 taken for 1, a hit for class 1 and a rejection of class 2, then
// checks every output at time 4, the time of the last sample.
TEST_F(ConfusionMatrixTest, CountsThreeClassesWithARejection)
{
    block.set("NumberOfClasses", "3");
    sample(0, 0, 1);
    sample(0, 1, 2);
    sample(1, 1, 3);
    sample(2, -1, 4);
    for (const std::string& pin : kOutputs)
        EXPECT_TRUE(block.output(pin).has_value()) << pin;
    EXPECT_TRUE(emitted("AbsoluteConfusionMatrix", matrix(3, 3, {1, 1, 0, 0, 1, 0, 0, 0, 0}), 4));
    EXPECT_TRUE(
        emitted("RelativeConfusionMatrix", matrix(3, 3, {0.5, 0.5, 0, 0, 1, 0, 0, 0, 0}), 4));
    EXPECT_TRUE(emitted("RealisationsPerClass", matrix(3, 1, {2, 1, 1}), 4));
    EXPECT_TRUE(emitted("AbsoluteRejections", matrix(3, 1, {0, 0, 1}), 4));
    EXPECT_TRUE(emitted("RelativeRejections", matrix(3, 1, {0, 0, 1}), 4));
    // Two of the four samples lie on the diagonal; the rejection counts in the divisor.
    EXPECT_TRUE(emitted("GoodDetectionRate", matrix(1, 1, {0.5}), 4));
    // Class 0: TP 1, FN 1, TN 1, FP 0; class 1: TP 1, FN 0, TN 1, FP 1;
    // class 2 has no counted sample but a rejection.
    EXPECT_TRUE(
        emitted("ContingencyPerClass", matrix(3, 4, {1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 3, 0}), 4));
    // Class 0 has accuracy (1 + 1) / 3, F1 = 2 * 0.5 * 1 / 1.5 = 2/3, and the last column is (1 *
    // 1 - 0 * 1) / sqrt(1 * 2 * 1 * 2) = 0.5.
    const double third = 1.0 / 3.0;
    EXPECT_TRUE(emitted("Statistics",
                        matrix(3, 9, {1,   0.5, 0.5, 1,   0.5, 0.5, 2 * third, 2 * third, 0.5, //
                                      0.5, 1,   1,   0.5, 0,   0,   2 * third, 2 * third, 0.5, //
                                      0,   1,   0,   1,   0,   1,   1,         0,         0}),
                        4));
}

// Class 2 is neither fed nor estimated, so its precision and recall have empty denominators and
// must come out as 0, not NaN.
TEST_F(ConfusionMatrixTest, ClassWithoutSamplesHasZeroRecallAndPrecision)
{
    block.set("NumberOfClasses", "3");
    sample(0, 0, 1);
    sample(1, 0, 2);
    sample(1, 1, 3);
    // Class 2: TP 0, FN 0, FP 0, TN 3: [0, NPV, 0, TNR, 1 - NPV, 1, ACC, 0, 0].
    ASSERT_TRUE(block.output("Statistics").has_value());
    // Copied into a matrix that owns its elements, so the row stays valid whatever becomes of the
    // object that output returns. NPV and TNR are both 3 / 3 here.
    const CvxMatrixXd row = block.output("Statistics")->value.row(2);
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 9, {0, 1, 0, 1, 0, 1, 1, 0, 0}), row));
}

// Runs the cases through one block, so the counts add up and the totals at the end also show that
// dropped samples left no trace.
TEST_F(ConfusionMatrixTest, IdentifiersAreTruncatedAndOutOfRangeSamplesDropped)
{
    block.set("NumberOfClasses", "2");
    struct Case
    {
        double truth;
        double estimation;
        bool counted;
    };
    const std::vector<Case> cases = {
        {0, -0.5, true},   // truncates to class 0, not a rejection
        {1.9, 1.2, true},  // class 1 as 1
        {1, -1.5, true},   // a rejection of class 1
        {2, 0, false},     // truth N
        {-1, 0, false},    // negative truth
        {0, 2, false},     // estimation N
        {kNan, 0, false},  // NaN truth
        {0, kNan, false},  // NaN estimation
        {1e300, 0, false}, // far outside any int
        {0, 1e300, false},
    };
    double time = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.truth) + " " + std::to_string(c.estimation));
        sample(c.truth, c.estimation, time);
        // A dropped sample must send nothing at all, not repeat the previous matrix.
        if (c.counted)
            EXPECT_TRUE(block.output("AbsoluteConfusionMatrix").has_value());
        else
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("AbsoluteConfusionMatrix")));
        time += 1;
    }
    // Only the first three cases count: (0, -0.5) lands in cell (0,0), (1.9, 1.2) in cell (1,1),
    // and (1, -1.5) is a rejection of class 1.
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(2, 2, {1, 0, 0, 1}),
                                         block.heldValue("AbsoluteConfusionMatrix")));
    EXPECT_TRUE(
        BlockTest::matricesMatch(matrix(2, 1, {0, 1}), block.heldValue("AbsoluteRejections")));
}

// Feeds the two inputs in separate passes, with the estimation first.
TEST_F(ConfusionMatrixTest, EstimationWaitsForItsTruth)
{
    block.feed("IDestimation", matrix(1, 1, {0}), 7);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("AbsoluteConfusionMatrix")));
    block.feed("IDtruth", matrix(1, 1, {0}), 9);
    harness.pass();
    // Time 7 belongs to the estimation; the truth that completed the pair came with 9. One class
    // is the starting count, hence the 1x1 matrix.
    EXPECT_TRUE(emitted("AbsoluteConfusionMatrix", matrix(1, 1, {1}), 7));
}

// Goes through the three paths of the class count callback: zero is refused, the same value
// changes nothing, another value starts afresh.
TEST_F(ConfusionMatrixTest, NumberOfClassesZeroSameAndNew)
{
    block.set("NumberOfClasses", "2");
    sample(1, 1, 5);

    // The refusal is silent: no exception, the property just reads 2 again.
    block.set("NumberOfClasses", "0");
    EXPECT_EQ(block.get("NumberOfClasses"), "2");
    block.set("NumberOfClasses", "2");
    // The sample counted before both settings is still there.
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(2, 2, {0, 0, 0, 1}),
                                         block.heldValue("AbsoluteConfusionMatrix")));

    // Another count zeroes and sends everything at once, with the time of
    // the last estimation.
    block.set("NumberOfClasses", "3");
    // No sample is fed before this pass, so what is sent comes from the change of the count alone.
    harness.pass();
    EXPECT_TRUE(emitted("AbsoluteConfusionMatrix", CvxMatrixXd::Zero(3, 3), 5));
    EXPECT_TRUE(emitted("RealisationsPerClass", CvxMatrixXd::Zero(3, 1), 5));
    EXPECT_TRUE(emitted("Statistics", CvxMatrixXd::Zero(3, 9), 5));
    // Identifier 2 is valid only with three classes, so this shows that the range check moved
    // along with the matrix shapes.
    sample(2, 2, 6);
    EXPECT_TRUE(emitted("AbsoluteConfusionMatrix", matrix(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 1}), 6));
}

// Both refusals must leave the property, the matrices and the counted sample as they were.
TEST_F(ConfusionMatrixTest, ACountTooLargeKeepsEverything)
{
    block.set("NumberOfClasses", "2");
    sample(1, 0, 5);
    // 50000 squared is 2500000000, more than a signed int holds, so resize throws before it builds
    // a matrix.
    EXPECT_THROW(block.set("NumberOfClasses", "50000"), std::bad_alloc);
    // This count fits an unsigned int but not an int, so it is refused before the cast and resize
    // is not reached.
    EXPECT_THROW(block.set("NumberOfClasses", "3000000000"), Poco::RangeException);
    EXPECT_EQ(block.get("NumberOfClasses"), "2");
    sample(1, 1, 6);
    // Row 1 is {1,1}: the first 1 was counted before the refused settings, the second after them.
    EXPECT_TRUE(emitted("AbsoluteConfusionMatrix", matrix(2, 2, {0, 0, 1, 1}), 6));
}

// Reset drops the counts but keeps the number of classes.
TEST_F(ConfusionMatrixTest, ResetZeroesTheCounts)
{
    block.set("NumberOfClasses", "2");
    sample(1, 0, 5);
    block.command("Reset");
    EXPECT_TRUE(BlockTest::matricesMatch(CvxMatrixXd::Zero(2, 2),
                                         block.heldValue("AbsoluteConfusionMatrix")));
    EXPECT_EQ(block.get("NumberOfClasses"), "2");
}

// Sets the paths with an environment variable in them, which the path properties expand, and
// compares both files byte for byte.
TEST_F(ConfusionMatrixTest, WritesBothFilesThroughAVariable)
{
    Poco::TemporaryFile folder;
    folder.createDirectories();
    Poco::Environment::set("QB_CONFUSION_TEST_DIR", folder.path());
    block.set("FilepathAbsConfMat", "${QB_CONFUSION_TEST_DIR}/abs.txt");
    block.set("FilepathRelConfMat", "${QB_CONFUSION_TEST_DIR}/rel.txt");
    block.set("NumberOfClasses", "2");
    // Class 0 is seen three times, once as 0 and twice as 1, which gives ratios that need
    // rounding: 0.333 and 0.667.
    sample(0, 0, 1);
    sample(0, 1, 2);
    sample(0, 1, 3);
    sample(1, 1, 4);
    block.command("WriteConfusionMatrices");
    // Each cell is a tab, the number padded to six characters and a space; the second line break
    // at the end makes the empty line.
    EXPECT_EQ(readFile(folder.path() + "/abs.txt"), "\t     1 \t     2 \n\t     0 \t     1 \n\n");
    EXPECT_EQ(readFile(folder.path() + "/rel.txt"), "\t 0.333 \t 0.667 \n\t 0.000 \t 1.000 \n\n");
    std::vector<std::string> names;
    Poco::File(folder.path()).list(names);
    // Just the two targets: the temporary files they were written through must be gone.
    EXPECT_EQ(names.size(), 2u);
}

// The first path is fine and the second is not, so the failure comes when the first file is
// already prepared. No samples are needed, as the zeroed 1x1 matrices can be written too.
TEST_F(ConfusionMatrixTest, APathThatCannotBeOpenedWritesNeither)
{
    Poco::TemporaryFile folder;
    folder.createDirectories();
    const std::string absolute = folder.path() + "/abs.txt";
    block.set("FilepathAbsConfMat", absolute);
    // The folder "missing" is never created, so no file can be made in it.
    block.set("FilepathRelConfMat", folder.path() + "/missing/rel.txt");
    block.command("WriteConfusionMatrices");
    EXPECT_FALSE(Poco::File(absolute).exists());
    const std::vector<std::string> log = harness.logTexts();
    // Has to stop the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("[confusion] Cannot create file: " + folder.path() +
                              "/missing/rel.txt: No such file or directory"),
              std::string::npos)
        << log.back();
    std::vector<std::string> names;
    Poco::File(folder.path()).list(names);
    // The folder is empty, so the temporary file of the first path was removed as well.
    EXPECT_TRUE(names.empty());
}

// Feeds the cases to one block in turn, so a case that must send nothing follows cases that did
// send.
TEST(MajoritaryVoteTest, FirstOfTheMostFrequentWins)
{
    BlockTest::BlockHarness harness(kPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterMajoritaryVote");
    struct Case
    {
        const char* what;
        CvxMatrixXd votes;
        double value;
        double proportion; // NaN: nothing sent
    };
    // The value is not looked at where the proportion is NaN. The tie has 2 first, so 2 wins; the
    // row case fails because votes must form one column.
    const std::vector<Case> cases = {
        {"tie", matrix(4, 1, {2, 1, 2, 1}), 2, 0.5},
        {"majority", matrix(3, 1, {1, 2, 2}), 2, 2.0 / 3.0},
        {"NaN votes are not counted", matrix(3, 1, {kNan, 4, kNan}), 4, 1.0 / 3.0},
        {"only NaN", matrix(2, 1, {kNan, kNan}), 0, kNan},
        {"row", matrix(1, 3, {1, 1, 1}), 0, kNan},
        {"no rows", CvxMatrixXd(0, 1), 0, kNan},
    };
    double time = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        block.feed("votes", c.votes, time);
        harness.pass();
        time += 1;
        // Needs isnan, since NaN compares unequal even to itself.
        if (std::isnan(c.proportion))
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("majoritaryVal")));
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("majoritaryProportion")));
            continue;
        }
        // Stops the test if either output is missing, as both are dereferenced below.
        ASSERT_TRUE(block.output("majoritaryVal") && block.output("majoritaryProportion"));
        EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {c.value}),
                                             block.output("majoritaryVal")->value));
        BlockTest::Match match;
        match.tolerance = 1e-15;
        EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {c.proportion}),
                                             block.output("majoritaryProportion")->value, match));
    }
}

// Feeds the same table with different selections to one block, so its held output carries over
// from case to case.
TEST(LookUpTableTest, SelectsRowsByIndex)
{
    BlockTest::BlockHarness harness(kPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterLUT");
    const CvxMatrixXd table = matrix(3, 2, {10, 11, 20, 21, 30, 31});
    struct Case
    {
        const char* what;
        CvxMatrixXd selection;
        // No value means nothing is sent, which differs from an empty matrix: the last case
        // expects a matrix of 0 rows and 2 columns to be sent.
        std::optional<CvxMatrixXd> expected;
    };
    // Truncation makes 1.9 row 1 and -0.5 row 0. In "past the end" index 0 is valid, but 3 drops
    // the whole selection.
    const std::vector<Case> cases = {
        {"two rows", matrix(2, 1, {2, 0}), matrix(2, 2, {30, 31, 10, 11})},
        {"truncated", matrix(2, 1, {1.9, -0.5}), matrix(2, 2, {20, 21, 10, 11})},
        {"past the end", matrix(2, 1, {0, 3}), std::nullopt},
        {"negative", matrix(1, 1, {-1}), std::nullopt},
        {"NaN", matrix(1, 1, {kNan}), std::nullopt},
        {"huge", matrix(1, 1, {1e300}), std::nullopt},
        {"row of indices", matrix(1, 2, {0, 1}), std::nullopt},
        {"no rows", CvxMatrixXd(0, 1), CvxMatrixXd(0, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Taken before feeding. After the "truncated" case it holds {20,21,10,11}, which the
        // refused selections that follow must leave untouched bit for bit.
        const CvxMatrixXd before = block.heldValue("selected");
        block.feed("selectionId", c.selection, 1);
        block.feed("LUT", table, 1);
        harness.pass();
        if (!c.expected)
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("selected")));
            // Nothing sent, nothing changed.
            EXPECT_TRUE(BlockTest::sameBits(before, block.heldValue("selected")));
        }
        else
        {
            ASSERT_TRUE(block.output("selected").has_value());
            EXPECT_TRUE(BlockTest::matricesMatch(*c.expected, block.output("selected")->value));
        }
    }
}

// The selection comes one pass before the table; it must be neither lost nor answered early.
TEST(LookUpTableTest, SelectionWaitsForItsTable)
{
    BlockTest::BlockHarness harness(kPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterLUT");
    block.feed("selectionId", matrix(1, 1, {1}), 1);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("selected")));
    block.feed("LUT", matrix(2, 1, {5, 6}), 2);
    harness.pass();
    ASSERT_TRUE(block.output("selected").has_value());
    // Index 1 is the second table row, so the selection fed in the first pass was used with the
    // table of the second.
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {6}), block.output("selected")->value));
}

} // namespace
