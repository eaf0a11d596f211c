/*
 * Carries what properties of every type share: membership in a bag, the change callback and the
 * messages to observers. A setter creates a ScopedChangeValueNotifier before it stores the value;
 * when that goes out of scope, the callback runs and then the bag is told. A property without a
 * bag has no synchronizer and no observers, but its callback still runs.
 */
#include "Weft/Core/AbstractProperty.h"

#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/Synchronizer.h"
#include "Weft/Core/Weft.h"

#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>

#include <exception>

namespace Weft
{
namespace Core
{

void DefaultPropertyCatchAll::onUnknownVisitor(
    const Util::System::AbstractVisitable<void, void, DefaultPropertyCatchAll, 1>&,
    Util::System::AbstractVisitor&)
{
    throw Poco::NotImplementedException();
}

AbstractProperty::ScopedChangeValueNotifier::ScopedChangeValueNotifier(
    const AbstractProperty* property, bool notify)
    : _property(property), _notify(notify && property->hasObservers()),
      _uncaughtExceptions(std::uncaught_exceptions())
{
}

AbstractProperty::ScopedChangeValueNotifier::~ScopedChangeValueNotifier() noexcept(false)
{
    // More exceptions in flight than at construction means that storing the value failed, so
    // nobody is told. Comparing counts, not testing for zero, keeps this right when a property is
    // set during unwinding: a count of 1 at both ends still notifies.
    if (std::uncaught_exceptions() > _uncaughtExceptions)
        return;
    _property->notifyValueChanged(_notify);
}

AbstractProperty::AbstractProperty(const std::string& name, PropertyBag* bag) : NamedObject(name)
{
    if (bag)
        bag->registerProperty(name, *this);
}

AbstractProperty::~AbstractProperty()
{
    if (!_bag)
        return;
    try
    {
        // Every entry goes, also one under a second name: none may outlive the property.
        _bag->forgetProperty(*this);
    }
    catch (...)
    {
        Weft::log().error() << "Property '" << getName() << "' could not leave its bag: "
                            << Util::System::describeException(std::current_exception());
    }
}

void AbstractProperty::accept(Util::System::AbstractVisitor& visitor) const
{
    // The last stop for derived accept methods whose own type the visitor does not handle.
    if (!visitIfHandled(*this, visitor))
        catchAll(*this, visitor);
}

Synchronizer* AbstractProperty::getSynchronizer() const
{
    return _bag ? _bag->getSynchronizer() : nullptr;
}

std::string AbstractProperty::serialize() const
{
    std::string text;
    serialize(text);
    return text;
}

void AbstractProperty::set() const
{
    setAny(Poco::Any());
}

void AbstractProperty::setCallback(const ChangeCallback& callback) const
{
    Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    // Stored under the flow's lock, as the worker may be running the old callback during a pass.
    _callback = callback.cloneImpl();
}

bool AbstractProperty::hasObservers() const
{
    return _bag && _bag->hasObservers();
}

void AbstractProperty::notifyValueChanged(bool notify) const
{
    try
    {
        // Runs even when notify is false, so setting an equal value still triggers the callback
        // while observers hear nothing.
        runCallback();
    }
    catch (...)
    {
        // The value is stored: observers still hear of it before the failure goes on.
        if (notify && _bag)
            _bag->notifyPropertyChanged(*this);
        throw;
    }
    if (notify && _bag)
        _bag->notifyPropertyChanged(*this);
}

void AbstractProperty::notifyAttributeChanged() const
{
    if (_bag)
        _bag->notifyPropertyChanged(*this);
}

void AbstractProperty::runCallback() const
{
    if (_callback)
        (*_callback)();
}

} // namespace Core
} // namespace Weft
