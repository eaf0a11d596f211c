/*
 * Holds, for the whole process, whether the project's code may run and which digest each of its
 * tracked files had. The functions share one State: its mutex guards the folder, the digests and
 * the listeners, while the trust flag is atomic so that isTrusted() reads it without locking.
 * checkTracked() and checkReached() normalise the path, refuse while restricted and compare the
 * digest; a difference withdraws the trust, tells the file listeners and throws. Listeners run
 * with the mutex released, so they may call back into this class.
 */
#include "Util/System/CodeTrust.h"

#include <Poco/Exception.h>
#include <Poco/Mutex.h>
#include <Poco/Path.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Util
{
namespace System
{

namespace
{

struct State
{
    // True until restrict() is called, so a process that never restricts anything runs its code
    // freely. Writes happen under the mutex, in step with the members that belong to them.
    std::atomic<bool> trusted{true};
    // Guards every member below.
    Poco::FastMutex mutex;
    std::string folder;
    bool tracking = false;
    CodeTrust::Digests tracked;
    std::set<std::string> changed;
    std::map<int, CodeTrust::Listener> listeners;
    std::map<int, CodeTrust::FileListener> fileListeners;
    // Counts for both listener maps together, so an id given out for one kind is not given out for
    // the other. The first id is 1.
    int nextId = 0;
};

State& state()
{
    // Built on first use, which makes it usable from other static initialisers; the language makes
    // that first use thread-safe.
    static State instance;
    return instance;
}

// Delivers to the listeners registered now; each is looked up again, as an
// earlier one may have removed it.
template <class Listeners, class... Arguments>
void deliver(Listeners State::*list, const Arguments&... arguments)
{
    State& s = state();
    std::vector<int> ids;
    {
        // Only the ids are collected under the lock. Calling a listener while holding it would
        // deadlock as soon as the listener used this class, since FastMutex is not recursive. A
        // listener added during the delivery is not called in this round.
        Poco::FastMutex::ScopedLock lock(s.mutex);
        for (const auto& entry : s.*list)
            ids.push_back(entry.first);
    }
    for (int id : ids)
    {
        typename Listeners::mapped_type listener;
        {
            Poco::FastMutex::ScopedLock lock(s.mutex);
            const auto found = (s.*list).find(id);
            if (found == (s.*list).end())
                continue;
            // A copy, so the function stays alive while it runs even if it removes itself.
            listener = found->second;
        }
        listener(arguments...);
    }
}

template <class Listeners>
int addTo(Listeners State::*list, typename Listeners::mapped_type listener)
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    const int id = ++s.nextId;
    (s.*list).emplace(id, std::move(listener));
    return id;
}

// An unknown id is ignored. A delivery on another thread may have copied the listener already, so
// its call can still be running when this returns.
template <class Listeners> void removeFrom(Listeners State::*list, int id)
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    (s.*list).erase(id);
}

// The project is restricted again; the change is named to whoever shows it.
[[noreturn]] void changed(const std::string& path, const std::string& digest)
{
    State& s = state();
    {
        // The flag falls before the listeners hear of the change, so isTrusted() already answers
        // false inside them. The path stays in the changed set until track() or untrack() clears
        // it.
        Poco::FastMutex::ScopedLock lock(s.mutex);
        s.changed.insert(path);
        s.trusted = false;
    }
    deliver(&State::fileListeners,
            CodeTrust::FileEvent{CodeTrust::FileEvent::Changed, path, digest});
    throw Poco::NoPermissionException("'" + path +
                                      "' does not run: it changed since the project was trusted");
}

void refuseWhileRestricted(const std::string& path)
{
    if (!CodeTrust::isTrusted())
        throw Poco::NoPermissionException("'" + path +
                                          "' does not run: the project is not trusted");
}

enum class Match
{
    Same,
    Different,
    Recorded,
};

// The digest against what the trust recorded for the file; one it has none
// for is recorded when record is set, and differs otherwise. Nothing tracked
// is no difference.
Match compareTracked(const std::string& normal, const std::string& digest, bool record)
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    if (!s.tracking)
        return Match::Same;
    // Lookup and insertion share one lock: of two threads that meet the same new file, one records
    // it and the other is compared with that record.
    const auto recorded = s.tracked.find(normal);
    if (recorded == s.tracked.end())
    {
        if (!record)
            return Match::Different;
        s.tracked.emplace(normal, digest);
        return Match::Recorded;
    }
    return recorded->second == digest ? Match::Same : Match::Different;
}

} // namespace

// Leaves the tracked digests and the changed paths as they are and calls no listener.
void CodeTrust::restrict(const std::string& folder)
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    s.folder = folder;
    s.trusted = false;
}

void CodeTrust::trust(const std::string& folder)
{
    State& s = state();
    {
        Poco::FastMutex::ScopedLock lock(s.mutex);
        s.folder = folder;
        // exchange() returns the earlier value, so trusting an already trusted project updates the
        // folder but calls no listener. The inner block releases the mutex before deliver() takes
        // it again.
        if (s.trusted.exchange(true))
            return;
    }
    deliver(&State::listeners);
}

bool CodeTrust::isTrusted()
{
    return state().trusted;
}

std::string CodeTrust::getFolder()
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    return s.folder;
}

void CodeTrust::check(const std::string& what)
{
    if (!isTrusted())
        throw Poco::NoPermissionException(what + " does not run: the project is not trusted");
}

std::string CodeTrust::libraryPath(const std::string& stored)
{
    return libraryPath(stored, getFolder());
}

// An empty name comes back empty and an absolute one only has its backslashes turned. With the
// folder "/home/p", "plugins\a.so" becomes "/home/p/plugins/a.so"; a relative name without a
// folder throws.
std::string CodeTrust::libraryPath(const std::string& stored, const std::string& folder)
{
    std::string path = stored;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || Poco::Path(path, Poco::Path::PATH_UNIX).isAbsolute())
        return path;
    if (folder.empty())
        throw Poco::InvalidArgumentException("The library '" + stored +
                                             "' has a relative name and the project no folder");
    // Without makeDirectory() the last part of a folder written without a final slash would count
    // as a file name, and resolve() would replace it: "/home/p" would lose its "p".
    return Poco::Path(folder, Poco::Path::PATH_UNIX)
        .makeDirectory()
        .resolve(path)
        .toString(Poco::Path::PATH_UNIX);
}

// Replaces whatever was tracked before. Keys are stored normalised because lookups use
// normalPath() too; a path stored as given might not be found again.
void CodeTrust::track(const Digests& files)
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    s.tracking = true;
    s.tracked.clear();
    for (const auto& [path, digest] : files)
        s.tracked[normalPath(path)] = digest;
    s.changed.clear();
}

// Adds to the digests or overwrites them, but does not switch tracking on: entries added while it
// is off are not consulted, and the next track() clears them.
void CodeTrust::addTracked(const Digests& files)
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    for (const auto& [path, digest] : files)
        s.tracked[normalPath(path)] = digest;
}

// Ends the comparison of digests only; the trust flag and the folder stay.
void CodeTrust::untrack()
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    s.tracking = false;
    s.tracked.clear();
    s.changed.clear();
}

bool CodeTrust::isTracking()
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    return s.tracking;
}

CodeTrust::Digests CodeTrust::getTracked()
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    return s.tracked;
}

std::vector<std::string> CodeTrust::getChanged()
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    return std::vector<std::string>(s.changed.begin(), s.changed.end());
}

bool CodeTrust::isTrackedFile(const std::string& path)
{
    const std::string normal = normalPath(path);
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    return s.tracking && s.tracked.count(normal) > 0;
}

// Compares device and inode instead of names, so a file reached through a hard link or a symbolic
// link is found under its tracked name. Empty when nothing is tracked, fd cannot be examined or no
// tracked file matches.
std::string CodeTrust::findTrackedFile(int fd)
{
    struct stat file;
    if (::fstat(fd, &file) != 0)
        return std::string();
    std::vector<std::string> paths;
    {
        // The paths are copied so that the stat() calls below, which may be slow, do not hold up
        // other threads.
        State& s = state();
        Poco::FastMutex::ScopedLock lock(s.mutex);
        if (!s.tracking)
            return std::string();
        for (const auto& entry : s.tracked)
            paths.push_back(entry.first);
    }
    // As the files are now: one written over in place is still that file.
    for (const std::string& path : paths)
    {
        struct stat tracked;
        if (::stat(path.c_str(), &tracked) == 0 && tracked.st_dev == file.st_dev &&
            tracked.st_ino == file.st_ino)
            return path;
    }
    return std::string();
}

// While files are tracked, one without a recorded digest counts as changed. With tracking off,
// only the restriction can refuse it.
void CodeTrust::checkTracked(const std::string& path, const std::string& digest)
{
    const std::string normal = normalPath(path);
    refuseWhileRestricted(normal);
    if (compareTracked(normal, digest, false) != Match::Same)
        changed(normal, digest);
}

void CodeTrust::checkReached(const std::string& path, const std::string& digest)
{
    const std::string normal = normalPath(path);
    // Tested before the restriction: with tracking off, a reached file is not refused here even in
    // a restricted project, unlike in checkTracked().
    if (!isTracking())
        return;
    refuseWhileRestricted(normal);
    // A file met for the first time is recorded with the digest it has now and announced to the
    // file listeners; later calls are held to that digest.
    const Match match = compareTracked(normal, digest, true);
    if (match == Match::Different)
        changed(normal, digest);
    if (match == Match::Recorded)
        deliver(&State::fileListeners, FileEvent{FileEvent::Recorded, normal, digest});
}

// Works on the text alone: links are not resolved and the file need not exist. "/a/./b//../c"
// gives "/a/c", and a ".." at the root is dropped, so "/../x" gives "/x".
std::string CodeTrust::normalPath(const std::string& path)
{
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/')
    {
        char current[PATH_MAX];
        absolute = std::string(::getcwd(current, sizeof current) ? current : "") + "/" + absolute;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= absolute.size())
    {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        const std::string part = absolute.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        // Steps past the slash. For the last part, end is the length of the text, so start exceeds
        // it and the loop stops.
        start = end + 1;
    }
    std::string normal;
    for (const std::string& part : parts)
        normal += "/" + part;
    return normal.empty() ? "/" : normal;
}

int CodeTrust::addListener(Listener listener)
{
    return addTo(&State::listeners, std::move(listener));
}

void CodeTrust::removeListener(int id)
{
    removeFrom(&State::listeners, id);
}

int CodeTrust::addFileListener(FileListener listener)
{
    return addTo(&State::fileListeners, std::move(listener));
}

void CodeTrust::removeFileListener(int id)
{
    removeFrom(&State::fileListeners, id);
}

} // namespace System
} // namespace Util
