#include "Util/System/CodeTrust.h"

#include <Poco/Exception.h>
#include <Poco/Mutex.h>
#include <Poco/Path.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

namespace Util
{
namespace System
{

namespace
{

struct State
{
    std::atomic<bool> trusted{true};
    // Guards folder, listeners and nextId.
    Poco::FastMutex mutex;
    std::string folder;
    std::map<int, CodeTrust::Listener> listeners;
    int nextId = 0;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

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
    std::vector<int> ids;
    {
        Poco::FastMutex::ScopedLock lock(s.mutex);
        s.folder = folder;
        if (s.trusted.exchange(true))
            return;
        for (const auto& entry : s.listeners)
            ids.push_back(entry.first);
    }
    // Each listener is looked up again: an earlier one may have removed it.
    for (int id : ids)
    {
        Listener listener;
        {
            Poco::FastMutex::ScopedLock lock(s.mutex);
            const auto found = s.listeners.find(id);
            if (found == s.listeners.end())
                continue;
            listener = found->second;
        }
        listener();
    }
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

std::string CodeTrust::libraryPath(const std::string& stored, const std::string& folder)
{
    std::string path = stored;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || Poco::Path(path, Poco::Path::PATH_UNIX).isAbsolute())
        return path;
    if (folder.empty())
        throw Poco::InvalidArgumentException("The library '" + stored +
                                             "' has a relative name and the project no folder");
    return Poco::Path(folder, Poco::Path::PATH_UNIX)
        .makeDirectory()
        .resolve(path)
        .toString(Poco::Path::PATH_UNIX);
}

int CodeTrust::addListener(Listener listener)
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    const int id = ++s.nextId;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void CodeTrust::removeListener(int id)
{
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    s.listeners.erase(id);
}

} // namespace System
} // namespace Util
