/*
 * Keeps editor makers under integer ids and asks them, newest first, to build an editor for a
 * property. The id that add returns is what remove takes to drop that maker again.
 */
#include "Bench/PropertyEditorRegistry.h"

#include <algorithm>

namespace Bench
{

PropertyEditorRegistry& PropertyEditorRegistry::instance()
{
    static PropertyEditorRegistry registry;
    return registry;
}

int PropertyEditorRegistry::add(Maker maker)
{
    _entries.push_back(Entry{_nextId, std::move(maker)});
    return _nextId++;
}

void PropertyEditorRegistry::remove(int id)
{
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [id](const Entry& entry) { return entry.id == id; }),
                   _entries.end());
}

PropertyEditor* PropertyEditorRegistry::make(PropertyElement& property, QWidget* parent) const
{
    // A snapshot: a maker may add or remove entries while it runs.
    const std::vector<Entry> entries = _entries;
    // Backwards, so a maker added later comes before the older ones. A null result passes the
    // property on to the next older maker.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    {
        if (PropertyEditor* editor = entry->maker(property, parent))
            return editor;
    }
    return nullptr;
}

} // namespace Bench
