// The shared libraries a library brings along when the dynamic loader opens
// it: its DT_NEEDED entries resolved as the loader resolves them (RPATH,
// LD_LIBRARY_PATH, RUNPATH, with $ORIGIN), and theirs in turn, leaving out
// what is installed (the system's library folders, the application's own
// folder) or found along none of those paths (the loader then takes it from
// its cache and default folders, the system's). Read
// from the program headers and the dynamic section, every offset, size and
// count checked against the file before it is used.
#pragma once

#include "Util/System/Export.h"
#include "Util/System/FileDescriptor.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API ElfDependencies
{
public:
    struct Dynamic
    {
        std::vector<std::string> needed;
        std::vector<std::string> rpath;
        std::vector<std::string> runpath;
        std::string soname;
        bool hasRunpath = false;
    };

    // One library of a closure, opened for reading.
    struct Library
    {
        // Where the loader opens it: the folder it was found in and its name.
        std::string path;
        FileDescriptor file;
        std::string soname;
        // The libraries of the closure it needs: the name it needs each by
        // and its index in the closure.
        std::vector<std::pair<std::string, std::size_t>> needs;
    };

    // False for a file that is not an ELF object of this machine's class and
    // byte order (the loader refuses it); Poco::DataFormatException naming
    // path for one whose headers or dynamic section do not fit in it.
    static bool readDynamic(int fd, const std::string& path, Dynamic& dynamic);

    // The library at path and those it brings from outside the system's
    // folders, each once, every library after those it needs: the library
    // itself is the last. Poco::FileException when path cannot be opened;
    // Poco::DataFormatException for a malformed library or more than
    // MaxLibraries of them.
    static std::vector<Library> closure(const std::string& path);
    // The files of the closure but the library itself.
    static std::vector<std::string> of(const std::string& path);

    // The file the loader opens when the library at loader, whose dynamic
    // section is given, opens name itself (dlopen): a name with '/' as it
    // stands, its tokens ($ORIGIN) expanded, relative to the current folder;
    // any other along the library's RPATH (when it has no RUNPATH),
    // LD_LIBRARY_PATH and its RUNPATH. Empty when none holds a library of
    // this machine: the loader then takes it from its cache and the system's
    // folders.
    static std::string locate(const std::string& name, const std::string& loader,
                              const Dynamic& dynamic);

    // A search path's folders, split at ':' and ';' (an empty one is the
    // current folder to the loader).
    static std::vector<std::string> splitSearchPath(const std::string& list);

    // path with its links resolved, as the loader knows a file it opened;
    // path itself when that cannot be.
    static std::string canonical(const std::string& path);

    // Under one of the folders only the administrator writes to, where the
    // system's libraries live (/lib, /usr/lib, /usr/local/lib, ...); path
    // is canonical.
    static bool isSystemFile(const std::string& path);
    // A system file, or one of the application's own folder, which no
    // project brings.
    static bool isInstalledFile(const std::string& path);

    static const std::size_t MaxLibraries;
};

} // namespace System
} // namespace Util
