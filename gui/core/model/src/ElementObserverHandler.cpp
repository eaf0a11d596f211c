#include "Bench/ElementObserverHandler.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementEvent.h"

namespace Bench
{

ElementObserverHandler::ElementObserverHandler(ElementObserver& target, ElementNotifier* notifier,
                                               ElementNotifier::Scope scope)
    : _target(target), _scope(scope)
{
    setNotifier(notifier);
}

ElementObserverHandler::~ElementObserverHandler()
{
    if (_notifier)
        _notifier->detachObserver(this);
}

void ElementObserverHandler::setNotifier(ElementNotifier* notifier)
{
    if (notifier == _notifier)
        return;
    if (_notifier)
        _notifier->detachObserver(this);
    if (notifier)
        notifier->attachObserver(this, _scope);
    _notifier = notifier;
}

void ElementObserverHandler::elementEvent(const ElementEvent& event)
{
    if (event.type() == DestroyEventType && _notifier &&
        static_cast<ElementNotifier*>(event.getElement()) == _notifier)
    {
        _notifier->detachObserver(this);
        _notifier = nullptr;
    }
    _target.elementEvent(event);
}

} // namespace Bench
