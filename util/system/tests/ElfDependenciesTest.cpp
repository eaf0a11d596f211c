// The libraries a library brings, read from real libraries the build links
// with RUNPATH $ORIGIN and copied into a folder of the test's, as a project
// brings them; and libraries of the trusted project's code loaded only as
// the trust recorded them, each from the descriptor it was hashed from.
#include "Util/System/ElfDependencies.h"
#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/Sha256.h"

#include "ScopedVariables.h"
#include "TestSupport.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <link.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using TestSupport::readFile;
using TestSupport::realPath;
using Util::System::CodeTrust;
using Util::System::DynamicLibrary;
using Util::System::ElfDependencies;

namespace
{

// Top needs Middle, and Middle needs Leaf. BareTop needs Bare by a file name that is not its
// SONAME, and CycleTop leads to two libraries that need each other. The names must equal those of
// the build's output, because the copies are fetched by them.
const char* const TopFile = "UtilSystemTrustTop.so";
const char* const MiddleFile = "libUtilSystemTrustMiddle.so";
const char* const LeafFile = "libUtilSystemTrustLeaf.so";
const char* const BareTopFile = "UtilSystemTrustBareTop.so";
const char* const BareFile = "libUtilSystemTrustBare.so";
const char* const SwappedFile = "libUtilSystemTrustSwapped.so";
const char* const CycleTopFile = "UtilSystemTrustCycleTop.so";
const char* const CycleFile = "libUtilSystemTrustCycle.so";
const char* const CycleBackFile = "libUtilSystemTrustCycleBack.so";
// Set by the swapped library as it loads.
const char* const SwappedRan = "QB_SWAPPED_LEAF_RAN";

void writeAll(const std::string& path, const std::string& bytes)
{
    // Replaced as another program would: a new file renamed over the old.
    std::ofstream(path + ".new", std::ios::binary) << bytes;
    // The stream above is a temporary, so the bytes are flushed and closed before this line. The
    // rename gives the name to a new file in one step, and whoever has the old one open goes on
    // reading the old bytes. Writing into the old file would change them under an open descriptor.
    ASSERT_EQ(0, std::rename((path + ".new").c_str(), path.c_str()));
}

// A project's folder with copies of the named fixture libraries.
class Folder : public TestSupport::TempDir
{
public:
    // The list decides what lies beside the top library: a test leaves a name out to make the
    // search go further, or to put something else in its place.
    explicit Folder(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            Poco::File(TestSupport::testPluginFolder() + "/" + name).copyTo(file(name));
    }
    // Resolves the folder only, so it also works for a file that does not exist yet. Tests compare
    // reported paths with this form, because the temporary folder may itself be reached through a
    // symbolic link.
    std::string at(const std::string& name) const { return realPath(path()) + "/" + name; }
};

std::vector<std::string> pathsOf(const std::vector<ElfDependencies::Library>& libraries)
{
    // The order is kept, as it is part of what the tests compare. Each path is resolved, since the
    // search may spell it differently from Folder::at.
    std::vector<std::string> paths;
    for (const auto& library : libraries)
        paths.push_back(realPath(library.path));
    return paths;
}

TEST(ElfDependenciesTest, AClosureListsWhatTheLibraryBringsBeforeTheLibrary)
{
    const Folder folder({TopFile, MiddleFile, LeafFile});
    const std::vector<ElfDependencies::Library> closure =
        ElfDependencies::closure(folder.at(TopFile));
    ASSERT_EQ(
        (std::vector<std::string>{folder.at(LeafFile), folder.at(MiddleFile), folder.at(TopFile)}),
        pathsOf(closure))
        << "libc and libstdc++, from the system, are left out";
    EXPECT_EQ("libUtilSystemTrustLeaf.so", closure[0].soname);
    EXPECT_TRUE(closure[0].needs.empty());
    // Each pair holds the needed name and the index of its library in the closure: Middle, at 1,
    // points to Leaf at 0, and Top, at 2, points to Middle at 1. What a library needs stands
    // before it, so the list can be loaded from front to back.
    EXPECT_EQ((std::vector<std::pair<std::string, std::size_t>>{{LeafFile, 0}}), closure[1].needs);
    EXPECT_EQ((std::vector<std::pair<std::string, std::size_t>>{{MiddleFile, 1}}),
              closure[2].needs);
    EXPECT_EQ("", closure[2].soname) << "a module has no SONAME";
    // of gives the same files in the same order, without the library that was asked about.
    EXPECT_EQ((std::vector<std::string>{folder.at(LeafFile), folder.at(MiddleFile)}),
              [&]
              {
                  std::vector<std::string> files;
                  for (const std::string& file : ElfDependencies::of(folder.at(TopFile)))
                      files.push_back(realPath(file));
                  return files;
              }());
}

TEST(ElfDependenciesTest, ALibraryMissingBesideIsTakenFromTheNextFolderOfTheSearchPath)
{
    // The build's RUNPATH names its own folder after $ORIGIN.
    const Folder folder({TopFile, MiddleFile});
    // One closure may span two folders: Middle is found beside Top and Leaf is not. Leaf still
    // comes first, as the order follows need and not place.
    EXPECT_EQ((std::vector<std::string>{realPath(TestSupport::testPluginFolder() + "/" + LeafFile),
                                        folder.at(MiddleFile), folder.at(TopFile)}),
              pathsOf(ElfDependencies::closure(folder.at(TopFile))));
}

TEST(ElfDependenciesTest, AFifoInPlaceOfALibraryIsPassedOverWithoutWaitingForAWriter)
{
    // Opening a FIFO for reading waits for a writer: a project that brings
    // one must not hold the check for ever.
    const Folder folder({TopFile, MiddleFile});
    // The FIFO bears Leaf's name, so the search meets it first, beside Middle, and has to go on to
    // the next folder.
    ASSERT_EQ(0, ::mkfifo(folder.file(LeafFile).c_str(), 0600));
    EXPECT_EQ((std::vector<std::string>{realPath(TestSupport::testPluginFolder() + "/" + LeafFile),
                                        folder.at(MiddleFile), folder.at(TopFile)}),
              pathsOf(ElfDependencies::closure(folder.at(TopFile))));
    // Here the FIFO is the library asked about. There is no other folder to turn to, so the call
    // must fail, and do so without blocking.
    ASSERT_EQ(0, ::mkfifo(folder.file("Fifo.so").c_str(), 0600));
    EXPECT_THROW(ElfDependencies::closure(folder.at("Fifo.so")), Poco::FileException);
}

TEST(ElfDependenciesTest, SystemAndApplicationFilesAreInstalledOnes)
{
    EXPECT_TRUE(ElfDependencies::isInstalledFile("/usr/lib/x86_64-linux-gnu/libc.so.6"));
    EXPECT_TRUE(ElfDependencies::isInstalledFile("/lib/libm.so.6"));
    EXPECT_TRUE(ElfDependencies::isInstalledFile(realPath(Util::System::getApplicationDirectory()) +
                                                 "/libWeftCore.so"));
    // Whole folder names count: "/usr/library" begins with "/usr/lib" but is another folder. The
    // application's folder covers the files directly in it and not those in its subfolders.
    EXPECT_FALSE(ElfDependencies::isInstalledFile("/home/me/project/libdep.so"));
    EXPECT_FALSE(ElfDependencies::isInstalledFile("/usr/library/libdep.so"));
    EXPECT_FALSE(ElfDependencies::isInstalledFile(
        realPath(Util::System::getApplicationDirectory()) + "/sub/libdep.so"));
}

// The offset of a field of the library's ELF structures, found the way the
// loader finds it.
struct Layout
{
    // Walks from the ELF header to the program headers, and from the dynamic one to its entries,
    // keeping file offsets and not values, so that a case can overwrite a field in place. It does
    // not compare offsets with the file's size, so it must be given an intact library.
    explicit Layout(const std::string& bytes) : bytes(bytes)
    {
        // Copied out, because a position in a string's buffer need not be aligned for the
        // structure.
        std::memcpy(&header, bytes.data(), sizeof header);
        for (int i = 0; i < header.e_phnum; ++i)
        {
            ElfW(Phdr) segment;
            // In a 64-bit file a program header takes 56 bytes: with the table at offset 64,
            // header 2 starts at 64 + 2 * 56 = 176.
            const std::size_t at = header.e_phoff + std::size_t(i) * sizeof segment;
            std::memcpy(&segment, bytes.data() + at, sizeof segment);
            if (segment.p_type == PT_DYNAMIC)
                dynamicHeader = at;
        }
        ElfW(Phdr) dynamic;
        std::memcpy(&dynamic, bytes.data() + dynamicHeader, sizeof dynamic);
        // The segment's size in the file bounds the walk, but the list usually ends earlier, at
        // DT_NULL; whatever follows that entry does not count.
        for (std::size_t at = dynamic.p_offset; at < dynamic.p_offset + dynamic.p_filesz;
             at += sizeof(ElfW(Dyn)))
        {
            ElfW(Dyn) entry;
            std::memcpy(&entry, bytes.data() + at, sizeof entry);
            if (entry.d_tag == DT_NULL)
                break;
            entries.emplace_back(entry.d_tag, at);
        }
    }
    // Gives the offset of the first entry with the tag, so of several DT_NEEDED entries the first
    // gets patched. 0 means absent, which is unambiguous because the ELF header lies there. The
    // cases do not test for it: they rely on Top having the tags they ask for.
    std::size_t entry(long tag) const
    {
        for (const auto& [found, at] : entries)
            if (found == tag)
                return at;
        return 0;
    }

    // A reference, not a copy: the string has to outlive the layout.
    const std::string& bytes;
    ElfW(Ehdr) header;
    // The offset of the program header that describes the dynamic segment, not of the segment
    // itself, because one case patches a field of that header.
    std::size_t dynamicHeader = 0;
    std::vector<std::pair<long, std::size_t>> entries;
};

template <class T> void put(std::string& bytes, std::size_t at, T value)
{
    // Writes as many bytes as T has, in the machine's own order. The type must therefore fit the
    // field: ElfW(Half) writes two bytes, and a wider type would run into the next field.
    std::memcpy(&bytes[at], &value, sizeof value);
}

TEST(ElfDependenciesTest, AMalformedLibraryIsRefusedBeforeAnythingOutsideItIsRead)
{
    struct Case
    {
        const char* name;
        std::function<void(std::string&, const Layout&)> patch;
        const char* message; // empty: read as no library at all
    };
    // Each case but the last changes a single field, so the message shows which check caught it.
    // With p_offset at the file's size less 8, the section starts inside the file but its first
    // entry, 16 bytes long in a 64-bit file, already runs past the end. Turning the DT_STRTAB tag
    // into DT_DEBUG leaves the entry in place and removes the table.
    const std::vector<Case> cases = {
        {"program headers past the end",
         [](std::string& b, const Layout&) { put(b, offsetof(ElfW(Ehdr), e_phoff), b.size()); },
         "its program headers lie outside it"},
        {"too many program headers",
         [](std::string& b, const Layout&)
         { put<ElfW(Half)>(b, offsetof(ElfW(Ehdr), e_phnum), 0xffff); },
         "its program headers lie outside it"},
        {"dynamic section past the end",
         [](std::string& b, const Layout& l)
         { put<ElfW(Off)>(b, l.dynamicHeader + offsetof(ElfW(Phdr), p_offset), b.size() - 8); },
         "its dynamic section lies outside it"},
        {"string table larger than its segment",
         [](std::string& b, const Layout& l)
         { put<ElfW(Xword)>(b, l.entry(DT_STRSZ) + offsetof(ElfW(Dyn), d_un), 8u << 20); },
         "its string table lies outside it"},
        {"string table at no loaded address",
         [](std::string& b, const Layout& l)
         { put<ElfW(Addr)>(b, l.entry(DT_STRTAB) + offsetof(ElfW(Dyn), d_un), ~ElfW(Addr)(0)); },
         "its string table lies outside it"},
        {"a needed name outside the string table",
         [](std::string& b, const Layout& l)
         { put<ElfW(Xword)>(b, l.entry(DT_NEEDED) + offsetof(ElfW(Dyn), d_un), 1u << 30); },
         "a name lies outside its string table"},
        {"no string table",
         [](std::string& b, const Layout& l)
         { put<ElfW(Sxword)>(b, l.entry(DT_STRTAB) + offsetof(ElfW(Dyn), d_tag), DT_DEBUG); },
         "it has no usable string table"},
        {"another machine's class", [](std::string& b, const Layout&) { b[EI_CLASS] = ELFCLASS32; },
         ""},
        {"no ELF at all", [](std::string& b, const Layout&) { b = "#!/bin/sh\n"; }, ""},
    };
    const std::string original = readFile(TestSupport::testPluginFolder() + "/" + TopFile);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The libraries Top needs are present and intact, so a refusal can only be due to Top
        // itself.
        const Folder folder({MiddleFile, LeafFile});
        std::string bytes = original;
        // Built from the untouched original, while the patch goes into the copy, so the offsets
        // stay right whatever a case overwrites.
        const Layout layout(original);
        c.patch(bytes, layout);
        std::ofstream(folder.file(TopFile), std::ios::binary) << bytes;
        const std::string path = folder.at(TopFile);
        // With an empty message no exception is expected: the closure then consists of the file
        // alone.
        if (*c.message)
        {
            EXPECT_EQ("'" + path + "' is not a well-formed library: " + c.message,
                      TestSupport::failureOf<Poco::DataFormatException>(
                          [&] { ElfDependencies::closure(path); }));
        }
        else
        {
            EXPECT_EQ((std::vector<std::string>{path}), pathsOf(ElfDependencies::closure(path)))
                << "the loader refuses it: it brings nothing";
        }
    }
}

// Loading under a trust that tracks the project's files. Every test leaves
// the process trusted and tracking nothing.
class TrustedLoadTest : public ::testing::Test
{
protected:
    // The listener goes first, because it writes into a member of this fixture, which is destroyed
    // right after this body.
    ~TrustedLoadTest() override
    {
        CodeTrust::removeFileListener(_listener);
        CodeTrust::untrack();
        CodeTrust::trust("");
    }

    // Builds the table that a trust given now would hold: the SHA-256 of each file's present bytes
    // under its resolved path. It has to run before a test changes the files.
    static CodeTrust::Digests record(const Folder& folder, const std::vector<std::string>& names)
    {
        CodeTrust::Digests digests;
        for (const std::string& name : names)
            digests[folder.at(name)] = Util::System::Sha256::of(readFile(folder.at(name)));
        return digests;
    }

    // Declared before the listener's id, since members are initialised in this order and the
    // listener writes into the list.
    std::vector<std::string> _changed;
    int _listener = CodeTrust::addFileListener(
        [this](const CodeTrust::FileEvent& event)
        {
            if (event.kind == CodeTrust::FileEvent::Changed)
                _changed.push_back(event.path);
        });
};

TEST_F(TrustedLoadTest, ALibraryLoadsOnlyWithTheFilesItBringsAsTheTrustRecordedThem)
{
    struct Case
    {
        const char* name;
        const char* top;
        std::vector<std::string> files;
        // Done after the trust recorded every file.
        std::function<void(const Folder&)> change;
        // Names taken out of the table again although their bytes stay the same, which makes them
        // files the trust does not know.
        std::vector<std::string> unrecorded = {};
        // Empty: it loads.
        std::string refused = {};
        // What utilTrustTop returns when the right libraries were loaded: 9 through Top, Middle
        // and Leaf, 8 through BareTop and Bare. It is compared only where the load is expected to
        // succeed.
        int answer = 0;
    };
    // Returns the change without making it. It runs later, on the folder of the case at hand, and
    // puts another real library under the given name, so that only the digest can give it away.
    const auto swap = [](const char* name, const char* by)
    {
        return [=](const Folder& folder)
        { writeAll(folder.file(name), readFile(TestSupport::testPluginFolder() + "/" + by)); };
    };
    // The refused name is the file that differs, not the one being loaded: with Leaf swapped,
    // loading Top must blame Leaf. A file the table lacks gets the same message as a changed one.
    const std::vector<Case> cases = {
        {"unchanged", TopFile, {TopFile, MiddleFile, LeafFile}, [](const Folder&) {}, {}, "", 9},
        {"its library's library swapped",
         TopFile,
         {TopFile, MiddleFile, LeafFile},
         swap(LeafFile, BareFile),
         {},
         LeafFile},
        {"its library swapped",
         TopFile,
         {TopFile, MiddleFile, LeafFile},
         swap(MiddleFile, LeafFile),
         {},
         MiddleFile},
        {"itself swapped",
         TopFile,
         {TopFile, MiddleFile, LeafFile},
         swap(TopFile, BareTopFile),
         {},
         TopFile},
        {"a library the trust never saw",
         TopFile,
         {TopFile, MiddleFile, LeafFile},
         [](const Folder&) {},
         {LeafFile},
         LeafFile},
        {"a library needed by file name, unchanged",
         BareTopFile,
         {BareTopFile, BareFile},
         [](const Folder&) {},
         {},
         "",
         8},
        {"a library needed by file name, swapped",
         BareTopFile,
         {BareTopFile, BareFile},
         swap(BareFile, LeafFile),
         {},
         BareFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _changed.clear();
        const Folder folder(c.files);
        CodeTrust::Digests digests = record(folder, c.files);
        for (const std::string& name : c.unrecorded)
            digests.erase(folder.at(name));
        // Comes after the digests were taken and before the load, so the table describes the old
        // bytes and the folder holds the new ones.
        c.change(folder);
        CodeTrust::track(digests);
        CodeTrust::trust(folder.path());
        const std::string top = folder.at(c.top);
        if (c.refused.empty())
        {
            {
                // The inner scope unloads the library before the checks that none of the files is
                // still mapped.
                DynamicLibrary library(top);
                const auto function =
                    reinterpret_cast<int (*)()>(library.getSymbol("utilTrustTop"));
                EXPECT_EQ(c.answer, function());
                // Asks the loader which file the function came from. Whatever spelling the loader
                // holds, it must lead back to the project's own path.
                Dl_info info{};
                ASSERT_TRUE(dladdr(reinterpret_cast<void*>(function), &info));
                EXPECT_EQ(top, realPath(info.dli_fname)) << info.dli_fname;
                EXPECT_TRUE(CodeTrust::isTrusted());
            }
            for (const std::string& name : c.files)
                EXPECT_FALSE(TestSupport::isMapped(folder.at(name))) << name << " stays loaded";
            continue;
        }
        const std::string refused = folder.at(c.refused);
        EXPECT_EQ("'" + refused + "' does not run: it changed since the project was trusted",
                  TestSupport::failureOf<Poco::NoPermissionException>(
                      [&] { DynamicLibrary library(top); }));
        // Holds for the unchanged files too. Loading a library already runs its initialisers, so
        // the whole closure has to pass before the first file is loaded; with Top swapped, even
        // the intact Leaf must stay out.
        for (const std::string& name : c.files)
            EXPECT_FALSE(TestSupport::isMapped(folder.at(name))) << name << " was loaded";
        EXPECT_FALSE(CodeTrust::isTrusted());
        // One event for one file: the libraries that need the changed one are not reported along
        // with it.
        EXPECT_EQ((std::vector<std::string>{refused}), _changed);
        EXPECT_EQ((std::vector<std::string>{refused}), CodeTrust::getChanged());
    }
}

// Another program swaps a library while the check reads it, after its hash
// and before its load: what loads is what was hashed, whether the library
// that needs it names it by its SONAME or by a file name, which the loader
// would look up in the folder again.
TEST_F(TrustedLoadTest, ALibrarySwappedDuringItsCheckNeverRunsSwapped)
{
    struct Case
    {
        const char* name;
        const char* top;
        std::vector<std::string> files;
        const char* swapped;
        int answer;
    };
    const std::vector<Case> cases = {
        {"needed by its SONAME", TopFile, {TopFile, MiddleFile, LeafFile}, LeafFile, 9},
        {"needed by a file name that is no SONAME",
         BareTopFile,
         {BareTopFile, BareFile},
         BareFile,
         8},
    };
    // A library that leaves a mark in the environment when it is loaded, so that even a load whose
    // function is never called would show.
    const std::string swapping = readFile(TestSupport::testPluginFolder() + "/" + SwappedFile);
    const TestSupport::TempDir temporary;
    const std::string blank = temporary.file("with blank");
    ASSERT_EQ(0, ::mkdir(blank.c_str(), 0700));
    for (const Case& c : cases)
        for (int run = 1; run <= 3; ++run)
        {
            SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(run));
            ::unsetenv(SwappedRan);
            // The last run's project and private folders have a blank in their names.
            std::optional<TestSupport::ScopedVariables> folders;
            // Set before the project's folder is made, so that the folder lands below the one with
            // the blank. The variable holder is declared first and thus destroyed last, after the
            // folder is gone.
            if (run == 3)
                folders.emplace(std::vector<std::string>{"TMPDIR"},
                                std::map<std::string, std::string>{{"TMPDIR", blank}});
            const Folder folder(c.files);
            // The table starts empty on purpose: a file already in it raises no Recorded event,
            // and the swap below would never happen.
            CodeTrust::track({});
            CodeTrust::trust(folder.path());
            const std::string swapped = folder.at(c.swapped);
            // The trust records each file as it is checked, before it loads.
            const int swapper = CodeTrust::addFileListener(
                [&](const CodeTrust::FileEvent& event)
                {
                    // The event marks the moment between the hash and the load. Swapping there
                    // means that anything opened by its path afterwards would get the new bytes.
                    if (event.kind == CodeTrust::FileEvent::Recorded &&
                        realPath(event.path) == swapped)
                        writeAll(swapped, swapping);
                });
            {
                DynamicLibrary library(folder.at(c.top), DynamicLibrary::ReachedFiles);
                EXPECT_EQ(c.answer,
                          reinterpret_cast<int (*)()>(library.getSymbol("utilTrustTop"))());
            }
            CodeTrust::removeFileListener(swapper);
            // Proves that the swap took place; without it the other checks would pass without
            // having tested anything.
            EXPECT_EQ(swapping, readFile(swapped)) << "swapped during the check";
            EXPECT_EQ(nullptr, std::getenv(SwappedRan)) << "the swapped library ran";
            for (const std::string& name : c.files)
                EXPECT_FALSE(TestSupport::isMapped(folder.at(name))) << name << " stays loaded";
            // The swap does not count as a change here, as the bytes that were loaded are the ones
            // recorded.
            EXPECT_TRUE(CodeTrust::isTrusted());
        }
}

// Libraries that need each other: whichever loads first, the loader would
// look for the other in its folder. The library is refused naming the one
// that cannot load from its checked file, rather than loaded by its path.
TEST_F(TrustedLoadTest, ALibraryThatCannotLoadFromItsCheckedFileIsRefusedNamingIt)
{
    const std::vector<std::string> files = {CycleTopFile, CycleFile, CycleBackFile};
    const Folder folder(files);
    CodeTrust::track({});
    CodeTrust::trust(folder.path());
    // Loading front to back needs each library to come after those it needs, and two that need
    // each other have no such order. This is a load error and not a lack of permission, because
    // the digests are not what stands in the way.
    EXPECT_EQ("'" + folder.at(CycleBackFile) +
                  "' cannot be loaded from the file that was checked: it and '" +
                  folder.at(CycleFile) + "' need each other",
              TestSupport::failureOf<Poco::LibraryLoadException>(
                  [&] {
                      DynamicLibrary library(folder.at(CycleTopFile), DynamicLibrary::ReachedFiles);
                  }));
    // CycleTop is not mapped either: the refusal comes before the first load and not halfway
    // through.
    for (const std::string& name : files)
        EXPECT_FALSE(TestSupport::isMapped(folder.at(name))) << name << " was loaded";
}

// A library of the project's folder that running code reaches (a script's
// native module): its first load under the trust records it with what it
// brings, and a later one loads only those very files.
TEST_F(TrustedLoadTest, AReachedLibraryOfTheProjectsFolderLoadsOnlyAsItsFirstLoadFoundIt)
{
    struct Case
    {
        const char* name;
        std::function<void(const Folder&)> change;
        // Empty: it loads.
        std::string refused;
    };
    const auto swap = [](const char* name, const char* by)
    {
        return [=](const Folder& folder)
        { writeAll(folder.file(name), readFile(TestSupport::testPluginFolder() + "/" + by)); };
    };
    const std::vector<std::string> files = {TopFile, MiddleFile, LeafFile};
    const std::vector<Case> cases = {
        {"unchanged", [](const Folder&) {}, ""},
        {"its library's library swapped", swap(LeafFile, BareFile), LeafFile},
        {"its library swapped", swap(MiddleFile, LeafFile), MiddleFile},
        {"itself swapped", swap(TopFile, BareTopFile), TopFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _changed.clear();
        const Folder folder(files);
        // No digests are given in advance, unlike in the test with recorded files: the first load
        // has to fill the table itself.
        CodeTrust::track({});
        CodeTrust::trust(folder.path());
        const std::string top = folder.at(TopFile);
        {
            // Unloaded at the end of the scope, so the second load starts from the files again and
            // the later checks that nothing is mapped mean something.
            DynamicLibrary first(top, DynamicLibrary::ReachedFiles);
            EXPECT_EQ(9, reinterpret_cast<int (*)()>(first.getSymbol("utilTrustTop"))());
        }
        // The expected table is computed afresh from the folder. It holds all three files, so the
        // first load recorded Middle and Leaf along with Top.
        EXPECT_EQ(record(folder, files), CodeTrust::getTracked()) << "recorded as loaded";
        // Made after the first load, so the second one meets a record that no longer fits the
        // folder.
        c.change(folder);
        if (c.refused.empty())
        {
            EXPECT_NO_THROW(DynamicLibrary again(top, DynamicLibrary::ReachedFiles));
            EXPECT_TRUE(CodeTrust::isTrusted());
            continue;
        }
        const std::string refused = folder.at(c.refused);
        EXPECT_EQ("'" + refused + "' does not run: it changed since the project was trusted",
                  TestSupport::failureOf<Poco::NoPermissionException>(
                      [&] { DynamicLibrary again(top, DynamicLibrary::ReachedFiles); }));
        for (const std::string& name : files)
            EXPECT_FALSE(TestSupport::isMapped(folder.at(name))) << name << " was loaded";
        EXPECT_FALSE(CodeTrust::isTrusted());
        EXPECT_EQ((std::vector<std::string>{refused}), _changed);
    }

    // Outside the project's folder, and while nothing is tracked, it loads
    // as always and nothing is recorded.
    const Folder elsewhere(files);
    // Stays empty: it only serves as a project folder that is not the library's.
    const Folder project({});
    // Each round lacks one of the two conditions for recording. In the first, tracking is on but
    // the library lies outside the project; in the second, it lies in the project's folder but
    // tracking is off.
    for (const bool tracking : {true, false})
    {
        SCOPED_TRACE(tracking ? "elsewhere" : "nothing tracked");
        CodeTrust::untrack();
        if (tracking)
            CodeTrust::track({});
        CodeTrust::trust(tracking ? project.path() : elsewhere.path());
        EXPECT_NO_THROW(
            DynamicLibrary library(elsewhere.at(TopFile), DynamicLibrary::ReachedFiles));
        EXPECT_TRUE(CodeTrust::getTracked().empty());
    }
}

TEST_F(TrustedLoadTest, AFileTheTrustDoesNotTrackLoadsAsAlways)
{
    const Folder folder({TopFile, MiddleFile, LeafFile});
    // The table lists what Top brings but not Top itself. Whether the loaded library is in the
    // table decides if anything gets checked, so its listed dependencies alone do not set off a
    // check.
    CodeTrust::track(record(folder, {MiddleFile, LeafFile}));
    // Leaf now disagrees with its digest, so a check would be bound to refuse it; the load below
    // has to succeed all the same.
    writeAll(folder.file(LeafFile), readFile(TestSupport::testPluginFolder() + "/" + BareFile));
    // Not the project's: a library the user names in a trusted project.
    EXPECT_NO_THROW(DynamicLibrary library(folder.at(TopFile)));
    // The same load once more with no table at all, which must make no difference.
    CodeTrust::untrack();
    EXPECT_NO_THROW(DynamicLibrary library(folder.at(TopFile)));
    EXPECT_TRUE(_changed.empty());
}

} // namespace
