#include "Bench/ElementNotifier.h"

#include "Bench/ElementObserver.h"

#include <algorithm>

namespace Bench
{

ElementNotifier::~ElementNotifier() = default;

void ElementNotifier::attachObserver(ElementObserver* observer, Scope scope)
{
    if (_everything.contains(observer) || _near.contains(observer))
        return;
    (scope == Scope::Near ? _near : _everything).insert(observer);
}

void ElementNotifier::detachObserver(ElementObserver* observer)
{
    _everything.erase(observer);
    _near.erase(observer);
}

void ElementNotifier::sendEvent(const ElementEvent& event)
{
    // Both lists are taken before anyone is told: one attached meanwhile,
    // to either list, hears only later events.
    const auto everything = _everything.snapshot();
    const auto near = isNear(event) ? _near.snapshot() : nullptr;
    _everything.deliver(event, everything);
    _near.deliver(event, near);
}

bool ElementNotifier::isNear(const ElementEvent&) const
{
    return true;
}

bool ElementNotifier::Observers::contains(ElementObserver* observer) const
{
    return _list && std::binary_search(_list->begin(), _list->end(), observer);
}

void ElementNotifier::Observers::insert(ElementObserver* observer)
{
    ObserverList& observers = writable();
    observers.insert(std::lower_bound(observers.begin(), observers.end(), observer), observer);
}

void ElementNotifier::Observers::erase(ElementObserver* observer)
{
    if (!contains(observer))
        return;
    ObserverList& observers = writable();
    observers.erase(std::lower_bound(observers.begin(), observers.end(), observer));
}

ElementNotifier::ObserverList& ElementNotifier::Observers::writable()
{
    if (!_list)
        _list = std::make_shared<ObserverList>();
    else if (_list.use_count() > 1)
        _list = std::make_shared<ObserverList>(*_list);
    return *_list;
}

void ElementNotifier::Observers::deliver(const ElementEvent& event,
                                        const std::shared_ptr<const ObserverList>& walked) const
{
    // Observers may attach or detach observers while they are told.
    if (!walked || walked->empty())
        return;
    for (ElementObserver* observer : *walked)
    {
        if (_list == walked || contains(observer))
            observer->elementEvent(event);
    }
}

} // namespace Bench
