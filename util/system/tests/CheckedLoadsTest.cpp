// What loading a trusted project's libraries does to the process: the
// imports of dlopen each gets pointed at the checked opener leave every page
// with the protection the loader gave it (also the page where the part
// read-only after relocation ends and writable data begins); a library the
// loader takes for a second load leaves its descriptor's name to no other
// file; and libraries that share one load on several threads at once.
#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/Sha256.h"

#include "LoadedLibrary.h"
#include "TestSupport.h"
#include "Watchdog.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <link.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using TestSupport::readFile;
using TestSupport::realPath;
using Util::System::CodeTrust;
using Util::System::DynamicLibrary;

namespace
{

const char* const TailFile = "libUtilSystemRelroTail.so";
const char* const TailTopFile = "UtilSystemRelroTailTop.so";

using Open = void* (*)(const char*, int);

// A trusted project's folder with copies of fixture libraries (name, the
// fixture's file), every one recorded by the trust as it is.
class Project : public TestSupport::TempDir
{
public:
    explicit Project(const std::vector<std::pair<std::string, std::string>>& copies)
    {
        CodeTrust::Digests digests;
        for (const auto& [name, of] : copies)
        {
            Poco::File(TestSupport::testPluginFolder() + "/" + of).copyTo(file(name));
            digests[at(name)] = Util::System::Sha256::of(readFile(at(name)));
        }
        CodeTrust::track(digests);
        CodeTrust::trust(path());
    }
    ~Project()
    {
        CodeTrust::untrack();
        CodeTrust::trust("");
    }
    std::string at(const std::string& name) const { return realPath(path()) + "/" + name; }
};

// The tail library as loaded, found by one of its functions.
class Tail
{
public:
    explicit Tail(const std::function<void*(const char*)>& symbol)
        : _bump(reinterpret_cast<int (*)()>(symbol("relroTailBump"))),
          _data(reinterpret_cast<int* (*)()>(symbol("relroTailData"))),
          _importsOf(reinterpret_cast<int (*)(Open)>(symbol("relroTailImportsOf"))),
          _imports(reinterpret_cast<int (*)()>(symbol("relroTailImports")))
    {
        Dl_info info{};
        link_map* map = nullptr;
        if (!_bump || !_data || !_importsOf || !_imports ||
            !dladdr1(reinterpret_cast<void*>(_bump), &info, reinterpret_cast<void**>(&map),
                     RTLD_DL_LINKMAP) ||
            !map)
            throw std::runtime_error("the tail library's functions are not found");
        _base = map->l_addr;
        readSegments();
    }

    int bump() const { return _bump(); }
    // How many of its imports of dlopen lead to the process's own.
    int importsOfProcessOpen() const
    {
        return _importsOf(reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "dlopen")));
    }
    int imports() const { return _imports(); }

    // Each page of its segments as the process has it mapped: "r-x",
    // "r--", "rw-".
    std::vector<std::string> pageProtections() const
    {
        std::vector<std::string> pages((_high - _low) / page(), "(unmapped)");
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
        {
            std::uintptr_t from = 0;
            std::uintptr_t to = 0;
            char protection[5] = {};
            if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %4s", &from, &to,
                            protection) != 3)
                continue;
            for (std::uintptr_t at = std::max(from, _low); at < std::min(to, _high); at += page())
                pages[(at - _low) / page()] = std::string(protection, 3);
        }
        return pages;
    }

    // The page of the end of its read-only part, which the loader leaves as
    // it mapped it.
    std::size_t tailPage() const { return (_relroEnd - _low) / page(); }

    // What the fixture must be for the test to tell anything.
    void expectItsShape() const
    {
        const auto data = reinterpret_cast<std::uintptr_t>(_data());
        ASSERT_NE(0u, _relroEnd % page()) << "its read-only part ends at a page's end";
        EXPECT_EQ(_relroEnd / page(), data / page()) << "no data on its read-only part's page";
        EXPECT_GE(data, _relroEnd) << "its data lies in its read-only part";
        EXPECT_GT(_relroEnd / page(), _relroStart / page()) << "the loader protects no page";
    }

private:
    static std::uintptr_t page() { return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)); }

    void readSegments()
    {
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data)
            {
                auto* tail = static_cast<Tail*>(data);
                if (info->dlpi_addr != tail->_base)
                    return 0;
                tail->_low = UINTPTR_MAX;
                for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
                {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    const std::uintptr_t start = tail->_base + segment.p_vaddr;
                    const std::uintptr_t end = start + segment.p_memsz;
                    if (segment.p_type == PT_LOAD)
                    {
                        tail->_low = std::min(tail->_low, start & ~(page() - 1));
                        tail->_high = std::max(tail->_high, (end + page() - 1) & ~(page() - 1));
                    }
                    else if (segment.p_type == PT_GNU_RELRO)
                    {
                        tail->_relroStart = start;
                        tail->_relroEnd = end;
                    }
                }
                return 1;
            },
            this);
        if (_high <= _low || _relroEnd <= _relroStart)
            throw std::runtime_error("the tail library's segments are not found");
    }

    int (*_bump)();
    int* (*_data)();
    int (*_importsOf)(Open);
    int (*_imports)();
    std::uintptr_t _base = 0;
    std::uintptr_t _low = 0;
    std::uintptr_t _high = 0;
    std::uintptr_t _relroStart = 0;
    std::uintptr_t _relroEnd = 0;
};

// The protections a plain dlopen gives the library at path.
std::vector<std::string> plainProtections(const std::string& path)
{
    std::vector<std::string> pages;
    {
        const TestSupport::LoadedLibrary plain(path);
        const Tail tail([&](const char* name) { return plain.entry<void*>(name); });
        tail.expectItsShape();
        EXPECT_EQ(tail.imports(), tail.importsOfProcessOpen()) << "a plain load replaced some";
        pages = tail.pageProtections();
        EXPECT_EQ("rw-", pages.at(tail.tailPage())) << "the loader protected its tail page";
    }
    EXPECT_FALSE(TestSupport::isMapped(path)) << "stays loaded";
    return pages;
}

TEST(CheckedLoadsTest, ALoadedLibrarysPagesKeepTheProtectionsTheLoaderGaveThem)
{
    struct Case
    {
        const char* name;
        // Loads the project's tail library, then calls check with it loaded.
        std::function<void(const Project&, const std::function<void(const Tail&)>& check)> load;
    };
    const std::vector<Case> cases = {
        {"a trusted project's library",
         [](const Project& project, const auto& check)
         {
             DynamicLibrary library(project.at(TailFile));
             check(Tail([&](const char* name) { return library.getSymbol(name); }));
         }},
        // Through the checked opener, where user C's own dlopen leads too.
        {"what a trusted project's library opens itself",
         [](const Project& project, const auto& check)
         {
             DynamicLibrary opener(project.at("opener.so"));
             const auto open =
                 reinterpret_cast<void* (*)(const char*)>(opener.getSymbol("relroTailOpen"));
             void* const handle = open(project.at(TailFile).c_str());
             ASSERT_NE(nullptr, handle) << dlerror();
             check(Tail([&](const char* name) { return dlsym(handle, name); }));
             dlclose(handle);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Project project({{TailFile, TailFile}, {"opener.so", TailFile}});
        const std::vector<std::string> plain = plainProtections(project.at(TailFile));
        ASSERT_FALSE(HasFatalFailure());
        bool checked = false;
        c.load(project,
               [&](const Tail& tail)
               {
                   checked = true;
                   EXPECT_EQ(0, tail.importsOfProcessOpen()) << "some imports are not replaced";
                   const std::vector<std::string> pages = tail.pageProtections();
                   EXPECT_EQ(plain, pages);
                   ASSERT_EQ("rw-", pages.at(tail.tailPage())) << "its data would fault";
                   EXPECT_EQ(2, tail.bump());
               });
        EXPECT_TRUE(checked);
        EXPECT_FALSE(TestSupport::isMapped(project.at(TailFile))) << "stays loaded";
        EXPECT_TRUE(CodeTrust::isTrusted());
    }
}

// The loader takes the library it has loaded already for a second load of
// the same file, and adds the second descriptor's name to its names: the
// descriptor's number must not come round again for another file.
TEST(CheckedLoadsTest, ALibraryLoadedAgainLeavesItsDescriptorsNamesToNoOtherFile)
{
    const char* const top = "UtilSystemTrustTop.so";
    const char* const bareTop = "UtilSystemTrustBareTop.so";
    std::vector<std::pair<std::string, std::string>> copies;
    for (const char* name : {top, "libUtilSystemTrustMiddle.so", "libUtilSystemTrustLeaf.so",
                             bareTop, "libUtilSystemTrustBare.so"})
        copies.emplace_back(name, name);
    const Project project(copies);
    const auto answer = [](DynamicLibrary& library)
    { return reinterpret_cast<int (*)()>(library.getSymbol("utilTrustTop"))(); };
    const auto descriptors = []
    {
        std::size_t count = 0;
        for (Poco::DirectoryIterator at(std::string("/proc/self/fd")), end; at != end; ++at)
            ++count;
        return count;
    };
    const auto before = descriptors();
    {
        DynamicLibrary first(project.at(top));
        {
            DynamicLibrary again(project.at(top));
            EXPECT_EQ(9, answer(again));
        }
        // Its descriptors take the numbers the second load's had.
        DynamicLibrary other(project.at(bareTop));
        EXPECT_EQ(8, answer(other));
        EXPECT_EQ(9, answer(first));
    }
    for (const auto& [name, of] : copies)
        EXPECT_FALSE(TestSupport::isMapped(project.at(name))) << name << " stays loaded";
    EXPECT_EQ(before, descriptors()) << "descriptors stay open once their libraries unloaded";
}

// Modules that share the tail library, loaded and unloaded by threads at
// once: each load's rewrite of the shared one would otherwise lift and give
// back its pages' protection amid another's stores.
TEST(CheckedLoadsTest, LibrariesThatShareOneLoadOnThreadsAtOnce)
{
    const int threads = 6;
    const int rounds = 20;
    std::vector<std::pair<std::string, std::string>> copies = {{TailFile, TailFile}};
    for (int i = 0; i < threads; ++i)
        copies.emplace_back("top" + std::to_string(i) + ".so", TailTopFile);
    const Project project(copies);
    std::atomic<long long> loads{0};
    std::atomic<bool> stop{false};
    {
        const Watchdog watchdog(
            std::chrono::seconds(20), "the threads' loads", [&] { stop = true; },
            [&] { return loads.load(); });
        std::vector<std::thread> loaders;
        for (int i = 0; i < threads; ++i)
            loaders.emplace_back(
                [&, i]
                {
                    const std::string top = project.at("top" + std::to_string(i) + ".so");
                    for (int round = 0; round < rounds && !stop; ++round)
                    {
                        try
                        {
                            DynamicLibrary library(top);
                            const auto bump =
                                reinterpret_cast<int (*)()>(library.getSymbol("relroTailTopBump"));
                            EXPECT_GT(bump(), 1);
                        }
                        catch (const Poco::Exception& e)
                        {
                            ADD_FAILURE() << top << ": " << e.displayText();
                        }
                        ++loads;
                    }
                });
        for (std::thread& loader : loaders)
            loader.join();
    }
    EXPECT_EQ(threads * rounds, loads.load());
    EXPECT_FALSE(TestSupport::isMapped(project.at(TailFile))) << "stays loaded";
    EXPECT_TRUE(CodeTrust::isTrusted());
}

} // namespace
