// A library of the trusted project's code and those it brings, opened,
// hashed from their descriptors and checked against the trust before any of
// them loads. Each loads from its descriptor (/proc/self/fd/N), and the
// loader finds a library another needs among the loaded ones: by its
// SONAME, or by the name it is needed by, which LoaderNames gives it. One
// that cannot load so is refused naming it.
#pragma once

#include "Util/System/DynamicLibrary.h"
#include "Util/System/ElfDependencies.h"

#include <string>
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
    // Null when path is not a file of the trusted project's code (nor, for
    // ReachedFiles, one of its folder while the trust tracks its files).
    // Raises Poco::NoPermissionException naming a file that changed,
    // Poco::LibraryLoadException for one that cannot be read as a library.
    static CheckedFilesPointer check(const std::string& path, DynamicLibrary::Checked which);
    // A closure already checked elsewhere (by the process that holds the
    // trust), to load as check() would.
    explicit CheckedFiles(std::vector<ElfDependencies::Library> libraries);
    CheckedFiles(const CheckedFiles&) = delete;
    CheckedFiles& operator=(const CheckedFiles&) = delete;
    ~CheckedFiles();

    // Loads the libraries the checked one brings; the name to load it by.
    // Poco::LibraryLoadException naming a library that cannot load from the
    // file that was checked.
    std::string prepare();

private:
    // "/proc/self/fd/N" for library i, a name no loaded library has.
    std::string descriptorName(std::size_t i);

    std::vector<ElfDependencies::Library> _libraries;
    std::vector<void*> _handles;
};

} // namespace Private
} // namespace System
} // namespace Util
