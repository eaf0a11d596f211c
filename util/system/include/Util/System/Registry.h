// An insertion-ordered list of (key, item pointer) entries with linear,
// exact-match lookup. With Owns = 1 the registry deletes its items. It never
// locks: its owner takes getMutex() around each use when it needs to.
#pragma once

#include "Util/System/LockableInstance.h"

#include <Poco/Mutex.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Util
{
namespace System
{

template <class Key, class T, int Owns = 0, class Mutex = Poco::NullMutex>
class Registry : public LockableInstance<Mutex>
{
public:
    using Entry = std::pair<Key, T*>;
    using Entries = std::vector<Entry>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    ~Registry() override { clear(); }

    // False when the key is already present; the refused item then stays the
    // caller's, even in an owning registry.
    bool registerItem(const Key& key, T* item)
    {
        if (findKey(key) != _entries.end())
            return false;
        _entries.emplace_back(key, item);
        return true;
    }

    // For an owner that keeps its own index of the keys and knows key is not
    // present: appends without looking for it, which costs a scan of all.
    void appendItem(const Key& key, T* item) { _entries.emplace_back(key, item); }
    bool unregisterItem(const Key& key)
    {
        auto it = findKey(key);
        if (it == _entries.end())
            return false;
        T* item = it->second;
        _entries.erase(it);
        release(item);
        return true;
    }

    iterator findKey(const Key& key)
    {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&key](const Entry& entry) { return entry.first == key; });
    }

    const_iterator findKey(const Key& key) const
    {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&key](const Entry& entry) { return entry.first == key; });
    }

    void enumerate(std::vector<Key>& keys) const
    {
        keys.clear();
        keys.reserve(_entries.size());
        for (const Entry& entry : _entries)
            keys.push_back(entry.first);
    }

    void clear()
    {
        // Taken out first so that an item's destructor never sees a half-cleared list.
        Entries entries;
        entries.swap(_entries);
        for (Entry& entry : entries)
            release(entry.second);
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

private:
    static void release(T* item)
    {
        if (Owns)
            delete item;
    }

    Entries _entries;
};

} // namespace System
} // namespace Util
