// A library of the trusted project's code and those it brings, opened,
// hashed from their descriptors and checked against the trust before any of
// them loads. Each loads from its descriptor (/proc/self/fd/N), and the
// loader finds a library another needs among the loaded ones: by its
// SONAME, or by the name it is needed by, which LoaderNames gives it. One
// that cannot load so is refused naming it. What each of them opens by its
// own act goes through OwnLoads until they are released.
#pragma once

#include "Util/System/DynamicLibrary.h"
#include "Util/System/ElfDependencies.h"

#include <string>
#include <utility>
#include <vector>

namespace Util
{
namespace System
{
namespace Private
{

class CheckedFiles
{
public:
    // The path and SHA-256 of each library of a closure, in its order.
    using Files = std::vector<std::pair<std::string, std::string>>;
    using Open = void* (*)(const char*, int);

    // Null when path is not a file of the trusted project's code (nor, for
    // ReachedFiles, one of its folder while the trust tracks its files); a
    // file the trust tracks under another name (a hard link) is checked as
    // that file. Raises Poco::NoPermissionException naming a file that
    // changed, Poco::LibraryLoadException for one that cannot be read as a
    // library.
    static CheckedFilesPointer check(const std::string& path, DynamicLibrary::Checked which);
    // A closure already checked elsewhere (by the process that holds the
    // trust) with these digests, to load as check() would.
    CheckedFiles(std::vector<ElfDependencies::Library> libraries, Files files);
    CheckedFiles(const CheckedFiles&) = delete;
    CheckedFiles& operator=(const CheckedFiles&) = delete;
    ~CheckedFiles();

    const Files& getFiles() const { return _files; }

    // Loads the libraries the checked one brings, then it by open with
    // flags: its handle, which the caller owns, or null when open fails
    // (dlerror tells why). Poco::LibraryLoadException naming a library that
    // cannot load from the file that was checked.
    void* load(int flags, Open open);
    // The name it loaded by, which leads to the same library while this
    // object lives.
    const std::string& getName() const { return _name; }

private:
    // The name to load the last library by, once those it needs loaded.
    std::string prepare();
    // "/proc/self/fd/N" for library i, a name no loaded library has.
    std::string descriptorName(std::size_t i);
    // Keeps handle, library i's, released with this object.
    void hold(void* handle, std::size_t i);
    // Notes whether the loader took a library it had loaded already from
    // the same file for library i, opened as handle by name, which it then
    // added to that library's names.
    void noteTaken(void* handle, std::size_t i, const std::string& name);

    std::vector<ElfDependencies::Library> _libraries;
    Files _files;
    std::string _name;
    // Each library's, the last one's too: it unloads only once what it
    // loaded by its own act is released.
    std::vector<void*> _handles;
    // For each library, the own name of the loaded library the loader took
    // for it, where it had one loaded from the same file; its descriptor,
    // whose name that library now has too, stays open as long as it does.
    std::vector<std::string> _takenFor;
};

} // namespace Private
} // namespace System
} // namespace Util
