// The ELF reader the trust runs on the libraries a received project brings,
// on any file: its dynamic section reads or is refused as malformed, the same
// way each time, and the closure of a library in a folder of its own ends
// with that library and names only libraries of itself.
#include "FuzzCheck.h"
#include "FuzzFolder.h"

#include "Util/System/ElfDependencies.h"
#include "Util/System/FileDescriptor.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <vector>

using Util::System::ElfDependencies;
using Util::System::FileDescriptor;

namespace
{

bool operator==(const ElfDependencies::Dynamic& a, const ElfDependencies::Dynamic& b)
{
    return a.needed == b.needed && a.rpath == b.rpath && a.runpath == b.runpath &&
           a.soname == b.soname && a.hasRunpath == b.hasRunpath;
}

// 1: an ELF object of this machine, 0: another file, -1: malformed.
int read(const std::string& path, ElfDependencies::Dynamic& dynamic)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    FUZZ_CHECK(file.isOpen());
    try
    {
        return ElfDependencies::readDynamic(file.get(), path, dynamic) ? 1 : 0;
    }
    catch (const Poco::DataFormatException&)
    {
        return -1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFolder folder("qb-elf-fuzz");
    const std::string input = folder.write("libfuzzed.so", data, size);
    ElfDependencies::Dynamic first;
    const int kind = read(input, first);
    ElfDependencies::Dynamic second;
    FUZZ_CHECK(read(input, second) == kind);
    FUZZ_CHECK(first == second);
    if (kind != 1)
        return 0;
    for (const std::string& entry : first.rpath)
        FUZZ_CHECK(entry.find_first_of(":;") == std::string::npos);

    std::vector<ElfDependencies::Library> libraries;
    try
    {
        libraries = ElfDependencies::closure(input);
    }
    catch (const Poco::DataFormatException&)
    {
        // One it brings is malformed, or there are too many.
        return 0;
    }
    FUZZ_CHECK(!libraries.empty());
    FUZZ_CHECK(libraries.size() <= ElfDependencies::MaxLibraries);
    FUZZ_CHECK(libraries.back().path == input);
    for (std::size_t i = 0; i < libraries.size(); ++i)
    {
        FUZZ_CHECK(libraries[i].file.isOpen());
        for (const auto& need : libraries[i].needs)
            FUZZ_CHECK(need.second < libraries.size());
    }
    return 0;
}
