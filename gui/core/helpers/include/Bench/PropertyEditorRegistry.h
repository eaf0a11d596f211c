// The editors that plug-ins add for property classes of their own. A
// property view asks the registry first, then falls back to its own editors.
// GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <functional>
#include <vector>

class QWidget;

namespace Bench
{

class PropertyEditor;
class PropertyElement;

class BENCH_CORE_API PropertyEditorRegistry
{
public:
    // Makes the editor of a property whose engine class it knows; null for
    // any other.
    using Maker = std::function<PropertyEditor*(PropertyElement& property, QWidget* parent)>;

    static PropertyEditorRegistry& instance();

    // The id to remove it with.
    int add(Maker maker);
    void remove(int id);
    // The editor of the maker added last that knows the property; null when
    // none does.
    PropertyEditor* make(PropertyElement& property, QWidget* parent) const;

private:
    struct Entry
    {
        int id;
        Maker maker;
    };

    std::vector<Entry> _entries; // in the order added
    int _nextId = 1;
};

} // namespace Bench
