/*
 * Gets a file's contents through the engine when the runner's own open is denied, and gives them
 * to the caller as an ordinary descriptor or stream. fopenForUser tries the C library first and
 * turns to fetch after EACCES; fetch makes the path absolute, sends one Read frame, waits for the
 * Served answer and copies its bytes into a sealed memory file. Unless enable has stored the
 * engine and setHandling(true) is in force, fetch fails with EACCES without asking.
 */
#include "ServedFiles.h"

#include "RunnerIo.h"

#include "Hub/CCodeProtocol.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Hub
{
namespace ServedFiles
{
namespace
{

// Set and read on the runner's first thread alone, but for handling, which
// user C's threads read too (set before any of them starts).
RunnerIo* engine = nullptr;
std::atomic<bool> handling{false};
std::string unenteredFolder;

bool readsOnly(int flags)
{
    // The access mode alone does not settle it: O_RDONLY | O_CREAT passes the first test yet could
    // create a file, so the second refuses it.
    return (flags & O_ACCMODE) == O_RDONLY && (flags & (O_CREAT | O_TRUNC | O_DIRECTORY)) == 0;
}

int failWith(int error)
{
    errno = error;
    return -1;
}

// A descriptor of a sealed copy of content, at its start.
int copyOf(const std::string& content)
{
    const int fd = ::memfd_create("served", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return failWith(EACCES);
    // A write may take only part of the rest, so done advances by what was taken; empty content
    // skips the loop and gives an empty file.
    for (std::size_t done = 0; done < content.size();)
    {
        const ssize_t count = ::write(fd, content.data() + done, content.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            ::close(fd);
            return failWith(EIO);
        }
        done += static_cast<std::size_t>(count);
    }
    ::fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

} // namespace

void enable(RunnerIo& io)
{
    engine = &io;
}

bool isEnabled()
{
    return engine != nullptr;
}

bool isFirstThread()
{
    return ::syscall(SYS_gettid) == ::getpid();
}

void setHandling(bool value)
{
    handling.store(value, std::memory_order_relaxed);
}

bool mayAskEngine()
{
    return isFirstThread() && handling.load(std::memory_order_relaxed);
}

void setFolder(const std::string& folder)
{
    unenteredFolder = folder;
}

std::string resolve(const char* path)
{
    // The thread is tested before the folder is read, because that string has no lock.
    if (!path || path[0] == '/' || !isFirstThread() || unenteredFolder.empty())
        return path ? path : "";
    return unenteredFolder + "/" + path;
}

std::string absolute(const char* path)
{
    std::string named = resolve(path);
    char current[PATH_MAX];
    // Where getcwd fails the name stays relative, and fetch then refuses it.
    if ((named.empty() || named[0] != '/') && ::getcwd(current, sizeof current))
        named = std::string(current) + "/" + named;
    return named;
}

int fetch(const char* path, int flags)
{
    if (!path || !readsOnly(flags) || !mayAskEngine() || !engine)
        return failWith(EACCES);
    const std::string absolute = ServedFiles::absolute(path);
    if (absolute.empty() || absolute[0] != '/')
        return failWith(EACCES);
    const int saved = errno;
    // Runs inside the compiler or user code, which no exception may cross: a
    // broken engine ends the runner.
    try
    {
        engine->write(CCodeProtocol::Writer(CCodeProtocol::Message::Read).text(absolute).frame());
        std::string frame;
        // No further frame ends the process with status 0; an exception or an answer of another
        // type ends it with 2.
        if (!engine->read(frame))
            ::_exit(0);
        CCodeProtocol::Reader answer(frame);
        if (answer.getType() == CCodeProtocol::Message::Served)
        {
            const int error = answer.i32();
            const std::string content = answer.bytes();
            if (error != 0)
                return failWith(error);
            const int fd = copyOf(content);
            if (fd >= 0)
                errno = saved;
            return fd;
        }
    }
    catch (...)
    {
    }
    ::_exit(2);
}

FILE* fopenForUser(const char* path, const char* mode)
{
    FILE* file = std::fopen(resolve(path).c_str(), mode);
    // Mode "rb" goes on to the engine after EACCES, while "r+" or "w" keeps the C library's
    // failure, since the sealed copy cannot be written.
    if (file || errno != EACCES || !mode || mode[0] != 'r' || std::strchr(mode, '+'))
        return file;
    const int fd = fetch(path, O_RDONLY);
    if (fd < 0)
        return nullptr;
    file = ::fdopen(fd, mode);
    // On success the stream owns the descriptor; on failure it is still this function's to close.
    if (!file)
        ::close(fd);
    return file;
}

} // namespace ServedFiles
} // namespace Hub
