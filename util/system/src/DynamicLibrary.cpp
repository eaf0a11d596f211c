/*
 * Loads shared libraries, either straight from their path or, when CheckedFiles::check() returns a
 * closure, through the files that were checked. boundLoad() opens the library with all symbols
 * bound, has the Poco base class open it again, and hands the closure to the DynamicLibrary to
 * keep.
 */
#include "Util/System/DynamicLibrary.h"

#include "BoundLoad.h"
#include "CheckedFiles.h"

#include <Poco/Exception.h>

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace Util
{
namespace System
{

const std::string& getModuleSuffix()
{
    static const std::string suffix(QB_MODULE_SUFFIX);
    return suffix;
}

std::string getApplicationDirectory()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    const std::string path(buffer, std::size_t(length));
    return path.substr(0, path.find_last_of('/'));
}

namespace Private
{

CheckedFilesPointer boundLoad(Poco::SharedLibrary& library, const std::string& path,
                              DynamicLibrary::Checked which)
{
    CheckedFilesPointer checked = CheckedFiles::check(path, which);
    void* handle = checked ? checked->load(RTLD_NOW | RTLD_LOCAL, &dlopen)
                           : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* reason = dlerror();
        throw Poco::LibraryLoadException(reason ? std::string(reason) : path);
    }
    try
    {
        // The loader counts references: this takes a second one on the library already bound, so
        // the dlclose() below does not unload it.
        library.load(checked ? checked->getName() : path, Poco::SharedLibrary::SHLIB_LOCAL);
    }
    catch (...)
    {
        dlclose(handle);
        throw;
    }
    dlclose(handle);
    return checked;
}

} // namespace Private

DynamicLibrary::DynamicLibrary(const std::string& path, Checked checked)
    : _checked(Private::boundLoad(*this, path, checked))
{
}

DynamicLibrary::~DynamicLibrary()
{
    // Runs before the members are destroyed, so the library is closed while _checked, whose name
    // it was loaded by, still exists.
    unload();
}

} // namespace System
} // namespace Util
