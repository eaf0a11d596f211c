// An update's archive unpacked into a temporary installation: archives made
// with python3's zipfile, as the repository would serve them.
#include "Bench/UpdateArchive.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

struct Entry
{
    const char* name;
    const char* text;
    unsigned mode; // Unix mode of the entry
};

// Writes the zip archive with python3's zipfile; the error output when it fails.
std::string makeArchive(const std::string& path, const std::vector<Entry>& entries)
{
    std::string script = "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n";
    for (const Entry& e : entries)
        script += "    i = zipfile.ZipInfo('" + std::string(e.name) +
                  "')\n    i.create_system = 3\n    i.external_attr = " + std::to_string(e.mode) +
                  " << 16\n    z.writestr(i, '" + e.text + "')\n";
    Poco::Pipe errors;
    Poco::ProcessHandle process =
        Poco::Process::launch("python3", {"-c", script, path}, nullptr, nullptr, &errors);
    Poco::PipeInputStream stream(errors);
    std::string text;
    Poco::StreamCopier::copyToString(stream, text);
    return process.wait() == 0 ? std::string() : text + script;
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The files under folder, as "name=text" lines in name order ("+x" for executables).
std::string tree(const std::string& folder, const std::string& prefix = std::string())
{
    std::vector<std::string> names;
    Poco::File(folder).list(names);
    std::sort(names.begin(), names.end());
    std::string lines;
    for (const std::string& name : names)
    {
        const Poco::File file(folder + "/" + name);
        if (file.isDirectory())
            lines += tree(file.path(), prefix + name + "/");
        else
            lines += prefix + name + (file.canExecute() ? "+x" : "") + "=" + readFile(file.path()) +
                     "\n";
    }
    return lines;
}

TEST(UpdateArchiveTest, EntriesLandInsideTheInstallationOrNothingIsWritten)
{
    const struct
    {
        const char* name;
        const char* installPath;
        std::vector<Entry> entries;
        const char* files;   // the installation's files afterwards
        const char* failure; // the exception's message; "" for none
    } cases[] = {
        {"a tree at the root",
         "/",
         {{"app/a.txt", "A", 0644}, {"app/sub/b.txt", "B", 0644}},
         "app/a.txt=A\napp/old.txt=old\napp/sub/b.txt=B\n",
         ""},
        {"an install path", "/data", {{"a.txt", "A", 0644}}, "app/old.txt=old\ndata/a.txt=A\n", ""},
        {"an install path that comes back inside",
         "/data/../app/./",
         {{"a.txt", "A", 0644}},
         "app/a.txt=A\napp/old.txt=old\n",
         ""},
        {"executable bits",
         "/app",
         {{"run.sh", "#!/bin/sh", 0755}, {"notes", "N", 0644}},
         "app/notes=N\napp/old.txt=old\napp/run.sh+x=#!/bin/sh\n",
         ""},
        {"an install path that climbs out",
         "/../../x",
         {{"a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update install path outside the installation: /../../x"},
        {"an entry that climbs out",
         "/app",
         {{"a.txt", "A", 0644}, {"../escape.txt", "E", 0644}},
         "app/old.txt=old\n",
         "Update entry outside the installation: ../escape.txt"},
        {"an entry that climbs and comes back",
         "/app",
         {{"sub/../../app/a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update entry outside the installation: sub/../../app/a.txt"},
        {"an absolute entry",
         "/",
         {{"/abs", "E", 0644}},
         "app/old.txt=old\n",
         "Update entry outside the installation: /abs"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Poco::TemporaryFile folder;
        const std::string root = folder.path() + "/install";
        Poco::File(root + "/app").createDirectories();
        std::ofstream(root + "/app/old.txt") << "old";
        const std::string archive = folder.path() + "/update.zip";
        ASSERT_EQ(makeArchive(archive, c.entries), "");
        try
        {
            UpdateArchive(root, c.installPath).unpack(archive);
            EXPECT_STREQ(c.failure, "");
        }
        catch (const Poco::IllegalStateException& e)
        {
            EXPECT_EQ(e.message(), c.failure);
        }
        EXPECT_EQ(tree(root), c.files);
    }
}

TEST(UpdateArchiveTest, AFileThatCannotBeWrittenFailsTheUpdate)
{
    Poco::TemporaryFile folder;
    const std::string root = folder.path() + "/install";
    // A folder stands where the file goes.
    Poco::File(root + "/app/a.txt").createDirectories();
    const std::string archive = folder.path() + "/update.zip";
    ASSERT_EQ(makeArchive(archive, {{"app/a.txt", "A", 0644}}), "");
    EXPECT_THROW(UpdateArchive(root, "/").unpack(archive), Poco::FileException);
    EXPECT_TRUE(Poco::File(root + "/app/a.txt").isDirectory());
}

} // namespace
} // namespace Bench
