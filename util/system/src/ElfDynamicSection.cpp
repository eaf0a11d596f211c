// The ELF side of ElfDependencies: what the dynamic section of one file
// names, every offset, size and count checked first.
#include "Util/System/ElfDependencies.h"

#include "ElfReading.h"

#include <cstdint>

namespace Util
{
namespace System
{

namespace
{

using Private::ElfReading::malformed;

// Far above what any real library holds; a file beyond them is broken or hostile.
const std::size_t MaxNeeded = 4096;

} // namespace

// Collects the string offsets first and turns them into text afterwards, because the string table
// is itself located through entries of the same section. Returns false for a file that is not an
// ELF object of this machine and throws for one that is malformed.
bool ElfDependencies::readDynamic(int fd, const std::string& path, Dynamic& dynamic)
{
    dynamic = Dynamic();
    Private::ElfReading::File file;
    if (!Private::ElfReading::read(fd, path, file))
        return false;
    std::vector<std::uint64_t> needed;
    std::vector<std::uint64_t> rpath;
    std::vector<std::uint64_t> runpath;
    std::vector<std::uint64_t> soname;
    for (const ElfW(Dyn) & entry : file.dynamic)
    {
        switch (entry.d_tag)
        {
        case DT_NEEDED:
            if (needed.size() >= MaxNeeded)
                malformed(path, "it needs more than " + std::to_string(MaxNeeded) + " libraries");
            needed.push_back(entry.d_un.d_val);
            break;
        case DT_RPATH:
            rpath.push_back(entry.d_un.d_val);
            break;
        case DT_RUNPATH:
            runpath.push_back(entry.d_un.d_val);
            break;
        case DT_SONAME:
            soname.push_back(entry.d_un.d_val);
            break;
        default:
            break;
        }
    }
    // Nothing here names a string, so a library without a string table is accepted instead of
    // being refused by readStrings().
    if (needed.empty() && rpath.empty() && runpath.empty() && soname.empty())
        return true;
    const std::string table = Private::ElfReading::readStrings(fd, path, file);
    const auto text = [&](std::uint64_t offset)
    { return Private::ElfReading::nameAt(table, offset, path); };
    for (std::uint64_t offset : needed)
        dynamic.needed.push_back(text(offset));
    for (std::uint64_t offset : rpath)
        for (const std::string& entry : ElfDependencies::splitSearchPath(text(offset)))
            dynamic.rpath.push_back(entry);
    for (std::uint64_t offset : runpath)
        for (const std::string& entry : ElfDependencies::splitSearchPath(text(offset)))
            dynamic.runpath.push_back(entry);
    // Set by the presence of the entry, not by its content: even a RUNPATH that names no folder
    // switches the RPATHs off in SearchPath.
    dynamic.hasRunpath = !runpath.empty();
    // If there are several, the first counts; without one, soname stays empty.
    if (!soname.empty())
        dynamic.soname = text(soname.front());
    return true;
}

} // namespace System
} // namespace Util
