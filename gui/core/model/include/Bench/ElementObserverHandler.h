// Lets an object that already is an observer watch one more notifier: the
// handler is attached to the notifier and forwards every event to its target.
// It lets go of a notifier that is destroyed, so it never holds a dead one.
#pragma once

#include "Bench/ElementNotifier.h"
#include "Bench/ElementObserver.h"

namespace Bench
{

class BENCH_CORE_API ElementObserverHandler : public ElementObserver
{
public:
    // Attaches to each notifier with scope.
    ElementObserverHandler(ElementObserver& target, ElementNotifier* notifier,
                           ElementNotifier::Scope scope = ElementNotifier::Scope::Everything);
    ElementObserverHandler(const ElementObserverHandler&) = delete;
    ElementObserverHandler& operator=(const ElementObserverHandler&) = delete;
    ~ElementObserverHandler() override;

    void setNotifier(ElementNotifier* notifier);
    ElementNotifier* getNotifier() const { return _notifier; }

protected:
    void elementEvent(const ElementEvent& event) override;

private:
    ElementObserver& _target;
    ElementNotifier* _notifier = nullptr;
    ElementNotifier::Scope _scope;
};

} // namespace Bench
