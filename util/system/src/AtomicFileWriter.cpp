#include "Util/System/AtomicFileWriter.h"

#include <Poco/Exception.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Util
{
namespace System
{

namespace
{

// The reason goes with the path: "permission denied" and "no space left"
// need different fixes from the user.
template <class Failure> [[noreturn]] void fail(const std::string& path)
{
    throw Failure(path, std::strerror(errno));
}

// The folder part of path, "/" included; empty for a bare name.
std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that path finally names once its links are followed (it need not
// exist yet). The folders on the way are left as they are: the rename only
// needs the final file's own folder.
std::string followLinks(const std::string& path)
{
    std::string current = path;
    // As many hops as the system itself follows before giving up.
    for (int hop = 0; hop < 40; ++hop)
    {
        struct stat status;
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        std::vector<char> buffer(static_cast<std::size_t>(status.st_size) + 256);
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
            fail<Poco::CreateFileException>(path);
        const std::string link(buffer.data(), static_cast<std::size_t>(length));
        current = link[0] == '/' ? link : folderOf(current) + link;
    }
    throw Poco::CreateFileException(path, "too many symbolic links");
}

void flushFolder(const std::string& file, const std::string& path)
{
    std::string folder = folderOf(file);
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail<Poco::WriteFileException>(path);
    // Some file systems cannot flush a folder and say so with EINVAL.
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    if (!flushed)
        fail<Poco::WriteFileException>(path);
}

} // namespace

void AtomicFileWriter::save(const std::string& path, const std::string& contents)
{
    AtomicFileWriter file(path);
    file.write(contents);
    file.commit();
}

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : _path(path), _target(followLinks(path))
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && _fd < 0; ++attempt)
    {
        _temporary =
            _target + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + ".tmp";
        // Like any new file: 0666 less the umask; commit copies the permissions
        // of the file replaced.
        _fd = ::open(_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (_fd < 0 && errno != EEXIST)
            break;
    }
    if (_fd < 0)
        fail<Poco::CreateFileException>(path);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (_fd >= 0)
        ::close(_fd);
    if (!_committed)
        ::unlink(_temporary.c_str());
}

void AtomicFileWriter::write(const char* data, std::size_t size)
{
    if (_fd < 0)
        throw Poco::WriteFileException(_path);
    while (size > 0)
    {
        const ssize_t written = ::write(_fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            fail<Poco::WriteFileException>(_path);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFileWriter::write(const std::string& text)
{
    write(text.data(), text.size());
}

void AtomicFileWriter::commit()
{
    if (_fd < 0)
        throw Poco::WriteFileException(_path);
    struct stat existing;
    if (::stat(_target.c_str(), &existing) == 0 && ::fchmod(_fd, existing.st_mode & 07777) != 0)
        fail<Poco::WriteFileException>(_path);
    const int fd = _fd;
    _fd = -1;
    if (::fsync(fd) != 0)
    {
        const int error = errno;
        ::close(fd);
        errno = error;
        fail<Poco::WriteFileException>(_path);
    }
    if (::close(fd) != 0)
        fail<Poco::WriteFileException>(_path);
    if (::rename(_temporary.c_str(), _target.c_str()) != 0)
        fail<Poco::CreateFileException>(_path);
    _committed = true;
    flushFolder(_target, _path);
}

} // namespace System
} // namespace Util
