#include "Bench/ElementNotifier.h"

#include "Bench/ElementObserver.h"

namespace Bench
{

ElementNotifier::~ElementNotifier() = default;

void ElementNotifier::attachObserver(ElementObserver* observer)
{
    _observers.insert(observer);
}

void ElementNotifier::detachObserver(ElementObserver* observer)
{
    _observers.erase(observer);
}

void ElementNotifier::sendEvent(const ElementEvent& event)
{
    // Observers may attach or detach observers while they are told.
    const std::set<ElementObserver*> snapshot = _observers;
    for (ElementObserver* observer : snapshot)
    {
        if (_observers.count(observer) != 0)
            observer->elementEvent(event);
    }
}

} // namespace Bench
