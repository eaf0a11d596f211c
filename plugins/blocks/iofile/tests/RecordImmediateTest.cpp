// The snapshot record block: file names, the text of a matrix, the index.
#include "IoFileTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using IoFileTest::fileExists;
using IoFileTest::fileText;
using IoFileTest::matrix;

namespace
{

// Records matrices to numbered files and reads them back as text. Snapshots sets up a folder, a
// harness and a block whose file name is already set; a test then adjusts properties, passes
// values in and records either by the "Record Now" command or by passes with "Record" on. The file
// index is the state that links the steps: it chooses the next file and moves on after a recording
// unless that is turned off. The file names come from snapshot(), which must follow the block's
// own naming.
struct Snapshots
{
    Snapshots() : block(harness.create("FilterRecordImmediate"))
    {
        block.set("File Name", folder.file("m"));
    }

    // A value in the input's buffer, as a pass of the flow leaves it.
    void buffer(const CvxMatrixXd& value)
    {
        block.feed("in", value, 1);
        harness.pass();
    }

    // Both underscores stay when the suffix is empty: index 0 gives "m__0.xls", and the suffix
    // "left" with index 7 gives "m_left_7.xls".
    std::string snapshot(const std::string& suffix, int index) const
    {
        return folder.file("m_" + suffix + "_" + std::to_string(index) + ".xls");
    }

    TestSupport::TempDir folder;
    BlockHarness harness{IoFileTest::kPlugin};
    // A reference to a block created by the harness, so it has to be declared after the harness,
    // which is then constructed first.
    TestedBlock& block;
};

} // namespace

TEST(FilterRecordImmediateTest, TheFileIsNamedAfterNameSuffixAndIndex)
{
    for (const char* suffix : {"left", ""})
    {
        SCOPED_TRACE(suffix);
        Snapshots s;
        s.block.set("suffix", suffix);
        s.block.set("File Index", "7");
        s.buffer(matrix(1, 1, {1}));
        s.block.command("Record Now");
        EXPECT_TRUE(fileExists(s.snapshot(suffix, 7)));
        // The index is used first and moved on afterwards: 7 names the file and 8 is left for the
        // next one.
        EXPECT_EQ(s.block.get("File Index"), "8");
    }
}

TEST(FilterRecordImmediateTest, CoefficientsAreAlignedToTheWidestOne)
{
    struct Case
    {
        const char* what;
        CvxMatrixXd value;
        const char* precision;
        std::string text;
    };
    // One width serves all columns: in the first case 0.125 is the widest with 5 characters, so 1
    // gets four spaces before it, and one more space parts the columns. Precision counts
    // significant digits, so 100000 at 3 becomes 1e+05. No line end follows the last row.
    const Case cases[] = {
        {"precision 6", matrix(2, 2, {1, -2.5, 10, 0.125}), "6", "    1  -2.5\n   10 0.125"},
        {"precision 3", matrix(2, 2, {1.0 / 3, 2, 100000, -0.5}), "3", "0.333     2\n1e+05  -0.5"},
        {"precision 0 is 6", matrix(1, 2, {1.0 / 3, 2}), "0", "0.333333        2"},
        {"1 x 1", matrix(1, 1, {7}), "6", "7"},
        {"no element", CvxMatrixXd(0, 0), "6", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Snapshots s;
        s.block.set("Double Precision", c.precision);
        s.buffer(c.value);
        s.block.command("Record Now");
        EXPECT_EQ(fileText(s.snapshot("", 0)), c.text);
    }
}

TEST(FilterRecordImmediateTest, RecordingWritesEveryValueAdvancingTheIndexIfAsked)
{
    for (const bool advance : {true, false})
    {
        SCOPED_TRACE(advance);
        Snapshots s;
        s.block.set("Auto Increment Index", advance ? "1" : "0");
        s.block.set("Record", "1");
        // With the index moving, 10, 11 and 12 go to files 0, 1 and 2 and the index ends at 3.
        // Without it all three go to file 0, each replacing the one before.
        for (double value : {10, 11, 12})
        {
            s.block.feed("in", matrix(1, 1, {value}), 1);
            s.harness.pass();
        }
        if (advance)
        {
            EXPECT_EQ(fileText(s.snapshot("", 0)), "10");
            EXPECT_EQ(fileText(s.snapshot("", 2)), "12");
            EXPECT_EQ(s.block.get("File Index"), "3");
        }
        else
        {
            EXPECT_EQ(fileText(s.snapshot("", 0)), "12");
            EXPECT_FALSE(fileExists(s.snapshot("", 1)));
            EXPECT_EQ(s.block.get("File Index"), "0");
        }
    }
}

TEST(FilterRecordImmediateTest, RecordNowTakesTheBufferedValueWhichAPassWritesAgain)
{
    Snapshots s;
    // With no value buffered the command makes no file and leaves the index alone, so no number is
    // lost.
    s.block.command("Record Now");
    EXPECT_FALSE(fileExists(s.snapshot("", 0))) << "nothing was buffered";
    EXPECT_EQ(s.block.get("File Index"), "0");

    s.buffer(matrix(1, 1, {5}));
    s.block.command("Record Now");
    EXPECT_EQ(fileText(s.snapshot("", 0)), "5");
    // "Record Now" does not use up the buffered value: a pass with recording on and nothing new
    // fed writes the same 5 under index 1.
    s.block.set("Record", "1");
    s.harness.pass();
    EXPECT_EQ(fileText(s.snapshot("", 1)), "5");
}

TEST(FilterRecordImmediateTest, TheLastIndexIsRefusedAndLeavesTheFileAlone)
{
    Snapshots s;
    // The highest index the property accepts. Recording would have to move it to 10000001, and
    // that refusal comes before the file is touched, so the text "kept" survives.
    s.block.set("File Index", "10000000");
    const std::string last = s.folder.write("m__10000000.xls", "kept");
    s.buffer(matrix(1, 1, {1}));
    BlockTest::expectFailure([&] { s.block.command("Record Now"); }, "Out of range",
                             "10000001 does not fit in [0;10000000], (step : 1)");
    EXPECT_EQ(fileText(last), "kept");

    // In a pass the refusal is logged: it must not end the flow's worker.
    s.block.set("Record", "1");
    s.block.feed("in", matrix(1, 1, {2}), 1);
    EXPECT_NO_THROW(s.harness.pass());
    const auto lines = s.harness.logTexts();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line)
                            {
                                return line.rfind("[block] no snapshot: ", 0) == 0 &&
                                       line.find("10000001 does not fit") != std::string::npos;
                            }));
}

TEST(FilterRecordImmediateTest, ASnapshotThatCannotOpenIsLoggedAndStillCounts)
{
    Snapshots s;
    // The folder "missing" does not exist, so the file cannot be opened. The command does not
    // throw, and the index still goes from 0 to 1, unlike with an empty buffer.
    s.block.set("File Name", s.folder.file("missing/m"));
    s.buffer(matrix(1, 1, {1}));
    s.block.command("Record Now");
    EXPECT_EQ(s.block.get("File Index"), "1");
    const auto lines = s.harness.logTexts();
    const std::string expected =
        "[block] cannot open the snapshot file '" + s.folder.file("missing/m__0.xls") + "'";
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}
