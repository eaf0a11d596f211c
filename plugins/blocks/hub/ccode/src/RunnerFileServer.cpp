#include "RunnerFileServer.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/ElfDependencies.h"
#include "Util/System/FileDescriptor.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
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

} // namespace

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

std::vector<std::string> RunnerFileServer::servedFolders() const
{
    std::vector<std::string> folders = _folders;
    folders.insert(folders.end(), _workingFolder.begin(), _workingFolder.end());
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

bool RunnerFileServer::isServed(const std::string& path, const std::vector<std::string>& folders)
{
    const std::string normal = Util::System::CodeTrust::normalPath(path);
    for (const std::string& folder : folders)
        if (isBelow(normal, folder))
            return true;
    return false;
}

std::string RunnerFileServer::answer(CCodeProtocol::Reader& request) const
{
    const std::string path = request.text();
    const std::vector<std::string> folders = servedFolders();
    if (path.empty() || path[0] != '/' || !isServed(path, folders))
        return refused(EACCES);
    // Not blocked by a pipe's or a device's open; neither is served.
    Util::System::FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return refused(errno);
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        !isServed(openedPath(file.get()), folders))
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
