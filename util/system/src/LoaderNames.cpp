#include "LoaderNames.h"

#include "Util/System/DynamicLibrary.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <gnu/lib-names.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Util
{
namespace System
{
namespace Private
{

namespace
{

using Open = void* (*)(const char*, int);

const char* const OpenAsLink = ".open-as.so";

// Beside the library or program this code is part of.
std::string openAsPath()
{
    static const std::string path = []
    {
        Dl_info info{};
        std::string folder;
        if (dladdr(reinterpret_cast<void*>(&openAsPath), &info) && info.dli_fname &&
            info.dli_fname[0] == '/')
        {
            folder = info.dli_fname;
            folder.erase(folder.rfind('/'));
        }
        else
            folder = getApplicationDirectory();
        return folder + "/UtilSystemOpenAs" + getModuleSuffix();
    }();
    return path;
}

// The C library's own dlopen, whichever one the process binds to.
Open libraryOpen()
{
    static const Open open = []
    {
        void* library = dlopen(LIBC_SO, RTLD_NOW | RTLD_NOLOAD);
        const auto found = library ? reinterpret_cast<Open>(dlsym(library, "dlopen")) : nullptr;
        if (library)
            dlclose(library);
        return found;
    }();
    return open;
}

std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

void cannotLoadChecked(const std::string& path, const std::string& why)
{
    throw Poco::LibraryLoadException("'" + path +
                                     "' cannot be loaded from the file that was checked: " + why);
}

LoaderNames::~LoaderNames()
{
    if (_library)
        dlclose(_library);
    if (!_folder.empty())
    {
        ::unlink((_folder + "/" + OpenAsLink).c_str());
        ::rmdir(_folder.c_str());
    }
}

void LoaderNames::prepare(const std::string& path)
{
    if (_openAs)
        return;
    if (!libraryOpen())
        cannotLoadChecked(path, "the C library's dlopen is not found");
    // The temporary folder may be one only its owner enters (a runner that
    // root starts runs as a user of its own): /tmp is any user's.
    for (const std::string& parent : {Poco::Path::temp(), std::string("/tmp/")})
    {
        std::string folder = parent + "qb-names-XXXXXX";
        if (::mkdtemp(&folder[0]))
        {
            _folder = folder;
            break;
        }
    }
    if (_folder.empty())
        cannotLoadChecked(path, "cannot make a private folder in " + Poco::Path::temp() + ": " +
                                    std::strerror(errno));

    const std::string openAs = openAsPath();
    FileDescriptor source(::open(openAs.c_str(), O_RDONLY | O_CLOEXEC));
    _copy.reset(::memfd_create("UtilSystemOpenAs", MFD_CLOEXEC));
    if (!source.isOpen() || !_copy.isOpen())
        cannotLoadChecked(path, "cannot read '" + openAs + "': " + std::strerror(errno));
    struct stat status;
    if (::fstat(source.get(), &status) != 0)
        cannotLoadChecked(path, "cannot read '" + openAs + "': " + std::strerror(errno));
    for (off_t left = status.st_size; left > 0;)
    {
        const ssize_t count = ::sendfile(_copy.get(), source.get(), nullptr, left);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            cannotLoadChecked(path, "cannot copy '" + openAs +
                                        "': " + std::strerror(count < 0 ? errno : EIO));
        left -= count;
    }
    const std::string link = _folder + "/" + OpenAsLink;
    if (::symlink(descriptorPath(_copy.get()).c_str(), link.c_str()) != 0)
        cannotLoadChecked(path, "cannot write in " + _folder + ": " + std::strerror(errno));
    _library = dlopen(link.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_library)
    {
        const char* reason = dlerror();
        cannotLoadChecked(path, reason ? reason : "cannot load '" + openAs + "'");
    }
    _openAs = reinterpret_cast<decltype(_openAs)>(dlsym(_library, "utilSystemOpenAs"));
    if (!_openAs)
        cannotLoadChecked(path, "'" + openAs + "' has no utilSystemOpenAs");
}

void LoaderNames::add(const std::string& name, int descriptor, const std::string& path)
{
    prepare(path);
    const std::string base = name.substr(name.rfind('/') + 1);
    if (base.empty() || base == OpenAsLink)
        cannotLoadChecked(path, "it is needed by the name '" + name + "'");
    const std::string link = _folder + "/" + base;
    if (::symlink(descriptorPath(descriptor).c_str(), link.c_str()) != 0)
        cannotLoadChecked(path, "cannot write in " + _folder + ": " + std::strerror(errno));
    // Nothing loads here: the name either finds the loaded library through
    // the link or one loaded already under that name.
    void* const found = _openAs(libraryOpen(), name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ::unlink(link.c_str());
    if (!found)
        cannotLoadChecked(path,
                          "the loader cannot be given the name '" + name + "' it is needed by");
    dlclose(found);
}

} // namespace Private
} // namespace System
} // namespace Util
