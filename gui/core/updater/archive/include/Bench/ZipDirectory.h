// The entries of a zip archive, read from an open file and checked before
// anything is unpacked: one list, from the central directory, where every
// local header matches its central entry (name, offset, method, sizes) and
// the entries with the directory cover the file from start to end, so no
// entry hides outside the list. Entries are then inflated in a stream, each
// held to its announced size and checksum.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Bench
{

class ZipDirectory
{
public:
    struct Entry
    {
        std::string name;
        std::uint64_t dataOffset = 0; // of the compressed bytes
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        std::uint16_t method = 0; // 0 stored, 8 deflated
        bool executable = false;  // made on Unix with an executable bit
        bool isDirectory() const { return !name.empty() && name.back() == '/'; }
    };

    struct Limits
    {
        std::uint64_t maxEntries = 65535;
        std::uint64_t maxTotalSize = std::uint64_t(2) << 30;
    };

    // Poco::DataFormatException "Damaged update archive: <why>" for anything
    // but a plain, complete archive; Poco::DataFormatException "Update
    // archive too large: <why>" above the limits.
    ZipDirectory(int fd, const Limits& limits);

    const std::vector<Entry>& entries() const { return _entries; }

    // Sends the entry's bytes to sink in pieces; Poco::DataFormatException
    // "Damaged update entry: <name>" when they are not the announced size or
    // checksum. A null sink only checks.
    using Sink = std::function<void(const char*, std::size_t)>;
    void extract(const Entry& entry, const Sink& sink) const;

    static constexpr std::size_t ReadSize = 64 * 1024;

private:
    std::string readAt(std::uint64_t offset, std::size_t size) const;
    void readCentral(std::uint64_t offset, std::uint64_t size, std::uint64_t count,
                     const Limits& limits);
    // Returns where the entry's bytes end (with its data descriptor).
    std::uint64_t checkLocal(Entry& entry, std::uint64_t localOffset, std::uint16_t flags);

    int _fd;
    std::uint64_t _fileSize = 0;
    std::vector<Entry> _entries;
};

} // namespace Bench
