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
    // What an observer hears: every event, those its descendants send
    // included, or only the events isNear() accepts. An item that watches
    // its flow for the flow's own changes is Near, so that moving n blocks
    // of the flow does not tell every item of the flow n times.
    enum class Scope
    {
        Everything,
        Near
    };

    ElementNotifier() = default;
    ElementNotifier(const ElementNotifier&) = delete;
    ElementNotifier& operator=(const ElementNotifier&) = delete;
    // Forgets the observers without telling them: an observer that outlives
    // its notifier must not detach from it afterwards.
    virtual ~ElementNotifier();

    // Attaching twice, or detaching one that is not attached, changes nothing;
    // an observer attached once keeps its first scope.
    void attachObserver(ElementObserver* observer, Scope scope = Scope::Everything);
    void detachObserver(ElementObserver* observer);

protected:
    // Every attached observer in turn, the Near ones only when isNear(event);
    // one detached during this delivery is skipped, one attached during it
    // hears only later events. An observer's exception ends the delivery and
    // reaches the sender.
    virtual void sendEvent(const ElementEvent& event);
    // Whether Near observers hear event; all events by default.
    virtual bool isNear(const ElementEvent& event) const;

private:
    using ObserverList = std::vector<ElementObserver*>;

    // Observers of one scope. The list a delivery walks is shared, not
    // copied: a change made while it is walked replaces the list, which is
    // also how a delivery notices it.
    class Observers
    {
    public:
        bool contains(ElementObserver* observer) const;
        void insert(ElementObserver* observer);
        void erase(ElementObserver* observer);
        std::shared_ptr<const ObserverList> snapshot() const { return _list; }
        // To those of walked (a snapshot) that are still attached.
        void deliver(const ElementEvent& event,
                     const std::shared_ptr<const ObserverList>& walked) const;

    private:
        ObserverList& writable();

        // Sorted by address; null while nothing was ever attached.
        std::shared_ptr<ObserverList> _list;
    };

    Observers _everything;
    Observers _near;
};

} // namespace Bench
