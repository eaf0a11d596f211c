#include "Poco/DeviceIO/VendorLibrary.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace Poco
{
namespace DeviceIO
{
namespace
{

// The folder of the plug-in (or program) this code is linked into.
std::string moduleFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&moduleFolder), &info) != 0 && info.dli_fname &&
        info.dli_fname[0] == '/')
    {
        // A plug-in of a trusted project loads from its open descriptor,
        // which leads to its file.
        char real[PATH_MAX];
        const std::string name = info.dli_fname;
        if (name.compare(0, 14, "/proc/self/fd/") == 0 && ::realpath(name.c_str(), real))
            return Poco::Path(real).parent().toString();
        return Poco::Path(name).parent().toString();
    }
    // The program itself is named as it was started, possibly relative.
    char program[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return {};
    return Poco::Path(std::string(program, static_cast<std::size_t>(length))).parent().toString();
}

} // namespace

std::string vendorLibraryPath(const char* variable, const std::string& defaultName,
                              const std::string& what)
{
    const std::string name = Poco::Environment::get(variable, defaultName);
    if (name.empty() || (name.find('/') != std::string::npos && name[0] != '/'))
        throw Poco::LibraryLoadException(what, "not a library name or absolute path: " + name);
    if (name[0] == '/')
        return name;
    const std::string folder = moduleFolder();
    if (!folder.empty() && folder[0] == '/')
    {
        const std::string beside = Poco::Path(folder, name).toString();
        if (Poco::File(beside).exists())
            return beside;
    }
    // The loader's search: LD_LIBRARY_PATH, the cache and the system folders.
    return name;
}

} // namespace DeviceIO
} // namespace Poco
