// The compressed string blocks: archives written and read back in both
// formats, checked against reference archives made by Python's gzip and zlib.
#include "IoFileTestSupport.h"

#include "TestSupport.h"

#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <optional>

using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using IoFileTest::fileText;

namespace
{

struct Format
{
    std::string extension;
    std::string magic;
};

const std::vector<Format> kFormats = {{"gz", "\x1f\x8b\x08"}, {"zlib", "\x78\x9c"}};

std::string reference(const std::string& extension)
{
    return std::string(ORACLE_DIR) + "/archives/ab." + extension;
}

// The text of a whole compressed stream; nothing unless its end was written.
std::optional<std::string> inflated(const std::string& bytes, bool gzip)
{
    z_stream stream = {};
    if (inflateInit2(&stream, gzip ? 31 : 15) != Z_OK)
        return std::nullopt;
    std::string text;
    char buffer[256];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    while (result == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        result = inflate(&stream, Z_NO_FLUSH);
        text.append(buffer, sizeof(buffer) - stream.avail_out);
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return text;
}

struct Archives
{
    TestSupport::TempDir folder;
    BlockHarness harness{IoFileTest::kPlugin};

    void send(TestedBlock& block, std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
        {
            block.feedText("message", text, 1);
            harness.pass();
        }
    }
};

} // namespace

TEST(ArchiveTest, ReferenceArchivesHoldTheTextTheTestsExpect)
{
    for (const Format& format : kFormats)
        EXPECT_EQ(inflated(fileText(reference(format.extension)), format.extension == "gz"),
                  "a\nb\n")
            << format.extension;
}

TEST(ArchiveTest, AnArchiveIsCompleteOnceWritingStops)
{
    for (const Format& format : kFormats)
    {
        SCOPED_TRACE(format.extension);
        const bool gzip = format.extension == "gz";
        Archives archives;
        const std::string path = archives.folder.file("out." + format.extension);
        TestedBlock& block = archives.harness.create("FilterStringToArchive");
        block.set("filename", path);
        block.set("write", "1");
        archives.send(block, {"a", "b"});
        EXPECT_EQ(fileText(path).substr(0, format.magic.size()), format.magic);
        EXPECT_EQ(inflated(fileText(path), gzip), std::nullopt);
        block.set("write", "0");
        EXPECT_EQ(inflated(fileText(path), gzip),
                  inflated(fileText(reference(format.extension)), gzip));

        // A new opening starts a new archive.
        block.set("write", "1");
        archives.send(block, {"z"});
        block.set("write", "0");
        EXPECT_EQ(inflated(fileText(path), gzip), "z\n");

        block.set("endl", "0");
        block.set("write", "1");
        archives.send(block, {"c", "d"});
        archives.harness.destroy(block);
        EXPECT_EQ(inflated(fileText(path), gzip), "cd");
    }
}

TEST(ArchiveTest, EachPassReadsTheNextLine)
{
    struct ReadCase
    {
        std::string name;
        std::string path;
        bool loop;
        std::vector<std::optional<std::string>> outputs;
    };
    Archives archives;
    // Written without line ends: the last line has none.
    const std::string unended = archives.folder.file("unended.gz");
    {
        TestedBlock& writer = archives.harness.create("FilterStringToArchive", "writer");
        writer.set("endl", "0");
        writer.set("filename", unended);
        writer.set("write", "1");
        archives.send(writer, {"x\ny"});
        archives.harness.destroy(writer);
    }
    std::vector<ReadCase> cases;
    for (const Format& format : kFormats)
    {
        cases.push_back({format.extension,
                         reference(format.extension),
                         false,
                         {"a", "b", std::nullopt, std::nullopt}});
        cases.push_back({format.extension + " looped",
                         reference(format.extension),
                         true,
                         {"a", "b", "a", "b", "a"}});
    }
    // A last line without its end is not sent.
    cases.push_back({"no final line end", unended, false, {"x", std::nullopt, std::nullopt}});
    cases.push_back({"no final line end looped", unended, true, {"x", "x", "x"}});
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = archives.harness.create("FilterStringFromArchive");
        block.set("loop", c.loop ? "1" : "0");
        block.set("filename", c.path);
        block.set("read", "1");
        IoFileTest::expectTextPasses(archives.harness, block, "message", c.outputs);
        archives.harness.destroy(block);
    }
    EXPECT_EQ(IoFileTest::loggedLines(archives.harness, "[block]"), 0u);
}

TEST(ArchiveTest, OnlyGzAndZlibNamesAreTaken)
{
    Archives archives;
    for (const auto& [type, state] :
         {std::pair<std::string, std::string>{"FilterStringFromArchive", "read"},
          {"FilterStringToArchive", "write"}})
    {
        SCOPED_TRACE(type);
        TestedBlock& block = archives.harness.create(type);
        BlockTest::expectFailure([&] { block.set(state, "1"); }, "No permission",
                                 "Property '" + state + "' is not writable");
        for (const char* name : {"x.tar.gz", "x.zlib"})
        {
            block.set("filename", name);
            EXPECT_TRUE(block.filter().getProperty(state).isWritable()) << name;
        }
        for (const char* name : {"x.GZ", "x.zip", "x"})
        {
            BlockTest::expectFailure([&] { block.set("filename", name); }, "File access error",
                                     "File extension must be zlib or gz");
            EXPECT_EQ(block.get("filename"), "x.zlib");
            EXPECT_TRUE(block.filter().getProperty(state).isWritable()) << name;
        }
        archives.harness.destroy(block);
    }
}

TEST(ArchiveTest, ACorruptArchiveStopsTheOutputWithOneLogLine)
{
    // A gzip header, then a block of the reserved type.
    const std::string kCorrupt = std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03\x07junk", 15);
    Archives archives;
    TestedBlock& block = archives.harness.create("FilterStringFromArchive");
    block.set("loop", "1");
    block.set("filename", archives.folder.write("bad.gz", kCorrupt));
    block.set("read", "1");
    archives.harness.passes(3);
    EXPECT_FALSE(block.textOutput("message").has_value());
    EXPECT_EQ(IoFileTest::loggedLines(archives.harness, "[block] cannot decompress"), 1u);
}
