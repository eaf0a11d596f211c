#include "CheckedFiles.h"
#include "LoaderNames.h"
#include "OwnLoads.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/Sha256.h"

#include <Poco/Exception.h>
#include <Poco/Mutex.h>

#include <algorithm>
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

// Descriptors whose names the loader added to a library it had loaded
// already from the same file, each with that library's own name: the
// number of one closed would come round again for another file, and the
// loader would take that library for it by the name. Kept open while that
// library stays loaded.
struct KeptNames
{
    Poco::FastMutex mutex;
    std::vector<std::pair<FileDescriptor, std::string>> kept;
};

// Never destroyed: libraries are released until the process ends.
KeptNames& keptNames()
{
    static KeptNames* const instance = new KeptNames;
    return *instance;
}

void keepNames(std::vector<std::pair<FileDescriptor, std::string>> more)
{
    KeptNames& names = keptNames();
    Poco::FastMutex::ScopedLock lock(names.mutex);
    for (auto& name : more)
        names.kept.push_back(std::move(name));
    names.kept.erase(std::remove_if(names.kept.begin(), names.kept.end(),
                                    [](const auto& name) { return !isLoadedName(name.second); }),
                     names.kept.end());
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
    if (!CodeTrust::isTracking())
        return nullptr;
    const bool reached = which == DynamicLibrary::ReachedFiles && isInProjectFolder(path);
    if (!reached && !CodeTrust::isTrackedFile(path))
    {
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!file.isOpen() || CodeTrust::findTrackedFile(file.get()).empty())
            return nullptr;
    }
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
    Files files;
    for (const ElfDependencies::Library& library : libraries)
    {
        const std::string digest = Sha256::ofDescriptor(library.file.get(), library.path);
        files.emplace_back(library.path, digest);
        // One the trust tracks under another name is checked as that file.
        std::string as = library.path;
        if (!CodeTrust::isTrackedFile(as) && !(reached && isInProjectFolder(as)))
        {
            const std::string tracked = CodeTrust::findTrackedFile(library.file.get());
            if (!tracked.empty())
                as = tracked;
        }
        if (reached)
            CodeTrust::checkReached(as, digest);
        else
            CodeTrust::checkTracked(as, digest);
    }
    return CheckedFilesPointer(new CheckedFiles(std::move(libraries), std::move(files)));
}

CheckedFiles::CheckedFiles(std::vector<ElfDependencies::Library> libraries, Files files)
    : _libraries(std::move(libraries)), _files(std::move(files)), _takenFor(_libraries.size())
{
}

CheckedFiles::~CheckedFiles()
{
    for (void* handle : _handles)
        OwnLoads::release(handle);
    for (auto handle = _handles.rbegin(); handle != _handles.rend(); ++handle)
        dlclose(*handle);
    std::vector<std::pair<FileDescriptor, std::string>> kept;
    for (std::size_t i = 0; i < _libraries.size(); ++i)
        if (!_takenFor[i].empty())
            kept.emplace_back(std::move(_libraries[i].file), std::move(_takenFor[i]));
    keepNames(std::move(kept));
}

void CheckedFiles::noteTaken(void* handle, std::size_t i, const std::string& name)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && name != map->l_name)
        _takenFor[i] = map->l_name;
}

void CheckedFiles::hold(void* handle, std::size_t i)
{
    try
    {
        OwnLoads::adopt(handle, _libraries[i].file.get(), _libraries[i].path);
    }
    catch (...)
    {
        dlclose(handle);
        throw;
    }
    _handles.push_back(handle);
}

void* CheckedFiles::load(int flags, Open open)
{
    const std::string name = prepare();
    void* const handle = open(name.c_str(), flags);
    if (!handle)
        return nullptr;
    void* const own = open(name.c_str(), flags | RTLD_NOLOAD);
    if (!own)
    {
        dlclose(handle);
        loadFailed(_libraries.back().path);
    }
    noteTaken(own, _libraries.size() - 1, name);
    try
    {
        hold(own, _libraries.size() - 1);
    }
    catch (...)
    {
        dlclose(handle);
        throw;
    }
    _name = name;
    return handle;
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
        noteTaken(handle, i, name);
        hold(handle, i);
    }
    return std::string(); // not reached: a closure holds its library
}

} // namespace Private
} // namespace System
} // namespace Util
