// The string file blocks: a file streamed out line by line or block by block,
// and strings written to a file.
#include "IoFileTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using IoFileTest::fileText;

namespace
{

// The harness is declared last and so is destroyed first, before the folder with the files.
struct StringFiles
{
    TestSupport::TempDir folder;
    BlockHarness harness{IoFileTest::kPlugin};
};

} // namespace

TEST(FilterStringFromFileTest, EachPassOutputsTheNextLineOrBlock)
{
    struct ReadCase
    {
        std::string name;
        std::string text;
        int blockSize;
        bool loop;
        // Per pass; nothing: no output.
        std::vector<std::optional<std::string>> outputs;
    };
    // A block size of 0 means lines, any other value is the number of bytes in a block. Looping
    // wastes no pass: of "0123456789" in blocks of 4 the rest "89" is skipped, and the very next
    // pass sends "0123" again. An empty file has nothing to come back to, so even looped it gives
    // no output. The text in "bytes" is built with its length, since it would otherwise end at the
    // zero byte.
    const std::vector<ReadCase> cases = {
        {"lines", "a\nb\nc\n", 0, false, {"a", "b", "c", std::nullopt, std::nullopt}},
        {"lines looped", "a\nb\nc\n", 0, true, {"a", "b", "c", "a"}},
        {"empty line", "a\n\nb\n", 0, false, {"a", "", "b", std::nullopt}},
        // A last line without its end, or a short last block, is not sent.
        {"no final line end", "a\nb", 0, false, {"a", std::nullopt, std::nullopt}},
        {"no final line end looped", "a\nb", 0, true, {"a", "a", "a"}},
        {"blocks", "0123456789", 4, false, {"0123", "4567", std::nullopt}},
        {"blocks looped", "0123456789", 4, true, {"0123", "4567", "0123", "4567"}},
        {"whole blocks looped", "01234567", 4, true, {"0123", "4567", "0123"}},
        {"bytes", std::string("\0\xff\n", 3), 0, false, {std::string("\0\xff", 2)}},
        {"empty file looped", "", 0, true, {std::nullopt, std::nullopt}},
    };
    StringFiles files;
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = files.harness.create("FilterStringFromFile");
        block.set("blockSize", std::to_string(c.blockSize));
        block.set("loop", c.loop ? "1" : "0");
        // The flag is set before the name, so that setting the name loads the file at once. The
        // size and the loop are already in place by then.
        block.set("autoLoad", "1");
        block.set("filename", files.folder.write(c.name, c.text));
        ASSERT_EQ(block.get("loaded"), "1");
        IoFileTest::expectTextPasses(files.harness, block, "message", c.outputs);
        files.harness.destroy(block);
    }
}

TEST(FilterStringFromFileTest, AMissingFileIsRefused)
{
    StringFiles files;
    TestedBlock& block = files.harness.create("FilterStringFromFile");
    // Without a file name there is nothing to load, so the property is locked. With a name it can
    // be set, and the attempt then fails with the path in the message.
    BlockTest::expectFailure([&] { block.set("loaded", "1"); }, "No permission",
                             "Property 'loaded' is not writable");
    const std::string path = files.folder.file("missing.txt");
    block.set("filename", path);
    BlockTest::expectFailure([&] { block.set("loaded", "1"); }, "File not found", path);
    EXPECT_EQ(block.get("loaded"), "0");
    files.harness.pass();
    EXPECT_FALSE(block.textOutput("message").has_value());
}

TEST(FilterStringToFileTest, StringsReachTheFileAsAsked)
{
    StringFiles files;
    const std::string path = files.folder.file("out.txt");

    TestedBlock& lines = files.harness.create("FilterStringToFile", "lines");
    lines.set("filename", path);
    // The automatic flag waits for the next name.
    lines.set("autoOpen", "1");
    EXPECT_EQ(lines.get("opened"), "0");
    // Taken while closed: written first after the opening.
    lines.feedText("message", "early", 1);
    files.harness.pass();
    // The string was taken by the pass before, while the block was closed. Opening alone does not
    // write it; the next pass does.
    lines.set("opened", "1");
    files.harness.pass();
    // The file is read while the block still has it open, so a pass must not leave its text in a
    // buffer.
    EXPECT_EQ(fileText(path), "early\n");
    lines.feedText("message", "b", 2);
    files.harness.pass();
    EXPECT_EQ(fileText(path), "early\nb\n");
    // Each opening empties the file.
    lines.set("opened", "1");
    // "opened" was already on; setting it again opens the file anew and does not count as no
    // change.
    EXPECT_EQ(fileText(path), "");
    lines.set("opened", "0");
    files.harness.destroy(lines);

    TestedBlock& joined = files.harness.create("FilterStringToFile", "joined");
    // Without line ends the strings follow each other directly, "a" and "b" giving "ab". The name
    // comes after "autoOpen" this time and therefore opens the file.
    joined.set("endl", "0");
    joined.set("autoOpen", "1");
    joined.set("filename", path);
    ASSERT_EQ(joined.get("opened"), "1");
    for (const char* text : {"a", "b"})
    {
        joined.feedText("message", text, 3);
        files.harness.pass();
    }
    joined.set("opened", "0");
    EXPECT_EQ(fileText(path), "ab");
}

TEST(FilterStringToFileTest, AWriteFailureIsLoggedOncePerOpening)
{
    StringFiles files;
    TestedBlock& block = files.harness.create("FilterStringToFile");
    block.set("filename", "/dev/full");
    // Both strings of an opening fail, but only the first is logged. The count covers the whole
    // log, so it must be 1 after the first opening and 2 after the second, which shows that
    // opening again rearms the message.
    for (int opening = 1; opening <= 2; ++opening)
    {
        block.set("opened", "1");
        for (const char* text : {"a", "b"})
        {
            block.feedText("message", text, 1);
            files.harness.pass();
        }
        EXPECT_EQ(
            IoFileTest::loggedLines(files.harness, "[block] cannot write the file '/dev/full'"),
            static_cast<std::size_t>(opening));
    }
}
