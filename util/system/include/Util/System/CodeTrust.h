// Whether the code that came with the open project may run: its scripts and
// the native libraries and modules its blocks name. One state per process,
// as there is one project per process; a process that opens no project file
// (tests, the bindings, the user's own programs) runs its code. Everything
// that runs such code asks here first, so restricting a project is one step.
//
// Once a project file is trusted, the files its code comes from are tracked:
// each is checked as it loads against the digest the trust recorded, so a
// file changed while the project is open does not run. A change restricts
// the project again and is announced with the file's path.
//
// Thread-safe: blocks ask from flow workers. One mutex guards the folder,
// the recorded digests, the changed files and both listener lists; the
// trusted flag is atomic so that a pass reads it lock-free. Listeners run
// outside the lock, on the thread that caused what they hear (the one that
// grants the trust, or the worker whose load found a change): a GUI
// listener crosses to its own thread by a queued call.
#pragma once

#include "Util/System/Export.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API CodeTrust
{
public:
    using Listener = std::function<void()>;
    // The absolute path of each file of the project's code and its SHA-256
    // (empty for a file that was absent when recorded).
    using Digests = std::map<std::string, std::string>;

    struct FileEvent
    {
        enum Kind
        {
            // The file differs from what the trust recorded: the project is
            // restricted until the user trusts it again.
            Changed,
            // A file reached by running code loaded for the first time under
            // the trust: its digest is recorded from now on.
            Recorded,
        };
        Kind kind;
        std::string path;
        std::string digest;
    };
    using FileListener = std::function<void(const FileEvent&)>;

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

    // The files of the open project's code as its trust recorded them, each
    // checked from now on as it loads; forgets the changes reported before.
    static void track(const Digests& files);
    // Adds to what is tracked (files checked as an import brought them).
    static void addTracked(const Digests& files);
    // Nothing is checked: a project without a file, or one trusted whole.
    static void untrack();
    static bool isTracking();
    static Digests getTracked();
    // The files reported changed since the last track().
    static std::vector<std::string> getChanged();
    // Whether path is a tracked file, as libraries are checked only then.
    static bool isTrackedFile(const std::string& path);
    // The tracked file that is the file open as fd under another name (a
    // hard link: the same device and inode); empty when there is none.
    static std::string findTrackedFile(int fd);

    // A tracked file (or one a tracked library brings) about to load, with
    // the digest of the bytes that will load: one the trust did not record
    // as they are is a change. Poco::NoPermissionException naming the file
    // then, and while the project is restricted.
    static void checkTracked(const std::string& path, const std::string& digest);
    // A file that running code reaches (a script module, an included C
    // header), with the digest of the bytes that will run: the first load
    // under the trust records it, a later one with other bytes is a change.
    // Raises as checkTracked; nothing happens while nothing is tracked.
    static void checkReached(const std::string& path, const std::string& digest);

    // Lexically absolute and clean ("." and ".." resolved, no double '/'):
    // the form every path is recorded and looked up in.
    static std::string normalPath(const std::string& path);

    // Called on every change from restricted to trusted until removed. An
    // id for removeListener; removing during delivery is safe.
    static int addListener(Listener listener);
    static void removeListener(int id);
    // Called for every file changed or recorded, as above.
    static int addFileListener(FileListener listener);
    static void removeFileListener(int id);
};

} // namespace System
} // namespace Util
