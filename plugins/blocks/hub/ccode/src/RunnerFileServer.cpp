#include "RunnerFileServer.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/ElfDependencies.h"
#include "Util/System/FileDescriptor.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Hub
{
namespace
{

using CCodeProtocol::Message;
using CCodeProtocol::Writer;

// What a frame carries besides the file's bytes.
constexpr std::size_t kLargestFile = CCodeProtocol::kMaxFrameSize - 64;

std::string refused(int error)
{
    return Writer(Message::Served).i32(error).bytes(nullptr, 0).frame();
}

bool isBelow(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// The root folder is no project's nor compiler's: a file named below it
// alone is not served.
void addForms(std::vector<std::string>& folders, const std::string& folder)
{
    using Util::System::CodeTrust;
    if (folder.empty())
        return;
    for (const std::string& form :
         {CodeTrust::normalPath(folder),
          CodeTrust::normalPath(Util::System::ElfDependencies::canonical(folder))})
        if (form != "/")
            folders.push_back(form);
}

// What fd names now, which no link can change any more.
std::string openedPath(int fd)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = ::readlink(link.c_str(), path, sizeof path - 1);
    return size > 0 ? std::string(path, static_cast<std::size_t>(size)) : std::string();
}

// Whether path, made absolute and clean, lies below one of folders.
bool isServed(const std::string& path, const std::vector<std::string>& folders)
{
    const std::string normal = Util::System::CodeTrust::normalPath(path);
    for (const std::string& folder : folders)
        if (isBelow(normal, folder))
            return true;
    return false;
}

// What name leads to from folder without leaving it, as a descriptor that
// opened nothing (O_PATH). Where the kernel (or a container's filter) has no
// openat2, the path is followed as named, which opens nothing either: the
// real path of what it found then tells whether it stayed below a folder.
int findFrom(const std::string& folder, const std::string& path)
{
    Util::System::FileDescriptor base(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!base.isOpen())
        return -1;
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const std::string name = path.substr(folder.size() + 1);
    int found =
        static_cast<int>(::syscall(SYS_openat2, base.get(), name.c_str(), &how, sizeof how));
    if (found < 0 && (errno == ENOSYS || errno == EPERM))
        found = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    const int error = errno;
    base.reset();
    errno = error;
    return found;
}

// The regular file path names below one of folders, found without opening
// anything; not open with errno set otherwise (EACCES for what is found but
// not served: a link that leads out, a pipe, a device).
Util::System::FileDescriptor findServed(const std::string& path,
                                        const std::vector<std::string>& folders)
{
    int error = EACCES;
    for (const std::string& folder : folders)
    {
        if (!isBelow(path, folder))
            continue;
        Util::System::FileDescriptor found(findFrom(folder, path));
        struct stat status;
        if (!found.isOpen())
            error = errno == EXDEV || errno == ELOOP ? EACCES : errno;
        else if (::fstat(found.get(), &status) == 0 && S_ISREG(status.st_mode) &&
                 isServed(openedPath(found.get()), folders))
            return found;
        else
            error = EACCES;
    }
    errno = error;
    return Util::System::FileDescriptor();
}

} // namespace

RunnerFileServer::Scope RunnerFileServer::scopeOf(Message request)
{
    return request == Message::Compile || request == Message::AddFile ? Scope::Compile
                                                                      : Scope::Call;
}

void RunnerFileServer::clear()
{
    _folders.clear();
    _workingFolder.clear();
}

void RunnerFileServer::setWorkingFolder(const std::string& folder)
{
    _workingFolder.clear();
    addForms(_workingFolder, folder);
}

void RunnerFileServer::addFolder(const std::string& folder)
{
    addForms(_folders, folder);
}

std::vector<std::string> RunnerFileServer::servedFolders(Scope scope) const
{
    std::vector<std::string> folders;
    if (scope == Scope::Compile)
    {
        folders = _folders;
        folders.insert(folders.end(), _workingFolder.begin(), _workingFolder.end());
    }
    addForms(folders, Util::System::CodeTrust::getFolder());
    static const std::vector<std::string> ownHeaders = []
    {
        std::vector<std::string> forms;
        addForms(forms, Util::System::getApplicationDirectory() + "/ccode-include");
        return forms;
    }();
    folders.insert(folders.end(), ownHeaders.begin(), ownHeaders.end());
    return folders;
}

std::string RunnerFileServer::answer(CCodeProtocol::Reader& request, Scope scope) const
{
    const std::string named = request.text();
    if (named.empty() || named[0] != '/')
        return refused(EACCES);
    const Util::System::FileDescriptor found =
        findServed(Util::System::CodeTrust::normalPath(named), servedFolders(scope));
    if (!found.isOpen())
        return refused(errno);
    // The regular file found, which no rename or link can change any more.
    const Util::System::FileDescriptor file(
        ::open(("/proc/self/fd/" + std::to_string(found.get())).c_str(),
               O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status;
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0)
        return refused(EACCES);
    if (static_cast<std::uint64_t>(status.st_size) > kLargestFile)
        return refused(EFBIG);
    std::string content;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[65536];
    for (;;)
    {
        const ssize_t count = ::read(file.get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return refused(errno);
        if (count == 0)
            break;
        if (content.size() + static_cast<std::size_t>(count) > kLargestFile)
            return refused(EFBIG);
        content.append(chunk, static_cast<std::size_t>(count));
    }
    return Writer(Message::Served).i32(0).bytes(content.data(), content.size()).frame();
}

} // namespace Hub
