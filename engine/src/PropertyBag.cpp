#include "Weft/Core/PropertyBag.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/ObjectLiveness.h"
#include "Weft/Core/PropertyObserver.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Weft
{
namespace Core
{

PropertyBag::PropertyBag(const PropertyBag& other)
{
    Synchronizer::DisablerLocker lock(other._synchronizer, nullptr);
    copyFrom(other);
}

PropertyBag& PropertyBag::operator=(const PropertyBag& other)
{
    if (this != &other)
    {
        Synchronizer::DisablerLocker lock(_synchronizer, other._synchronizer);
        forgetEntries();
        copyFrom(other);
    }
    return *this;
}

PropertyBag::~PropertyBag()
{
    ObjectLiveness::leave(this);
    // A property that outlives its bag must not reach back into it.
    forgetEntries();
}

void PropertyBag::forgetEntries()
{
    for (AbstractProperty* member : _members)
        member->_bag = nullptr;
    _members.clear();
    _properties.clear();
}

void PropertyBag::releaseMember(const AbstractProperty& property)
{
    const auto it = std::find(_members.begin(), _members.end(), &property);
    if (it == _members.end())
        return;
    _members.erase(it);
    property._bag = nullptr;
}

bool PropertyBag::holds(const AbstractProperty& property) const
{
    return std::any_of(_properties.begin(), _properties.end(),
                       [&property](const Properties::Entry& e) { return e.second == &property; });
}

void PropertyBag::forgetProperty(const AbstractProperty& property)
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    std::vector<std::string> names;
    for (const Properties::Entry& entry : _properties)
        if (entry.second == &property)
            names.push_back(entry.first);
    for (const std::string& name : names)
        _properties.unregisterItem(name);
    releaseMember(property);
}

void PropertyBag::copyFrom(const PropertyBag& other)
{
    for (const Properties::Entry& entry : other._properties)
        _properties.registerItem(entry.first, entry.second);
    _synchronizer = other._synchronizer;
    _observers = other._observers;
}

void PropertyBag::registerProperty(const std::string& name, AbstractProperty& property)
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    if (property._bag && property._bag != this)
        throw Poco::ExistsException("Property already registered in another bag");
    if (!_properties.registerItem(name, &property))
        throw Poco::ExistsException("Property already registered: " + name);
    if (property._bag != this)
        _members.push_back(&property);
    property._bag = this;
}

void PropertyBag::registerProperty(AbstractProperty& property)
{
    registerProperty(property.getName(), property);
}

void PropertyBag::unregisterProperty(const AbstractProperty& property)
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    // Only the entry that holds this very property goes: another property of the
    // same name stays, and one registered under another name is still found.
    auto it = _properties.findKey(property.getName());
    if (it == _properties.end() || it->second != &property)
    {
        it =
            std::find_if(_properties.begin(), _properties.end(),
                         [&property](const Properties::Entry& e) { return e.second == &property; });
    }
    if (it != _properties.end())
        removeEntry(it->first);
}

void PropertyBag::unregisterProperty(const std::string& name)
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    if (_properties.findKey(name) != _properties.end())
        removeEntry(name);
}

void PropertyBag::removeEntry(const std::string& name)
{
    const auto it = _properties.findKey(name);
    AbstractProperty* property = it->second;
    const std::string key = it->first; // the entry and its key go away below
    _properties.unregisterItem(key);
    // A copied bag lists properties that belong to the original: leave those alone.
    // One listed here under a second name still belongs here.
    if (!holds(*property))
        releaseMember(*property);
}

const AbstractProperty& PropertyBag::get(const std::string& name) const
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    const auto it = _properties.findKey(name);
    if (it == _properties.end())
        throw Poco::PropertyNotSupportedException(name);
    return *it->second;
}

void PropertyBag::enumerate(std::vector<std::string>& names) const
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    _properties.enumerate(names);
}

void PropertyBag::accept(Util::System::AbstractVisitor& visitor) const
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    // Over a snapshot: a visitor may register or unregister properties on the
    // way. One unregistered before its turn is skipped (it may be gone).
    std::vector<AbstractProperty*> present;
    present.reserve(_properties.size());
    for (const Properties::Entry& entry : _properties)
        present.push_back(entry.second);
    for (AbstractProperty* property : present)
        if (holds(*property))
            property->accept(visitor);
}

void PropertyBag::registerObserver(PropertyObserver* observer) const
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    _observers.push_back(observer);
}

void PropertyBag::unregisterObserver(PropertyObserver* observer) const
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    _observers.erase(std::remove(_observers.begin(), _observers.end(), observer), _observers.end());
}

void PropertyBag::notifyPropertyChanged(const AbstractProperty& property) const
{
    Synchronizer::DisablerLocker lock(_synchronizer, nullptr);
    // Over a snapshot: an observer may unregister itself or another, or add
    // one, while it is told. One removed before its turn is skipped.
    const std::vector<PropertyObserver*> present = _observers;
    for (PropertyObserver* observer : present)
        if (std::find(_observers.begin(), _observers.end(), observer) != _observers.end())
            observer->onPropertyChanged(property);
}

} // namespace Core
} // namespace Weft
