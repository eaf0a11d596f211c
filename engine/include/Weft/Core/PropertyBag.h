// The named properties of one engine object, in registration order, with the
// observers that follow their changes. Every operation but the synchronizer
// accessors and hasObservers holds the bag's synchronizer (none: no locking).
#pragma once

#include "Util/System/Registry.h"
#include "Util/System/Visitor.h"
#include "Weft/Core/Export.h"

#include <Poco/Mutex.h>

#include <string>
#include <vector>

namespace Weft
{
namespace Core
{

class AbstractProperty;
class PropertyObserver;
class Synchronizer;

class WEFT_CORE_API PropertyBag
{
public:
    typedef Util::System::Registry<std::string, AbstractProperty, 0, Poco::NullMutex> Properties;

    PropertyBag() = default;
    // A copy lists the same property objects; their own bag stays this one.
    PropertyBag(const PropertyBag& other);
    PropertyBag& operator=(const PropertyBag& other);
    // Forgets the entries; a property that still belongs here is left without a bag.
    virtual ~PropertyBag();

    void registerProperty(const std::string& name, AbstractProperty& property);
    void registerProperty(AbstractProperty& property);
    void unregisterProperty(const AbstractProperty& property);
    void unregisterProperty(const std::string& name);
    void unRegisterProperty(const AbstractProperty& property) { unregisterProperty(property); }
    void unRegisterProperty(const std::string& name) { unregisterProperty(name); }

    // Poco::PropertyNotSupportedException (the name) when there is none.
    const AbstractProperty& get(const std::string& name) const;
    const AbstractProperty& operator[](const std::string& name) const { return get(name); }
    // The names in registration order.
    void enumerate(std::vector<std::string>& names) const;
    // Every property in registration order.
    void accept(Util::System::AbstractVisitor& visitor) const;

    // Observers are not owned; one registered twice is told twice.
    void registerObserver(PropertyObserver* observer) const;
    void unregisterObserver(PropertyObserver* observer) const;
    void notifyPropertyChanged(const AbstractProperty& property) const;
    bool hasObservers() const { return !_observers.empty(); }

    void setSynchronizer(Synchronizer* synchronizer) const { _synchronizer = synchronizer; }
    Synchronizer* getSynchronizer() const { return _synchronizer; }

private:
    friend class AbstractProperty;

    void copyFrom(const PropertyBag& other);
    // Empties the table; its own properties are left without a bag.
    void forgetEntries();
    // Removes every entry that holds property (a destroyed property must leave no entry).
    void forgetProperty(const AbstractProperty& property);
    bool holds(const AbstractProperty& property) const;
    void releaseMember(const AbstractProperty& property);
    // Removes the entry under name, which must exist.
    void removeEntry(const std::string& name);

    Properties _properties;
    mutable Synchronizer* _synchronizer = nullptr;
    mutable std::vector<PropertyObserver*> _observers;
    // The listed properties whose bag is this one (a copy lists others' too). Only
    // these are known to be alive: a destroyed property leaves its own bag.
    std::vector<AbstractProperty*> _members;
};

} // namespace Core
} // namespace Weft
