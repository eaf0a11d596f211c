// The ELF side of ElfDependencies: the program headers and the dynamic
// section of one file, every offset, size and count checked first.
#include "Util/System/ElfDependencies.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Util
{
namespace System
{

namespace
{

// Far above what any real library holds; a file beyond them is broken or hostile.
const std::uint64_t MaxProgramHeaders = 4096;
const std::uint64_t MaxDynamicSize = 1u << 20;
const std::uint64_t MaxStringTableSize = 16u << 20;
const std::size_t MaxNeeded = 4096;

#if __BYTE_ORDER == __LITTLE_ENDIAN
const unsigned char NativeData = ELFDATA2LSB;
#else
const unsigned char NativeData = ELFDATA2MSB;
#endif
#if __ELF_NATIVE_CLASS == 64
const unsigned char NativeClass = ELFCLASS64;
#else
const unsigned char NativeClass = ELFCLASS32;
#endif

[[noreturn]] void malformed(const std::string& path, const std::string& what)
{
    throw Poco::DataFormatException("'" + path + "' is not a well-formed library: " + what);
}

// Reads size bytes at offset, all of which the caller checked lie in the file.
void readAt(int fd, const std::string& path, std::uint64_t offset, void* into, std::size_t size)
{
    auto* bytes = static_cast<char*>(into);
    while (size > 0)
    {
        const ssize_t count = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw Poco::ReadFileException(path, std::strerror(errno));
        if (count == 0)
            malformed(path, "it ends early");
        bytes += count;
        size -= static_cast<std::size_t>(count);
        offset += static_cast<std::uint64_t>(count);
    }
}

// offset + size within fileSize, without overflow.
bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

} // namespace

bool ElfDependencies::readDynamic(int fd, const std::string& path, Dynamic& dynamic)
{
    dynamic = Dynamic();
    struct stat status;
    if (::fstat(fd, &status) != 0)
        throw Poco::ReadFileException(path, std::strerror(errno));
    const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
    ElfW(Ehdr) header;
    if (size < sizeof header)
        return false;
    readAt(fd, path, 0, &header, sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != NativeClass || header.e_ident[EI_DATA] != NativeData ||
        (header.e_type != ET_DYN && header.e_type != ET_EXEC))
        return false;
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum > MaxProgramHeaders ||
        !fits(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr)), size))
        malformed(path, "its program headers lie outside it");
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    readAt(fd, path, header.e_phoff, segments.data(), segments.size() * sizeof(ElfW(Phdr)));

    const ElfW(Phdr)* dynamicSegment = nullptr;
    for (const ElfW(Phdr) & segment : segments)
        if (segment.p_type == PT_DYNAMIC)
        {
            dynamicSegment = &segment;
            break;
        }
    // Linked statically: it needs nothing.
    if (!dynamicSegment)
        return true;
    if (dynamicSegment->p_filesz > MaxDynamicSize ||
        !fits(dynamicSegment->p_offset, dynamicSegment->p_filesz, size))
        malformed(path, "its dynamic section lies outside it");
    std::vector<ElfW(Dyn)> entries(dynamicSegment->p_filesz / sizeof(ElfW(Dyn)));
    readAt(fd, path, dynamicSegment->p_offset, entries.data(), entries.size() * sizeof(ElfW(Dyn)));

    std::vector<std::uint64_t> needed;
    std::vector<std::uint64_t> rpath;
    std::vector<std::uint64_t> runpath;
    std::vector<std::uint64_t> soname;
    std::uint64_t tableAddress = 0;
    std::uint64_t tableSize = 0;
    bool hasTable = false;
    for (const ElfW(Dyn) & entry : entries)
    {
        if (entry.d_tag == DT_NULL)
            break;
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
        case DT_STRTAB:
            tableAddress = entry.d_un.d_ptr;
            hasTable = true;
            break;
        case DT_STRSZ:
            tableSize = entry.d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (needed.empty() && rpath.empty() && runpath.empty() && soname.empty())
        return true;
    if (!hasTable || tableSize == 0 || tableSize > MaxStringTableSize)
        malformed(path, "it has no usable string table");
    // The table is named by its address once loaded: the segment that maps
    // it gives its place in the file.
    std::uint64_t tableOffset = 0;
    bool mapped = false;
    for (const ElfW(Phdr) & segment : segments)
        if (segment.p_type == PT_LOAD && tableAddress >= segment.p_vaddr &&
            tableAddress - segment.p_vaddr < segment.p_filesz)
        {
            tableOffset = segment.p_offset + (tableAddress - segment.p_vaddr);
            mapped = tableSize <= segment.p_filesz - (tableAddress - segment.p_vaddr);
            break;
        }
    if (!mapped || !fits(tableOffset, tableSize, size))
        malformed(path, "its string table lies outside it");
    std::string table(static_cast<std::size_t>(tableSize), '\0');
    readAt(fd, path, tableOffset, &table[0], table.size());
    const auto text = [&](std::uint64_t offset)
    {
        const std::size_t end =
            offset < table.size() ? table.find('\0', offset) : std::string::npos;
        if (end == std::string::npos)
            malformed(path, "a name lies outside its string table");
        return table.substr(static_cast<std::size_t>(offset), end - offset);
    };
    for (std::uint64_t offset : needed)
        dynamic.needed.push_back(text(offset));
    for (std::uint64_t offset : rpath)
        for (const std::string& entry : ElfDependencies::splitSearchPath(text(offset)))
            dynamic.rpath.push_back(entry);
    for (std::uint64_t offset : runpath)
        for (const std::string& entry : ElfDependencies::splitSearchPath(text(offset)))
            dynamic.runpath.push_back(entry);
    dynamic.hasRunpath = !runpath.empty();
    if (!soname.empty())
        dynamic.soname = text(soname.front());
    return true;
}

} // namespace System
} // namespace Util
