#include "Bench/ElementNotifier.h"

#include "Bench/ElementObserver.h"

#include <algorithm>

namespace Bench
{

ElementNotifier::~ElementNotifier() = default;

void ElementNotifier::attachObserver(ElementObserver* observer)
{
    if (isAttached(observer))
        return;
    ObserverList& observers = writableObservers();
    observers.insert(std::lower_bound(observers.begin(), observers.end(), observer), observer);
}

void ElementNotifier::detachObserver(ElementObserver* observer)
{
    if (!isAttached(observer))
        return;
    ObserverList& observers = writableObservers();
    observers.erase(std::lower_bound(observers.begin(), observers.end(), observer));
}

bool ElementNotifier::isAttached(ElementObserver* observer) const
{
    return _observers && std::binary_search(_observers->begin(), _observers->end(), observer);
}

ElementNotifier::ObserverList& ElementNotifier::writableObservers()
{
    if (!_observers)
        _observers = std::make_shared<ObserverList>();
    else if (_observers.use_count() > 1)
        _observers = std::make_shared<ObserverList>(*_observers);
    return *_observers;
}

void ElementNotifier::sendEvent(const ElementEvent& event)
{
    // Observers may attach or detach observers while they are told.
    const std::shared_ptr<const ObserverList> walked = _observers;
    if (!walked)
        return;
    for (ElementObserver* observer : *walked)
    {
        if (_observers == walked || isAttached(observer))
            observer->elementEvent(event);
    }
}

} // namespace Bench
