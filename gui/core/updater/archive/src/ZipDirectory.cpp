/*
 * Reads the list of entries of a zip archive from an open descriptor and inflates single entries.
 * The constructor works from the back: the end record gives the place of the central directory,
 * readCentral() turns that into _entries, and checkLocal() compares each with its local header and
 * fills in where its data starts. extract() then needs only an Entry and the descriptor. All reads
 * go through readAt(), which neither uses nor moves the file position. The descriptor is not
 * closed here and has to stay open while entries are extracted.
 */
#include "Bench/ZipDirectory.h"

#include <Poco/Exception.h>
#include <Poco/Format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace Bench
{

namespace
{

constexpr std::uint32_t LocalSignature = 0x04034b50;
constexpr std::uint32_t CentralSignature = 0x02014b50;
constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint32_t DescriptorSignature = 0x08074b50;
// The fixed part of each record; names, extra fields and comments of varying length come after it.
constexpr std::size_t LocalSize = 30;
constexpr std::size_t CentralSize = 46;
constexpr std::size_t EndSize = 22;
// Two flag bits, either of which is enough for readCentral() to refuse an entry.
constexpr std::uint16_t Encrypted = 0x0001 | 0x0040;
constexpr std::uint16_t HasDescriptor = 0x0008;

[[noreturn]] void damaged(const std::string& why)
{
    throw Poco::DataFormatException("Damaged update archive: " + why);
}

// Zip stores numbers low byte first, so the loop starts at the last byte: 50 4b 03 04 gives
// 0x04034b50.
std::uint32_t little(const std::string& bytes, std::size_t at, std::size_t size)
{
    // Guards every field read, so callers can ask for fixed places in a record without checking
    // its length first.
    if (at + size > bytes.size())
        damaged("a record is cut short");
    std::uint32_t value = 0;
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (std::size_t i = size; i > 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i - 1]);
    return value;
}

// Zip64 marks its real values with these; such archives are not taken.
bool isZip64Mark(std::uint32_t value, std::size_t size)
{
    // A true count of 65535 looks the same and is refused too, so 65534 entries are the most an
    // archive can have.
    return size == 2 ? value == 0xffff : value == 0xffffffff;
}

} // namespace

// Throws unless the whole archive passes, so an object that exists has a complete, checked list.
ZipDirectory::ZipDirectory(int fd, const Limits& limits) : _fd(fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        throw Poco::ReadFileException("update archive", std::strerror(errno));
    _fileSize = static_cast<std::uint64_t>(status.st_size);
    // Also keeps the unsigned tail.size() - EndSize below from wrapping round.
    if (_fileSize < EndSize)
        damaged("no end record");

    // The end record sits before a comment of at most 64 KiB: the last
    // candidate whose comment reaches exactly to the end of the file.
    const std::uint64_t tailSize = std::min<std::uint64_t>(_fileSize, EndSize + 0xffff);
    const std::string tail = readAt(_fileSize - tailSize, static_cast<std::size_t>(tailSize));
    std::size_t end = std::string::npos;
    // Goes from the last possible start down to 0. The index is tested before it is lowered, so an
    // unsigned one can end the loop: a 22-byte tail tries 0 and stops.
    for (std::size_t at = tail.size() - EndSize + 1; at-- > 0;)
    {
        // The comment's length stands at byte 20. With a 5-byte comment the record starts 27 bytes
        // before the end, and 22 + 5 fits.
        if (little(tail, at, 4) == EndSignature &&
            at + EndSize + little(tail, at + 20, 2) == tail.size())
        {
            end = at;
            break;
        }
    }
    if (end == std::string::npos)
        damaged("no end record");
    const std::uint32_t disk = little(tail, end + 4, 2);
    const std::uint32_t centralDisk = little(tail, end + 6, 2);
    const std::uint32_t countHere = little(tail, end + 8, 2);
    const std::uint32_t count = little(tail, end + 10, 2);
    const std::uint32_t centralSize = little(tail, end + 12, 4);
    const std::uint32_t centralOffset = little(tail, end + 16, 4);
    if (isZip64Mark(count, 2) || isZip64Mark(centralSize, 4) || isZip64Mark(centralOffset, 4))
        damaged("zip64 archives are not supported");
    if (disk != 0 || centralDisk != 0 || countHere != count)
        damaged("archives split over several files are not supported");
    // From a place in the tail to one in the file: of 100000 bytes the tail holds the last 65557
    // and starts at 34443, so end 65535 gives 99978.
    const std::uint64_t endOffset = _fileSize - tailSize + end;
    // Widened first, as the sum may not fit 32 bits. Equality also puts the directory inside the
    // file, so readCentral() can read it in one go.
    if (std::uint64_t(centralOffset) + centralSize != endOffset)
        damaged("the central directory does not end where the end record begins");
    if (count > limits.maxEntries)
        throw Poco::DataFormatException(
            Poco::format("Update archive too large: %u entries, at most %Lu allowed", count,
                         static_cast<Poco::UInt64>(limits.maxEntries)));
    readCentral(centralOffset, centralSize, count, limits);
}

// Returns exactly size bytes or throws; size 0 reads nothing. pread() may give fewer bytes than
// asked, hence the loop.
std::string ZipDirectory::readAt(std::uint64_t offset, std::size_t size) const
{
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t got =
            ::pread(_fd, &bytes[done], size - done, static_cast<off_t>(offset + done));
        // A signal came before any byte did; the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Poco::ReadFileException("update archive", std::strerror(errno));
        if (got == 0)
            damaged("a record reaches past the end of the file");
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// Works in two passes: records are read in the directory's order, which _entries keeps, and local
// headers are then checked in the order of their offsets, as the two may differ.
void ZipDirectory::readCentral(std::uint64_t offset, std::uint64_t size, std::uint64_t count,
                               const Limits& limits)
{
    const std::string central = readAt(offset, static_cast<std::size_t>(size));
    // What the second pass needs besides the Entry. It holds an index, not a pointer, because
    // _entries moves its elements as it grows.
    struct Local
    {
        std::uint64_t offset;
        std::uint16_t flags;
        std::size_t entry;
    };
    std::vector<Local> locals;
    std::uint64_t total = 0;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i)
    {
        // A count higher than the records present ends here, as little() throws past the end.
        if (little(central, at, 4) != CentralSignature)
            damaged("a central directory record is missing");
        Entry entry;
        const auto flags = static_cast<std::uint16_t>(little(central, at + 8, 2));
        entry.method = static_cast<std::uint16_t>(little(central, at + 10, 2));
        entry.crc = little(central, at + 16, 4);
        entry.compressedSize = little(central, at + 20, 4);
        entry.size = little(central, at + 24, 4);
        const std::uint32_t nameSize = little(central, at + 28, 2);
        const std::uint32_t extraSize = little(central, at + 30, 2);
        const std::uint32_t commentSize = little(central, at + 32, 2);
        const std::uint32_t startDisk = little(central, at + 34, 2);
        // Archives made on Unix keep the file mode in the upper half of this field.
        const std::uint32_t mode = little(central, at + 38, 4) >> 16;
        const std::uint32_t localOffset = little(central, at + 42, 4);
        // substr() would return a shorter name without complaint.
        if (at + CentralSize + nameSize > central.size())
            damaged("a central directory record is cut short");
        entry.name = central.substr(at + CentralSize, nameSize);
        // The host system 3 is Unix; for others the mode bits are not looked at. 0755 & 0111 is
        // 0111, 0644 & 0111 is 0.
        entry.executable = little(central, at + 5, 1) == 3 && (mode & 0111) != 0;
        if (isZip64Mark(static_cast<std::uint32_t>(entry.compressedSize), 4) ||
            isZip64Mark(static_cast<std::uint32_t>(entry.size), 4) || isZip64Mark(localOffset, 4) ||
            isZip64Mark(startDisk, 2))
            damaged("zip64 archives are not supported");
        if (flags & Encrypted)
            damaged("encrypted entry " + entry.name);
        if (entry.method != 0 && entry.method != 8)
            damaged(Poco::format("entry %s has compression method %hu", entry.name, entry.method));
        if (entry.method == 0 && entry.compressedSize != entry.size)
            damaged("stored entry " + entry.name + " has two sizes");
        // Announced sizes are enough to hold the limit, because extract() fails as soon as an
        // entry delivers more than its own.
        total += entry.size;
        if (total > limits.maxTotalSize)
            throw Poco::DataFormatException(
                Poco::format("Update archive too large: more than %Lu bytes unpacked",
                             static_cast<Poco::UInt64>(limits.maxTotalSize)));
        locals.push_back({localOffset, flags, _entries.size()});
        _entries.push_back(std::move(entry));
        // A step past the end is caught by the next little() or, after the last record, by the
        // comparison below.
        at += CentralSize + nameSize + extraSize + commentSize;
    }
    if (at != central.size())
        damaged("the central directory holds more than its records");

    // Entry after entry from the first byte to the directory: bytes that no
    // central record names (an entry only the local headers know) are refused.
    std::sort(locals.begin(), locals.end(),
              [](const Local& a, const Local& b) { return a.offset < b.offset; });
    // Where the next entry has to start. Overlaps fail like gaps: two records with one offset
    // cannot both fit, as the first moves expected on.
    std::uint64_t expected = 0;
    for (const Local& local : locals)
    {
        if (local.offset != expected)
            damaged("bytes outside the listed entries before " + _entries[local.entry].name);
        expected = checkLocal(_entries[local.entry], local.offset, local.flags);
    }
    // Without entries expected stays 0, so an empty archive passes only with its directory at byte
    // 0.
    if (expected != offset)
        damaged("bytes outside the listed entries before the central directory");
}

// Sets entry.dataOffset, which the central record cannot give: the local extra field has a length
// of its own.
std::uint64_t ZipDirectory::checkLocal(Entry& entry, std::uint64_t localOffset, std::uint16_t flags)
{
    if (localOffset + LocalSize > _fileSize)
        damaged("the local header of " + entry.name + " lies outside the file");
    const std::string header = readAt(localOffset, LocalSize);
    if (little(header, 0, 4) != LocalSignature)
        damaged("no local header for " + entry.name);
    const auto localFlags = static_cast<std::uint16_t>(little(header, 6, 2));
    const std::uint32_t method = little(header, 8, 2);
    const std::uint32_t crc = little(header, 14, 4);
    const std::uint32_t compressedSize = little(header, 18, 4);
    const std::uint32_t size = little(header, 22, 4);
    const std::uint32_t nameSize = little(header, 26, 2);
    const std::uint32_t extraSize = little(header, 28, 2);
    const std::string name = readAt(localOffset + LocalSize, nameSize);
    if (name != entry.name)
        damaged("local name " + name + " differs from central name " + entry.name);
    const bool descriptor = (flags & HasDescriptor) != 0;
    // Of the flags only the descriptor bit has to agree.
    if ((localFlags & HasDescriptor) != (flags & HasDescriptor) || method != entry.method)
        damaged("the local header of " + entry.name + " differs from its central record");
    // With a data descriptor the local header may leave the values zero.
    const bool valuesAfter = descriptor && crc == 0 && compressedSize == 0 && size == 0;
    if (!valuesAfter &&
        (crc != entry.crc || compressedSize != entry.compressedSize || size != entry.size))
        damaged("the local sizes of " + entry.name + " differ from its central record");
    entry.dataOffset = localOffset + LocalSize + nameSize + extraSize;
    std::uint64_t end = entry.dataOffset + entry.compressedSize;
    if (descriptor)
    {
        if (end + 12 > _fileSize)
            damaged("the data descriptor of " + entry.name + " lies outside the file");
        // The signature is optional, so a descriptor takes 12 or 16 bytes. Fewer than 16 may be
        // left in the file, and little() throws if a signed one does not fit.
        std::string values = readAt(end, std::min<std::uint64_t>(16, _fileSize - end));
        std::size_t at = little(values, 0, 4) == DescriptorSignature ? 4 : 0;
        if (little(values, at, 4) != entry.crc ||
            little(values, at + 4, 4) != entry.compressedSize ||
            little(values, at + 8, 4) != entry.size)
            damaged("the data descriptor of " + entry.name + " differs from its central record");
        end += at + 12;
    }
    if (end > _fileSize)
        damaged("the data of " + entry.name + " reaches past the end of the file");
    return end;
}

// Works in pieces of at most ReadSize, so memory does not grow with the entry. Size and checksum
// are settled only at the end: a sink may have taken bytes before the exception and has to be able
// to drop them, as write() does with its temporary file.
void ZipDirectory::extract(const Entry& entry, const Sink& sink) const
{
    const auto fail = [&]
    { throw Poco::DataFormatException("Damaged update entry: " + entry.name); };
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // Negative window bits ask for raw deflate data, without zlib's own header and checksum.
    if (entry.method == 8 && inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw Poco::OutOfMemoryException("Cannot inflate " + entry.name);
    // Frees the inflate state on every way out, exceptions included. For a stored entry the
    // pointer is null and the deleter is not called.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> inflater(
        entry.method == 8 ? &stream : nullptr, inflateEnd);

    std::unique_ptr<char[]> output(new char[ReadSize]);
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t produced = 0;
    const auto deliver = [&](const char* data, std::size_t count)
    {
        // Counted before the sink is called, so it never gets more than entry.size bytes.
        produced += count;
        if (produced > entry.size)
            fail();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(count));
        if (sink)
            sink(data, count);
    };

    // Stored data has no end mark, so it counts as ended from the start and skips the last loop.
    bool ended = entry.method == 0;
    for (std::uint64_t done = 0; done < entry.compressedSize;)
    {
        const auto piece = static_cast<std::size_t>(
            std::min<std::uint64_t>(ReadSize, entry.compressedSize - done));
        std::string input = readAt(entry.dataOffset + done, piece);
        done += piece;
        if (entry.method == 0)
        {
            deliver(input.data(), input.size());
            continue;
        }
        if (ended)
            fail(); // bytes after the end of the deflated stream
        stream.next_in = reinterpret_cast<Bytef*>(&input[0]);
        stream.avail_in = static_cast<uInt>(input.size());
        // One piece of input may inflate to many buffers of output, so the buffer is emptied until
        // the input is used up or the stream ends.
        while (stream.avail_in > 0 && !ended)
        {
            stream.next_out = reinterpret_cast<Bytef*>(output.get());
            stream.avail_out = static_cast<uInt>(ReadSize);
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                fail();
            deliver(output.get(), ReadSize - stream.avail_out);
            ended = result == Z_STREAM_END;
        }
        // Bytes left over in the piece where the stream ended; the test above catches whole pieces
        // after it.
        if (ended && stream.avail_in > 0)
            fail();
    }
    // A deflated stream may still hold output after its last input byte.
    while (entry.method == 8 && !ended)
    {
        // A deflated entry of 0 compressed bytes comes straight here and fails, since inflate()
        // cannot get on without input.
        stream.next_out = reinterpret_cast<Bytef*>(output.get());
        stream.avail_out = static_cast<uInt>(ReadSize);
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            fail();
        if (result == Z_OK && stream.avail_out == ReadSize)
            fail(); // no progress: the stream is cut short
        deliver(output.get(), ReadSize - stream.avail_out);
        ended = result == Z_STREAM_END;
    }
    // Too few bytes show only here; too many have already failed in deliver().
    if (produced != entry.size || crc != entry.crc)
        fail();
}

} // namespace Bench
