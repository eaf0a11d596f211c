// Gives a library loaded from a descriptor (/proc/self/fd/N) the name
// another library needs it by, so that the loader takes the loaded library
// for that name instead of opening a file of that name, which another
// program may have swapped since the check.
//
// The loader looks a needed name up among the loaded libraries (their
// SONAME, the names they were opened by) before any folder; and when the
// file it finds for a name is a loaded library's file (same device and
// inode), it adds that name to the library. So a private folder holds the
// name as a link to the descriptor, and a small library loaded from that
// folder, whose search path is its own folder, asks the loader for the name
// without letting it load anything (RTLD_NOLOAD).
//
// One object per load; not shared between threads.
#pragma once

#include "Util/System/FileDescriptor.h"

#include <string>

namespace Util
{
namespace System
{
namespace Private
{

// Poco::LibraryLoadException: the library at path cannot load from the
// file that was checked, for the reason why.
[[noreturn]] void cannotLoadChecked(const std::string& path, const std::string& why);

class LoaderNames
{
public:
    LoaderNames() = default;
    ~LoaderNames();
    LoaderNames(const LoaderNames&) = delete;
    LoaderNames& operator=(const LoaderNames&) = delete;

    // The loaded library opened from descriptor (the file at path) is known
    // to the loader by name from now on, or is the one a loaded library of
    // that name stands for. Poco::LibraryLoadException naming path where
    // that cannot be done.
    void add(const std::string& name, int descriptor, const std::string& path);

private:
    void prepare(const std::string& path);

    // The private folder: empty until the first name.
    std::string _folder;
    // A private copy of the naming library, so that each load has one of its
    // own, which the loader knows by this load's folder.
    FileDescriptor _copy;
    void* _library = nullptr;
    void* (*_openAs)(void* (*)(const char*, int), const char*, int) = nullptr;
};

} // namespace Private
} // namespace System
} // namespace Util
