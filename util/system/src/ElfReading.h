// Reading an ELF file's program headers, dynamic section and the tables it
// names through a descriptor, every offset, size and count checked against
// the file before it is used: what ElfDependencies and ImportSlots read.
#pragma once

#include <cstdint>
#include <link.h>
#include <string>
#include <vector>

namespace Util
{
namespace System
{
namespace Private
{
namespace ElfReading
{

// Poco::DataFormatException "'<path>' is not a well-formed library: <what>".
[[noreturn]] void malformed(const std::string& path, const std::string& what);

// size bytes at offset; Poco::ReadFileException naming path when it cannot
// be read, malformed when it ends before.
void readAt(int fd, const std::string& path, std::uint64_t offset, void* into, std::size_t size);

// offset + size within fileSize, without overflow.
inline bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

struct File
{
    std::uint64_t size = 0;
    std::vector<ElfW(Phdr)> segments;
    // Up to DT_NULL; empty for a library linked statically.
    std::vector<ElfW(Dyn)> dynamic;

    // The place in the file of size bytes loaded at address, all of them
    // from the file; false when no segment maps them so.
    bool offsetOf(std::uint64_t address, std::uint64_t size, std::uint64_t& offset) const;
    // The first dynamic entry of tag; false when there is none.
    bool entry(std::int64_t tag, std::uint64_t& value) const;
};

// False for a file that is not an ELF object of this machine's class and
// byte order; malformed for headers or a dynamic section outside it.
bool read(int fd, const std::string& path, File& file);

// The dynamic string table (DT_STRTAB, DT_STRSZ); malformed when it has
// none or it lies outside the file.
std::string readStrings(int fd, const std::string& path, const File& file);
// The name at offset of the table; malformed when it does not end in it.
std::string nameAt(const std::string& table, std::uint64_t offset, const std::string& path);

} // namespace ElfReading
} // namespace Private
} // namespace System
} // namespace Util
