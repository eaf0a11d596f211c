// Whether the code that came with the open project may run: its scripts and
// the native libraries and modules its blocks name. One state per process,
// as there is one project per process; a process that opens no project file
// (tests, the bindings, the user's own programs) runs its code. Everything
// that runs such code asks here first, so restricting a project is one step.
//
// Thread-safe: blocks ask from flow workers. _mutex guards _folder and the
// listeners; the trusted flag is atomic so that a pass reads it lock-free.
// Listeners run on the thread that grants the trust, outside the lock.
#pragma once

#include "Util/System/Export.h"

#include <functional>
#include <string>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API CodeTrust
{
public:
    using Listener = std::function<void()>;

    // The project in folder opens restricted: its code waits.
    static void restrict(const std::string& folder);
    // The project in folder may run its code; when it was restricted, every
    // listener hears it, so that what waited runs now.
    static void trust(const std::string& folder);
    static bool isTrusted();
    // The project's folder; empty for a project without a file.
    static std::string getFolder();

    // Raises Poco::NoPermissionException "<what> does not run: the project
    // is not trusted" while restricted.
    static void check(const std::string& what);
    // The file of the library the project names as stored, for reading its
    // data (a manifest) and, once check() passes, loading it: '\' read as a
    // separator, a relative name taken from the project's folder (never from
    // the current folder nor the system's search path).
    // Poco::InvalidArgumentException for a relative name when the project
    // has no folder.
    static std::string libraryPath(const std::string& stored);
    // The same from the given project folder, as the trust records the files.
    static std::string libraryPath(const std::string& stored, const std::string& folder);

    // Called on every change from restricted to trusted until removed. An
    // id for removeListener; removing during delivery is safe.
    static int addListener(Listener listener);
    static void removeListener(int id);
};

} // namespace System
} // namespace Util
