#include "CheckedFiles.h"
#include "LoaderNames.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/Sha256.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace Util
{
namespace System
{
namespace Private
{

namespace
{

bool isLoadedName(const std::string& name)
{
    struct Search
    {
        const std::string* name;
        bool found;
    } search{&name, false};
    ::dl_iterate_phdr(
        [](struct dl_phdr_info* info, std::size_t, void* data)
        {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && *s->name == info->dlpi_name)
                s->found = true;
            return s->found ? 1 : 0;
        },
        &search);
    return search.found;
}

// Below the project's folder, as named or once links are resolved.
bool isInProjectFolder(const std::string& path)
{
    const std::string folder = CodeTrust::getFolder();
    if (folder.empty())
        return false;
    const auto below = [](const std::string& file, const std::string& parent)
    {
        const std::string prefix = parent == "/" ? parent : parent + "/";
        return file.compare(0, prefix.size(), prefix) == 0;
    };
    return below(CodeTrust::normalPath(path), CodeTrust::normalPath(folder)) ||
           below(ElfDependencies::canonical(path), ElfDependencies::canonical(folder));
}

[[noreturn]] void loadFailed(const std::string& path)
{
    const char* reason = dlerror();
    throw Poco::LibraryLoadException(reason ? std::string(reason) : path);
}

} // namespace

void CheckedFilesRelease::operator()(CheckedFiles* files) const
{
    delete files;
}

CheckedFilesPointer CheckedFiles::check(const std::string& path, DynamicLibrary::Checked which)
{
    const bool reached =
        which == DynamicLibrary::ReachedFiles && CodeTrust::isTracking() && isInProjectFolder(path);
    if (!reached && !CodeTrust::isTrackedFile(path))
        return nullptr;
    std::vector<ElfDependencies::Library> libraries;
    try
    {
        libraries = ElfDependencies::closure(path);
    }
    catch (const Poco::FileNotFoundException&)
    {
        // The loader's own message names what is missing.
        return nullptr;
    }
    catch (const Poco::IOException& e)
    {
        throw Poco::LibraryLoadException(e.displayText());
    }
    catch (const Poco::DataFormatException& e)
    {
        throw Poco::LibraryLoadException(e.message());
    }
    for (const ElfDependencies::Library& library : libraries)
    {
        const std::string digest = Sha256::ofDescriptor(library.file.get(), library.path);
        if (reached)
            CodeTrust::checkReached(library.path, digest);
        else
            CodeTrust::checkTracked(library.path, digest);
    }
    return CheckedFilesPointer(new CheckedFiles(std::move(libraries)));
}

CheckedFiles::CheckedFiles(std::vector<ElfDependencies::Library> libraries)
    : _libraries(std::move(libraries))
{
}

CheckedFiles::~CheckedFiles()
{
    for (auto handle = _handles.rbegin(); handle != _handles.rend(); ++handle)
        dlclose(*handle);
}

std::string CheckedFiles::descriptorName(std::size_t i)
{
    FileDescriptor& file = _libraries[i].file;
    // A library loaded from a descriptor since closed keeps its name: the
    // loader would take a new file of that name for it.
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const std::string name = "/proc/self/fd/" + std::to_string(file.get());
        if (!isLoadedName(name))
            return name;
        const int other = ::fcntl(file.get(), F_DUPFD_CLOEXEC, file.get() + 1);
        if (other < 0)
            break;
        file.reset(other);
    }
    cannotLoadChecked(_libraries[i].path, "its descriptor has no name no loaded library has");
}

std::string CheckedFiles::prepare()
{
    const std::size_t last = _libraries.size() - 1;
    if (::access("/proc/self/fd", X_OK) != 0)
        cannotLoadChecked(_libraries[last].path,
                          "the system names no descriptors (/proc/self/fd): " +
                              std::string(std::strerror(errno)));
    LoaderNames names;
    for (std::size_t i = 0; i <= last; ++i)
    {
        // The loader takes what a library needs from the loaded ones when
        // one is known by the needed name; it would open a file otherwise.
        for (const auto& [name, dependency] : _libraries[i].needs)
        {
            if (dependency >= i)
                cannotLoadChecked(_libraries[i].path,
                                  "it and '" + _libraries[dependency].path + "' need each other");
            if (_libraries[dependency].soname != name)
                names.add(name, _libraries[dependency].file.get(), _libraries[dependency].path);
        }
        const std::string name = descriptorName(i);
        if (i == last)
            return name;
        void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            loadFailed(_libraries[i].path);
        _handles.push_back(handle);
    }
    return std::string(); // not reached: a closure holds its library
}

} // namespace Private
} // namespace System
} // namespace Util
