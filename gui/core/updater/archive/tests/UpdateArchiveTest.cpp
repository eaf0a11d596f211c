// An update's archive unpacked into a temporary installation: archives made
// with python3's zipfile, as the repository would serve them, and archives
// crafted byte by byte the way a hostile server would.
#include "Bench/UpdateArchive.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

// An entry for python3's zipfile. makeArchive() puts name and text unescaped between single quotes
// in a script, so they must hold no quote, backslash or line break.
struct Entry
{
    const char* name;
    const char* text;
    unsigned mode; // Unix mode of the entry
};

// Writes the zip archive with python3's zipfile; the error output when it fails.
std::string makeArchive(const std::string& path, const std::vector<Entry>& entries)
{
    // The path goes in as an argument and needs no quoting. System 3 and a mode in the upper half
    // of external_attr are the two things ZipDirectory looks at for the executable bit.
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
    // Read to the end before wait(): a child with more to say than the pipe holds would otherwise
    // block and never exit.
    Poco::StreamCopier::copyToString(stream, text);
    // The script is returned with the errors, so a failed ASSERT_EQ against "" prints both.
    return process.wait() == 0 ? std::string() : text + script;
}

// A file that cannot be opened reads as "", the same as an empty one.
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
    // Sorted below, as a folder is listed in no fixed order and the result is compared as one
    // text.
    std::vector<std::string> names;
    Poco::File(folder).list(names);
    std::sort(names.begin(), names.end());
    std::string lines;
    for (const std::string& name : names)
    {
        const Poco::File file(folder + "/" + name);
        // A folder adds lines only for the files in it, so the empty app/sub and data appear in no
        // expected text.
        if (file.isDirectory())
            lines += tree(file.path(), prefix + name + "/");
        else
            lines += prefix + name + (file.canExecute() ? "+x" : "") + "=" + readFile(file.path()) +
                     "\n";
    }
    return lines;
}

// Each case gets a fresh installation: app with old.txt and an empty sub, data beside it, a link
// app/linked that leads outside and a link alias to app. A refused case expects old.txt alone,
// even where the first entry is sound, which shows that all entries are checked before the first
// is written.
TEST(UpdateArchiveTest, EntriesLandInsideTheApplicationFolderOrNothingIsWritten)
{
    const struct
    {
        const char* name;
        const char* installPath;
        std::vector<Entry> entries;
        const char* files;          // the installation's files afterwards
        const char* failure;        // the exception's message; "" for none
        // The default serves all cases but the one that reaches the application folder through the
        // link alias, where realpath() gives app again.
        const char* appDir = "app"; // below the installation's root
    } cases[] = {
        {"a tree at the root",
         "/",
         {{"app/a.txt", "A", 0644}, {"app/sub/b.txt", "B", 0644}},
         "app/a.txt=A\napp/old.txt=old\napp/sub/b.txt=B\n",
         ""},
        {"the application folder",
         "/app",
         {{"a.txt", "A", 0644}},
         "app/a.txt=A\napp/old.txt=old\n",
         ""},
        {"a folder below it",
         "/app/sub",
         {{"a.txt", "A", 0644}},
         "app/old.txt=old\napp/sub/a.txt=A\n",
         ""},
        {"an install path that comes back inside",
         "/data/../app/./",
         {{"a.txt", "A", 0644}},
         "app/a.txt=A\napp/old.txt=old\n",
         ""},
        {"the application folder given through a link",
         "/app",
         {{"a.txt", "A", 0644}},
         "app/a.txt=A\napp/old.txt=old\n",
         "",
         "alias"},
        {"executable bits",
         "/app",
         {{"run.sh", "#!/bin/sh", 0755}, {"notes", "N", 0644}},
         "app/notes=N\napp/old.txt=old\napp/run.sh+x=#!/bin/sh\n",
         ""},
        {"a sibling folder",
         "/data",
         {{"a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update install path outside the application folder: /data"},
        {"a sibling folder by way of the application folder",
         "/app/../data",
         {{"a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update install path outside the application folder: /app/../data"},
        {"the link to the application folder",
         "/alias",
         {{"a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update install path outside the application folder: /alias"},
        {"an install path that climbs out",
         "/../../x",
         {{"a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update install path outside the application folder: /../../x"},
        {"an absolute install path elsewhere",
         "/tmp/elsewhere",
         {{"a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update install path outside the application folder: /tmp/elsewhere"},
        {"an install path naming a file",
         "/app/old.txt",
         {{"a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update install path is not a folder of the installation: /app/old.txt"},
        {"an install path through a linked folder",
         "/app/linked/sub",
         {{"a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update install path through a symbolic link: /app/linked/sub"},
        {"an entry beside the application folder",
         "/",
         {{"app/a.txt", "A", 0644}, {"a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update entry outside the application folder: a.txt"},
        {"an entry in a sibling folder",
         "/",
         {{"app/a.txt", "A", 0644}, {"data/a.txt", "A", 0644}},
         "app/old.txt=old\n",
         "Update entry outside the application folder: data/a.txt"},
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
        // Removed with its contents at the end of the round, so no case sees the files of another.
        Poco::TemporaryFile folder;
        const std::string root = folder.path() + "/install";
        Poco::File(root + "/app/sub").createDirectories();
        Poco::File(root + "/data").createDirectories();
        Poco::File(folder.path() + "/outside/sub").createDirectories();
        // The link's target has a folder sub of its own, so "/app/linked/sub" does exist on disk
        // and the link alone is the reason for the refusal.
        ASSERT_EQ(::symlink((folder.path() + "/outside").c_str(), (root + "/app/linked").c_str()),
                  0);
        // A relative link counts from the folder it stands in, so alias leads to the app beside
        // it.
        ASSERT_EQ(::symlink("app", (root + "/alias").c_str()), 0);
        // The stream is a temporary: it is closed, and the text written out, at the end of the
        // statement.
        std::ofstream(root + "/app/old.txt") << "old";
        const std::string archive = folder.path() + "/update.zip";
        ASSERT_EQ(makeArchive(archive, c.entries), "");
        try
        {
            // Bad install paths throw in the constructor and bad entries in unpack(); one try
            // covers both.
            UpdateArchive(root + "/" + c.appDir, c.installPath).unpack(archive);
            // Reached only when nothing was thrown, so a case that expects a failure message fails
            // here.
            EXPECT_STREQ(c.failure, "");
        }
        catch (const Poco::IllegalStateException& e)
        {
            // A case that expects success has "" as its message and fails here. An exception of
            // another type is not caught and fails the test as well.
            EXPECT_EQ(e.message(), c.failure);
        }
        // Not through the links, which lead back into the folder or outside.
        EXPECT_EQ(tree(root + "/app", "app/") + tree(root + "/data", "data/"), c.files);
        // Nothing new may stand beside the application folder, such as the a.txt from the case
        // with an entry beside it.
        std::vector<std::string> beside;
        Poco::File(root).list(beside);
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, (std::vector<std::string>{"alias", "app", "data"}));
        // A file written through app/linked would show up here.
        EXPECT_EQ(tree(folder.path() + "/outside"), "");
    }
}

// The same path finds different entries. Under "/app" the entry ProductVersion.txt lands at
// app/ProductVersion.txt, and app/ProductVersion.txt one folder deeper; under "/" it is the second
// that lands there.
TEST(UpdateArchiveTest, AnEntryIsReadWhereItWouldLandWithoutWriting)
{
    Poco::TemporaryFile folder;
    const std::string root = folder.path() + "/install";
    Poco::File(root + "/app").createDirectories();
    const std::string archive = folder.path() + "/update.zip";
    // The two texts differ, so the bytes tell which entry was read. Under "/" unpack() would
    // refuse this archive for its first entry, which lands beside app, but readEntry() passes over
    // it.
    ASSERT_EQ(makeArchive(archive, {{"ProductVersion.txt", "3.6.1", 0644},
                                    {"app/ProductVersion.txt", "3.6.2", 0644},
                                    {"big.txt", "0123456789", 0644}}),
              "");
    const struct
    {
        const char* installPath;
        const char* path; // in the application folder
        bool found;
        const char* bytes;
    } cases[] = {
        {"/app", "ProductVersion.txt", true, "3.6.1"},
        {"/app/", "./ProductVersion.txt", true, "3.6.1"},
        {"/", "ProductVersion.txt", true, "3.6.2"},
        {"/app", "../ProductVersion.txt", false, ""},
        {"/app", "missing.txt", false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.installPath) + " " + c.path);
        // New in each round: readEntry() leaves it alone when it finds nothing, which the cases
        // with empty bytes check.
        std::string bytes;
        EXPECT_EQ(
            UpdateArchive(root + "/app", c.installPath).readEntry(archive, c.path, 100, bytes),
            c.found);
        EXPECT_EQ(bytes, c.bytes);
    }
    std::string bytes;
    try
    {
        // Ten bytes against a limit of nine, so the size is just one too large.
        UpdateArchive(root + "/app", "/app").readEntry(archive, "big.txt", 9, bytes);
        ADD_FAILURE() << "read";
    }
    catch (const Poco::DataFormatException& e)
    {
        EXPECT_EQ(e.message(), "Update entry too large: big.txt");
    }
    // The installation has only the empty folder app, so any file left by the reading would give a
    // line.
    EXPECT_EQ(tree(root), "");
}

// The signed install path an archive names is held to the served one by the
// folder both name, however spelt.
TEST(UpdateArchiveTest, AnInstallPathIsTheFolderItNames)
{
    Poco::TemporaryFile folder;
    const std::string app = folder.path() + "/install/app";
    // The served paths have to exist on disk, or the constructor throws.
    Poco::File(app + "/sub").createDirectories();
    const struct
    {
        const char* served;
        // Only compared, never looked up: "/app/sub/x" is on no disk and still gets a plain false.
        const char* named;
        bool same;
    } cases[] = {
        {"/app/sub", "/app/sub", true},
        {"/app/sub", "/app/./sub/", true},
        {"/app", "/app/sub/..", true},
        {"/", "", true},
        {"/app/sub", "/app", false},
        {"/app", "/app/sub", false},
        {"/", "/app", false},
        {"/app", "/", false},
        {"/app/sub", "/app/sub/x", false},
        {"/app", "/../app", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.served) + " " + c.named);
        // "/app/sub/.." drops sub again and leaves {app}, while "" and "/" both leave no segments.
        // "/../app" fails at its "..", so it is not the folder app although it ends in that name.
        EXPECT_EQ(UpdateArchive(app, c.served).isInstallPath(c.named), c.same);
    }
}

// One entry of a crafted archive.
struct Crafted
{
    // Without further calls the entry is stored, and its two headers agree. The other methods
    // return *this, so a case can chain them in one expression.
    Crafted(std::string n, std::string d) : name(std::move(n)), data(std::move(d)) {}
    Crafted& deflated()
    {
        deflate = true;
        return *this;
    }
    Crafted& locallyNamed(const std::string& local)
    {
        localName = local;
        return *this;
    }
    Crafted& onlyLocal()
    {
        localOnly = true;
        return *this;
    }
    Crafted& declaring(long long size)
    {
        declaredSize = size;
        return *this;
    }
    Crafted& withBadCrc()
    {
        badCrc = true;
        return *this;
    }

    std::string name;
    std::string data;
    bool deflate = false;
    std::string localName;       // the local header's name; empty: the central one
    bool localOnly = false;      // no central record
    long long declaredSize = -1; // in both headers; -1: the real size
    bool badCrc = false;
};

// Writes the low byte first, the order that little() reads: 0x04034b50 in 4 bytes becomes 50 4b 03
// 04. Bits above the given size are dropped.
void put(std::string& out, unsigned value, int size)
{
    for (int i = 0; i < size; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string rawDeflate(const std::string& data)
{
    z_stream stream = {};
    // The negative window size leaves out zlib's header and trailer, to match the inflateInit2()
    // call in extract().
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so that a single deflate() with Z_FINISH completes the stream; the
    // string is cut to its real length afterwards.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A zip archive written field by field, so that its headers can disagree.
std::string craft(const std::vector<Crafted>& entries)
{
    // out takes local headers and data while central collects the directory, which can be appended
    // only when all local entries are in place.
    std::string out, central;
    unsigned count = 0;
    for (const Crafted& e : entries)
    {
        const std::string stored = e.deflate ? rawDeflate(e.data) : e.data;
        // Taken over the unpacked data, also for a deflated entry, since extract() sums what it
        // delivers.
        unsigned crc = static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                   static_cast<uInt>(e.data.size())));
        // One flipped bit that goes into both headers: they still agree, so checkLocal() passes
        // and only extract() notices.
        if (e.badCrc)
            crc ^= 1;
        // Goes into both headers too, while the compressed size stays true, so the false size
        // shows only when the data is inflated.
        const unsigned size =
            static_cast<unsigned>(e.declaredSize >= 0 ? e.declaredSize : e.data.size());
        const std::string localName = e.localName.empty() ? e.name : e.localName;
        // Noted before the header is written, so it is where the local header begins; 0 for the
        // first entry, as readCentral() demands.
        const unsigned offset = static_cast<unsigned>(out.size());
        put(out, 0x04034b50, 4);
        put(out, 20, 2);
        // No flags, so the sizes stand in the header and no data descriptor follows the data.
        put(out, 0, 2);
        put(out, e.deflate ? 8 : 0, 2);
        put(out, 0, 4); // time and date
        put(out, crc, 4);
        put(out, static_cast<unsigned>(stored.size()), 4);
        put(out, size, 4);
        put(out, static_cast<unsigned>(localName.size()), 2);
        put(out, 0, 2);
        out += localName + stored;
        // The bytes are in out by now, but neither the directory nor the count learns of them.
        // That leaves the gap between offsets that readCentral() refuses.
        if (e.localOnly)
            continue;
        ++count;
        put(central, 0x02014b50, 4);
        // Stored as 14 03; ZipDirectory takes the second byte, 3, as the system.
        put(central, 0x0314, 2); // made on Unix
        put(central, 20, 2);
        put(central, 0, 2);
        put(central, e.deflate ? 8 : 0, 2);
        put(central, 0, 4);
        put(central, crc, 4);
        put(central, static_cast<unsigned>(stored.size()), 4);
        put(central, size, 4);
        put(central, static_cast<unsigned>(e.name.size()), 2);
        // From here on four zero fields: extra field length, comment length, first disk and
        // internal attributes.
        put(central, 0, 2);
        put(central, 0, 2);
        put(central, 0, 2);
        put(central, 0, 2);
        // A regular file with mode 0644, so no executable bit. Even "app/" gets this mode, because
        // a folder is told by the slash that ends its name.
        put(central, 0100644u << 16, 4);
        put(central, offset, 4);
        central += e.name;
    }
    // Counts local-only entries as well, so after one at the end the listed entries stop short of
    // this offset.
    const unsigned centralOffset = static_cast<unsigned>(out.size());
    out += central;
    put(out, 0x06054b50, 4);
    // Two disk numbers of 2 bytes each, written in one go.
    put(out, 0, 4);
    // The entries on this disk and the entries in all, which the constructor wants equal.
    put(out, count, 2);
    put(out, count, 2);
    put(out, static_cast<unsigned>(central.size()), 4);
    put(out, centralOffset, 4);
    // No comment, so the end record is exactly the last 22 bytes.
    put(out, 0, 2);
    return out;
}

// Every name under folder, links shown as links and never followed.
std::string listing(const std::string& folder, const std::string& prefix = std::string())
{
    std::vector<std::string> names;
    Poco::File(folder).list(names);
    std::sort(names.begin(), names.end());
    std::string lines;
    for (const std::string& name : names)
    {
        const std::string path = folder + "/" + name;
        // lstat() describes the link itself. With stat() the target would be described, S_ISLNK()
        // would never hold, and app/out would be walked into.
        struct stat status;
        ::lstat(path.c_str(), &status);
        if (S_ISLNK(status.st_mode))
            lines += prefix + name + " -> link\n";
        else if (S_ISDIR(status.st_mode))
            lines += listing(path, prefix + name + "/");
        else
            lines += prefix + name + "=" + readFile(path) + "\n";
    }
    return lines;
}

// Every case begins with the sound entry app/first.txt. An unpack() that wrote entries as it met
// them would leave that file behind, and the comparison at the end of the round would show it.
TEST(UpdateArchiveTest, CraftedArchivesAreRefusedBeforeTheFirstFileIsWritten)
{
    const Crafted first{"app/first.txt", "1"};
    // 64 MiB of zeros deflate to a small archive. The case sets a limit of 1 MiB, and the
    // announced size breaks it before anything is inflated.
    const std::string zeros(64 << 20, '\0');
    const struct
    {
        const char* label;
        std::vector<Crafted> entries;
        // {} keeps the default limits, while {2, 1 << 20} allows two entries and 1048576 bytes.
        UpdateArchive::Limits limits;
        const char* failure; // the exception's message
    } cases[] = {
        {"local name differs from the central one",
         {first, Crafted("app/ok.txt", "E").locallyNamed("../../escape.txt")},
         {},
         "Damaged update archive: local name ../../escape.txt differs from central name "
         "app/ok.txt"},
        {"an entry only the local headers know",
         {first, Crafted("../escape.txt", "E").onlyLocal(), {"app/second.txt", "2"}},
         {},
         "Damaged update archive: bytes outside the listed entries before app/second.txt"},
        {"a local-only entry at the end",
         {first, Crafted("../escape.txt", "E").onlyLocal()},
         {},
         "Damaged update archive: bytes outside the listed entries before the central "
         "directory"},
        {"climbing",
         {first, {"../escape.txt", "E"}},
         {},
         "Update entry outside the installation: ../escape.txt"},
        {"absolute",
         {first, {"/tmp/escape.txt", "E"}},
         {},
         "Update entry outside the installation: /tmp/escape.txt"},
        {"backslashes",
         {first, {"app\\..\\..\\escape.txt", "E"}},
         {},
         "Update entry outside the installation: app\\..\\..\\escape.txt"},
        {"a drive letter",
         {first, {"C:escape.txt", "E"}},
         {},
         "Update entry outside the installation: C:escape.txt"},
        {"a dot segment",
         {first, {"app/./x.txt", "E"}},
         {},
         "Update entry outside the installation: app/./x.txt"},
        {"through a linked folder",
         {first, {"app/out/escape.txt", "E"}},
         {},
         "Update entry through a symbolic link: app/out/escape.txt"},
        {"over a linked file",
         {first, {"app/linked.txt", "E"}},
         {},
         "Update entry through a symbolic link: app/linked.txt"},
        {"two entries with one name",
         {first, {"app/a.txt", "1"}, {"app/a.txt", "2"}},
         {},
         "Damaged update archive: two entries for app/a.txt"},
        {"a file that another entry needs as its folder",
         {first, {"app/a", "1"}, {"app/a/b.txt", "2"}},
         {},
         "Damaged update archive: the file app/a is also a folder of the update"},
        {"an entry far larger than the archive",
         {first, Crafted("app/zeros", zeros).deflated()},
         {65535, 1 << 20},
         "Update archive too large: more than 1048576 bytes unpacked"},
        {"more entries than allowed",
         {first, {"app/a.txt", "1"}, {"app/b.txt", "2"}},
         {2, 1 << 20},
         "Update archive too large: 3 entries, at most 2 allowed"},
        {"an entry inflating past its announced size",
         {first, Crafted("app/liar.txt", std::string(1 << 20, 'x')).deflated().declaring(10)},
         {},
         "Damaged update entry: app/liar.txt"},
        {"a wrong checksum",
         {first, Crafted("app/bad.txt", "B").withBadCrc()},
         {},
         "Damaged update entry: app/bad.txt"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Poco::TemporaryFile folder;
        const std::string root = folder.path() + "/install";
        const std::string outside = folder.path() + "/outside";
        Poco::File(root + "/app").createDirectories();
        Poco::File(outside).createDirectories();
        std::ofstream(root + "/app/old.txt") << "old";
        // The text differs from what the entries carry, so a write through app/linked.txt would
        // change the listing.
        std::ofstream(outside + "/target.txt") << "outside";
        // Both links lead to something that exists, a folder and a file, so following them would
        // work and only the check for links can stop the entries.
        ASSERT_EQ(::symlink(outside.c_str(), (root + "/app/out").c_str()), 0);
        ASSERT_EQ(::symlink((outside + "/target.txt").c_str(), (root + "/app/linked.txt").c_str()),
                  0);
        // The archive is written beside these two folders, so it appears in neither listing.
        const std::string before = listing(root) + listing(outside);
        const std::string archive = folder.path() + "/update.zip";
        std::ofstream(archive, std::ios::binary) << craft(c.entries);
        try
        {
            // With the install path "/" the entry names have to bring the app folder themselves,
            // as first does.
            UpdateArchive(root + "/app", "/", c.limits).unpack(archive);
            ADD_FAILURE() << "unpacked";
        }
        catch (const Poco::Exception& e)
        {
            // The cases end in two types, DataFormatException and IllegalStateException, so the
            // common base is caught and the message tells them apart.
            EXPECT_EQ(e.message(), c.failure);
        }
        // Compares names and texts on both sides of the links; a temporary file left behind would
        // show as well.
        EXPECT_EQ(listing(root) + listing(outside), before);
    }
}

TEST(UpdateArchiveTest, CraftedArchivesThatAreSoundUnpack)
{
    Poco::TemporaryFile folder;
    const std::string root = folder.path() + "/install";
    Poco::File(root + "/app").createDirectories();
    const std::string archive = folder.path() + "/update.zip";
    // More than four times ReadSize (4 * 65536 is 262144), so extract() has to fill its output
    // buffer five times, all from one small piece of input.
    const std::string big(300000, 'b');
    // Covers a folder entry, deflated data and an empty stored file. For the last, extract() reads
    // nothing, and its checksum stays at zlib's starting value 0, which is also what craft()
    // writes.
    std::ofstream(archive, std::ios::binary) << craft({{"app/", ""},
                                                       Crafted("app/small.txt", "s").deflated(),
                                                       Crafted("app/big.txt", big).deflated(),
                                                       {"app/empty.txt", ""}});
    UpdateArchive(root + "/app", "/").unpack(archive);
    // The whole tree is compared, so this also shows that each temporary file was renamed and none
    // is left.
    EXPECT_EQ(listing(root), "app/big.txt=" + big + "\napp/empty.txt=\napp/small.txt=s\n");
}

TEST(UpdateArchiveTest, AFileThatCannotBeWrittenFailsTheUpdate)
{
    Poco::TemporaryFile folder;
    const std::string root = folder.path() + "/install";
    // A folder stands where the file goes.
    Poco::File(root + "/app/a.txt").createDirectories();
    const std::string archive = folder.path() + "/update.zip";
    ASSERT_EQ(makeArchive(archive, {{"app/a.txt", "A", 0644}}), "");
    // checkOnDisk() meets a folder where only a regular file or nothing may stand, and throws
    // Poco::CreateFileException, a kind of FileException, before write() is reached.
    EXPECT_THROW(UpdateArchive(root + "/app", "/").unpack(archive), Poco::FileException);
    // The folder in the way is neither removed nor replaced.
    EXPECT_TRUE(Poco::File(root + "/app/a.txt").isDirectory());
}

} // namespace
} // namespace Bench
