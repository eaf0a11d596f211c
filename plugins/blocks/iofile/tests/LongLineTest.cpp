// Line-reading blocks and the text matrix reader against files without line
// ends: memory stays within a bound set for a child process, a line past the
// limit is logged once and skipped, and the lines after it are read.
#include "IoFileTestSupport.h"

#include "TestSupport.h"

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/IoFile/FilterReadLine.h"
#include "Weft/Blocks/IoFile/FilterStringFromArchive.h"
#include "Weft/Blocks/IoFile/FilterStringFromFile.h"
#include "Weft/Blocks/IoFile/TextMatrix.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>

using BlockTest::BlockHarness;
using BlockTest::TestedBlock;
using namespace Weft::Blocks;

namespace
{

// Small against the hostile inputs (128 MiB without a line end), large
// against what the blocks need.
constexpr std::size_t kLimit = std::size_t(1) << 20;
// Half of kLongLine: a block that kept the whole 128 MiB line in memory would need more than the
// 64 MiB the child may add.
constexpr rlim_t kHeadroom = rlim_t(64) << 20;
constexpr std::size_t kLongLine = std::size_t(128) << 20;

// The blocks of the test program itself, so that their limit can be set.
class LineBlocksPlugin : public BlockPlugin
{
public:
    LineBlocksPlugin() : BlockPlugin({"LineBlocks", "1.0.0", "18/12/2026"})
    {
        // The harness creates blocks by type name, so a type named in the case table has to be
        // added here.
        addBlocks<FilterStringFromFile, FilterReadLine, FilterStringFromArchive>();
    }
};

// Lets the process's address space grow by headroom at most.
void limitAddressSpace(rlim_t headroom)
{
    // The first number in statm is the size of the address space in pages, and only that one is
    // read. With pages of 4096 bytes, 50000 pages are 204800000 bytes, to which the headroom is
    // added.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{now + headroom, now + headroom};
    // A failed ASSERT leaves just this function; the child still reports it through HasFailure in
    // its exit code.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
}

// Runs check in a child process under the memory bound; the child's
// failures are the test's. The child runs the test again up to here, so it
// made a folder of its own, which its _Exit would leave behind: a later
// process given the same pid would find it under its own temporary name.
void expectWithinMemory(const TestSupport::TempDir& folder, const std::function<void()>& check)
{
    // In this style the child starts the test program anew and runs the test up to the same check,
    // so the cases must come in the same order and number in both processes. The limit is set in
    // the child and does not touch the parent or later cases.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            limitAddressSpace(kHeadroom);
            check();
            Poco::File(folder.path()).remove(true);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A text shown short: long values by their size.
std::string shown(const std::string& text)
{
    // Keeps lines of a mebibyte out of the failure messages: 1048576 characters become "<1048576
    // bytes>". Two long texts of the same size are therefore equal to the comparison, whatever
    // they contain.
    return text.size() > 16 ? "<" + std::to_string(text.size()) + " bytes>" : text;
}

// Writes the given number of '0' characters, then the tail, which brings the line end. Such a text
// compresses well, so even 128 MiB leave a small file, made at the fastest level.
void writeGzip(const std::string& path, std::size_t zeros, const std::string& tail)
{
    gzFile file = gzopen(path.c_str(), "wb1");
    ASSERT_NE(file, nullptr);
    const std::string chunk(std::size_t(1) << 20, '0');
    // The last piece is cut to what is left. With zeros at 0 the loop is skipped and the archive
    // holds just the tail; with kLongLine it runs 128 times.
    for (std::size_t written = 0; written < zeros; written += chunk.size())
        gzwrite(file, chunk.data(), static_cast<unsigned>(std::min(chunk.size(), zeros - written)));
    gzwrite(file, tail.data(), static_cast<unsigned>(tail.size()));
    gzclose(file);
}

// The longest line that is still accepted, 1048576 characters. The line end does not count towards
// the limit.
std::string atLimit()
{
    return std::string(kLimit, 'x');
}

// The blocks are driven by the same steps but name their opening property and output pin
// differently, so the names are data here.
struct LineBlock
{
    const char* type;
    const char* state; // the property that opens the file
    const char* pin;
};

const LineBlock kFromFile{"FilterStringFromFile", "loaded", "message"};
const LineBlock kReadLine{"FilterReadLine", "open", "line"};
const LineBlock kFromArchive{"FilterStringFromArchive", "read", "message"};

struct Hostile
{
    std::string name;
    LineBlock block;
    // Makes the file in folder; its path.
    std::function<std::string(const TestSupport::TempDir&)> file;
    // Has to leave room for skipping the long line, which is spread over several passes: 14 for a
    // line of ten limits, 128 + 3 = 131 for the long archive line. With too few, "next" would not
    // be reached.
    int passes;
    // The lines expected at the pin in their order, without the passes in which nothing is sent.
    std::vector<std::string> sent;
    // How many log lines about a long line are expected; one for a skipped line, however many
    // passes the skipping takes.
    std::size_t errors;
};

std::string plain(const TestSupport::TempDir& folder, const std::string& text)
{
    return folder.write("lines.txt", text);
}

std::string gzip(const TestSupport::TempDir& folder, std::size_t zeros, const std::string& tail)
{
    const std::string path = folder.file("lines.gz");
    writeGzip(path, zeros, tail);
    return path;
}

} // namespace

TEST(LongLineTest, LineBlocksStayWithinMemoryAndReadOnAfterALongLine)
{
    const std::string limitLine = atLimit();
    const std::string overLimit = limitLine + "y";
    // Pairs of cases sit on both sides of the limit: 1048576 characters are sent, 1048577 are
    // skipped with one log line, and "next" follows in both. A source of endless zero bytes has no
    // line to send, yet logs once in 8 passes. "a\r\nb" also shows that the carriage return is
    // dropped and that a last line without a line end is sent. The lambdas hold references to the
    // two texts above, which must outlive them.
    const std::vector<Hostile> cases = {
        {"normal file", kFromFile, [](auto& f) { return plain(f, "a\nb\n"); }, 3, {"a", "b"}, 0},
        {"line at the limit",
         kFromFile,
         [&](auto& f) { return plain(f, limitLine + "\nnext\n"); },
         3,
         {limitLine, "next"},
         0},
        {"line one past the limit",
         kFromFile,
         [&](auto& f) { return plain(f, overLimit + "\nnext\n"); },
         3,
         {"next"},
         1},
        {"line of ten limits",
         kFromFile,
         [&](auto& f) { return plain(f, std::string(10 * kLimit, 'z') + "\nnext\n"); },
         14,
         {"next"},
         1},
        {"zeros without end", kFromFile, [](auto&) { return std::string("/dev/zero"); }, 8, {}, 1},
        {"normal file", kReadLine, [](auto& f) { return plain(f, "a\r\nb"); }, 3, {"a", "b"}, 0},
        {"line at the limit",
         kReadLine,
         [&](auto& f) { return plain(f, limitLine + "\nnext\n"); },
         3,
         {limitLine, "next"},
         0},
        {"line one past the limit",
         kReadLine,
         [&](auto& f) { return plain(f, overLimit + "\nnext"); },
         3,
         {"next"},
         1},
        {"zeros without end", kReadLine, [](auto&) { return std::string("/dev/zero"); }, 8, {}, 1},
        {"normal archive",
         kFromArchive,
         [](auto& f) { return gzip(f, 0, "a\nb\n"); },
         3,
         {"a", "b"},
         0},
        {"archive line at the limit",
         kFromArchive,
         [&](auto& f) { return gzip(f, kLimit, "\nnext\n"); },
         3,
         {std::string(kLimit, '0'), "next"},
         0},
        {"archive of one long line",
         kFromArchive,
         [](auto& f) { return gzip(f, kLongLine, "\nnext\n"); },
         static_cast<int>(kLongLine / kLimit) + 3,
         {"next"},
         1},
    };
    for (const Hostile& c : cases)
    {
        SCOPED_TRACE(std::string(c.block.type) + ": " + c.name);
        TestSupport::TempDir folder;
        const std::string path = c.file(folder);
        expectWithinMemory(
            folder,
            [&]
            {
                // Built inside the child, after the limit is set, so the memory of the harness and
                // its block counts against the headroom.
                BlockHarness harness(std::make_unique<LineBlocksPlugin>());
                TestedBlock& block = harness.create(c.block.type);
                Weft::Core::Filter& filter = block.filter();
                // The limit setter belongs to the concrete classes, so the block is tried as each
                // of the three types and one cast succeeds. This comes before the file is opened,
                // so that the first read already uses the small limit.
                if (auto* fromFile = dynamic_cast<FilterStringFromFile*>(&filter))
                    fromFile->setLineLimit(kLimit);
                if (auto* readLine = dynamic_cast<FilterReadLine*>(&filter))
                    readLine->setLineLimit(kLimit);
                if (auto* fromArchive = dynamic_cast<FilterStringFromArchive*>(&filter))
                    fromArchive->setLineLimit(kLimit);
                block.set("filename", path);
                block.set(c.block.state, "1");
                harness.passes(c.passes);
                std::vector<std::string> sent;
                // Passes without an output are left out, so the test fixes the order of the lines
                // but not the pass in which each arrives.
                for (const BlockTest::TextOutput& output : block.textOutputs(c.block.pin))
                    if (output)
                        sent.push_back(shown(output->value));
                std::vector<std::string> expected;
                for (const std::string& text : c.sent)
                    expected.push_back(shown(text));
                EXPECT_EQ(sent, expected);
                EXPECT_EQ(IoFileTest::loggedLines(harness, "[block] a line of '" + path + "'"),
                          c.errors);
            });
    }
}

TEST(LongLineTest, TheTextMatrixReaderRefusesALineOverItsLimit)
{
    // The accepted long row is exactly at the limit: 1 + (kLimit - 2) + 1 characters. The refused
    // one has kLimit + 2, and its good first row "1 2" is not kept either, as the matrix must have
    // 0 rows.
    const struct
    {
        std::string name;
        std::string text; // empty: /dev/zero
        bool read;
        Eigen::Index rows;
    } cases[] = {
        {"rows", "1 2\n3 4\n", true, 2},
        {"row at the limit", "1" + std::string(kLimit - 2, ' ') + "2\n3 4\n", true, 2},
        {"row past the limit", "1 2\n3" + std::string(kLimit, ' ') + "4\n", false, 0},
        {"skipped line past the limit", std::string(kLimit + 1, '#') + "\n1 2\n", false, 0},
        {"zeros without end", "", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir folder;
        const std::string path = c.text.empty() ? "/dev/zero" : folder.write("m.txt", c.text);
        // One line is skipped in this case alone, which puts the long line where its content is
        // not needed; the limit holds there too.
        const int skip = c.name == "skipped line past the limit" ? 1 : 0;
        expectWithinMemory(
            folder,
            [&]
            {
                // No block is created; the harness is here for the log in which the reader reports
                // the refused line.
                BlockHarness harness(std::make_unique<LineBlocksPlugin>());
                std::ifstream file(path, std::ios::binary);
                CvxMatrixXd matrix;
                std::vector<std::string> names;
                EXPECT_EQ(readTextMatrix(file, matrix, names, skip, path, kLimit), c.read);
                EXPECT_EQ(matrix.rows(), c.rows);
                EXPECT_EQ(
                    IoFileTest::loggedLines(harness, "[text matrix] a line of '" + path + "'"),
                    c.read ? 0u : 1u);
            });
    }
}
