// The array file blocks: a matrix read from a text file and sent at every
// pass while open, and one matrix written per opening.
#include "IoFileTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using IoFileTest::fileText;
using IoFileTest::matrix;

namespace
{

// Drives the array blocks through their text properties and checks the reader at its "array"
// output and the writer by the file it leaves. A test makes an ArrayFiles, which pairs a temporary
// folder with a harness, creates a block, sets its properties, then runs passes. The order of the
// property calls is part of what is tested, because setting a name, the automatic flag or the open
// flag can each open or close the file. This text and array() hold the same numbers and must
// change together.
const char* const kArrayText = "1\t0.5\n2\t0.25\n";

// The folder is declared before the harness, so the harness and its blocks are destroyed first,
// while the folder still exists.
struct ArrayFiles
{
    TestSupport::TempDir folder;
    BlockHarness harness{IoFileTest::kPlugin};

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = folder.file(name);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a block gets the path. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Compares whole lines, so an expected text must include the "[block] " prefix, unlike
    // loggedLines, which matches a start.
    bool logged(const std::string& text) const
    {
        const auto lines = harness.logTexts();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
};

const CvxMatrixXd& array()
{
    // The values go row by row: 1 and 0.5 are the first line of kArrayText, 2 and 0.25 the second.
    static const CvxMatrixXd value = matrix(2, 2, {1, 0.5, 2, 0.25});
    return value;
}

::testing::AssertionResult sent(const TestedBlock& block, const CvxMatrixXd& expected)
{
    const BlockTest::PassOutput& output = block.output("array");
    if (!output)
        return ::testing::AssertionFailure() << "nothing was sent";
    return BlockTest::matricesMatch(expected, output->value);
}

} // namespace

TEST(FilterReadArrayTest, AnAutomaticOpeningSendsTheMatrixAtEveryPass)
{
    ArrayFiles files;
    TestedBlock& block = files.harness.create("FilterReadArray");
    // The flag comes before the name, so that setting the name is what opens the file; the check
    // of 'open' precedes any pass.
    block.set("autoOpen", "1");
    block.set("filename", files.write("a.txt", kArrayText));
    EXPECT_EQ(block.get("open"), "1");
    // Nothing is fed between the passes, so the second one shows that the matrix is sent again
    // without a new input.
    for (int pass = 0; pass < 2; ++pass)
    {
        files.harness.pass();
        EXPECT_TRUE(sent(block, array())) << "pass " << pass;
    }
    block.set("open", "0");
    files.harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("array")));
}

TEST(FilterReadArrayTest, AFileThatDoesNotReadIsRefused)
{
    struct Case
    {
        const char* what;
        const char* text; // nullptr: no such file
        const char* kind;
        const char* message;
    };
    const Case cases[] = {
        {"missing", nullptr, "Cannot open file", ""},
        {"empty", "", "Bad data format", "Not a text matrix: "},
        {"malformed", "1 2\nx y\n", "Bad data format", "Not a text matrix: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ArrayFiles files;
        TestedBlock& block = files.harness.create("FilterReadArray");
        // The pointer is tested, not the text: "" still makes an empty file, while nullptr gives a
        // path at which nothing exists.
        const std::string path = c.text ? files.write("a.txt", c.text) : files.folder.file("a.txt");
        block.set("filename", path);
        // An opening asked for directly reports its failure as an exception, and the flag stays
        // off.
        BlockTest::expectFailure([&] { block.set("open", "1"); }, c.kind, c.message + path);
        EXPECT_EQ(block.get("open"), "0");

        // The name is already set, so turning the flag on tries the same file again. This time the
        // failure is logged instead of thrown: for the missing file, "[block] 'open' stays off:
        // Cannot open file: " and the path.
        block.set("autoOpen", "1");
        EXPECT_EQ(block.get("open"), "0");
        EXPECT_TRUE(files.logged("[block] 'open' stays off: " + std::string(c.kind) + ": " +
                                 c.message + path));
        files.harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("array")));
    }
}

TEST(FilterReadArrayTest, AHeaderOnlyFileKeepsThePreviousMatrix)
{
    ArrayFiles files;
    TestedBlock& block = files.harness.create("FilterReadArray");
    block.set("autoOpen", "1");
    // The line of names is passed over and the two rows after it give the same matrix as the plain
    // file.
    block.set("filename", files.write("a.txt", "x y\n" + std::string(kArrayText)));
    files.harness.pass();
    EXPECT_TRUE(sent(block, array())) << "the header was read as numbers";
    // A file with names but no rows opens without an error; as it brings no matrix, the one from
    // a.txt goes on being sent.
    block.set("filename", files.write("names.txt", "x y\n"));
    EXPECT_EQ(block.get("open"), "1");
    files.harness.pass();
    EXPECT_TRUE(sent(block, array()));
}

TEST(ArrayFileBlocksTest, OpenNeedsAFileNameAndANewNameClosesFirst)
{
    for (const char* type : {"FilterReadArray", "FilterWriteArray"})
    {
        SCOPED_TRACE(type);
        ArrayFiles files;
        TestedBlock& block = files.harness.create(type);
        BlockTest::expectFailure([&] { block.set("open", "1"); }, "No permission",
                                 "Property 'open' is not writable");
        block.set("filename", files.write("a.txt", kArrayText));
        block.set("open", "1");
        // Without the automatic flag a new name closes the file and leaves it closed, although
        // b.txt could be read.
        block.set("filename", files.write("b.txt", kArrayText));
        EXPECT_EQ(block.get("open"), "0");
        block.set("filename", "");
        BlockTest::expectFailure([&] { block.set("open", "1"); }, "No permission",
                                 "Property 'open' is not writable");
    }
}

TEST(FilterWriteArrayTest, EachOpeningWritesOneMatrixInPlaceOfTheFile)
{
    ArrayFiles files;
    TestedBlock& block = files.harness.create("FilterWriteArray");
    // The old text has 27 bytes and the new one 13, so a file that was not emptied first would
    // show leftover text.
    const std::string path = files.write("out.txt", "old content that is longer\n");
    block.set("filename", path);
    block.set("open", "1");
    block.feed("array", array(), 1);
    files.harness.pass();
    EXPECT_EQ(fileText(path), kArrayText);
    EXPECT_EQ(block.get("open"), "0");

    // Fed while the block is closed, this matrix is not written by the next pass but is kept until
    // the block opens again.
    block.feed("array", matrix(1, 1, {1234567}), 2);
    files.harness.pass();
    EXPECT_EQ(fileText(path), kArrayText) << "written while closed";
    block.set("open", "1");
    files.harness.pass();
    EXPECT_EQ(fileText(path), "1.23457e+06\n") << "the waiting matrix is written on opening";
}

TEST(FilterWriteArrayTest, AutomaticOpeningWritesOnceAfterEachChange)
{
    ArrayFiles files;
    TestedBlock& block = files.harness.create("FilterWriteArray");
    block.set("autoOpen", "1");
    block.set("filename", files.folder.file("out.txt"));
    // The pass for 1 writes and closes the file, so the 2 of the second pass is not written and
    // the file still holds "1".
    for (double time : {1, 2})
    {
        block.feed("array", matrix(1, 1, {time}), time);
        files.harness.pass();
    }
    EXPECT_EQ(fileText(files.folder.file("out.txt")), "1\n");
    // Setting the flag again, though it is already on, opens the file for one more matrix. The 3
    // is fed before the pass and takes the place of the waiting 2.
    block.set("autoOpen", "1");
    block.feed("array", matrix(1, 1, {3}), 3);
    files.harness.pass();
    EXPECT_EQ(fileText(files.folder.file("out.txt")), "3\n");
}

TEST(FilterWriteArrayTest, AFileThatCannotBeWrittenIsLogged)
{
    ArrayFiles files;
    TestedBlock& block = files.harness.create("FilterWriteArray");
    // The folder "missing" is not created, so the file cannot be either. Setting 'open' raises
    // nothing; the failure shows after the pass as a log line and a closed block.
    const std::string path = files.folder.file("missing/out.txt");
    block.set("filename", path);
    block.set("open", "1");
    block.feed("array", array(), 1);
    files.harness.pass();
    EXPECT_EQ(block.get("open"), "0");
    EXPECT_TRUE(
        files.logged("[block] cannot write the array file '" + path + "'; the matrix is dropped"));
}
