// Reads a file that something else may have put in place of the one
// expected: the open never blocks (a FIFO without a writer, a device), only
// a regular file is read, at most a given size, and where asked never
// through a symbolic link. What is not read is refused by an exception that
// names the path and why, never by what it holds.
#pragma once

#include "Util/System/Export.h"
#include "Util/System/FileDescriptor.h"

#include <cstdint>
#include <string>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API RegularFile
{
public:
    enum class Links
    {
        Follow,
        Refuse // a link at the path itself is refused
    };

    // A descriptor open for reading on a regular file.
    // Poco::FileNotFoundException when nothing is at path;
    // Poco::OpenFileException naming path and the reason otherwise ("not a
    // regular file", a link where links are refused, ...).
    static FileDescriptor open(const std::string& path, Links links);
    // The whole file; what open raises, Poco::DataFormatException when it
    // holds more than maxSize bytes, Poco::ReadFileException naming path.
    static std::string read(const std::string& path, Links links, std::uint64_t maxSize);
};

} // namespace System
} // namespace Util
