// Names an element without pointing to it: its name, type, plug-in version
// and the chain of its parents below the project. It outlives the element and
// is resolved again later (undo commands hold only descriptors). Descriptors
// are not copied; they change hands with swap.
#pragma once

#include "Bench/Export.h"

#include "Weft/Core/ComponentVersion.h"

#include <QString>

#include <memory>

namespace Bench
{

class ElementBase;

class BENCH_CORE_API ElementDescriptor
{
public:
    explicit ElementDescriptor(const ElementBase* element);
    ElementDescriptor(const ElementDescriptor&) = delete;
    ElementDescriptor& operator=(const ElementDescriptor&) = delete;
    virtual ~ElementDescriptor();

    void setElement(const ElementBase* element);
    // The element named now, found again from the project down. Raises the
    // look-up's error when a level is missing; null for kinds that are not
    // found by name (links, export links).
    ElementBase* toElement() const;
    // toElement() finds an element; never raises.
    bool exists() const;

    // The parent descriptor, or the project's when there is none.
    const ElementDescriptor& getParent() const;
    bool hasParent() const { return _parent != nullptr; }
    const QString& getName() const { return _name; }
    unsigned getType() const { return _type; }
    const Weft::Core::ComponentVersion& getVersion() const { return _version; }

    // Exchanges name, type and parent; the versions stay.
    void swap(ElementDescriptor& other);

    // Name, type and parents; the version is not compared.
    bool operator==(const ElementDescriptor& other) const;
    bool operator!=(const ElementDescriptor& other) const { return !(*this == other); }

private:
    // The project.
    ElementDescriptor();

    QString _name;
    unsigned _type;
    Weft::Core::ComponentVersion _version;
    // Null when the parent is the project or there is none.
    std::unique_ptr<ElementDescriptor> _parent;
};

} // namespace Bench
