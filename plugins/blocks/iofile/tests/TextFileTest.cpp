// The text file blocks: files read and written line by line or whole.
#include "IoFileTestSupport.h"

#include "TestSupport.h"

#include "BlockTest/PluginCheck.h"
#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>

#include <Poco/Environment.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <sys/stat.h>

#include <optional>

using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using IoFileTest::fileText;

namespace
{

constexpr const char* kTextPlugin = "WeftPluginIoFile-1.2.0";

// As the last member, the harness is destroyed first, while the folder still exists.
struct TextFiles
{
    TestSupport::TempDir folder;
    BlockHarness harness{kTextPlugin};
};

// How many log lines hold text.
std::size_t linesHolding(const BlockHarness& harness, const std::string& text)
{
    std::size_t count = 0;
    // A line counts once, however often it holds the text. The whole log is searched, so callers
    // compare with an earlier count or expect a running total.
    for (const std::string& line : harness.logTexts())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

} // namespace

TEST(TextFilePluginTest, RegistersItsBlockTypesInOrder)
{
    BlockHarness harness(kTextPlugin);
    BlockTest::expectPluginDescription(
        harness, {"IoFile",
                  "1.2.0",
                  "Tue 08/23/2016",
                  {"FilterReadLine", "FilterWriteLine", "FilterReadFile", "FilterWriteFile"}});
}

TEST(FilterReadLineTest, EachPassSendsTheNextLine)
{
    struct LineCase
    {
        std::string name;
        std::string text;
        bool loop;
        std::vector<std::optional<std::string>> outputs;
    };
    // The carriage returns before a line feed are removed, and not just one of them: "\r\r\n" is a
    // single empty line. A last line without a line feed is sent too, unlike in
    // FilterStringFromFile, which holds it back. Looped, the first line follows the last in the
    // next pass, with no empty pass between them.
    const std::vector<LineCase> cases = {
        {"crlf", "one\r\ntwo\r\n", false, {"one", "two", std::nullopt, std::nullopt}},
        {"crlf looped", "one\r\ntwo\r\n", true, {"one", "two", "one", "two"}},
        {"no final line feed", "a\nb", false, {"a", "b", std::nullopt}},
        {"no final line feed looped", "a\nb", true, {"a", "b", "a"}},
        {"empty line", "a\n\nb\n", false, {"a", "", "b", std::nullopt}},
        {"only line ends", "\r\r\n", false, {"", std::nullopt}},
    };
    TextFiles files;
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = files.harness.create("FilterReadLine");
        // The file is named before it is opened, because "open" is read-only without a name.
        block.set("loop", c.loop ? "1" : "0");
        block.set("filename", files.folder.write(c.name, c.text));
        block.set("open", "1");
        IoFileTest::expectTextPasses(files.harness, block, "line", c.outputs);
        files.harness.destroy(block);
    }
}

TEST(FilterReadLineTest, OpenAgainAfterTheEndStartsOver)
{
    TextFiles files;
    TestedBlock& block = files.harness.create("FilterReadLine");
    block.set("filename", files.folder.write("two.txt", "one\ntwo\n"));
    block.set("open", "1");
    IoFileTest::expectTextPasses(files.harness, block, "line", {"one", "two", std::nullopt});
    // Reaching the end does not close the file. Setting "open" to the value it already has is what
    // takes the block back to the first line.
    EXPECT_EQ(block.get("open"), "1");
    block.set("open", "1");
    IoFileTest::expectTextPasses(files.harness, block, "line", {"one"});
}

TEST(FilterReadLineTest, OpeningFailuresLeaveItClosed)
{
    TextFiles files;
    TestedBlock& block = files.harness.create("FilterReadLine");
    // Two different refusals: without a name the property is locked, with the name of a missing
    // file the opening itself fails. Setting the name does not yet look for the file.
    BlockTest::expectFailure([&] { block.set("open", "1"); }, "No permission",
                             "Property 'open' is not writable");
    const std::string missing = files.folder.file("missing.txt");
    block.set("filename", missing);
    BlockTest::expectFailure([&] { block.set("open", "1"); }, "File not found", missing);
    EXPECT_EQ(block.get("open"), "0");
    // Through "autoOpen" the failure does not reach the caller.
    block.set("autoOpen", "1");
    // The automatic opening tried the same missing file. Its only visible result is that "open"
    // stays off and the pass sends nothing.
    EXPECT_EQ(block.get("open"), "0");
    files.harness.pass();
    EXPECT_FALSE(block.textOutput("line").has_value());
}

TEST(FilterReadLineTest, PathsAreNormalisedAndExpanded)
{
    TextFiles files;
    Poco::File(files.folder.file("sub")).createDirectories();
    files.folder.write("sub/x.txt", "relative\n");
    files.folder.write("a b.txt", "spaced\n");
    // The variable belongs to the whole process, so it is set here to the folder of this test
    // before a block has to expand it.
    Poco::Environment::set("TEXT_FILE_TEST_DIR", files.folder.file(""));
    // The working directory is shared by the whole process as well. It is remembered so that the
    // tests that follow find the one they started with.
    const std::string cwd = Poco::Path::current();
    // From here on "sub/x.txt" is found relative to the folder; the other two names do not depend
    // on the working directory.
    chdir(files.folder.file("").c_str());
    struct PathCase
    {
        std::string filename;
        std::string line;
    };
    for (const PathCase& c : std::vector<PathCase>{{files.folder.file("a b.txt"), "spaced"},
                                                   {"sub/x.txt", "relative"},
                                                   {"${TEXT_FILE_TEST_DIR}/a b.txt", "spaced"}})
    {
        SCOPED_TRACE(c.filename);
        TestedBlock& block = files.harness.create("FilterReadLine");
        block.set("filename", c.filename);
        block.set("open", "1");
        IoFileTest::expectTextPasses(files.harness, block, "line", {c.line});
        files.harness.destroy(block);
    }
    // Done while the folder still exists, since files is destroyed only when the test returns.
    chdir(cwd.c_str());
}

TEST(TextFileBlocksTest, FlowFilesRestoreTheFileButNeverOpen)
{
    TextFiles files;
    const std::string path = files.folder.write("restored.txt", "x\n");
    // The three blocks share one file. FilterWriteLine empties it when it opens, so the last block
    // opens an empty file; only the state of the properties matters here.
    for (const char* type : {"FilterReadLine", "FilterWriteLine", "FilterReadFile"})
    {
        SCOPED_TRACE(type);
        TestedBlock& block = files.harness.create(type);
        // "open" is not saved, so a flow that is read back opens a file only if "autoOpen" was
        // saved as on.
        EXPECT_FALSE(block.filter().getProperty("open").isSerializable());
        EXPECT_TRUE(block.filter().getProperty("autoOpen").isSerializable());
        EXPECT_TRUE(block.filter().getProperty("filename").isSerializable());
        // Restored in either order.
        block.set("filename", path);
        block.set("autoOpen", "1");
        // Setting the flag opens the file at once when a name is already there. The flag of
        // FilterStringToFile differs: it waits for the next name.
        EXPECT_EQ(block.get("open"), "1");
        // The name cannot change under an open file; the block has to be closed first.
        EXPECT_FALSE(block.filter().getProperty("filename").isWritable());
        files.harness.destroy(block);
    }
}

TEST(FilterWriteLineTest, StringsReachTheFileAsAsked)
{
    TextFiles files;
    const std::string path = files.folder.file("lines.txt");
    struct WriteCase
    {
        bool endl;
        std::string expected;
    };
    // Both cases write to the same path. The second expects only "ab", so opening must drop the
    // two lines the first one left.
    for (const WriteCase& c : std::vector<WriteCase>{{true, "a\nb\n"}, {false, "ab"}})
    {
        TestedBlock& block = files.harness.create("FilterWriteLine");
        block.set("endl", c.endl ? "1" : "0");
        block.set("filename", path);
        block.set("open", "1");
        for (const char* text : {"a", "b"})
        {
            block.feedText("line", text, 0);
            files.harness.pass();
        }
        // Closed before the file is read, because without "_flushEach" the text may still be in a
        // buffer.
        block.set("open", "0");
        EXPECT_EQ(fileText(path), c.expected);
        files.harness.destroy(block);
    }
}

TEST(FilterWriteLineTest, FlushEachAndReopening)
{
    TextFiles files;
    const std::string path = files.folder.file("flushed.txt");
    TestedBlock& block = files.harness.create("FilterWriteLine");
    // With this on, each string has to be in the file when its pass ends. That is why the checks
    // below can read the file while it is open. It is set before opening, as it is locked
    // afterwards.
    block.set("_flushEach", "1");
    block.set("filename", path);
    block.set("open", "1");
    // What shapes the output is fixed for as long as the file is open; closing it at the end of
    // the test unlocks "endl" again.
    for (const std::string property : {"filename", "endl", "_flushEach"})
        EXPECT_FALSE(block.filter().getProperty(property).isWritable()) << property;
    block.feedText("line", "first", 0);
    files.harness.pass();
    EXPECT_EQ(fileText(path), "first\n");
    // Setting "autoOpen" reopens, which empties the file.
    block.set("autoOpen", "1");
    // The file was already open, so the empty content shows that it was really opened a second
    // time.
    EXPECT_EQ(fileText(path), "");
    block.set("open", "0");
    EXPECT_TRUE(block.filter().getProperty("endl").isWritable());
}

TEST(FilterReadFileTest, OpenSendsTheContentOnceOrEveryPass)
{
    TextFiles files;
    const std::string path = files.folder.write("whole.txt", "a\nb\n");
    TestedBlock& block = files.harness.create("FilterReadFile");
    block.set("filename", path);
    block.set("open", "1");
    // The whole file comes as one string with its line feeds, in the first pass after the opening;
    // without "loop" the next pass has nothing.
    IoFileTest::expectTextPasses(files.harness, block, "file", {"a\nb\n", std::nullopt});
    block.set("open", "0");
    block.set("open", "1");
    // While open, "path" is not read.
    block.feedText("path", files.folder.write("other.txt", "other"), 0);
    // The path fed above neither replaces the open file nor gets lost: it stays on the input
    // through these passes.
    IoFileTest::expectTextPasses(files.harness, block, "file", {"a\nb\n", std::nullopt});
    // "loop" can be changed while the file is open. Opening again then sends the content in both
    // passes instead of the first only.
    block.set("loop", "1");
    block.set("open", "1");
    IoFileTest::expectTextPasses(files.harness, block, "file", {"a\nb\n", "a\nb\n"});
    block.set("open", "0");
    // Once closed, the block takes the path that has been waiting since before the loop and sends
    // that file.
    IoFileTest::expectTextPasses(files.harness, block, "file", {"other"});
}

TEST(FilterReadFileTest, PathsOnTheInputAreReadOrRefused)
{
    TextFiles files;
    const std::string fifo = files.folder.file("fifo");
    // Opening a FIFO for reading normally blocks until something opens it for writing, and
    // /dev/zero never ends. Both have to be refused by their type, before a read that would hang
    // the pass.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Poco::Environment::set("TEXT_FILE_TEST_DIR", files.folder.file(""));
    struct PathCase
    {
        std::string path;
        std::optional<std::string> content;
        std::string logged;
    };
    const std::string missing = files.folder.file("missing.txt");
    const std::vector<PathCase> cases = {
        {files.folder.write("x y.txt", "content"), "content", ""},
        {missing, std::nullopt, "File not found: " + missing},
        {fifo, std::nullopt, fifo + " is not a regular file"},
        {"/dev/zero", std::nullopt, "/dev/zero is not a regular file"},
        {files.folder.file(""), std::nullopt, "is not a regular file"},
        // Values on "path" are taken as they are.
        {"${TEXT_FILE_TEST_DIR}/x y.txt", std::nullopt, "File not found"},
    };
    // "open" is never set, as paths on the input are read while the block is closed. One block
    // serves all the cases, so a refused path must not keep it from handling the next.
    TestedBlock& block = files.harness.create("FilterReadFile");
    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Some texts also match lines logged by earlier cases, so only the increase counts. For
        // the folder, the FIFO and /dev/zero have already left two matching lines, and the third
        // is the one expected.
        const std::size_t before = c.logged.empty() ? 0 : linesHolding(files.harness, c.logged);
        block.feedText("path", c.path, 0);
        IoFileTest::expectTextPasses(files.harness, block, "file", {c.content});
        if (!c.logged.empty())
        {
            EXPECT_EQ(linesHolding(files.harness, c.logged), before + 1);
        }
    }
}

TEST(FilterWriteFileTest, WritesTheWholeContent)
{
    TextFiles files;
    // The file starts out longer than what is written, so that leftovers would show: after "x"
    // nothing of the old text may remain.
    const std::string path = files.folder.write("target.txt", "a longer text");
    const std::string other = files.folder.file("other.txt");
    TestedBlock& block = files.harness.create("FilterWriteFile");
    block.set("filename", path);
    // This block needs no opening: the pass that takes the content writes it, and the file can be
    // read right after.
    block.feedText("file", "x", 0);
    files.harness.pass();
    EXPECT_EQ(fileText(path), "x");
    // A path on "path" serves one write.
    block.feedText("path", other, 0);
    block.feedText("file", "to other", 0);
    files.harness.pass();
    // With no new path on the input, the target is "filename" again, and "other" keeps what it
    // got.
    block.feedText("file", "back", 0);
    files.harness.pass();
    EXPECT_EQ(fileText(other), "to other");
    EXPECT_EQ(fileText(path), "back");
}

TEST(FilterWriteFileTest, AValueWaitsForAUsableTarget)
{
    TextFiles files;
    TestedBlock& block = files.harness.create("FilterWriteFile");
    // The folders on this path do not exist, so the file cannot be created.
    const std::string unusable = files.folder.file("no/such/folder/x.txt");
    block.set("filename", unusable);
    block.feedText("file", "pending", 0);
    // One value and two passes give two log lines: the block keeps the value and tries again in
    // each pass.
    files.harness.passes(2);
    EXPECT_EQ(linesHolding(files.harness, unusable), 2u);
    const std::string usable = files.folder.file("usable.txt");
    // The path comes later than the value it is used for. The waiting "pending" goes there,
    // although "filename" still names the unusable file.
    block.feedText("path", usable, 0);
    files.harness.pass();
    EXPECT_EQ(fileText(usable), "pending");
    // One more pass shows that the value is used up: nothing is tried again, and the count stays
    // at 2.
    files.harness.pass();
    EXPECT_EQ(linesHolding(files.harness, unusable), 2u);
}

TEST(FilterWriteLineTest, TheFirstWriteFailureAfterEachOpeningIsLogged)
{
    TextFiles files;
    TestedBlock& block = files.harness.create("FilterWriteLine");
    // Without flushing, such short strings could stay in the buffer, and the failure would not
    // show in the pass that wrote them.
    block.set("_flushEach", "1");
    block.set("filename", "/dev/full");
    for (int opening = 1; opening <= 2; ++opening)
    {
        block.set("open", "1");
        for (const char* text : {"a", "b"})
        {
            block.feedText("line", text, 0);
            files.harness.pass();
        }
        // Two strings fail in each opening but add one line to the log, so the total equals the
        // number of openings so far.
        EXPECT_EQ(linesHolding(files.harness, "cannot write the file '/dev/full'"),
                  static_cast<std::size_t>(opening));
    }
}
