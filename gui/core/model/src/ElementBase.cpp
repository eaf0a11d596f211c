#include "Bench/ElementBase.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/PropertyElement.h"

#include "Weft/Core/ObjectLiveness.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

#include <memory>
#include <utility>
#include <vector>

namespace Bench
{

ElementBase::UpdatePropertyDelivery ElementBase::onUpdatePropertyEvent;

ElementBase::UpdatePropertyDelivery&
ElementBase::UpdatePropertyDelivery::operator=(const UpdatePropertyFunctor& functor)
{
    // Swapped while no call runs; the old functor is freed after the lock.
    UpdatePropertyFunctor replacement(functor);
    Poco::ScopedWriteRWLock lock(_lock);
    std::swap(_functor, replacement);
    return *this;
}

bool ElementBase::UpdatePropertyDelivery::isEmpty() const
{
    Poco::ScopedReadRWLock lock(_lock);
    return _functor.isEmpty();
}

void ElementBase::UpdatePropertyDelivery::operator()(const Weft::Core::AbstractProperty* property,
                                                     const ElementBase* owner) const
{
    // Read locks nest: a delivery on the GUI thread may change another property.
    Poco::ScopedReadRWLock lock(_lock);
    if (!_functor.isEmpty())
        _functor(property, owner);
}

ElementBase::ElementBase(ElementBase* parent) : _parent(parent) {}

ElementBase::~ElementBase()
{
    // Normally gone through destroyChildren(); an element deleted without it
    // still frees what it owns, without events.
    qDeleteAll(_properties);
    // Script handles to this element are refused from now on.
    Weft::Core::ObjectLiveness::leave(this);
}

void ElementBase::sendEvent(const ElementEvent& event)
{
    if (event.type() != ResetEventType)
        childEvent(event);
    ElementNotifier::sendEvent(event);
    if (event.type() != ResetEventType && _parent)
        _parent->sendEvent(event);
}

bool ElementBase::isNear(const ElementEvent& event) const
{
    const ElementBase* origin = event.getElement();
    if (origin == this)
        return true;
    return origin && origin->tryGetParent() == this && event.type() == ChangeEventType &&
           static_cast<const ChangeElementEvent&>(event).hint() == PropertyChangeHint;
}

QString ElementBase::getDisplayName() const
{
    return getElementName();
}

void ElementBase::setElementName(const QString&) {}

bool ElementBase::isRenamable() const
{
    return false;
}

PropertyElement* ElementBase::tryGetProperty(const QString& name) const
{
    for (PropertyElement* property : _properties)
    {
        if (property->getElementName() == name)
            return property;
    }
    return nullptr;
}

PropertyElement& ElementBase::getProperty(const QString& name) const
{
    PropertyElement* property = tryGetProperty(name);
    if (!property)
        throw Poco::NotFoundException("Property '" + name.toStdString() + "' doesn't exist");
    return *property;
}

PropertyElement* ElementBase::getMainProperty() const
{
    const QString name = getHelpContent("mainproperty");
    return name.isEmpty() ? nullptr : tryGetProperty(name);
}

bool ElementBase::isAsynchronousProperty(const std::string&) const
{
    return false;
}

void ElementBase::setProperty(const QString& name, const std::string& value)
{
    getProperty(name).set(value);
}

QList<QPair<QString, std::string>> ElementBase::getPropertyValues() const
{
    QList<QPair<QString, std::string>> values;
    for (PropertyElement* property : _properties)
    {
        // A command has no value to list (a flow's "StepByStep").
        if (property->isCommand())
            continue;
        // Nor has a property that cannot be written as text now (a choice
        // list still empty): there is nothing to give back to it.
        try
        {
            values.append(qMakePair(property->getElementName(), property->get()));
        }
        catch (const std::exception&)
        {
        }
    }
    return values;
}

bool ElementBase::tryGetPropertyValue(const QString& name, std::string& value) const
{
    PropertyElement* property = tryGetProperty(name);
    if (!property)
        return false;
    value = property->get();
    return true;
}

std::string ElementBase::getPropertyValue(const QString& name) const
{
    std::string value;
    if (!tryGetPropertyValue(name, value))
        throw Poco::NotFoundException("The property '" + name.toStdString() + "' from " + this +
                                      " doesn't exist");
    return value;
}

RunningMode ElementBase::getRunningMode() const
{
    return UnknownRunningMode;
}

void ElementBase::notifyReset()
{
    sendEvent(ResetElementEvent(this));
}

QString ElementBase::getHelpContent(const QString& key) const
{
    return _parent ? _parent->getHelpContent(translateHelpPath(key)) : QString();
}

QStringList ElementBase::getHelpKeys(const QString& key) const
{
    return _parent ? _parent->getHelpKeys(translateHelpPath(key)) : QStringList();
}

ElementBase* ElementBase::getParent() const
{
    if (!_parent)
        throw Poco::NotFoundException(std::string("No parent for ") + this);
    return _parent;
}

void ElementBase::synchronizeProperties()
{
    const Weft::Core::PropertyBag* bag = getPropertyBag();
    if (!bag)
        return;
    // One reading of the bag: a block may change it from its flow's worker.
    std::vector<std::pair<QString, const Weft::Core::AbstractProperty*>> entries;
    {
        Weft::Core::Synchronizer::DisablerLocker lock(bag->getSynchronizer(), nullptr);
        std::vector<std::string> names;
        bag->enumerate(names);
        entries.reserve(names.size());
        for (const std::string& name : names)
            entries.emplace_back(QString::fromStdString(name), &bag->get(name));
    }

    // The children follow the bag's order, which is the order a block keeps
    // for its counts before the properties they make.
    QList<PropertyElement*> ordered;
    std::vector<std::unique_ptr<PropertyElement>> created;
    for (const auto& entry : entries)
    {
        PropertyElement* child = tryGetProperty(entry.first);
        // A name that now holds another property (of another type) is a new
        // child: its editors and its help are those of the new property.
        if (child && child->getInternal() && child->getInternal() != entry.second)
            child = nullptr;
        if (child)
        {
            child->updateInternal(entry.second);
        }
        else
        {
            created.push_back(std::make_unique<PropertyElement>(this, entry.second));
            child = created.back().get();
        }
        ordered.append(child);
    }
    // The children that go may have lost their engine property already:
    // detached, they show their last text to whoever looks until they go.
    QList<PropertyElement*> gone;
    for (PropertyElement* child : _properties)
    {
        if (!ordered.contains(child))
        {
            child->updateInternal(nullptr);
            gone.append(child);
        }
    }
    QList<PropertyElement*> added;
    for (auto& child : created)
        added.append(child.release());
    _properties = ordered + gone;
    for (PropertyElement* child : added)
        notifyChildAdded(child);
    for (PropertyElement* child : gone)
        removeProperty(child);
}

void ElementBase::notifyContentChanged()
{
    sendEvent(ChangeElementEvent(this));
}

void ElementBase::onPropertyChanged(const Weft::Core::AbstractProperty& property)
{
    // A change a property element makes is announced by the element itself.
    if (PropertyElement::isApplying(property))
        return;
    onUpdatePropertyEvent(&property, this);
}

const Weft::Core::PropertyBag* ElementBase::getPropertyBag() const
{
    return nullptr;
}

void ElementBase::childEvent(const ElementEvent&) {}

void ElementBase::destroyChildren()
{
    while (!_properties.isEmpty())
        removeProperty(_properties.last());
}

QString ElementBase::translateHelpPath(const QString& key) const
{
    return key;
}

void ElementBase::notifyChildAdded(ElementBase* child)
{
    child->_parent = this;
    sendEvent(CreateElementEvent(child, false));
}

void ElementBase::removeProperty(PropertyElement* child)
{
    ScopedDestroyChild destroy(child);
    _properties.removeOne(child);
}

ElementBase::ScopedCreateChild::ScopedCreateChild(ElementBase* child, ElementBase* parent)
    : _child(child), _parent(parent)
{
}

ElementBase::ScopedCreateChild::~ScopedCreateChild() noexcept(false)
{
    _child->_parent = _parent;
    _delivery.run([this] { _parent->sendEvent(CreateElementEvent(_child, false)); });
}

ElementBase::ScopedDestroyChild::ScopedDestroyChild(ElementBase* child) : _child(child)
{
    child->getParent()->sendEvent(DestroyingElementEvent(child, false));
}

ElementBase::ScopedDestroyChild::~ScopedDestroyChild() noexcept(false)
{
    // Deleted also when an observer of the last events throws.
    std::unique_ptr<ElementBase> owned(_child);
    _delivery.run(
        [this]
        {
            _child->destroyChildren();
            _child->sendEvent(DestroyElementEvent(_child));
        });
}

ElementBase::ScopedChangeParent::ScopedChangeParent(ElementBase* child, ElementBase* newParent)
    : _child(child), _newParent(newParent)
{
    child->sendEvent(ChangeParentElementEvent(child, newParent));
    child->sendEvent(DestroyingElementEvent(child, true));
    child->_parent = newParent;
}

ElementBase::ScopedChangeParent::~ScopedChangeParent() noexcept(false)
{
    _delivery.run([this] { _newParent->sendEvent(CreateElementEvent(_child, true)); });
}

} // namespace Bench
