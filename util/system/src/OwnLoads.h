// What the libraries a check loaded (a trusted project's native modules and
// libraries, and those they bring) open by their own act at run time: their
// imports of dlopen and dlerror lead here. A library they name is found as
// the loader would find it for them (along their own search path, from
// their own folder, as the file they were loaded from gives them) and opens
// through the same check as package.loadlib: one of the project's folder
// only as the trust first saw it, from the descriptors it was hashed from;
// a changed one is refused, and dlerror names it. What the system's folders
// hold loads as the process loads it.
//
// Thread-safe: one process-wide mutex guards the adopted libraries and is
// held over the rewrite of a library's imports, done once, when it is first
// adopted, so that no two rewrites of one library interleave; it is never
// held while a library loads, as a library's constructor may load another.
#pragma once

#include <string>

namespace Util
{
namespace System
{
namespace Private
{

class HeldLoads;

class OwnLoads
{
public:
    // Opens the library at path, found for a caller whose checked loads
    // stay in held as long as the caller is loaded: its handle, null where
    // the loader failed (dlerror tells why), Poco::Exception with the reason
    // where it is refused.
    using Opener = void* (*)(const std::string& path, int mode, HeldLoads& held);

    // In place of the process's own (CheckedFiles::check, as for a reached
    // file): the C code runner asks its engine.
    static void setOpener(Opener opener);

    // dlopen and dlerror for the adopted libraries: called by their code
    // itself, as the caller's return address tells who asks. Code of no
    // library (user C compiled in memory) asks as the program.
    static void* open(const char* name, int mode);
    static char* error();

    // The library loaded as handle from fd (the file at path): its imports
    // of dlopen and dlerror lead here, and what it opens is found for it,
    // until as many release() calls. One already adopted is counted, not
    // rewritten again. Poco::LibraryLoadException naming path when its
    // imports cannot be replaced.
    static void adopt(void* handle, int fd, const std::string& path);
    static void release(void* handle);
};

} // namespace Private
} // namespace System
} // namespace Util
