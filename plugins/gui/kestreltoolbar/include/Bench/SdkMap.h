// The registry of the user's firmware SDKs, by name (byte-wise order). It
// keeps the persistent ones in the settings and publishes each exported
// SDK's folder as VLTN_SDK_<NAME>_PATH while it lives. GUI thread only.
#pragma once

#include "Bench/SdkEntry.h"

#include <map>
#include <string>

namespace Bench
{

class SdkMap
{
public:
    using Entries = std::map<std::string, SdkEntry>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;

    SdkMap() = default;
    // A copy (the SDK manager's working copy) owns no variables: its entries
    // are not exported, so it never unsets what the original published.
    SdkMap(const SdkMap& other);
    SdkMap& operator=(const SdkMap& other);
    // Unsets every variable it set.
    ~SdkMap();

    // Reads the stored list; adds each name not yet registered.
    void load(bool exportEntries);
    // Writes the persistent entries, in name order.
    void save() const;

    // False (and no change) for a name already registered; exports the copy
    // when exportEntry is true or the entry says it was exported.
    bool add(const SdkEntry& entry, bool exportEntry);
    // False when no such name; unexports, then erases.
    bool remove(const std::string& name);
    bool contains(const std::string& name) const;
    // Poco::NotFoundException "SDK '<name>' not found in map." when absent.
    SdkEntry& get(const std::string& name);
    const SdkEntry& get(const std::string& name) const;

    void exportEntry(iterator position);
    void unexportEntry(iterator position);

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }

    static const char* const SettingsKey;

private:
    void unexportAll();

    Entries _entries;
};

} // namespace Bench
