// The file test and listing blocks on a folder tree made by the test.
#include "IoFileTestSupport.h"

#include "TestSupport.h"

#include <Poco/File.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using BlockTest::TestedBlock;

namespace
{

// Builds a small folder tree with links and runs the existence and listing blocks on it. The
// existence block answers a path fed to its input, while the listing block takes its settings from
// properties and puts a listing out in the pass after a "scan" command. Failures of a scan are
// looked for in the engine log, together with an empty listing. Expected paths are built from
// root(), so the tests do not depend on where the temporary folders lie.
struct FileTree
{
    // root: a.csv, notes.txt, 2016/b.csv, 2016/loop -> root, ext -> other
    // folder with c.csv, folder.csv/ (a folder that matches).
    FileTree()
    {
        Poco::File(folder.file("2016")).createDirectories();
        Poco::File(folder.file("folder.csv")).createDirectories();
        // Kept in a second temporary folder, so that c.csv can be reached from the root through
        // the link "ext" alone.
        Poco::File(outside.file("x")).createDirectories();
        folder.write("a.csv", "1");
        folder.write("notes.txt", "");
        folder.write("2016/b.csv", "2");
        outside.write("x/c.csv", "3");
        // The link makes a cycle: a walk that followed it blindly would find a.csv again under
        // 2016/loop. EXPECT is used because ASSERT returns from the function, which a constructor
        // does not allow.
        EXPECT_EQ(::symlink(root().c_str(), folder.file("2016/loop").c_str()), 0);
        EXPECT_EQ(::symlink(outside.file("x").c_str(), folder.file("ext").c_str()), 0);
    }

    // The path of "" ends in a separator, which is cut off, so that root + "/a.csv" has a single
    // slash.
    std::string root() const { return folder.file("").substr(0, folder.file("").size() - 1); }

    TestSupport::TempDir folder;
    TestSupport::TempDir outside;
};

} // namespace

TEST(FilterFileExistsTest, APathBecomesOneOrZeroWithItsTime)
{
    FileTree tree;
    BlockTest::BlockHarness harness(IoFileTest::kPlugin);
    TestedBlock& block = harness.create("FilterFileExists");
    // A folder counts as existing just as a file does, and an empty path gives 0 rather than no
    // output.
    const std::vector<std::pair<std::string, double>> cases = {{tree.root(), 1},
                                                               {tree.folder.file("a.csv"), 1},
                                                               {tree.folder.file("missing"), 0},
                                                               {"", 0}};
    double time = 10.0;
    for (const auto& [path, exists] : cases)
    {
        SCOPED_TRACE(path);
        // The time moves on for each path, from 11 to 14, so an output left from the case before
        // would not match.
        block.feedText("path", path, ++time);
        harness.pass();
        EXPECT_TRUE(
            BlockTest::isOutput(block.output("data"), IoFileTest::matrix(1, 1, {exists}), time));
    }
    // Without a new path the block sends nothing; the last answer is not repeated.
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("data")));
}

TEST(FilterListFilesTest, MatchingFilesAreListedOncePerScan)
{
    FileTree tree;
    const std::string root = tree.root();
    struct ListCase
    {
        std::string regex;
        bool recursively;
        bool insensitiveCase;
        std::string listing;
    };
    // Listings are ordered by the whole path, which puts /2016/b.csv before /a.csv, as '2' sorts
    // before 'a'. An empty expression matches every file, and one without a match still gives an
    // output, an empty text.
    const std::vector<ListCase> cases = {
        // Folders are never listed; the link back to the root ends the walk,
        // the link to another folder is walked once.
        {"\\.csv$", true, false, root + "/2016/b.csv\n" + root + "/a.csv\n" + root + "/ext/c.csv"},
        {"\\.csv$", false, false, root + "/a.csv"},
        {"", false, false, root + "/a.csv\n" + root + "/notes.txt"},
        {"A\\.CSV", false, false, ""},
        {"A\\.CSV", false, true, root + "/a.csv"},
    };
    BlockTest::BlockHarness harness(IoFileTest::kPlugin);
    TestedBlock& block = harness.create("FilterListFiles");
    block.set("directory", root);
    block.set("sorted", "1");
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.regex);
        // The block is shared by all cases, so each one sets all three properties and inherits
        // nothing from the case before.
        block.set("regex", c.regex);
        block.set("recursively", c.recursively ? "1" : "0");
        block.set("insensitiveCase", c.insensitiveCase ? "1" : "0");
        // Two commands before one pass give one listing: the first pass sends it and the second
        // sends nothing.
        block.command("scan");
        block.command("scan");
        harness.pass();
        ASSERT_TRUE(block.textOutput("path").has_value());
        EXPECT_EQ(block.textOutput("path")->value, c.listing);
        harness.pass();
        EXPECT_FALSE(block.textOutput("path").has_value());
    }
    // Neither the cycle nor the expression without a match counts as an error.
    EXPECT_EQ(IoFileTest::loggedLines(harness, "Filter block"), 0u);
}

TEST(FilterListFilesTest, FailuresAreLoggedAndGiveAnEmptyListing)
{
    FileTree tree;
    struct FailureCase
    {
        std::string property;
        std::string value;
        std::string logged;
    };
    const std::string missing = tree.folder.file("missing");
    const std::vector<FailureCase> cases = {
        {"regex", "[", "Filter block: Error in regular expression: "},
        {"directory", missing, "Filter block: File not found: " + missing}};
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        // A harness per case starts with its own log, so the counts below belong to one failure.
        BlockTest::BlockHarness harness(IoFileTest::kPlugin);
        TestedBlock& block = harness.create("FilterListFiles");
        block.set("directory", tree.root());
        // Set after the valid directory, so the second case replaces it and the first one spoils
        // the expression alone.
        block.set(c.property, c.value);
        block.command("scan");
        harness.pass();
        ASSERT_TRUE(block.textOutput("path").has_value());
        EXPECT_EQ(block.textOutput("path")->value, "");
        // The first count shows that a single line was logged, the second that it is the expected
        // one.
        EXPECT_EQ(IoFileTest::loggedLines(harness, "Filter block: "), 1u);
        EXPECT_EQ(IoFileTest::loggedLines(harness, c.logged), 1u);
    }
}
