// Saving files in one step, on real files, folders and symbolic links in a
// temporary folder.
#include "Util/System/AtomicFileWriter.h"

#include "TestSupport.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Util::System::AtomicFileWriter;

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, just
// like an empty file.
std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in folder, sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (Poco::DirectoryIterator it(folder), end; it != end; ++it)
        names.push_back(it.name());
    // A folder is listed in no fixed order, so the names are sorted to compare with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

bool isLink(const std::string& path)
{
    struct stat status;
    // lstat looks at the link itself, where stat would follow it, so a link that leads nowhere
    // still counts as a link.
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

mode_t permissionsOf(const std::string& path)
{
    struct stat status;
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    // Drops the file type and keeps the permission bits: 0100640 becomes 0640.
    return status.st_mode & 07777;
}

class AtomicFileWriterTest : public ::testing::Test
{
protected:
    std::string folder() const { return _dir.file(""); }

    // Each test gets a fixture object of its own, so the folder listings hold only what that test
    // made.
    TestSupport::TempDir _dir;
};

TEST_F(AtomicFileWriterTest, CreatesAndReplacesAFileLeavingNothingElse)
{
    const std::string path = _dir.file("data.txt");
    AtomicFileWriter::save(path, "first");
    EXPECT_EQ(contentOf(path), "first");

    AtomicFileWriter file(path);
    file.write("sec", 3);
    // The explicit length of 6 keeps the zero byte and the x after it; a plain literal would end
    // at the zero. With the 3 bytes before, the file must hold 9.
    file.write(std::string("ond\n\0x", 6));
    EXPECT_EQ(contentOf(path), "first") << "nothing changes before the commit";
    file.commit();
    EXPECT_EQ(contentOf(path), std::string("second\n\0x", 9));
    // No temporary file may stay beside the result.
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"data.txt"});
    // A commit ends the writer: later text is refused with an exception rather than dropped
    // silently.
    EXPECT_THROW(file.write("late"), Poco::WriteFileException);
}

TEST_F(AtomicFileWriterTest, TheReplacedFileKeepsItsPermissions)
{
    const std::string path = _dir.write("private.txt", "old");
    // chmod is not subject to the umask, so the old file has exactly these permissions whatever
    // the environment.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AtomicFileWriter::save(path, "new");
    EXPECT_EQ(contentOf(path), "new");
    EXPECT_EQ(permissionsOf(path), 0640u);
}

TEST_F(AtomicFileWriterTest, AnAbandonedOrFailedSaveKeepsTheOldFile)
{
    const std::string path = _dir.write("kept.txt", "old");
    {
        // The block ends without a commit, so the destructor alone has to give up the save and
        // remove what it wrote.
        AtomicFileWriter file(path);
        file.write("half of the new");
    }
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"kept.txt"});

    const std::string missing = _dir.file("no/such/folder/file.txt");
    try
    {
        AtomicFileWriter::save(missing, "x");
        FAIL() << "saved into a missing folder";
    }
    catch (const Poco::CreateFileException& e)
    {
        // The message is the path as the caller gave it, followed by the system's text for the
        // error.
        EXPECT_EQ(e.message(), missing + ": No such file or directory") << "the reason is named";
    }

    // A folder in the way cannot be replaced by a file.
    ASSERT_EQ(::mkdir(_dir.file("taken").c_str(), 0755), 0);
    EXPECT_THROW(AtomicFileWriter::save(_dir.file("taken"), "x"), Poco::CreateFileException);
    // The refused save must leave the folder in place and no temporary file next to it.
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string>{"kept.txt", "taken"}));
}

// Each link form leads to real/target.txt; the save must land there and the
// link must stay a link.
TEST_F(AtomicFileWriterTest, SavesThroughSymbolicLinks)
{
    ASSERT_EQ(::mkdir(_dir.file("real").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(_dir.file("links").c_str(), 0755), 0);
    const std::string target = _dir.file("real/target.txt");
    // Link names are relative to the temporary folder, but a relative target is resolved from the
    // folder that holds the link. From links/, ../real/target.txt leads to real/target.txt, and in
    // the chain a leads to b, which leads there in turn.
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // link, where it points
    } cases[] = {
        {"absolute", {{"links/a", target}}},
        {"relative", {{"links/a", "../real/target.txt"}}},
        {"chain", {{"links/a", "b"}, {"links/b", "../real/target.txt"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The unnamed stream is closed at the end of this statement, so the old text is on disk
        // before the save begins.
        std::ofstream(target) << "old";
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        for (const auto& link : c.links)
            ASSERT_EQ(::symlink(link.second.c_str(), _dir.file(link.first).c_str()), 0);

        const std::string path = _dir.file("links/a");
        // The text written is the case's own name, so what an earlier case left behind cannot pass
        // for this one's result.
        AtomicFileWriter::save(path, c.what);
        EXPECT_TRUE(isLink(path));
        EXPECT_EQ(contentOf(target), c.what);
        EXPECT_EQ(permissionsOf(target), 0600u);
        // The folder of the target is checked too, since a temporary file could be left there
        // rather than beside the link.
        EXPECT_EQ(namesIn(_dir.file("real")), std::vector<std::string>{"target.txt"});

        // Every case creates links/a again, and symlink fails if the name is still taken.
        for (const auto& link : c.links)
            ::unlink(_dir.file(link.first).c_str());
    }

    // A link to a file that does not exist yet creates that file.
    ::unlink(target.c_str());
    // The target was just removed, so this link leads nowhere until the save creates the file.
    ASSERT_EQ(::symlink("../real/target.txt", _dir.file("links/a").c_str()), 0);
    AtomicFileWriter::save(_dir.file("links/a"), "made");
    EXPECT_TRUE(isLink(_dir.file("links/a")));
    EXPECT_EQ(contentOf(target), "made");

    // Links that never end in a file.
    ASSERT_EQ(::symlink("loop", _dir.file("links/loop").c_str()), 0);
    // The link points to itself, so following it must end in an exception instead of going round
    // forever.
    EXPECT_THROW(AtomicFileWriter::save(_dir.file("links/loop"), "x"), Poco::CreateFileException);
}

} // namespace
