/*
 * Reads the program headers, the dynamic section and the string table of an ELF file through its
 * descriptor, without mapping or loading it. read() fills a File, which readStrings() then uses to
 * find the string table, and nameAt() takes single names from that table. Sizes and offsets from
 * the file are compared with its real size or a fixed limit before they are used, and malformed()
 * reports the ones that do not fit.
 */
#include "ElfReading.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Util
{
namespace System
{
namespace Private
{
namespace ElfReading
{

namespace
{

// Far above what any real library holds; a file beyond them is broken or hostile.
const std::uint64_t MaxProgramHeaders = 4096;
// These limits cap what a file can make the reader allocate, however large the file itself is.
const std::uint64_t MaxDynamicSize = 1u << 20;
const std::uint64_t MaxStringTableSize = 16u << 20;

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

} // namespace

void malformed(const std::string& path, const std::string& what)
{
    throw Poco::DataFormatException("'" + path + "' is not a well-formed library: " + what);
}

// Fills the whole buffer or throws. pread() may deliver less than asked, hence the loop, and it
// leaves the descriptor's own position alone, so other users of the descriptor are not disturbed.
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
        // Reached when the file is shorter than its size promised, for instance because it shrank
        // after fstat().
        if (count == 0)
            malformed(path, "it ends early");
        bytes += count;
        size -= static_cast<std::size_t>(count);
        offset += static_cast<std::uint64_t>(count);
    }
}

bool File::offsetOf(std::uint64_t address, std::uint64_t length, std::uint64_t& offset) const
{
    // Subtracts instead of adding so that a huge address cannot overflow. For a segment at address
    // 0x2000, file offset 0x1000 and file size 0x500, address 0x2100 gives offset 0x1100 and at
    // most 0x400 bytes. Comparing with p_filesz excludes memory that has no bytes in the file.
    for (const ElfW(Phdr) & segment : segments)
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
            address - segment.p_vaddr < segment.p_filesz)
        {
            offset = segment.p_offset + (address - segment.p_vaddr);
            return length <= segment.p_filesz - (address - segment.p_vaddr) &&
                   fits(offset, length, size);
        }
    return false;
}

// Takes the first entry with the tag; value is left untouched when there is none.
bool File::entry(std::int64_t tag, std::uint64_t& value) const
{
    for (const ElfW(Dyn) & found : dynamic)
        if (found.d_tag == tag)
        {
            value = found.d_un.d_val;
            return true;
        }
    return false;
}

// False means the file is something else, too short or built for another machine, and callers may
// pass over it. An ELF file of this machine with impossible offsets throws instead.
bool read(int fd, const std::string& path, File& file)
{
    file = File();
    struct stat status;
    if (::fstat(fd, &status) != 0)
        throw Poco::ReadFileException(path, std::strerror(errno));
    file.size = static_cast<std::uint64_t>(status.st_size);
    ElfW(Ehdr) header;
    if (file.size < sizeof header)
        return false;
    readAt(fd, path, 0, &header, sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != NativeClass || header.e_ident[EI_DATA] != NativeData ||
        (header.e_type != ET_DYN && header.e_type != ET_EXEC))
        return false;
    // The headers are read straight into an array of ElfW(Phdr), so their stated size must match
    // exactly. The product is computed in 64 bits and cannot overflow.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum > MaxProgramHeaders ||
        !fits(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr)), file.size))
        malformed(path, "its program headers lie outside it");
    file.segments.resize(header.e_phnum);
    readAt(fd, path, header.e_phoff, file.segments.data(),
           file.segments.size() * sizeof(ElfW(Phdr)));

    for (const ElfW(Phdr) & segment : file.segments)
    {
        if (segment.p_type != PT_DYNAMIC)
            continue;
        if (segment.p_filesz > MaxDynamicSize ||
            !fits(segment.p_offset, segment.p_filesz, file.size))
            malformed(path, "its dynamic section lies outside it");
        // The division drops an incomplete entry at the end. Only the first PT_DYNAMIC segment is
        // read; without one, dynamic stays empty and the file still counts as readable.
        file.dynamic.resize(segment.p_filesz / sizeof(ElfW(Dyn)));
        readAt(fd, path, segment.p_offset, file.dynamic.data(),
               file.dynamic.size() * sizeof(ElfW(Dyn)));
        // DT_NULL ends the section; what follows is padding and must not be taken for entries.
        for (std::size_t i = 0; i < file.dynamic.size(); ++i)
            if (file.dynamic[i].d_tag == DT_NULL)
            {
                file.dynamic.resize(i);
                break;
            }
        break;
    }
    return true;
}

std::string readStrings(int fd, const std::string& path, const File& file)
{
    std::uint64_t address = 0;
    std::uint64_t size = 0;
    // The size is checked before the table is allocated below.
    if (!file.entry(DT_STRTAB, address) || !file.entry(DT_STRSZ, size) || size == 0 ||
        size > MaxStringTableSize)
        malformed(path, "it has no usable string table");
    // The table is named by its address once loaded: the segment that maps
    // it gives its place in the file.
    std::uint64_t offset = 0;
    if (!file.offsetOf(address, size, offset))
        malformed(path, "its string table lies outside it");
    std::string table(static_cast<std::size_t>(size), '\0');
    readAt(fd, path, offset, &table[0], table.size());
    return table;
}

// The closing zero byte must lie inside the table too. In a 9-byte table holding a zero, "libm.so"
// and a zero, offset 1 gives "libm.so", offset 4 gives "m.so", and offset 9 throws.
std::string nameAt(const std::string& table, std::uint64_t offset, const std::string& path)
{
    const std::size_t end = offset < table.size() ? table.find('\0', offset) : std::string::npos;
    if (end == std::string::npos)
        malformed(path, "a name lies outside its string table");
    return table.substr(static_cast<std::size_t>(offset), end - offset);
}

} // namespace ElfReading
} // namespace Private
} // namespace System
} // namespace Util
