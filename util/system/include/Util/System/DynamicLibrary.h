// A shared library loaded by path for as long as the object lives. Libraries
// are bound immediately (a missing symbol fails the load, not a later call)
// and keep their symbols to themselves, so two versions of one plug-in can be
// loaded side by side.
#pragma once

#include "Util/System/Export.h"

#include <Poco/SharedLibrary.h>

#include <memory>
#include <string>

namespace Util
{
namespace System
{

// File name suffix of every library the system loads by path (plug-ins,
// binding modules). The build uses the same value for the files it makes.
UTIL_SYSTEM_API const std::string& getModuleSuffix();

// Folder of the running program, without a trailing separator: the application
// folder, where libraries loaded by path are looked for first. Empty when the
// system cannot tell.
UTIL_SYSTEM_API std::string getApplicationDirectory();

namespace Private
{
// The files a library of the trusted project's code was checked and loaded
// from; released after the library is unloaded.
class CheckedFiles;
struct UTIL_SYSTEM_API CheckedFilesRelease
{
    void operator()(CheckedFiles* files) const;
};
using CheckedFilesPointer = std::unique_ptr<CheckedFiles, CheckedFilesRelease>;
} // namespace Private

class UTIL_SYSTEM_API DynamicLibrary : public Poco::SharedLibrary
{
public:
    // Which libraries are checked against the trust as they load.
    enum Checked
    {
        // The files of the project's code the trust tracks.
        TrackedFiles,
        // Those, and the libraries of the project's folder that its running
        // code reaches (a script's native module), which the trust records
        // at their first load, with the libraries each brings.
        ReachedFiles,
    };

    // Raises Poco::LibraryLoadException when the library cannot be loaded,
    // Poco::NoPermissionException naming the file when a file of the
    // trusted project's code (or one it brings) changed since the trust.
    explicit DynamicLibrary(const std::string& path, Checked checked = TrackedFiles);
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    virtual ~DynamicLibrary();

private:
    Private::CheckedFilesPointer _checked;
};

} // namespace System
} // namespace Util
