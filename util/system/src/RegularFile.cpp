#include "Util/System/RegularFile.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Util
{
namespace System
{

FileDescriptor RegularFile::open(const std::string& path, Links links)
{
    // O_NONBLOCK: opening a FIFO waits for a writer, a device may wait for
    // its line. The descriptor is checked before a byte is read.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    FileDescriptor fd(::open(path.c_str(), flags));
    if (!fd.isOpen())
    {
        const int error = errno;
        if (error == ENOENT)
            throw Poco::FileNotFoundException(path);
        if (error == ELOOP && links == Links::Refuse)
            throw Poco::OpenFileException(path, "a symbolic link");
        throw Poco::OpenFileException(path, std::strerror(error));
    }
    struct stat status = {};
    if (::fstat(fd.get(), &status) != 0)
        throw Poco::OpenFileException(path, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw Poco::OpenFileException(path, "not a regular file");
    return fd;
}

std::string RegularFile::read(const std::string& path, Links links, std::uint64_t maxSize)
{
    const FileDescriptor fd = open(path, links);
    const auto tooLarge = [&]
    {
        return Poco::DataFormatException(path + " is larger than " + std::to_string(maxSize) +
                                         " bytes");
    };
    struct stat status = {};
    if (::fstat(fd.get(), &status) == 0 && static_cast<std::uint64_t>(status.st_size) > maxSize)
        throw tooLarge();
    // The size may change while it is read: the limit holds on what is read.
    std::string bytes;
    char chunk[65536];
    for (;;)
    {
        const ssize_t count = ::read(fd.get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw Poco::ReadFileException(path, std::strerror(errno));
        if (count == 0)
            return bytes;
        if (bytes.size() + static_cast<std::uint64_t>(count) > maxSize)
            throw tooLarge();
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

} // namespace System
} // namespace Util
