// Helpers shared by the utility layer's tests.
#pragma once

#include "FailureOf.h"
#include "TestPluginFolder.h"
#include "Util/System/DynamicLibrary.h"

#include <Poco/File.h>
#include <Poco/TemporaryFile.h>

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <string>

namespace TestSupport
{

// The folder of the running test program.
inline std::string executableDir()
{
    const std::string folder = Util::System::getApplicationDirectory();
    if (folder.empty())
        throw Poco::SystemException("cannot read /proc/self/exe");
    return folder + "/";
}

// Path of a module the tests build (no "lib" prefix), in the build's folder of
// test libraries.
inline std::string modulePath(const std::string& name)
{
    return testPluginFolder() + "/" + name + Util::System::getModuleSuffix();
}

// Path of a plain shared library the tests build.
inline std::string libraryPath(const std::string& name)
{
    return testPluginFolder() + "/lib" + name + ".so";
}

// Whether the library at path is mapped into the process (without loading it).
inline bool isMapped(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// The path with links resolved; the path itself where it cannot be.
inline std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : path;
}

// The bytes of a file; empty when it cannot be read.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A temporary folder, removed with everything in it at the end of the test.
class TempDir
{
public:
    TempDir() { Poco::File(_path.path()).createDirectories(); }
    const std::string& path() const { return _path.path(); }
    std::string file(const std::string& name) const { return _path.path() + "/" + name; }
    std::string write(const std::string& name, const std::string& content) const
    {
        const std::string path = file(name);
        std::ofstream(path) << content;
        return path;
    }

private:
    Poco::TemporaryFile _path;
};

} // namespace TestSupport
