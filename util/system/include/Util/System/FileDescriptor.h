// Owns a POSIX file descriptor: closed on every path out of a scope.
#pragma once

#include <Poco/Exception.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>

namespace Util
{
namespace System
{

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : _fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            _fd = std::exchange(other._fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return _fd; }
    bool isOpen() const { return _fd >= 0; }
    void reset(int fd = -1)
    {
        if (_fd >= 0)
            ::close(_fd);
        _fd = fd;
    }
    // Writes all of data, across short writes; Poco::WriteFileException
    // naming path and the reason otherwise.
    void writeAll(const char* data, std::size_t size, const std::string& path) const
    {
        while (size > 0)
        {
            const ssize_t written = ::write(_fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw Poco::WriteFileException(path, std::strerror(written < 0 ? errno : EIO));
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }

private:
    int _fd;
};

} // namespace System
} // namespace Util
