// A shared library a test loads by path to drive it through its exported
// entries (a stand-in for a vendor library, a fixture module), with the
// flags the code under test uses, so that both share one loaded copy.
#pragma once

#include <dlfcn.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport
{

class LoadedLibrary
{
public:
    // Raises std::runtime_error when the library cannot be loaded.
    explicit LoadedLibrary(const std::string& path) : _path(path)
    {
        _handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!_handle)
            throw std::runtime_error("cannot load " + path + ": " + ::dlerror());
    }
    ~LoadedLibrary() { ::dlclose(_handle); }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    const std::string& path() const { return _path; }

    // Raises std::runtime_error when the library lacks the entry.
    template <class Function> Function entry(const char* name) const
    {
        void* address = ::dlsym(_handle, name);
        if (!address)
            throw std::runtime_error(_path + " lacks " + name);
        return reinterpret_cast<Function>(address);
    }

private:
    std::string _path;
    void* _handle = nullptr;
};

// The lines of a text, without their line breaks.
inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace TestSupport
