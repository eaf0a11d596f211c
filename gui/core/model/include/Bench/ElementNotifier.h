// Delivers element events to its attached observers. Every element is its own
// notifier. GUI thread only; nothing here locks.
#pragma once

#include "Bench/Export.h"

#include <memory>
#include <vector>

namespace Bench
{

class ElementEvent;
class ElementObserver;

class BENCH_CORE_API ElementNotifier
{
public:
    ElementNotifier() = default;
    ElementNotifier(const ElementNotifier&) = delete;
    ElementNotifier& operator=(const ElementNotifier&) = delete;
    // Forgets the observers without telling them: an observer that outlives
    // its notifier must not detach from it afterwards.
    virtual ~ElementNotifier();

    // Attaching twice, or detaching one that is not attached, changes nothing.
    void attachObserver(ElementObserver* observer);
    void detachObserver(ElementObserver* observer);

protected:
    // Every attached observer in turn; one detached during this delivery is
    // skipped, one attached during it hears only later events. An observer's
    // exception ends the delivery and reaches the sender.
    virtual void sendEvent(const ElementEvent& event);

private:
    using ObserverList = std::vector<ElementObserver*>;

    bool isAttached(ElementObserver* observer) const;
    // The list a delivery walks is shared, not copied: a change made while it
    // is walked replaces the list, which is also how a delivery notices it.
    ObserverList& writableObservers();

    // Sorted by address; null while nothing was ever attached.
    std::shared_ptr<ObserverList> _observers;
};

} // namespace Bench
